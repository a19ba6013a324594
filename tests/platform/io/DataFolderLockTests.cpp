#include "IoTestSupport.h"
#include "platform/io/DataFolderLock.h"

#include <unistd.h>

namespace platform::testing {

using DataFolderLockTest = IoTest;

// While one copy holds the folder, a second is refused and told who holds it; once the first
// is gone the folder is free again, with no stale lock left behind.
TEST_F(DataFolderLockTest, OneHolderAtATime) {
    const std::string data = Path("data");
    std::unique_ptr<DataFolderLock> first, second;
    std::string holder, error;
    ASSERT_EQ(DataFolderLock::Acquire(data, &first, &holder, &error),
              DataFolderLock::Result::Locked)
        << error;
    EXPECT_TRUE(first);

    EXPECT_EQ(DataFolderLock::Acquire(data, &second, &holder, &error),
              DataFolderLock::Result::HeldElsewhere);
    EXPECT_FALSE(second);
    EXPECT_EQ(holder, "process " + std::to_string(::getpid()));

    first.reset();
    EXPECT_EQ(DataFolderLock::Acquire(data, &second, &holder, &error),
              DataFolderLock::Result::Locked);
    // A folder that does not exist yet is made; another folder has a lock of its own.
    std::unique_ptr<DataFolderLock> other;
    EXPECT_EQ(DataFolderLock::Acquire(Path("new/deeper"), &other, &holder, &error),
              DataFolderLock::Result::Locked);
}

// A folder that cannot hold the lock file is a failure with its reason, not "already running".
TEST_F(DataFolderLockTest, AFolderThatCannotHoldTheFileFails) {
    WriteFile(Path("plain-file"), "x");
    std::unique_ptr<DataFolderLock> lock;
    std::string holder, error;
    EXPECT_EQ(DataFolderLock::Acquire(Path("plain-file/data"), &lock, &holder, &error),
              DataFolderLock::Result::Failed);
    EXPECT_FALSE(lock);
    EXPECT_NE(error.find("groundwork.lock"), std::string::npos) << error;
}

} // namespace platform::testing
