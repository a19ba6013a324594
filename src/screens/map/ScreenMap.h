#pragma once

#include "gui/Screen.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"

#include <memory>

namespace Construction {

/// The map screen: the map picture with a marker for the vehicle (turned to its heading)
/// and one for the current task's target, placed each time the screen is shown. The markers
/// are anchored at the picture's lower-left corner, and the picture must have been taken by
/// mapCamera as it stands, so that the camera's pixels are the picture's pixels.
class ScreenMap : public Screen {
    GW_OBJECT(ScreenMap, Screen)
public:
    /// Name of the map camera's object, used when mapCamera is not set.
    static inline const std::string MAP_CAMERA_NAME = "MapCamera";

    platform::Ref<platform::Camera> mapCamera; ///< the top-down camera the picture was taken with
    platform::Ref<platform::Image> userMarker;
    platform::Ref<platform::Image> targetMarker;
    platform::Ref<platform::RawImage> mapImage;

    void OnShow() override;
    /// Bound to the resume button: back to the screen shown before the map, or back to the
    /// game when no screen was on show (the briefing of a running mission is closed but
    /// still the manager's last screen).
    void OnResumeClick();
    /// Back on the map closes it, as its resume button does.
    bool OnBack() override {
        OnResumeClick();
        return true;
    }
    /// Shows the map through the screen manager, remembering whether a screen was on show.
    void Open(GUIController& gui);
    /// A camera-pixel position as a position on the map picture (its depth is ignored).
    platform::Vector2 ConvertPosToMap(const platform::Vector3& position) const;

    /// Pixel size of the map picture's texture (0 when there is none).
    int MapTextureWidth() const;
    int MapTextureHeight() const;

private:
    platform::Camera* FindMapCamera();
    void MatchCameraToPicture(platform::Camera& camera);

    /// Gives the map camera the picture's pixel size when it has no target of its own, so
    /// that its pixel coordinates span the picture and not the screen.
    std::unique_ptr<platform::RenderTexture> pictureSizedTarget_;
    bool previousScreenShown_ = true;
};

} // namespace Construction
