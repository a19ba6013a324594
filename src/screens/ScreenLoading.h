#pragma once

#include "base/PlatformFwd.h"
#include "gui/Screen.h"
#include "platform/core/Object.h"

namespace Construction {

/// The loading page shown while a scene loads: its bar fills as the load goes through its
/// steps.
class ScreenLoading : public Screen {
    GW_OBJECT(ScreenLoading, Screen)
public:
    platform::Ref<platform::Image> progressBar; ///< a filled image; optional

    /// Shows the loading page (when the scene has one) and loads the menu scene.
    static void LeaveForMenu();

    /// The bar's fill for a load's progress (0..1, negative when none is under way): never
    /// empty, so the bar is seen from the first frame.
    static float BarFill(float progress);

    void OnShow() override;
    void Update() override;
};

} // namespace Construction
