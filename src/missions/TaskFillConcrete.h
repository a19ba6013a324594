#pragma once

#include "missions/Task.h"
#include "zones/ConcreteFillZone.h"
#include "zones/IConcreteFilling.h"
#include <vector>

namespace Construction {

/// Finished when its concrete zones are full, one step per zone.
///
/// A full zone repeats its report every frame until the outlet in it switches it off, which
/// can take several frames; each zone therefore counts once per run of the task, so that one
/// zone cannot stand in for the others.
class TaskFillConcrete : public Task, public IConcreteFilling {
    GW_OBJECT(TaskFillConcrete, Task)
public:
    static constexpr float STEP_DELAY = 2.0f; ///< s, from the last step's event to its end
    std::vector<platform::Ref<ConcreteFillZone>> concreteZone; ///< missing entries are skipped
    void OnConcreteFilling(float) override {}
    void OnConcreteFilled() override;

protected:
    void OnStart() override;
    void Disconnect() override;

private:
    std::vector<platform::Ref<ConcreteFillZone>> countedZones; ///< full zones already counted
};

} // namespace Construction
