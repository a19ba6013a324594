#pragma once

namespace Construction {

/// Told by a DrillZone about a drill entering it and reaching its depth.
class IDrillListener {
public:
    virtual ~IDrillListener() = default;
    /// A drill entered the zone (on every entry).
    virtual void OnEnterDrillZone() = 0;
    /// A drill reached the zone's depth (again after every drill left the depth trigger).
    virtual void OnDrilled() = 0;
};

} // namespace Construction
