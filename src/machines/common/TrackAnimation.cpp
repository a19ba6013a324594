#include "machines/common/TrackAnimation.h"

#include "platform/core/Time.h"
#include "platform/input/AxisRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace Construction {

namespace {

void AddOffset(platform::MeshRenderer* belt, bool alongX, float amount) {
    if (!belt) return;
    platform::Vector2& offset = belt->material.mainTextureOffset;
    if (alongX)
        offset.x += amount;
    else
        offset.y += amount;
}

} // namespace

void TrackAnimation::Shift(platform::MeshRenderer* first, platform::MeshRenderer* second,
                           const Layout& layout, float drive, float turn, float speed,
                           float deltaTime) {
    // The belts follow the body's real speed, not the stick: a blocked machine with the
    // stick forward shows still belts. The stick only picks the sense, and only while the
    // machine is practically at rest.
    float run = 0;
    if (drive > 0 || speed > kMovingSpeed)
        run = layout.forward * speed * deltaTime;
    else if (drive < 0)
        run = -layout.forward * speed * deltaTime;
    AddOffset(first, layout.alongX, run);
    AddOffset(second, layout.alongX, run);

    // Turning runs the belts against each other, in proportion to the stick.
    float turnShift = layout.firstTurn * kTurnRate * turn * deltaTime;
    AddOffset(first, layout.alongX, turnShift);
    AddOffset(second, layout.alongX, -turnShift);
}

void TrackAnimation::Apply(platform::MeshRenderer* first, platform::MeshRenderer* second,
                           const Layout& layout, const platform::Rigidbody* body,
                           std::string_view driveAxis, std::string_view turnAxis) {
    const auto& axes = platform::AxisRegistry::Virtual();
    float drive = axes.GetAxis(driveAxis);
    float turn = axes.GetAxis(turnAxis);
    float speed = body ? body->velocity().magnitude() : 0.0f;
    Shift(first, second, layout, drive, turn, speed, platform::Time::deltaTime());
}

} // namespace Construction
