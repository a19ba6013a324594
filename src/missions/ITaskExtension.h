#pragma once

namespace Construction {

/// A helper under a task's object that prepares the world when the task starts and tidies up
/// when it finishes or is interrupted; every StartTask is matched by one FinishTask.
class ITaskExtension {
public:
    virtual ~ITaskExtension() = default;
    virtual void StartTask() = 0;
    virtual void FinishTask() = 0;
};

} // namespace Construction
