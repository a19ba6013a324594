#pragma once

namespace platform {

/// The size of the drawing surface in pixels (the window's drawable size, which is larger
/// than its size in screen points on HiDPI displays). Headless runs report a 1920x1080 screen
/// so that layout and screen-space maths behave as on the reference display.
class Screen {
public:
    static int width();
    static int height();
    /// Drawable pixels per window point (2 on a typical HiDPI display, else 1).
    static float pixelScale();
    /// Set by the window when it opens or is resized.
    static void SetSize(int width, int height, float pixelScale = 1.0f);
};

} // namespace platform
