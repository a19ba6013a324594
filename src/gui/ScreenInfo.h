#pragma once

#include "platform/core/EventList.h"
#include "platform/math/Color.h"
#include "platform/ui/Text.h"

#include "gui/Screen.h"
#include <string>

namespace Construction {

/// The step counter at the top of the screen: "done / needed"; hidden for one-step tasks.
/// Each step counted while it shows gives a short pulse, so a player sees the load count.
class ScreenInfo : public Screen {
    GW_OBJECT(ScreenInfo, Screen)
public:
    static constexpr float PULSE_TIME = 0.6f;  ///< s, from the count to the resting look
    static constexpr float PULSE_SCALE = 1.4f; ///< size at the pulse's start, resting size 1
    static constexpr float HINT_TIME = 3.0f;   ///< s a hint stays on screen
    /// The hint given when a bucket is emptied where no zone takes its load.
    static inline const std::string DUMP_OUTSIDE_HINT_KEY = "hint.dump.outside";

    /// A line under the counter for short hints; scene data, may be empty.
    platform::Ref<platform::Text> hintText;
    /// The readout of the tool's height above or depth below the ground; scene data, may be
    /// empty. It sits outside the counter's object, so it shows while the counter is hidden.
    platform::Ref<platform::Text> toolReadout;
    /// The dark panel behind the readout, shown and hidden with it so the text reads over
    /// a yellow machine as well as over the sky; scene data, may be empty.
    platform::Ref<platform::GameObject> toolReadoutPanel;
    /// Keys of the readout's two texts, each followed by the metres.
    static inline const std::string TOOL_ABOVE_KEY = "aid.tool.above";
    static inline const std::string TOOL_BELOW_KEY = "aid.tool.below";

    /// Run on every step counted (the done count went up), after the text changed; scene
    /// data binds the sound of a counted load here.
    platform::EventList stepCountedEvents;

    /// Shows StepsCount - currentSteps, " / ", StepsCount in the text on the screen's own
    /// object; switches the object off when StepsCount is 1 or less.
    void UpdateText(int StepsCount, int currentSteps);
    /// Shows the localised text of `key` under the counter for HINT_TIME seconds; a new hint
    /// replaces the one on show.
    void ShowHint(const std::string& key);
    /// The readout's text for a height in metres: the localised "above" text for 0 and up,
    /// "below" for less, then the distance with one decimal and " m" ("Teeth above ground 1.2
    /// m"). A depth that rounds to 0.0 reads as above, so the text never says "below 0.0".
    static std::string ToolHeightText(float metres);
    /// Shows the readout with the given height.
    void ShowToolHeight(float metres);
    void HideToolHeight();
    /// Seconds the hint on show has left; 0 when none shows.
    float HintLeft() const { return hintLeft; }
    /// The counter of the running game, if its GUI has one.
    static ScreenInfo* Find();
    /// Seconds of the running pulse left; 0 when at rest.
    float PulseLeft() const { return pulseLeft; }

    void Update() override;

private:
    void ApplyPulse();
    int shownTotal = 0; ///< the count shown last, to tell a counted step from a new task
    int shownDone = 0;
    float pulseLeft = 0;
    float hintLeft = 0;
    bool restingColorKnown = false;
    platform::Color restingColor;
};

} // namespace Construction
