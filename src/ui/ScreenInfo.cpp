#include "ui/ScreenInfo.h"

#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace Construction {

GW_REFLECT(ScreenInfo) { t.Field("stepCountedEvents", &ScreenInfo::stepCountedEvents); }

namespace {
// The game's accent yellow: the counter flashes in it and fades back to its own colour.
constexpr platform::Color PULSE_COLOR{0.95f, 0.72f, 0.02f, 1};
} // namespace

void ScreenInfo::UpdateText(int StepsCount, int currentSteps) {
    if (StepsCount <= 1) {
        gameObject()->SetActive(false);
        shownTotal = 0;
        return;
    }
    gameObject()->SetActive(true);
    auto* text = GetComponent<platform::Text>();
    if (text && !restingColorKnown) {
        restingColor = text->color;
        restingColorKnown = true;
    }
    const int done = StepsCount - currentSteps;
    if (text) text->SetText(std::to_string(done) + " / " + std::to_string(StepsCount));
    // Only a step of the task on show pulses: a new task's first count is not a load.
    const bool counted = StepsCount == shownTotal && done > shownDone;
    shownTotal = StepsCount;
    shownDone = done;
    if (!counted) return;
    pulseLeft = PULSE_TIME;
    ApplyPulse();
    stepCountedEvents.Invoke();
}

void ScreenInfo::Update() {
    if (pulseLeft <= 0) return;
    // Real time: the pulse finishes even while the victory screen slows or pauses the game.
    pulseLeft = std::max(0.0f, pulseLeft - platform::Time::unscaledDeltaTime());
    ApplyPulse();
}

void ScreenInfo::ApplyPulse() {
    const float strength = pulseLeft / PULSE_TIME; // 1 at the count, 0 at rest
    const float scale = 1 + (PULSE_SCALE - 1) * strength;
    transform()->SetLocalScale({scale, scale, 1});
    if (auto* text = GetComponent<platform::Text>(); text && restingColorKnown)
        text->color = platform::Color::Lerp(restingColor, PULSE_COLOR, strength);
}

} // namespace Construction
