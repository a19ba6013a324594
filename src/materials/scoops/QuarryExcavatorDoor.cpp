/*
 * Recognises a scooping and a dumping movement from the bucket's angle about its forward axis and
 * animates an optional bottom door after each delivery. ScoopControl::Update polls the two checks,
 * which share `state`: Initialed to Upped to Filled while scooping, back to Initialed on dumping.
 * A delivery reaches OnEmpty, which only sets a hold time; Update then moves the door from that
 * time.
 */
#include "materials/scoops/QuarryExcavatorDoor.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(QuarryExcavatorDoor) {
    t.Field("ANGLE_FOR_UPPED", &QuarryExcavatorDoor::ANGLE_FOR_UPPED);
    t.Field("ANGLE_FOR_FILLED", &QuarryExcavatorDoor::ANGLE_FOR_FILLED);
    t.Field("ANGLE_FOR_DOWNED", &QuarryExcavatorDoor::ANGLE_FOR_DOWNED);
    t.Field("state", &QuarryExcavatorDoor::state);
    t.Field("groundParticle", &QuarryExcavatorDoor::groundParticle);
    t.Field("door", &QuarryExcavatorDoor::door);
    t.Field("doorOpenAngle", &QuarryExcavatorDoor::doorOpenAngle);
    t.Field("doorOpenSeconds", &QuarryExcavatorDoor::doorOpenSeconds);
    t.Field("doorSpeed", &QuarryExcavatorDoor::doorSpeed);
}

bool QuarryExcavatorDoor::CheckForReceiveContent() {
    const float angle = BucketAngle(transform()->forward());
    platform::Log::Info(platform::FloatToString(angle));
    // With the defaults, an angle of 60 moves Initialed to Upped, and a later 85 moves it to
    // Filled and returns true once. While Filled this returns false until a dumping movement
    // resets the state.
    if (state != ScoopState::Upped) {
        if (state != ScoopState::Initialed || !(angle < ANGLE_FOR_UPPED)) return false;
        // Curled far enough: the same frame may already count as lifted out.
        state = ScoopState::Upped;
    }
    if (angle > ANGLE_FOR_FILLED) {
        state = ScoopState::Filled;
        return true;
    }
    return false;
}

bool QuarryExcavatorDoor::CheckForGiveContent() {
    return OpenedForDumping(state, ANGLE_FOR_DOWNED);
}

void QuarryExcavatorDoor::OnEmpty() {
    if (groundParticle) groundParticle->Play();
    // Starts the hold time, or restarts it if the door is still open or closing; a positive value
    // is what makes Update open the door.
    if (door) doorHeld_ = doorOpenSeconds;
}

void QuarryExcavatorDoor::Start() {
    // Every later rotation is built from this shut pose rather than from the current one, so
    // rounding errors do not add up.
    if (platform::Transform* hinge = door.get()) doorShut_ = hinge->localRotation();
}

void QuarryExcavatorDoor::Update() {
    // Runs first because it may deliver and call OnEmpty, so the door starts to open in the same
    // frame.
    ScoopControl::Update();
    platform::Transform* hinge = door.get();
    if (!hinge || doorOpenAngle == 0) return;
    float dt = platform::Time::deltaTime();
    float target = doorHeld_ > 0 ? doorOpenAngle : 0;
    // The hold time runs only once the door is fully open. The exact comparison works because the
    // clamping below ends on the target itself. With the defaults: 75 degrees at 150 a second is
    // 0.5 s opening, 1.5 s held, 0.5 s closing.
    if (doorHeld_ > 0 && doorTurned_ == doorOpenAngle) doorHeld_ = std::max(0.0f, doorHeld_ - dt);
    float step = doorSpeed * dt;
    // Handles both signs of doorOpenAngle: opening to -75 steps down and stops at -75, closing
    // steps up and stops at 0.
    float turned = target > doorTurned_ ? std::min(target, doorTurned_ + step)
                                        : std::max(target, doorTurned_ - step);
    if (turned == doorTurned_) return;
    doorTurned_ = turned;
    hinge->SetLocalRotation(
        doorShut_ * platform::Quaternion::AngleAxis(doorTurned_, platform::Vector3(0, 0, 1)));
}

} // namespace Construction
