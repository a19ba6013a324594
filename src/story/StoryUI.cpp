#include "story/StoryUI.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "services/LocalizationService.h"

namespace Construction {

GW_REFLECT(StoryUI) {
    t.Field("storyNpc", &StoryUI::storyNpc);
    t.Field("text", &StoryUI::text);
    t.Field("npcImage", &StoryUI::npcImage);
    t.Field("npcName", &StoryUI::npcName);
    t.Method("Click", &StoryUI::Click);
}

void StoryUI::Init(StoryNpc npc, const std::string& message, std::function<void()> click) {
    platform::Log::Info("Init story ui with " + StoryNpcName(npc) + " with message: " + message);
    onClick = std::move(click);
    npcMessage = message;
    currentNpc = npc;
}

void StoryUI::OnEnable() { ShowLine(); }

// The dialog's object may already be on when a second line follows the first.
void StoryUI::OnShow() { ShowLine(); }

void StoryUI::ShowLine() {
    for (const StoryNpcInfo& info : storyNpc) {
        if (info.npc != currentNpc) continue;
        if (platform::Image* image = npcImage.get()) image->sprite = info.image;
        if (platform::Text* name = npcName.get())
            name->SetText(info.nameKey.empty()
                              ? std::string()
                              : ZQ::Localization::LocalizationService::Instance()->GetTextByKey(
                                    info.nameKey));
    }
    if (platform::Text* line = text.get()) line->SetText(npcMessage);
}

void StoryUI::Click() {
    Hide();
    // The continuation may show the next line at once: take it before calling it.
    std::function<void()> click = std::move(onClick);
    onClick = nullptr;
    if (click) click();
}

} // namespace Construction
