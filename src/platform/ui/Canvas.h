#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"

namespace platform {

/// The root of a screen-overlay UI: its RectTransform spans the screen, scaled from the
/// reference resolution. Canvases draw in ascending sort order (equal orders in creation
/// order); hit-testing starts from the topmost. A canvas inside another canvas is part of
/// the outer one.
class Canvas : public Behaviour {
    GW_OBJECT(Canvas, Behaviour)
public:
    int sortOrder = 0;
    Vector2 referenceResolution{1920, 1080}; ///< canvas units across the screen
    /// 0 scales with the screen's width, 1 with its height, between blends the two
    /// logarithmically, and the result is capped at the scale that fits the whole reference
    /// rectangle on the screen. A blend lies between the two ratios, so the cap makes the scale
    /// the smaller ratio: on any window shape the layout stays inside the window.
    float matchWidthOrHeight = 0.5f;

    /// Screen pixels per canvas unit for a screen of this size.
    float ScaleFor(int screenWidth, int screenHeight) const;
    /// The scale of the last layout.
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float scale) { scaleFactor_ = scale; }
    /// A root canvas: no canvas above it.
    bool isRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1;
};

} // namespace platform
