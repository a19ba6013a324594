#pragma once

#include "machines/drill/DrillRigControl.h"

namespace Construction {

/// The crawler piling rig: a turning tower with a mast, a spinning drill on a cable, the
/// casing tube over it and an auxiliary hook, each on its own lever. Every frame: belts,
/// tower, drill, tube, hook, the drilled-in state and the mode block, the hydraulic sound,
/// then the hook cable and the drill cable.
class PileDriverTowerControl : public DrillRigControl {
    GW_OBJECT(PileDriverTowerControl, DrillRigControl)
public:
    void Update() override;
};

} // namespace Construction
