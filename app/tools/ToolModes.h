#pragma once

#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace groundwork_app {

/// Exit codes shared with main: 0 done, 1 the work failed, 2 bad input or no window.
constexpr int kToolDone = 0;
constexpr int kToolFailed = 1;
constexpr int kToolBadInput = 2;

/// Renders the loaded game scene's map camera into the map picture (the object carrying
/// TakeScreenshot, else the object "MapCamera" with a camera). Needs a window.
int RunMapSnapshot(platform::World& world, platform::Renderer& renderer, float frameTime);

/// Writes textures/cars/<CarType>.png for every vehicle of the configuration: its model
/// drawn in a three-quarter view when it has a template (needs a window), else a drawn
/// placeholder.
int RunCarPictures(platform::World& world, platform::Renderer& renderer);

/// Writes the contract and mission pictures, menu panels and map marker that are missing.
int RunMenuPictures();

} // namespace groundwork_app
