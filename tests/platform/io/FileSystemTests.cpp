#include "IoTestSupport.h"

#include "platform/io/FileSystem.h"

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using platform::FileSystem;
using platform::Log;
using platform::LogLevel;

namespace {

class FileSystemTest : public platform::testing::IoTest {};

TEST_F(FileSystemTest, WriteAtomicReplacesTheFileAndLeavesNoTemporary) {
    const std::string path = Path("save.json");
    ASSERT_TRUE(FileSystem::WriteAtomic(path, "old"));
    // A temporary left behind by an interrupted write must not get in the way.
    WriteFile(path + ".tmp", "half-written");
    const std::string binary("new\0\xff\n\r", 7);
    std::string error;
    ASSERT_TRUE(FileSystem::WriteAtomic(path, binary, false, &error)) << error;

    EXPECT_EQ(FileSystem::ReadText(path), binary);
    EXPECT_FALSE(FileSystem::Exists(path + ".tmp"));
    EXPECT_FALSE(FileSystem::Exists(path + ".bak"));
}

TEST_F(FileSystemTest, WriteAtomicKeepsThePermissionsOfTheFileItReplaces) {
    const std::string path = Path("private.json");
    WriteFile(path, "old");
    ::chmod(path.c_str(), 0600);
    ASSERT_TRUE(FileSystem::WriteAtomic(path, "new"));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(FileSystemTest, KeepBackupHoldsThePreviousVersion) {
    const std::string path = Path("progress.json");
    ASSERT_TRUE(FileSystem::WriteAtomic(path, "first", true));
    EXPECT_FALSE(FileSystem::Exists(path + ".bak")) << "nothing to back up yet";

    ASSERT_TRUE(FileSystem::WriteAtomic(path, "second", true));
    ASSERT_TRUE(FileSystem::WriteAtomic(path, "third", true));
    EXPECT_EQ(FileSystem::ReadText(path), "third");
    EXPECT_EQ(FileSystem::ReadText(path + ".bak"), "second");
    EXPECT_FALSE(FileSystem::Exists(path + ".tmp"));
    EXPECT_FALSE(FileSystem::Exists(path + ".bak.tmp"));
}

TEST_F(FileSystemTest, FailedWriteLeavesTheOldFileAndReportsWhy) {
    // Each case prepares a folder and returns the path to write to. Whatever fails, the file
    // that was there must keep its content and no temporary file of ours may stay behind.
    struct Case {
        const char* name;
        std::function<std::string(const std::string& caseFolder)> prepare;
        bool keepBackup = false;
        bool needsPermissionChecks = false; ///< root writes into read-only folders
    };
    const Case cases[] = {
        {"target is a folder",
         [](const std::string& dir) {
             FileSystem::EnsureDirectory(dir + "/target");
             WriteFile(dir + "/target/inside", "kept");
             return dir + "/target";
         }},
        {"folder is missing", [](const std::string& dir) { return dir + "/missing/save.json"; }},
        {"parent is a file",
         [](const std::string& dir) {
             WriteFile(dir + "/plain", "kept");
             return dir + "/plain/save.json";
         }},
        {"temporary name is taken by a folder",
         [](const std::string& dir) {
             WriteFile(dir + "/save.json", "old");
             FileSystem::EnsureDirectory(dir + "/save.json.tmp/inside");
             return dir + "/save.json";
         }},
        {"backup cannot replace a folder",
         [](const std::string& dir) {
             WriteFile(dir + "/save.json", "old");
             FileSystem::EnsureDirectory(dir + "/save.json.bak/inside");
             return dir + "/save.json";
         },
         true},
        {"folder is read-only",
         [](const std::string& dir) {
             WriteFile(dir + "/save.json", "old");
             ::chmod(dir.c_str(), 0555);
             return dir + "/save.json";
         },
         false, true},
    };
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsPermissionChecks && ::geteuid() == 0) continue;
        const std::string caseFolder = Path("case" + std::to_string(caseNumber++));
        ASSERT_TRUE(FileSystem::EnsureDirectory(caseFolder));
        const std::string target = c.prepare(caseFolder);
        const std::optional<std::string> before = FileSystem::ReadText(target);

        std::string error;
        EXPECT_FALSE(FileSystem::WriteAtomic(target, "new", c.keepBackup, &error));
        EXPECT_NE(error.find(target), std::string::npos) << error;
        EXPECT_EQ(FileSystem::ReadText(target), before);
        EXPECT_FALSE(IsRegularFile(target + ".tmp"));
        EXPECT_FALSE(IsRegularFile(target + ".bak.tmp"));
    }
    EXPECT_EQ(FileSystem::ReadText(Path("case0/target/inside")), "kept");
}

