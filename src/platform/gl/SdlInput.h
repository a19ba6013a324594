#pragma once

// The window's bridge from SDL events to platform::Input. Only the window code (and its tests)
// include this header; game code reads platform/input/Input.h.

#include <SDL.h>

namespace platform {

/// Feeds one SDL event (mouse, finger, keyboard, game controller) into Input. Keys go in by
/// their position (scancode), named as on a US layout, so that WASD stays under the left hand
/// whatever letters the player's layout puts there. Call it for
/// every event the window loop polls; the events take effect at the next frame start.
void HandleSdlEvent(const SDL_Event& event);

/// Opens the game controllers already connected and loads the user mapping file named by
/// SDL_GAMECONTROLLERCONFIG_FILE (SDL's built-in mappings are always there). Call once after
/// SDL_Init with SDL_INIT_GAMECONTROLLER; controllers connected later are opened by
/// HandleSdlEvent.
void OpenGameControllers();

/// Makes KeyLabels show keys as the keyboard layout of the window system labels them.
void InstallKeyLabels();

} // namespace platform
