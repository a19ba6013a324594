#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/UiCast.h"
#include "platform/ui/UiContext.h"

#include <algorithm>

namespace platform {

GW_REFLECT(Canvas) {
    t.Field("sortOrder", &Canvas::sortOrder);
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 ||
        screenHeight <= 0)
        return 1;
    // The whole reference rectangle fits on the screen: a layout made for the reference
    // resolution must not leave a window much wider or taller than it. Any blend of the two
    // ratios lies between them, so the smaller one is the scale whatever matchWidthOrHeight is.
    return std::min(static_cast<float>(screenWidth) / referenceResolution.x,
                    static_cast<float>(screenHeight) / referenceResolution.y);
}

bool Canvas::isRootCanvas() const {
    for (Transform* up = transform()->parent(); up; up = up->parent())
        if (ui_detail::Find<Canvas>(*up->gameObject())) return false;
    return true;
}

void Canvas::OnEnable() { UiContext::Get().RegisterCanvas(this); }
void Canvas::OnDisable() { UiContext::Get().UnregisterCanvas(this); }

} // namespace platform
