#include "vehicles/extras/DumpBodyTip.h"

#include "materials/UnloadingContentZone.h"
#include "materials/VisualContentStorage.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Tween.h"
#include "platform/physics/Collider.h"
#include "ui/GUIController.h"
#include "vehicles/Car.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(DumpBodyTip) {
    t.Field("dumpBody", &DumpBodyTip::dumpBody);
    t.Field("eventTag", &DumpBodyTip::eventTag);
    t.Field("tipAngle", &DumpBodyTip::tipAngle);
    t.Field("raiseSeconds", &DumpBodyTip::raiseSeconds);
    t.Field("holdSeconds", &DumpBodyTip::holdSeconds);
    t.Field("lowerSeconds", &DumpBodyTip::lowerSeconds);
    t.Method("Tip", &DumpBodyTip::Tip);
    t.Method("OnTipEvent", &DumpBodyTip::OnTipEvent);
}

namespace {

GUIController* FindGui() {
    // Never creates a screen manager: without one no switch can reach the truck.
    return GUIController::IsAwake() ? GUIController::Instance()
                                    : platform::FindObjectOfType<GUIController>();
}

} // namespace

void DumpBodyTip::Start() {
    if (GUIController* gui = FindGui()) {
        gui->AddEventListener(eventTag, this, &DumpBodyTip::OnTipEvent);
        listening_ = true;
    }
}

void DumpBodyTip::OnDestroy() {
    if (!listening_) return;
    if (GUIController* gui = FindGui())
        gui->RemoveEventListener(eventTag, this, &DumpBodyTip::OnTipEvent);
    listening_ = false;
}

// A routine ends with its object; the next activation may tip again.
void DumpBodyTip::OnDisable() { tipping_ = false; }

void DumpBodyTip::OnTipEvent(float value) {
    if (value > 0.5f) Tip();
}

void DumpBodyTip::Tip() {
    if (tipping_ || !isActiveAndEnabled()) return;
    tipping_ = true;
    StartCoroutine(TipRoutine());
}

platform::Routine DumpBodyTip::TipRoutine() {
    if (platform::Transform* body = dumpBody.get())
        platform::Tween::LocalRotate(body, {-tipAngle, 0, 0}, raiseSeconds,
                                     platform::Ease::InOutQuad);
    co_await platform::WaitForSeconds(raiseSeconds);
    Unload();
    co_await platform::WaitForSeconds(holdSeconds);
    if (platform::Transform* body = dumpBody.get())
        platform::Tween::LocalRotate(body, {0, 0, 0}, lowerSeconds, platform::Ease::InOutQuad);
    co_await platform::WaitForSeconds(lowerSeconds);
    tipping_ = false;
}

void DumpBodyTip::Unload() {
    Car* car = GetComponent<Car>();
    VisualContentStorage* storage = car ? car->ContentStorage() : nullptr;
    Content* cargo = storage ? storage->CurrentContent() : nullptr;
    if (!cargo) return;
    UnloadingContentZone* zone = CurrentZone();
    if (!zone) {
        platform::Log::Info(GetName() +
                            ": tipped outside an unloading zone; the load stays on board");
        return;
    }
    ContentType type = cargo->Type();
    int units = cargo->Count();
    // Cleared first: a listener told of the delivery sees an empty truck.
    storage->Clear();
    for (int i = 0; i < units; ++i)
        zone->ReceiveContent(type);
    platform::Log::Info(GetName() + ": tipped " + std::to_string(units) + " units into " +
                        zone->gameObject()->name);
}

UnloadingContentZone* DumpBodyTip::CurrentZone() const {
    for (auto it = zones_.rbegin(); it != zones_.rend(); ++it)
        if (it->first && it->second > 0) return it->first.get();
    return nullptr;
}

void DumpBodyTip::OnTriggerEnter(platform::Collider& other) {
    auto* zone = other.gameObject()->GetComponent<UnloadingContentZone>();
    if (!zone) return;
    for (auto& [known, count] : zones_) {
        if (known.get() == zone) {
            ++count;
            return;
        }
    }
    // Entries of zones that are gone are dropped before a new one is added.
    std::erase_if(zones_, [](const auto& entry) { return !entry.first; });
    zones_.emplace_back(zone, 1);
}

void DumpBodyTip::OnTriggerExit(platform::Collider& other) {
    auto* zone = other.gameObject()->GetComponent<UnloadingContentZone>();
    if (!zone) return;
    std::erase_if(zones_, [zone](auto& entry) {
        if (entry.first.get() != zone) return !entry.first;
        return --entry.second <= 0;
    });
}

} // namespace Construction
