#pragma once

namespace Construction {

/// Told by a CheckDeformZone once its volume is clear of ground.
class IDeformListener {
public:
    virtual ~IDeformListener() = default;
    virtual void OnDeformed() = 0;
};

} // namespace Construction
