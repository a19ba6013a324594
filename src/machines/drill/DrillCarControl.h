#pragma once

#include "machines/drill/DrillRigControl.h"

namespace Construction {

/// The compact drill rig: a turning tower and a spinning drill on a cable, on one lever. Its
/// tube and hook fields exist but nothing moves them. Its belts take one stick axis as both
/// the drive and the turn input.
class DrillCarControl : public DrillRigControl {
    GW_OBJECT(DrillCarControl, DrillRigControl)
public:
    void Update() override;

protected:
    void RegisterLevers(GUIController& gui) override;
    void UnregisterLevers(GUIController& gui) override;
};

} // namespace Construction
