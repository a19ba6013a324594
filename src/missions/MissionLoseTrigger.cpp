/*
 * Turns a trigger entry into a mission failure. Colliders with another tag are ignored, and
 * nothing happens when no MissionController is found.
 */
#include "missions/MissionLoseTrigger.h"

#include "missions/MissionController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Collider.h"

namespace Construction {

GW_REFLECT(MissionLoseTrigger) { t.Field("playerTag", &MissionLoseTrigger::playerTag); }

void MissionLoseTrigger::OnTriggerEnter(platform::Collider& other) {
    if (!other.gameObject()->CompareTag(playerTag)) return;
    if (auto* controller = MissionController::Find()) controller->FailMission();
}

} // namespace Construction
