#include "screens/map/TakeScreenshot.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/render/ImageFile.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

#include <filesystem>

namespace Construction {

GW_REFLECT(TakeScreenshot) {
    t.Field("textureWidth", &TakeScreenshot::textureWidth);
    t.Field("textureHeight", &TakeScreenshot::textureHeight);
    t.Field("takeHiResShot", &TakeScreenshot::takeHiResShot);
}

void TakeScreenshot::Awake() {
    camera = GetComponent<platform::Camera>();
    // The snapshot camera draws only for its pictures; switched on, it would draw the whole
    // map again every frame.
    if (platform::Camera* view = camera.get()) view->SetEnabled(false);
}

void TakeScreenshot::LateUpdate() {
    if (!takeHiResShot) return;
    TakeShot();
    // Cleared after a failure too: a request that cannot be met would otherwise fail again
    // every frame.
    takeHiResShot = false;
}

bool TakeScreenshot::TakeShot() {
    lastShotWritten_ = false;
    platform::Camera* view = camera.get();
    if (!view) {
        platform::Log::Error("Cannot take screenshot: there is no camera on " + gameObject()->name);
        return false;
    }
    platform::Renderer* renderer = platform::Renderer::Current();
    if (!renderer || renderer->isHeadless()) {
        platform::Log::Error("Cannot take screenshot: nothing is drawn without a window");
        return false;
    }
    if (textureWidth <= 0 || textureHeight <= 0) {
        platform::Log::Error("Cannot take screenshot: the picture size " +
                             std::to_string(textureWidth) + "x" + std::to_string(textureHeight) +
                             " is empty");
        return false;
    }

    platform::RenderTexture target(textureWidth, textureHeight);
    platform::Ref<platform::RenderTexture> previousTarget = view->targetTexture;
    const bool wasEnabled = view->enabled();
    view->targetTexture = &target;
    // The map camera normally stays switched off so that it costs nothing; it draws for this
    // one picture.
    if (!wasEnabled) view->SetEnabled(true);
    renderer->Render(platform::World::Current());
    platform::Bitmap picture;
    bool read = renderer->ReadRenderTexture(target, picture);
    if (!wasEnabled) view->SetEnabled(false);
    view->targetTexture = previousTarget;
    if (!read) {
        platform::Log::Error("Cannot take screenshot: the camera's picture could not be read");
        return false;
    }
    // The picture is stored without transparency.
    for (size_t i = 3; i < picture.pixels.size(); i += 4)
        picture.pixels[i] = 255;

    std::string file = platform::Resources::contentRoot() + "/" + TEXTURE_PATH;
    std::string error;
    if (!platform::ImageFile::SavePng(file, picture, &error, true)) {
        platform::Log::Error("Cannot take screenshot: " + error);
        return false;
    }
    platform::Log::Info("Took screenshot to: " + TEXTURE_PATH);
    lastShotWritten_ = true;
    return true;
}

} // namespace Construction
