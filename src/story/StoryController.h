#pragma once

#include "base/Singleton.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "story/StoryStep.h"

#include <map>

namespace Construction {

/// Runs the story in the menu scene: passes each story event to the one step that is due
/// (the profile's position) and moves the position on when that step has finished.
class StoryController : public Singleton<StoryController> {
    GW_OBJECT(StoryController, Singleton<StoryController>)
public:
    std::map<int, platform::Ref<StoryStep>> steps; ///< by index, in hierarchy order

    void Awake() override;
    /// One frame after the controller starts, raises StoryDialogEnd once: a line that follows
    /// another waits for that event, and a game closed between the two lines would otherwise
    /// never show it again.
    void Start() override;
    void CollectSteps();
    void RaiseEvent(StoryEvent storyEvent);

    /// How the menus raise an event: to the story controller of the scene when there is one
    /// (without making one when there is none).
    static void Raise(StoryEvent storyEvent);
    /// Called with every event the menus raise (before the controller decides).
    static platform::Event<StoryEvent>& raised();

private:
    void OnStepFinished(int index);
    platform::Routine RaiseDialogEndNextFrame();
    platform::Routine ResumeCutChain();
};

} // namespace Construction
