#pragma once

namespace Construction {

/// Told by a ConcreteFillZone how full it is.
class IConcreteFilling {
public:
    virtual ~IConcreteFilling() = default;
    /// The current level, 0..1, every time the zone applies it.
    virtual void OnConcreteFilling(float value) = 0;
    /// Every frame the zone fills while full.
    virtual void OnConcreteFilled() = 0;
};

} // namespace Construction