// A failure at each step of a write that keeps a backup, injected through the writer's hook:
// the file and its backup each hold one of the contents written whole (never a mix, never
// nothing), the result says whether the new content is in place, and no temporary stays.
TEST_F(FileSystemTest, WriteWithBackupThatFailsAtEachStepKeepsWholeFiles) {
    using Step = FileSystem::WriteStep;
    struct Case {
        const char* name;
        Step step;
        const char* pathEnding; ///< the failing call acts on the path ending so
        bool written;           ///< WriteAtomic reports success
        const char* file;
        const char* backup;
        bool withoutLinks = false; ///< every hard link fails as well
    };
    const Case cases[] = {
        {"creating the new file", Step::Open, ".json.tmp", false, "old", "older"},
        {"writing it", Step::Write, ".json.tmp", false, "old", "older"},
        {"syncing it", Step::Flush, ".json.tmp", false, "old", "older"},
        // Without a hard link the old file is copied into the backup instead.
        {"linking the backup", Step::Link, ".bak.tmp", true, "new", "old"},
        {"creating the backup's copy", Step::Open, ".bak.tmp", false, "old", "older", true},
        {"renaming the backup", Step::Rename, ".bak", false, "old", "older"},
        {"renaming the file", Step::Rename, ".json", false, "old", "old"},
        // The file is complete on disk then: a folder that cannot be synced is no failure.
        {"syncing the folder", Step::FolderSync, "", true, "new", "old"},
    };
    int caseNumber = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = Path("case" + std::to_string(caseNumber++));
        ASSERT_TRUE(FileSystem::EnsureDirectory(folder));
        const std::string path = folder + "/save.json";
        WriteFile(path, "old");
        WriteFile(path + ".bak", "older");
        int failed = 0;
        FileSystem::SetFailureHookForTests([&](Step step, const std::string& at) {
            if (c.withoutLinks && step == Step::Link) return true;
            bool hit = step == c.step && at.size() >= std::strlen(c.pathEnding) &&
                       at.compare(at.size() - std::strlen(c.pathEnding), std::string::npos,
                                  c.pathEnding) == 0;
            if (hit) ++failed;
            return hit;
        });
        std::string error;
        const bool written = FileSystem::WriteAtomic(path, "new", true, &error);
        FileSystem::SetFailureHookForTests(nullptr);

        EXPECT_EQ(failed, 1);
        EXPECT_EQ(written, c.written) << error;
        EXPECT_EQ(written, error.empty()) << error;
        EXPECT_EQ(FileSystem::ReadText(path), c.file);
        EXPECT_EQ(FileSystem::ReadText(path + ".bak"), c.backup);
        EXPECT_FALSE(FileSystem::Exists(path + ".tmp"));
        EXPECT_FALSE(FileSystem::Exists(path + ".bak.tmp"));
    }
}

TEST_F(FileSystemTest, ReadTextReadsOnlyRegularFiles) {
    WriteFile(Path("empty"), "");
    EXPECT_EQ(FileSystem::ReadText(Path("empty")), "");
    std::string error;
    EXPECT_EQ(FileSystem::ReadText(Path("missing"), &error), std::nullopt);
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_EQ(FileSystem::ReadText(folder, &error), std::nullopt);
    EXPECT_EQ(error, "not a regular file");
}

// A FIFO left where a file should be must not hold the game up: opening it for reading would
// wait for a writer. It is refused at once, with a line in the log naming it.
TEST_F(FileSystemTest, ReadTextRefusesAFifoWithoutWaitingForAWriter) {
    const std::string fifo = Path("pipe.json");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    auto read = std::async(std::launch::async, [&] { return FileSystem::ReadText(fifo, &error); });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Let the blocked reader go so that the test can end.
        int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        read.wait();
        ::close(writer);
        FAIL() << "reading a FIFO waited for a writer";
    }
    EXPECT_EQ(read.get(), std::nullopt);
    EXPECT_EQ(error, "not a regular file");
    ASSERT_EQ(Log::CountCaptured(LogLevel::Error), 1);
    EXPECT_EQ(Log::Captured().back().text, "Not reading " + fifo + ": it is not a regular file");
}

TEST_F(FileSystemTest, EnsureDirectoryCreatesParentsAndRefusesAFileInTheWay) {
    EXPECT_TRUE(FileSystem::EnsureDirectory(Path("a/b/c")));
    EXPECT_TRUE(FileSystem::EnsureDirectory(Path("a/b/c"))) << "an existing folder is fine";
    WriteFile(Path("file"), "x");
    EXPECT_FALSE(FileSystem::EnsureDirectory(Path("file")));
    EXPECT_FALSE(FileSystem::EnsureDirectory(Path("file/sub")));
    EXPECT_FALSE(FileSystem::EnsureDirectory(""));
}

} // namespace
