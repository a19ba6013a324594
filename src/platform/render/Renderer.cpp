#include "platform/render/Renderer.h"

#include "platform/core/Log.h"

namespace platform {

namespace {
Renderer* currentRenderer = nullptr;
}

Renderer::~Renderer() {
    if (currentRenderer == this) currentRenderer = nullptr;
}

Renderer* Renderer::Current() { return currentRenderer; }
void Renderer::SetCurrent(Renderer* renderer) { currentRenderer = renderer; }

bool Renderer::SaveScreenshot(const std::string& file) {
    Bitmap image;
    if (!ReadScreen(image)) {
        Log::Error("Screenshot not written to " + file +
                   (isHeadless() ? ": nothing is drawn in a headless run (run with a window)"
                                 : ": no frame has been drawn yet"));
        return false;
    }
    std::string error;
    if (!ImageFile::SavePng(file, image, &error, true)) {
        Log::Error("Screenshot not written: " + error);
        return false;
    }
    Log::Info("Screenshot written to " + file);
    return true;
}

} // namespace platform
