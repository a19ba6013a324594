/*
 * Picks the visual that matches a material and forwards unit changes to it. Init has to find a
 * visual before AddContent and RemoveContent have any effect, and Clear leaves none current.
 */
#include "materials/VisualContentStorage.h"

#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(VisualContentStorage) {
    t.Field("contentVisuals", &VisualContentStorage::contentVisuals);
    t.Field("currentContent", &VisualContentStorage::currentContent);
}

void VisualContentStorage::Init(ContentType type, int32_t count) {
    for (const auto& visual : contentVisuals) {
        if (visual && visual->Type() == type) {
            // A visual that was current before stays shown: carriers only initialise an
            // empty storage.
            currentContent = visual.get();
            visual->Init(count);
            return;
        }
    }
}

void VisualContentStorage::Clear() {
    currentContent.Reset();
    // Every visual is cleared, not just the current one, because an earlier one may still be
    // shown.
    for (const auto& visual : contentVisuals)
        if (visual) visual->Clear();
}

void VisualContentStorage::AddContent() {
    if (Content* current = currentContent.get()) current->Receive();
}

void VisualContentStorage::RemoveContent() {
    if (Content* current = currentContent.get()) current->Consume();
}

} // namespace Construction
