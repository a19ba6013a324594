/*
 * Runs the tip cycle of a dump body as a coroutine, set off by a GUI event or a direct call.
 * `Start` subscribes, `OnTipEvent` lets only presses through to `Tip`, and `Tip` starts
 * `TipRoutine` unless `tipping_` says a cycle is on. The routine clears that flag when it ends,
 * and `OnDisable` clears it when the cycle is cut short.
 */
#include "vehicles/extras/DumpBodyTip.h"

#include "gui/GUIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Reflect.h"
#include "platform/core/Tween.h"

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
    return GUIController::Find();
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
    // Removal names the listener by `eventTag`, so the tag must still be the one used in Start.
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
    // The tween is not awaited, so this wait spans raise and hold: 2 + 1 = 3 s by default, then 2
    // s to lower.
    co_await platform::WaitForSeconds(raiseSeconds + holdSeconds);
    // Fetched again, as the body may have gone during the wait.
    if (platform::Transform* body = dumpBody.get())
        platform::Tween::LocalRotate(body, {0, 0, 0}, lowerSeconds, platform::Ease::InOutQuad);
    co_await platform::WaitForSeconds(lowerSeconds);
    tipping_ = false;
}

} // namespace Construction
