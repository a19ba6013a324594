#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace Construction {

/// A tool on a vehicle (a dozer blade, the cutting edge of a bucket wheel) that pushes
/// deformable ground in. It counts for the ground while it is enabled and, unless it ignores
/// that, only in frames in which it moved; ground marked for digging also waits for its dig
/// window (ScoopDeform).
class Deformer : public platform::Behaviour {
    GW_OBJECT(Deformer, platform::Behaviour)
public:
    float _spacing = 0;             ///< radius of the tool: taken off every vertex distance
    bool _ignoreTransformed = true; ///< count as moved even when standing still
    bool _transformed = false;      ///< moved, turned or scaled since the previous frame
    platform::Vector3 _lastPosition;
    platform::Quaternion _lastRotation;
    platform::Vector3 _lastScale;
    bool canDeform = false; ///< the dig window is open

    virtual float Spacing() const { return _spacing; }
    virtual void SetSpacing(float value) { _spacing = value; }
    bool Transformed() const { return _ignoreTransformed || _transformed; }
    /// Enabled and counting as moved: the ground passes take it into account.
    bool ActiveForDeform() const { return Transformed() && enabled(); }

    /// Opens the dig window for one second; each call schedules its own closing.
    void ScoopDeform();
    void CloseDeform() { canDeform = false; }

    void Update() override;
};

} // namespace Construction
