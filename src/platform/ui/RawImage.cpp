/*
 * Registers the image's content path and shown part for reflection, and stores a renderer texture
 * id with its size.
 */
#include "platform/ui/RawImage.h"

#include "platform/core/Reflect.h"

namespace platform {

GW_REFLECT(RawImage) {
    t.Field("texture", &RawImage::texture);
    t.Field("uvRect", &RawImage::uvRect);
}

void RawImage::SetTexture(uint64_t textureId, int width, int height) {
    textureId_ = textureId;
    textureWidth_ = width;
    textureHeight_ = height;
}

} // namespace platform
