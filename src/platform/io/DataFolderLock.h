#pragma once

#include <memory>
#include <string>

namespace platform {

/// An advisory lock on the data folder, held for as long as the object lives. Two copies of
/// the game on one folder would each keep their own profile in memory and the slower one's
/// save would roll the other's progress back; the second copy takes no lock and stops.
///
/// The lock is the system's file lock on "groundwork.lock" in the folder, so it ends with
/// the process however that ends (a crash or a kill leaves no stale lock behind). The file
/// holds the process id of the copy that has it, for the message of the next one.
class DataFolderLock {
public:
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    enum class Result { Locked, HeldElsewhere, Failed };

    /// Takes the lock on the folder (created when missing). On HeldElsewhere, *holder says
    /// which process has it ("process 1234", or empty when unknown); on Failed, *error says
    /// why (a folder that cannot be written).
    static Result Acquire(const std::string& folder, std::unique_ptr<DataFolderLock>* lock,
                          std::string* holder, std::string* error);

    static constexpr const char* FILE_NAME = "groundwork.lock";

private:
    explicit DataFolderLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

} // namespace platform
