#pragma once

#include "platform/core/Enum.h"
#include "platform/core/FieldTraits.h"

#include <cstdint>
#include <string>

namespace Construction {

/// The moments of the menus a story step can wait for.
GW_ENUM(StoryEvent, ShowStartScreen = 0,
        StoryDialogEnd = 1,      ///< a frame after any step has finished
        ContractPopupOpened = 2, ///< the pop-up listing a contract's missing vehicles was filled
        ContractsOpened = 3, ShopOpened = 4,
        AppStart = 5 ///< nothing raises it: a step waiting for it never runs
)

/// Who speaks in a story step; None marks a step without dialog.
GW_ENUM(StoryNpc, First = 0, Second = 1, None = 2)

inline std::string StoryEventName(StoryEvent event) { return platform::EnumToString(event); }
inline std::string StoryNpcName(StoryNpc npc) { return platform::EnumToString(npc); }

/// What a story step does when its dialog ends (gives money, offers vehicles).
class IStoryAction {
public:
    virtual ~IStoryAction() = default;
    virtual void Action() = 0;
};

/// What must hold before a story step reacts to its event.
class IPrevCondition {
public:
    virtual ~IPrevCondition() = default;
    virtual bool CheckCondition() = 0;
};

} // namespace Construction
