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
    /// Kept for scene files: 0 would scale with the screen's width, 1 with its height, but the
    /// scale is capped at the one that fits the whole reference rectangle on the screen, and
    /// any blend lies between the two ratios, so the scale is always the smaller ratio and
    /// the layout stays inside the window whatever this holds.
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
