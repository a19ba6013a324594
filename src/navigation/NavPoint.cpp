/*
 * Reports a tagged object entering the trigger to the callback and remembers it in currentPlayer,
 * which blocks further reports until that object leaves.
 */
#include "navigation/NavPoint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"

namespace Construction {

GW_REFLECT(NavPoint) {
    t.Field("navLinks", &NavPoint::navLinks);
    t.Field("playerTag", &NavPoint::playerTag);
}

} // namespace Construction

namespace Construction {

void NavPoint::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject* object = other.gameObject();
    // Without a callback the entry is not remembered either, so it cannot block a later report.
    if (!object->CompareTag(playerTag) || !onPlayerReached || currentPlayer) return;
    platform::Log::Info(GetName() + " : " + other.GetName());
    // The callback may clear or replace itself; call a copy.
    auto callback = onPlayerReached;
    callback(this);
    currentPlayer = object;
}

void NavPoint::OnTriggerExit(platform::Collider& other) {
    // Another object leaving does not re-arm the point.
    if (currentPlayer && other.gameObject() == currentPlayer.get()) currentPlayer.Reset();
}

} // namespace Construction
