/*
 * Keeps a route over the navigation points and steers the arrow along it. StartTracking rescans
 * the scene, rebuilds the graph, joins one shortest route per pair of points into currentPath and
 * gives the live points a callback into OnReachedPoint. From then on the points drive the work: a
 * report shortens, replaces or ends the route, and UpdateArrow aims at its first live entry. Awake
 * has to fill navPoints before Start builds the first graph from it.
 */
#include "navigation/NavigationController.h"

#include "navigation/NavigationArrow.h"
#include "platform/core/Asset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <limits>

namespace Construction {

GW_REFLECT(NavigationController) {
    t.Field("navPoints", &NavigationController::navPoints);
    t.Field("arrowTemplate", &NavigationController::arrowTemplate);
    t.Method("EndTracking", &NavigationController::EndTracking);
}

void NavigationController::Awake() {
    navPoints.clear();
    for (NavPoint* point : gameObject()->GetComponentsInChildren<NavPoint>())
        navPoints.emplace_back(point);
}

void NavigationController::Start() { pathFounder.RefreshGraph(LivePoints()); }

void NavigationController::OnDestroy() {
    // Points may outlive the controller; none may keep calling into it.
    for (NavPoint* point : LivePoints())
        point->ClearReachedFunction();
}

// Drops references whose point is gone. The raw pointers returned are for immediate use, as they
// do not notice a point destroyed later.
std::vector<NavPoint*> NavigationController::LivePoints() const {
    std::vector<NavPoint*> points;
    points.reserve(navPoints.size());
    for (const auto& point : navPoints)
        if (NavPoint* alive = point.get()) points.push_back(alive);
    return points;
}

NavPoint* NavigationController::GetNearPoint(platform::Transform* point) const {
    if (!point) return nullptr;
    const platform::Vector3 position = point->position();
    NavPoint* nearest = nullptr;
    // Starting at infinity lets the first live point win at any finite distance; with no live
    // point the result stays null. Height counts too, as the full 3D distance is measured.
    float best = std::numeric_limits<float>::infinity();
    for (const auto& candidate : navPoints) {
        NavPoint* alive = candidate.get();
        if (!alive) continue;
        float distance = platform::Vector3::Distance(alive->transform()->position(), position);
        if (distance < best) {
            best = distance;
            nearest = alive;
        }
    }
    return nearest;
}

void NavigationController::StartTrackingFree(platform::Transform* startPoint,
                                             platform::Transform* finishPoint) {
    StartTracking({GetNearPoint(startPoint), GetNearPoint(finishPoint)});
}

void NavigationController::StartTrackingFree(
    const std::vector<platform::Transform*>& pathFreePoints) {
    std::vector<NavPoint*> points;
    points.reserve(pathFreePoints.size());
    for (platform::Transform* free : pathFreePoints)
        points.push_back(GetNearPoint(free));
    StartTracking(points);
}

void NavigationController::StartTracking(const std::vector<NavPoint*>& pathPoints) {
    // Points may have come, gone or been switched on or off since the last request, so the list
    // and the graph are rebuilt together. A path point absent from this graph makes its leg fail.
    navPoints.clear();
    for (NavPoint* point : platform::FindObjectsOfType<NavPoint>())
        if (point->enabled()) navPoints.emplace_back(point);
    std::vector<NavPoint*> points = LivePoints();
    pathFounder.RefreshGraph(points);

    // Starts as an empty route, which is also what fewer than two path points leave behind,
    // without an error. Writing the bound as i + 1 keeps an empty list from wrapping the unsigned
    // size.
    currentPath.emplace();
    for (size_t i = 0; i + 1 < pathPoints.size(); ++i) {
        std::optional<std::vector<NavPoint*>> leg;
        // A null path point, which GetNearPoint returns when it finds nothing, gives no leg
        // either.
        pathFounder.FoundPath(pathPoints[i], pathPoints[i + 1], leg);
        if (!leg) {
            currentPath.reset();
            platform::Log::Error(
                "Navigation tracking not avaliable! Read debug logs for more info.");
            return;
        }
        // For path points A, C, E with legs A-B-C and C-D-E, the first leg gives A and B and the
        // last gives C, D and E, so C is stored once.
        bool last = i + 2 == pathPoints.size();
        // Every leg but the last ends where the next one begins.
        size_t take = last ? leg->size() : leg->size() - 1;
        for (size_t k = 0; k < take; ++k)
            currentPath->emplace_back((*leg)[k]);
    }

    // A controller destroyed while points still hold the callback is not called.
    platform::Ref<NavigationController> self(this);
    // Points off the route get the callback too, because entering one of them is how leaving the
    // route is noticed.
    for (NavPoint* point : points)
        point->SetPlayerReachedFunction(
            [self](NavPoint* reached) {
                if (NavigationController* controller = self.get())
                    controller->OnReachedPoint(reached);
            },
            playerTag);
    UpdateArrow();
}

// Can run again after tracking has ended, and can run inside a point's own callback, since
// NavPoint calls a copy. The path is emptied rather than reset, as a missing path stands for a
// failed request.
void NavigationController::EndTracking() {
    if (arrow) platform::Destroy(arrow.get());
    arrow.Reset();
    if (currentPath) currentPath->clear();
    for (NavPoint* point : LivePoints())
        point->ClearReachedFunction();
}

NavigationArrow* NavigationController::Arrow() const {
    return arrow ? arrow->GetComponent<NavigationArrow>() : nullptr;
}

void NavigationController::UpdateArrow() {
    // An arrow left from an earlier request is kept and only aimed anew.
    if (!arrow) {
        platform::Template* source = arrowTemplate.get();
        if (!source) {
            platform::Log::Error("Navigation arrow template is not set");
        } else {
            platform::Camera* camera = platform::Camera::main();
            // Under the camera the copy keeps the template's local placement, in front of the
            // view; without a camera it stands in the scene at the template's placement.
            arrow = platform::Instantiate(*source, camera ? camera->transform() : nullptr);
        }
    }
    // Points destroyed since the route was made are passed over as targets.
    if (NavigationArrow* behaviour = Arrow(); behaviour && currentPath) {
        for (const auto& point : *currentPath)
            if (NavPoint* alive = point.get()) {
                behaviour->UpdateTarget(alive->transform());
                break;
            }
    }
}

void NavigationController::OnReachedPoint(NavPoint* point) {
    if (!point || !currentPath || currentPath->empty()) return;
    auto& path = *currentPath;
    // Tested before the search below, so arriving ends tracking even if points in between were
    // skipped.
    if (path.back().get() == point) {
        platform::Log::Info("Reached to destination point! End tracking.");
        EndTracking();
        return;
    }
    // With a path of A, B, C, D and a report from C, A to C are erased and D becomes the next
    // target.
    auto found = std::find_if(path.begin(), path.end(),
                              [point](const auto& entry) { return entry.get() == point; });
    if (found == path.end()) {
        // Off the route: re-route from here over the graph of the last request.
        std::optional<std::vector<NavPoint*>> route;
        // The new route leads directly to the final destination. If there is none, the old path
        // stays as it was.
        pathFounder.FoundPath(point, path.back().get(), route);
        if (route) {
            std::vector<platform::Ref<NavPoint>> rest;
            // Entry 0 is the point just entered, so the remaining route begins at entry 1.
            for (size_t k = 1; k < route->size(); ++k)
                rest.emplace_back((*route)[k]);
            path = std::move(rest);
        }
    } else if (path.size() > 1) {
        // Points the player skipped go with it.
        path.erase(path.begin(), found + 1);
    }
    UpdateArrow();
}

} // namespace Construction
