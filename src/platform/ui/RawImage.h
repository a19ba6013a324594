#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>

namespace platform {

/// A texture drawn as it is: a content path, or a renderer texture set by code (a render
/// target such as the map picture). uvRect picks the part of the texture shown.
class RawImage : public Graphic {
    GW_OBJECT(RawImage, Graphic)
public:
    std::string texture; ///< content path, or empty
    Rect uvRect{0, 0, 1, 1};

    /// Shows a renderer texture instead of the path (0 goes back to the path).
    void SetTexture(uint64_t textureId, int width, int height);
    uint64_t textureId() const { return textureId_; }
    int textureWidth() const { return textureWidth_; }
    int textureHeight() const { return textureHeight_; }

private:
    uint64_t textureId_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
};

} // namespace platform
