#pragma once

namespace Construction {

/// Told by a PlaceZone when its last piece has been covered.
class IPlaceListener {
public:
    virtual ~IPlaceListener() = default;
    virtual void OnPlaceFinished() = 0;
};

} // namespace Construction
