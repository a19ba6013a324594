#pragma once

#include "gui/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "story/StoryTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace Construction {

/// A story character's picture (and the localisation key of its name).
struct StoryNpcInfo {
    StoryNpc npc = StoryNpc::None;
    std::string image;   ///< content path of the portrait
    std::string nameKey; ///< localisation key of the speaker's name; may be empty

    static void Reflect(platform::TypeBuilder<StoryNpcInfo>& t) {
        t.Field("npc", &StoryNpcInfo::npc);
        t.Field("image", &StoryNpcInfo::image);
        t.Field("nameKey", &StoryNpcInfo::nameKey);
    }
};

/// The story dialog: the speaker's portrait and line over the menu page; a tap goes on.
class StoryUI : public Screen {
    GW_OBJECT(StoryUI, Screen)
public:
    std::vector<StoryNpcInfo> storyNpc;
    platform::Ref<platform::Text> text;
    platform::Ref<platform::Image> npcImage;
    platform::Ref<platform::Text> npcName; ///< may be unset

    std::function<void()> onClick;
    std::string npcMessage; ///< already localised
    StoryNpc currentNpc = StoryNpc::None;

    void Init(StoryNpc npc, const std::string& message, std::function<void()> click);
    void OnEnable() override;
    void OnShow() override;
    /// Bound to the dialog's tap control: hides the dialog, then goes on.
    void Click();

private:
    void ShowLine();
};

} // namespace Construction
