/*
 * Reads a drawn render texture back into an ordinary one, and frees its GPU side on destruction
 * through a hook, so this class makes no graphics calls itself.
 */
#include "platform/render/RenderTexture.h"

#include "platform/core/Reflect.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

namespace platform {

GW_REFLECT(RenderTexture) {
    t.Field("width", &RenderTexture::width);
    t.Field("height", &RenderTexture::height);
}

void (*RenderTexture::releaseGpu)(RenderTexture&) = nullptr;

RenderTexture::~RenderTexture() {
    if (gpuFramebuffer && releaseGpu) releaseGpu(*this);
}

// The target is left untouched on every failure, because the picture is read into a local bitmap
// first.
bool RenderTexture::ReadPixels(Texture2D& into) const {
    Renderer* renderer = Renderer::Current();
    if (!renderer || !drawn) return false;
    Bitmap image;
    if (!renderer->ReadRenderTexture(*this, image)) return false;
    into.SetBitmap(std::move(image));
    return true;
}

} // namespace platform
