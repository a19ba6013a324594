#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/UiCast.h"
#include "platform/ui/UiContext.h"

#include <algorithm>
#include <cmath>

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
    float byWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    float byHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float blended = std::exp2(byWidth + (byHeight - byWidth) * match);
    // Never larger than fits the whole reference rectangle on the screen: a layout made for
    // the reference resolution must not leave a window much wider or taller than it.
    float fits = std::min(static_cast<float>(screenWidth) / referenceResolution.x,
                          static_cast<float>(screenHeight) / referenceResolution.y);
    return std::min(blended, fits);
}

bool Canvas::isRootCanvas() const {
    for (Transform* up = transform()->parent(); up; up = up->parent())
        if (ui_detail::Find<Canvas>(*up->gameObject())) return false;
    return true;
}

void Canvas::OnEnable() { UiContext::Get().RegisterCanvas(this); }
void Canvas::OnDisable() { UiContext::Get().UnregisterCanvas(this); }

} // namespace platform
