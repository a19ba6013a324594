/*
 * Shows whether the driven vehicle's scoop holds material, as a bar that slides between empty and
 * full and a label that switches between two texts. Each Update first settles which tool is
 * watched, then reads its fill, then moves the bar and the label towards it.
 */
#include "screens/ToolFillIndicator.h"

#include "materials/scoops/ScoopControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "services/LocalizationService.h"
#include "vehicles/Car.h"
#include "vehicles/CarController.h"

namespace Construction {

GW_REFLECT(ToolFillIndicator) {
    t.Field("bar", &ToolFillIndicator::bar);
    t.Field("label", &ToolFillIndicator::label);
    t.Field("tool", &ToolFillIndicator::tool);
}

ScoopControl* ToolFillIndicator::FindTool() {
    // The panel belongs to whichever vehicle is driven now; a tool of another vehicle (the
    // one driven before) is let go.
    CarController* cars = CarController::Find();
    Car* car = cars ? cars->CurrentCar() : nullptr;
    ScoopControl* current = tool.get();
    // Keeping a tool that still sits under the current car saves a search of its children every
    // frame.
    if (current && car && current->gameObject()->transform()->IsChildOf(car->transform()))
        return current;
    tool = car ? car->GetComponentInChildren<ScoopControl>() : nullptr;
    return tool.get();
}

float ToolFillIndicator::ToolFill() const {
    ScoopControl* current = tool.get();
    if (!current || !current->contentStorage) return 0;
    // The fill is all or nothing: any content counts as 1, and a missing tool or storage as 0.
    return current->contentStorage->CurrentContent() ? 1.0f : 0.0f;
}

void ToolFillIndicator::Update() {
    FindTool();
    const float target = ToolFill();
    // Unscaled time keeps the bar moving at the same speed whatever the time scale, and
    // MoveTowards stops at the target without overshooting.
    if (platform::Image* image = bar.get())
        image->fillAmount = platform::Mathf::MoveTowards(
            image->fillAmount, target, FILL_SPEED * platform::Time::unscaledDeltaTime());
    // Taken from the target, not the bar, so the label changes at once while the bar is still
    // sliding.
    const int full = target >= 1 ? 1 : 0;
    platform::Text* text = label.get();
    // The text is set only on a change. Without a label shownFull stays as it was, so a label
    // assigned later still gets its text.
    if (!text || full == shownFull) return;
    shownFull = full;
    const std::string& key = full ? FULL_KEY : EMPTY_KEY;
    text->SetText(ZQ::Localization::LocalizationService::IsAwake()
                      ? ZQ::Localization::LocalizationService::Instance()->GetTextByKey(key)
                      : key);
}

} // namespace Construction
