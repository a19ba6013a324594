/*
 * Hands a behaviour's routines, delayed calls and enabled changes to the current World, passing
 * the behaviour itself as the owner where one is needed. The one thing changed here is the enabled
 * flag.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace platform {

GW_REFLECT(Behaviour) {}

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored either way, but the world hears of it only for a live object, and the
    // early return keeps a repeated value from being announced twice.
    if (gameObject_ && gameObject_->isLive()) World::Current().BehaviourEnabledChanged(this);
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
    return World::Current().StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineId id) { World::Current().StopRoutine(id); }

void Behaviour::StopAllCoroutines() { World::Current().StopRoutines(this); }

void Behaviour::Invoke(const std::string& methodName, float time) {
    // The rate of -1 marks a single call; InvokeRepeating passes its own rate instead.
    World::Current().ScheduleInvoke(this, methodName, time, -1);
}

void Behaviour::InvokeRepeating(const std::string& methodName, float time, float repeatRate) {
    World::Current().ScheduleInvoke(this, methodName, time, repeatRate);
}

// A null name covers every method; the overload passes a pointer to narrow it to one.
void Behaviour::CancelInvoke() { World::Current().CancelInvokes(this, nullptr); }

void Behaviour::CancelInvoke(const std::string& methodName) {
    World::Current().CancelInvokes(this, &methodName);
}

bool Behaviour::IsInvoking() const { return World::Current().HasInvokes(this, nullptr); }

bool Behaviour::IsInvoking(const std::string& methodName) const {
    return World::Current().HasInvokes(this, &methodName);
}

} // namespace platform
