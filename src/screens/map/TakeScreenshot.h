#pragma once

#include "platform/core/Behaviour.h"
#include "platform/render/Camera.h"

#include <string>

namespace Construction {

/// Renders the view of the camera on its object into a PNG file, the map picture, once each
/// time takeHiResShot is set.
class TakeScreenshot : public platform::Behaviour {
    GW_OBJECT(TakeScreenshot, platform::Behaviour)
public:
    /// Content path of the picture, under the content folder.
    static inline const std::string TEXTURE_PATH = "Assets/Textures/mapscreen.png";

    int textureWidth = 512;     ///< pixels
    int textureHeight = 512;    ///< pixels
    bool takeHiResShot = false; ///< asks for one picture; cleared once it has been attempted
    platform::Ref<platform::Camera> camera;

    void Awake() override;
    void LateUpdate() override;

    /// Renders and writes the picture now; false (with an error logged) when nothing could be
    /// drawn or written. Headless runs cannot draw.
    bool TakeShot();
    /// Whether the last attempt wrote the picture.
    bool lastShotWritten() const { return lastShotWritten_; }

private:
    bool lastShotWritten_ = false;
};

} // namespace Construction
