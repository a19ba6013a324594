#pragma once

#include "platform/render/ImageFile.h"
#include "profile/CarType.h"

#include <string>

namespace groundwork_app {

/// The plain picture of a vehicle used until its model can be drawn: a side silhouette
/// whose tool (arm, dump body, mast, drum, blade, roller) follows the vehicle type, on a
/// transparent background.
platform::Bitmap DrawCarPlaceholder(Construction::CarType type, int width, int height);

/// Writes the contract and mission pictures that the configuration names but the content
/// folder lacks, the menu's rounded panels and the map's vehicle marker. Returns the number of
/// files written, or -1 after an error (logged).
int WriteMissingMenuPictures(const std::string& contentRoot);

} // namespace groundwork_app
