/*
 * Drives three pieces of on-screen text: the step counter, a timed hint and the tool height
 * readout. UpdateText and ShowHint start countdowns that Update runs down, while the readout stays
 * until HideToolHeight is called. UpdateText compares each count with the one shown before, and
 * only a rise within the same total starts the pulse and runs stepCountedEvents.
 */
#include "gui/ScreenInfo.h"

#include "gui/GUIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "services/LocalizationService.h"

#include <algorithm>
#include <cmath>

namespace Construction {

GW_REFLECT(ScreenInfo) {
    t.Field("stepCountedEvents", &ScreenInfo::stepCountedEvents);
    t.Field("hintText", &ScreenInfo::hintText);
    t.Field("toolReadout", &ScreenInfo::toolReadout);
    t.Field("toolReadoutPanel", &ScreenInfo::toolReadoutPanel);
}

namespace {
// The game's accent yellow: the counter flashes in it and fades back to its own colour.
constexpr platform::Color PULSE_COLOR{0.95f, 0.72f, 0.02f, 1};
} // namespace

void ScreenInfo::UpdateText(int StepsCount, int currentSteps) {
    if (StepsCount <= 1) {
        gameObject()->SetActive(false);
        // No total above 1 equals 0, so the first count after a hidden counter cannot pulse.
        shownTotal = 0;
        // A hint of the task before does not come back with the next counter shown.
        hintLeft = 0;
        if (platform::Text* line = hintText.get()) line->gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    auto* text = GetComponent<platform::Text>();
    // Read once, before the first pulse tints the text; reading it again during a pulse would
    // store a mixed colour as the resting one.
    if (text && !restingColorKnown) {
        restingColor = text->color;
        restingColorKnown = true;
    }
    // currentSteps is what remains: 5 steps with 2 left show as "3 / 5".
    const int done = StepsCount - currentSteps;
    if (text) text->SetText(std::to_string(done) + " / " + std::to_string(StepsCount));
    // Only a step of the task on show pulses: a new task's first count is not a load.
    const bool counted = StepsCount == shownTotal && done > shownDone;
    shownTotal = StepsCount;
    shownDone = done;
    if (!counted) return;
    pulseLeft = PULSE_TIME;
    // Applied at once, so the full size and colour are set before the listeners run.
    ApplyPulse();
    stepCountedEvents.Invoke();
}

ScreenInfo* ScreenInfo::Find() {
    // The result is null without a GUI controller or without such a screen in its list, so callers
    // must check it.
    if (!GUIController::Find()) return nullptr;
    return GUIController::Instance()->FindScreenWithCast<ScreenInfo>();
}

void ScreenInfo::ShowHint(const std::string& key) {
    platform::Text* line = hintText.get();
    if (!line) return;
    std::string text = key;
    if (ZQ::Localization::LocalizationService::IsAwake())
        text = ZQ::Localization::LocalizationService::Instance()->GetTextByKey(key);
    line->SetText(text);
    line->gameObject()->SetActive(true);
    hintLeft = HINT_TIME;
}

std::string ScreenInfo::ToolHeightText(float metres) {
    // Rounding comes before the choice of label: -1.24 gives 12 tenths and reads as below 1.2,
    // while -0.04 gives 0 tenths and reads as above 0.0.
    long tenths = std::lround(std::fabs(metres) * 10.0f);
    bool below = metres < 0 && tenths > 0;
    const std::string& key = below ? TOOL_BELOW_KEY : TOOL_ABOVE_KEY;
    std::string label = key;
    if (ZQ::Localization::LocalizationService::IsAwake())
        label = ZQ::Localization::LocalizationService::Instance()->GetTextByKey(key);
    return label + " " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " m";
}

void ScreenInfo::ShowToolHeight(float metres) {
    platform::Text* line = toolReadout.get();
    if (!line) return;
    line->SetText(ToolHeightText(metres));
    line->gameObject()->SetActive(true);
    if (platform::GameObject* panel = toolReadoutPanel.get()) panel->SetActive(true);
}

void ScreenInfo::HideToolHeight() {
    if (platform::GameObject* panel = toolReadoutPanel.get()) panel->SetActive(false);
    if (platform::Text* line = toolReadout.get()) line->gameObject()->SetActive(false);
}

void ScreenInfo::Update() {
    // Real time: the pulse and the hint finish even while a screen slows or pauses the game.
    const float elapsed = platform::Time::unscaledDeltaTime();
    if (hintLeft > 0) {
        hintLeft = std::max(0.0f, hintLeft - elapsed);
        if (hintLeft == 0)
            if (platform::Text* line = hintText.get()) line->gameObject()->SetActive(false);
    }
    if (pulseLeft <= 0) return;
    // Stopping at exactly 0 makes the last ApplyPulse run at strength 0, which puts back the
    // resting size and colour.
    pulseLeft = std::max(0.0f, pulseLeft - elapsed);
    ApplyPulse();
}

void ScreenInfo::ApplyPulse() {
    const float strength = pulseLeft / PULSE_TIME; // 1 at the count, 0 at rest
    // Halfway through, with 0.3 s left, strength is 0.5 and the scale 1.2.
    const float scale = 1 + (PULSE_SCALE - 1) * strength;
    transform()->SetLocalScale({scale, scale, 1});
    if (auto* text = GetComponent<platform::Text>(); text && restingColorKnown)
        text->color = platform::Color::Lerp(restingColor, PULSE_COLOR, strength);
}

} // namespace Construction
