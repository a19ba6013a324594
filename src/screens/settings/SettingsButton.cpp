/*
 * Registers Open by name for scene data and forwards it, ignoring the page pointer returned.
 */
#include "screens/settings/SettingsButton.h"

#include "platform/core/Reflect.h"
#include "screens/settings/ScreenSettings.h"

namespace Construction {

GW_REFLECT(SettingsButton) { t.Method("Open", &SettingsButton::Open); }

void SettingsButton::Open() { ScreenSettings::Open(); }

} // namespace Construction
