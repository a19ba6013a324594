#pragma once

namespace Construction {

/// A hook under a mission's object, run when the mission starts and when it finishes or is
/// released.
class IMissionPreparing {
public:
    virtual ~IMissionPreparing() = default;
    virtual void StartMission() = 0;
    virtual void FinishMission() = 0;
};

} // namespace Construction
