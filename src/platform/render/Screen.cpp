/*
 * Holds one screen size for the whole program, raising a width or height of zero or less to 1 so
 * that aspect ratios can be divided out.
 */
#include "platform/render/Screen.h"

namespace platform {

namespace {
int screenWidth = 1920;
int screenHeight = 1080;
float screenPixelScale = 1.0f;
} // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
float Screen::pixelScale() { return screenPixelScale; }

void Screen::SetSize(int width, int height, float pixelScale) {
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
    screenPixelScale = pixelScale > 0 ? pixelScale : 1.0f;
}

} // namespace platform
