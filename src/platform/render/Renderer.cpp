/*
 * Keeps the pointer to the current renderer, names the passes and saves the last frame as a
 * picture. The pointer does not own the renderer; whoever created it must keep it alive while it
 * is current.
 */
#include "platform/render/Renderer.h"

#include "platform/core/Log.h"

namespace platform {

namespace {
Renderer* currentRenderer = nullptr;
}

Renderer::~Renderer() {
    // Clears the pointer only if it is this renderer, so destroying an old one does not unset its
    // successor.
    if (currentRenderer == this) currentRenderer = nullptr;
}

const char* RenderStats::PassName(RenderPass pass) {
    switch (pass) {
    case RenderPass::Shadows:
        return "shadows";
    case RenderPass::Sky:
        return "sky";
    case RenderPass::Meshes:
        return "meshes";
    case RenderPass::Terrain:
        return "terrain";
    case RenderPass::Effects:
        return "effects";
    case RenderPass::Ui:
        return "UI";
    // Count is the number of passes, not a pass, so it gets the empty name below.
    case RenderPass::Count:
        break;
    }
    return "";
}

Renderer* Renderer::Current() { return currentRenderer; }
void Renderer::SetCurrent(Renderer* renderer) { currentRenderer = renderer; }

// Reading and writing can each fail, and either way one error is logged and false returned.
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
