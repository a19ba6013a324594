#pragma once

#include "platform/core/EventList.h"
#include "platform/math/Color.h"
#include "ui/Screen.h"

namespace Construction {

/// The step counter at the top of the screen: "done / needed"; hidden for one-step tasks.
/// Each step counted while it shows gives a short pulse, so a player sees the load count.
class ScreenInfo : public Screen {
    GW_OBJECT(ScreenInfo, Screen)
public:
    static constexpr float PULSE_TIME = 0.6f;  ///< s, from the count to the resting look
    static constexpr float PULSE_SCALE = 1.4f; ///< size at the pulse's start, resting size 1

    /// Run on every step counted (the done count went up), after the text changed; scene
    /// data binds the sound of a counted load here.
    platform::EventList stepCountedEvents;

    /// Shows StepsCount - currentSteps, " / ", StepsCount in the text on the screen's own
    /// object; switches the object off when StepsCount is 1 or less.
    void UpdateText(int StepsCount, int currentSteps);
    /// Seconds of the running pulse left; 0 when at rest.
    float PulseLeft() const { return pulseLeft; }

    void Update() override;

private:
    void ApplyPulse();
    int shownTotal = 0; ///< the count shown last, to tell a counted step from a new task
    int shownDone = 0;
    float pulseLeft = 0;
    bool restingColorKnown = false;
    platform::Color restingColor;
};

} // namespace Construction
