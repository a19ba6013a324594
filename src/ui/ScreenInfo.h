#pragma once

#include "ui/Screen.h"

namespace Construction {

/// The step counter at the top of the screen: "done / needed"; hidden for one-step tasks.
class ScreenInfo : public Screen {
    GW_OBJECT(ScreenInfo, Screen)
public:
    /// Shows StepsCount - currentSteps, " / ", StepsCount in the text on the screen's own
    /// object; switches the object off when StepsCount is 1 or less.
    void UpdateText(int StepsCount, int currentSteps);
};

} // namespace Construction
