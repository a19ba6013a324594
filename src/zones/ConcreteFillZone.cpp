/*
 * Raises a concrete level over time while an outlet has set the zone filling, and passes it on to
 * listeners and to the visible surface. The trigger callbacks start and end the filling, Update
 * advances the level, and ApplyLevel publishes it. Start must record the surface's resting place
 * before the first ApplyLevel, which places the surface relative to it.
 */
#include "zones/ConcreteFillZone.h"

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "zones/ChargeCrane.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(ConcreteFillZone) {
    t.Field("level", &ConcreteFillZone::level);
    t.Field("concreteSurface", &ConcreteFillZone::concreteSurface);
    t.Field("concreteSurfaceMaxPos", &ConcreteFillZone::concreteSurfaceMaxPos);
    t.Field("fillSpeedOneBySec", &ConcreteFillZone::fillSpeedOneBySec);
    t.Field("startSurfacePos", &ConcreteFillZone::startSurfacePos);
    t.Field("isFull", &ConcreteFillZone::isFull);
    t.Field("IsFilling", &ConcreteFillZone::IsFilling);
    t.Method("StartFilling", &ConcreteFillZone::StartFilling);
}

void ConcreteFillZone::AddListener(IConcreteFilling* listener) {
    if (!listener) return;
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void ConcreteFillZone::RemoveListener(IConcreteFilling* listener) {
    auto found = std::find(listeners.begin(), listeners.end(), listener);
    if (found != listeners.end()) listeners.erase(found);
}

void ConcreteFillZone::Start() {
    if (platform::GameObject* surface = concreteSurface.get())
        startSurfacePos = surface->transform()->position();
    ApplyLevel();
}

void ConcreteFillZone::ApplyLevel() {
    const auto toNotify = listeners; // a listener may remove itself while told
    for (IConcreteFilling* listener : toNotify)
        listener->OnConcreteFilling(level);
    platform::GameObject* surface = concreteSurface.get();
    if (!surface) return;
    if (level > 0 && !surface->activeSelf()) surface->SetActive(true);
    // The place is worked out from the recorded start each time, not from the current position, so
    // errors do not add up. At level 0.25 a surface rising 2 m stands 0.5 m above its start.
    if (platform::Transform* top = concreteSurfaceMaxPos.get())
        surface->transform()->SetPosition(
            platform::Vector3::Lerp(startSurfacePos, top->position(), level));
}

void ConcreteFillZone::Update() {
    if (!IsFilling) return;
    level += platform::Time::deltaTime() * fillSpeedOneBySec;
    // The level is capped only after this test, so in the completing frame listeners get
    // OnConcreteFilled first and then OnConcreteFilling with exactly 1.
    if (level >= 1) {
        const auto toNotify = listeners;
        for (IConcreteFilling* listener : toNotify) {
            isFull = true;
            listener->OnConcreteFilled();
        }
    }
    level = std::min(level, 1.0f);
    ApplyLevel();
}

void ConcreteFillZone::OnTriggerEnter(platform::Collider& other) {
    auto* outlet = other.gameObject()->GetComponent<ChargeCrane>();
    if (!outlet) return;
    IsFilling = true;
    if (platform::GameObject* steam = outlet->steamParticles.get()) steam->SetActive(true);
}

void ConcreteFillZone::OnTriggerStay(platform::Collider& other) {
    auto* outlet = other.gameObject()->GetComponent<ChargeCrane>();
    if (!outlet || !isFull) return;
    // Clearing the flag ends the completion reports that Update would otherwise repeat each frame.
    IsFilling = false;
    if (platform::GameObject* steam = outlet->steamParticles.get()) steam->SetActive(false);
    gameObject()->SetActive(false);
}

} // namespace Construction
