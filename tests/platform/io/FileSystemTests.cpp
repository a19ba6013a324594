#include "IoTestSupport.h"

#include "platform/io/FileSystem.h"

#include <chrono>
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
