/*
 * Damps sudden velocity changes of a body and caps its yaw rate. While the behaviour is enabled,
 * one coroutine alternates Record and Check with a physics step between them, so a check judges
 * the velocity recorded one step earlier. Each check leaves its result in oldVelosVector3 as the
 * reference for the next.
 */
#include "machines/common/KostilBody.h"

#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody.h"

namespace Construction {

GW_REFLECT(KostilBody) {
    t.Field("curentVelosVector3", &KostilBody::curentVelosVector3);
    t.Field("oldVelosVector3", &KostilBody::oldVelosVector3);
    t.Field("SelfRigidbody", &KostilBody::SelfRigidbody);
    t.Field("RangeLimitChange", &KostilBody::RangeLimitChange);
    t.Field("downChange", &KostilBody::downChange);
    t.Field("angularChange", &KostilBody::angularChange);
    t.Field("isTrailer", &KostilBody::isTrailer);
    t.Field("carRigidbody", &KostilBody::carRigidbody);
    t.Field("isBot", &KostilBody::isBot);
    t.Field("currentVel", &KostilBody::currentVel);
}

void KostilBody::OnEnable() {
    if (platform::Rigidbody* body = SelfRigidbody.get()) currentVel = body->velocity();
    routine_ = StartCoroutine(Stabilise());
}

// Stopped here as well as with the object, so that disabling and enabling the behaviour
// never leaves two routines damping the same body.
void KostilBody::OnDisable() {
    if (routine_) StopCoroutine(routine_);
    // Zero means that no routine is held, so a repeated disable stops nothing.
    routine_ = 0;
}

platform::Routine KostilBody::Stabilise() {
    for (;;) {
        Record();
        co_await platform::WaitForFixedUpdate();
        Check();
        co_await platform::WaitForFixedUpdate();
    }
}

void KostilBody::Record() {
    if (platform::Rigidbody* body = SelfRigidbody.get()) curentVelosVector3 = body->velocity();
}

void KostilBody::Check() {
    platform::Rigidbody* body = SelfRigidbody.get();
    if (!body) return;
    float jump = platform::Vector3::Distance(oldVelosVector3, curentVelosVector3);
    if (jump > RangeLimitChange) {
        // With a limit of 0.5 and downChange 0.9, a jump of 0.7 brings back the old velocity times
        // 0.9, a jump of 1.0 times 0.81.
        float factor = jump >= 2 * RangeLimitChange ? downChange * downChange : downChange;
        body->SetVelocity(oldVelosVector3 * factor);
    }
    // Taken from the body after any damping, so the next jump is measured from the restored
    // velocity.
    oldVelosVector3 = body->velocity();
    platform::Vector3 spin = body->angularVelocity();
    if (spin.y > angularChange)
        body->SetAngularVelocity({spin.x, angularChange, spin.z});
    else if (spin.y < -angularChange)
        body->SetAngularVelocity({spin.x, -angularChange, spin.z});
}

} // namespace Construction
