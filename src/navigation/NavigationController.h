#pragma once

#include "base/PlatformFwd.h"
#include "base/Singleton.h"
#include "navigation/NavPoint.h"
#include "navigation/PathFounder.h"

#include <optional>
#include <vector>

namespace Construction {

/// Route tracking: keeps the remaining route over the road network while a task asks the
/// player to drive somewhere, advances it as the player's vehicle drives into navigation
/// points, re-routes when the player leaves it, and shows the guidance arrow in front of the
/// main camera aimed at the route's next point.
class NavigationController : public Singleton<NavigationController> {
    GW_OBJECT(NavigationController, Singleton<NavigationController>)
public:
    /// The tag of the player's vehicle colliders that points report.
    static constexpr const char* playerTag = "Player";

    /// The points known to tracking: those under this object at creation, then every active
    /// point of the scene as of the last tracking request.
    std::vector<platform::Ref<NavPoint>> navPoints;
    PathFounder pathFounder;
    platform::Ref<platform::Template> arrowTemplate; ///< the arrow; carries a NavigationArrow
    /// The remaining route: first point is the arrow's target, last point the destination.
    /// None after a request that found no route.
    std::optional<std::vector<platform::Ref<NavPoint>>> currentPath =
        std::vector<platform::Ref<NavPoint>>{};
    platform::Ref<platform::GameObject> arrow; ///< the arrow's copy while tracking

    /// Tracks from the point nearest to the start to the point nearest to the finish.
    void StartTrackingFree(platform::Transform* startPoint, platform::Transform* finishPoint);
    /// Tracks through the points nearest to each transform, in order.
    void StartTrackingFree(const std::vector<platform::Transform*>& pathFreePoints);
    /// Tracks through the given points, in order: one shortest route (a leg) per consecutive
    /// pair. Any leg without a route makes the whole request fail.
    void StartTracking(const std::vector<NavPoint*>& pathPoints);
    /// Stops tracking, removes the arrow and silences every point.
    void EndTracking();

    /// The known point nearest to the transform (the first of equally near ones), or null.
    NavPoint* GetNearPoint(platform::Transform* point) const;
    /// Creates the arrow under the main camera if needed and aims it at the route's next point.
    void UpdateArrow();
    /// The report of every point: advances, re-routes or ends the route.
    void OnReachedPoint(NavPoint* point);

    /// The arrow's behaviour, or null when there is no arrow.
    class NavigationArrow* Arrow() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<NavPoint*> LivePoints() const;
};

} // namespace Construction
