/*
 * Keeps a heap's unit count in step with the parts it shows. Receive and Consume move the count by
 * one and switch the part at its edge, while Init and Clear set every part afresh. A content
 * without parts is shown or hidden as a whole.
 */
#include "materials/Content.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace Construction {

GW_REFLECT(PartOfContent) {}

GW_REFLECT(Content) {
    t.Field("contentType", &Content::contentType);
    t.Field("allContent", &Content::allContent);
    t.Field("terrainContent", &Content::terrainContent);
    t.Field("physicsContent", &Content::physicsContent);
    t.Field("canCatch", &Content::canCatch);
    t.Field("currentCountParts", &Content::currentCountParts);
}

bool Content::IsFilled() const {
    if (PartCount() >= 1) return currentCountParts == PartCount();
    return currentCountParts == 1 || terrainContent;
}

void Content::SetPartActive(int32_t index, bool active) {
    if (index < 0 || index >= PartCount()) return;
    if (PartOfContent* part = allContent[static_cast<size_t>(index)].get())
        part->gameObject()->SetActive(active);
}

void Content::Receive() {
    if (PartCount() > 0) {
        if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
        // The count may pass the number of parts; only existing parts are shown.
        if (currentCountParts < PartCount()) SetPartActive(currentCountParts, true);
        // Raised only after the old count has served as an index: from 2 units, part 2 (the third)
        // appears and the count becomes 3.
        ++currentCountParts;
    } else {
        gameObject()->SetActive(true);
        currentCountParts = 1;
    }
}

void Content::Consume() {
    if (terrainContent) return;
    if (PartCount() > 0) {
        // The heap's own object stays shown, also when it is empty.
        --currentCountParts;
        // The lowered count is the index of the part to hide: from 3 units, part 2 goes. With 5
        // parts, going from 7 units to 6 hides nothing, as no part stands for that unit.
        if (currentCountParts >= 0 && currentCountParts < PartCount())
            SetPartActive(currentCountParts, false);
    } else {
        gameObject()->SetActive(false);
        currentCountParts = 0;
    }
}

void Content::Init(int32_t countPartsActivate) {
    gameObject()->SetActive(true);
    currentCountParts = std::min(countPartsActivate, PartCount());
    for (int32_t i = 0; i < PartCount(); ++i)
        SetPartActive(i, false);
    for (int32_t i = 0; i < currentCountParts; ++i)
        SetPartActive(i, true);
}

void Content::Clear() {
    gameObject()->SetActive(false);
    for (int32_t i = 0; i < PartCount(); ++i)
        SetPartActive(i, false);
    currentCountParts = 0;
}

void Content::Start() {
    if (PartCount() == 0) {
        currentCountParts = 1;
        return;
    }
    // Zero is taken as not yet counted, so a count that is already set is kept and the parts are
    // not looked at.
    if (currentCountParts != 0) return;
    int32_t active = 0;
    // Tests each part's own active flag and skips empty references.
    for (const auto& part : allContent)
        if (part && part->gameObject()->activeSelf()) ++active;
    currentCountParts = active;
}

} // namespace Construction
