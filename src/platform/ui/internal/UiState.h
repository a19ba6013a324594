#pragma once

// Private to the UI module: what one layout pass finds and what the pointers hold between
// frames, shared by the layout, hit-testing, pointer dispatch and drawing of UiContext.

#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/ui/UiContext.h"
#include "platform/ui/UiTypes.h"

#include <string>
#include <vector>

namespace platform {

class Canvas;
class Graphic;
class OnScreenJoystick;
class RectTransform;
class Selectable;
class UIBehaviour;
class ValueControl;

/// One line of a text as it is drawn.
struct UiTextLine {
    const char* begin;
    const char* end;
    float width;
};

/// A graphic to hit-test and draw, in drawing order.
struct UiContext::Element {
    Graphic* graphic;
    RectTransform* rect;
    Rect clip; ///< screen pixels
    bool clipped;
};

/// A pointer that went down, until it is released: the control that took it.
struct UiContext::PointerCapture {
    int pointerId;
    Ref<UIBehaviour> target;
    Vector2 pressPosition;
    Vector2 lastPosition;
    bool overUi;
    bool scrolling;
};

struct UiContext::LayoutState {
    std::vector<Ref<Canvas>> registered;
    std::vector<Element> elements; ///< every canvas, drawing order
    std::vector<Ref<OnScreenJoystick>> joysticks;
    std::vector<Ref<ValueControl>> boundControls;
    std::vector<Ref<Selectable>> selectables;
    std::vector<PointerCapture> captures;
    std::vector<RectTransform*> children;
    Ref<Selectable> highlighted;
    Canvas* canvas = nullptr;
    float scale = 1;
    std::vector<UiTextLine> lines; ///< of the text being drawn
    std::string shownText;         ///< a text with its key names turned into the layout's labels
    std::string measuredText;      ///< the same for measuring, which layout asks between draws
};

} // namespace platform
