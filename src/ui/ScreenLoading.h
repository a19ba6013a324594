#pragma once

#include "ui/Screen.h"

namespace Construction {

/// The loading page shown while a scene loads.
class ScreenLoading : public Screen {
    GW_OBJECT(ScreenLoading, Screen)
public:
    /// Shows the loading page (when the scene has one) and loads the menu scene.
    static void LeaveForMenu();
};

} // namespace Construction
