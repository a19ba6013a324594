#pragma once

#include "platform/core/Behaviour.h"
#include "story/StoryTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace Construction {

/// One step of the story, on a child object of the story controller: the event it waits
/// for, who says what, and the condition and actions on its own object.
class StoryStep : public platform::Behaviour {
    GW_OBJECT(StoryStep, platform::Behaviour)
public:
    StoryEvent storyEvent = StoryEvent::ShowStartScreen;
    StoryNpc storyNpc = StoryNpc::None;
    std::string npcMessage; ///< localisation key of the line spoken

    IPrevCondition* prevCondition = nullptr;
    std::vector<IStoryAction*> storyActions; ///< in component order

    /// Finds the condition and the actions on the step's object (done on first use too, for
    /// steps made before their components).
    void Awake() override;
    void CollectParts();
    /// Reacts when the raised event is this step's and its condition holds: shows the
    /// dialog (or, silent, finishes at once).
    void CheckForEvent(StoryEvent raisedEvent, std::function<void()> onFinishAction);
    /// Runs the actions, then onFinishAction; the profile is saved once for all of it, so a
    /// reward is never kept without the story moving on, nor paid again after a restart.
    void OnFinishDialog(const std::function<void()>& onFinishAction);

private:
    bool collected_ = false;
};

} // namespace Construction
