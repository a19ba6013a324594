/*
 * Shows how high the vehicle's tool is above the ground while in work mode, as a number on screen
 * and a disc on the ground beneath it. LateUpdate measures through ToolHeight and GroundHeight,
 * then either updates both displays or calls Hide. An empty height stands for each reason not to
 * show them.
 */
#include "vehicles/ToolAids.h"

#include "gui/ScreenInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Reflect.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/PrimitiveMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "vehicles/CarController.h"

namespace Construction {

GW_REFLECT(ToolAids) {
    t.Field("tool", &ToolAids::tool);
    t.Field("marker", &ToolAids::marker);
}

// The default of 1 leaves the aid on until the player's choice is stored.
bool ToolAids::Enabled() { return platform::PlayerPrefs::GetInt(PreferenceKey, 1) != 0; }

void ToolAids::SetEnabled(bool on) { platform::PlayerPrefs::SetInt(PreferenceKey, on ? 1 : 0); }

std::optional<float> ToolAids::GroundHeight(platform::Transform* vehicle,
                                            const platform::Vector3& point,
                                            const platform::Transform* tool) {
    // Starting SearchRange above the point and casting twice that far covers SearchRange both
    // above and below it.
    platform::Vector3 from = point + platform::Vector3::up() * SearchRange;
    for (const platform::RaycastHit& hit : platform::Physics::RaycastAll(
             from, platform::Vector3::down(), 2 * SearchRange, platform::Physics::kAllLayers,
             platform::QueryTriggerInteraction::Ignore)) {
        if (!hit.collider) continue;
        // The vehicle's own parts are no ground; a null vehicle skips this test.
        if (vehicle && hit.collider->transform()->IsChildOf(vehicle)) continue;
        // Leaves out colliders on objects the tool hangs from, which the vehicle test misses when
        // no vehicle is given.
        if (tool && tool->IsChildOf(hit.collider->transform())) continue;
        return hit.point.y;
    }
    return std::nullopt;
}

std::optional<float> ToolAids::ToolHeight() const {
    if (!tool) return std::nullopt;
    platform::Vector3 at = tool->position();
    std::optional<float> ground = GroundHeight(transform(), at, tool.get());
    if (!ground) return std::nullopt;
    return at.y - *ground;
}

void ToolAids::LateUpdate() {
    CarController* cars = CarController::Find();
    bool atWork = cars && cars->GetDriveMode() == DrivingMode::WorkMode;
    std::optional<float> height;
    if (atWork && tool && Enabled()) height = ToolHeight();
    if (!height) {
        Hide();
        return;
    }
    showing_ = true;
    if (ScreenInfo* info = ScreenInfo::Find()) info->ShowToolHeight(*height);
    // Built on the first showing and reused afterwards. As a child of the vehicle it is destroyed
    // along with it.
    if (!marker) {
        marker = platform::GameObject::Create("ToolGroundMarker", transform());
        marker->AddComponent<platform::MeshFilter>()->SetSharedMesh(
            platform::PrimitiveMesh::Get("cylinder"));
        auto* renderer = marker->AddComponent<platform::MeshRenderer>();
        renderer->material.color = platform::Color(1.0f, 0.85f, 0.1f, 0.35f);
        renderer->material.transparent = true;
        renderer->castShadows = false;
        // A disc 0.9 m across and 2 cm thin (the cylinder is 1 across and 2 high).
        marker->transform()->SetLocalScale({0.9f, 0.01f, 0.9f});
    }
    marker->SetActive(true);
    platform::Vector3 at = tool->position();
    // Subtracting the height gives the ground level back: a tool at y = 3.2 with height 2.5 puts
    // the disc at 0.7 plus MarkerLift.
    marker->transform()->SetPosition({at.x, at.y - *height + MarkerLift, at.z});
    // The disc would otherwise turn and tilt with its parent, so its world rotation is reset on
    // each update.
    marker->transform()->SetRotation(platform::Quaternion::identity());
}

void ToolAids::OnDisable() { Hide(); }

void ToolAids::Hide() {
    // LateUpdate calls this on each frame without a height; the flag lets only the first call
    // after a showing reach the marker and the screen.
    if (!showing_) return;
    showing_ = false;
    if (marker) marker->SetActive(false);
    if (ScreenInfo* info = ScreenInfo::Find()) info->HideToolHeight();
}

} // namespace Construction
