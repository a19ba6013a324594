/*
 * Holds the one set of graphics options in force and brings each new set into range before storing
 * it.
 */
#include "platform/render/GraphicsOptions.h"

#include <algorithm>

namespace platform {

namespace {
GraphicsOptions& Current() {
    static GraphicsOptions options;
    return options;
}
} // namespace

const GraphicsOptions& graphicsOptions() { return Current(); }

void setGraphicsOptions(const GraphicsOptions& options) {
    GraphicsOptions clamped = options;
    clamped.renderScale = std::clamp(clamped.renderScale, 0.5f, 1.0f);
    clamped.viewDistance = std::clamp(clamped.viewDistance, 100.0f, 2000.0f);
    const int shadows = static_cast<int>(clamped.shadows);
    // An integer cast to the enum can lie outside its names; both -1 and 7 become High.
    if (shadows < 0 || shadows > static_cast<int>(ShadowQuality::High))
        clamped.shadows = ShadowQuality::High;
    Current() = clamped;
}

} // namespace platform
