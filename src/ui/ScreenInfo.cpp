#include "ui/ScreenInfo.h"

#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace Construction {

GW_REFLECT(ScreenInfo) {}

void ScreenInfo::UpdateText(int StepsCount, int currentSteps) {
    if (StepsCount <= 1) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    if (auto* text = GetComponent<platform::Text>())
        text->SetText(std::to_string(StepsCount - currentSteps) + " / " +
                      std::to_string(StepsCount));
}

} // namespace Construction
