/*
 * Moves the story along by index. A raised event goes to the step at the profile's current
 * position; when that step finishes, its callback advances the position, then raises
 * StoryDialogEnd a frame later, which can set off the next step in turn. Steps must be collected
 * before events arrive, which Awake does.
 */
#include "story/StoryController.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "profile/PlayerProfile.h"

namespace Construction {

GW_REFLECT(StoryController) {}

platform::Event<StoryEvent>& StoryController::raised() {
    static platform::Event<StoryEvent> event;
    return event;
}

void StoryController::Raise(StoryEvent storyEvent) {
    raised().Invoke(storyEvent);
    // Find is tested first because Instance could create a controller where the scene has none.
    if (!Find()) return;
    Instance()->RaiseEvent(storyEvent);
}

void StoryController::Awake() { CollectSteps(); }

void StoryController::Start() { StartCoroutine(ResumeCutChain()); }

platform::Routine StoryController::ResumeCutChain() {
    co_await platform::NextFrame{};
    // Only a due step that follows another line reacts; every other step ignores it.
    auto found = steps.find(PlayerProfile::Instance()->CurrentHistoryStepId());
    if (found != steps.end() && found->second &&
        found->second->storyEvent == StoryEvent::StoryDialogEnd)
        RaiseEvent(StoryEvent::StoryDialogEnd);
}

void StoryController::CollectSteps() {
    steps.clear();
    int index = 0;
    // The profile stores this index, so inserting or reordering steps changes where a saved game
    // resumes.
    for (StoryStep* step : GetComponentsInChildren<StoryStep>(true))
        steps[index++] = platform::Ref<StoryStep>(step);
}

void StoryController::RaiseEvent(StoryEvent storyEvent) {
    PlayerProfile* profile = PlayerProfile::Instance();
    if (profile->IsStoryFinished() || PlayerProfile::DebugSwitch()()) return;
    platform::Log::Info("Raise story event: " + StoryEventName(storyEvent));
    const int index = profile->CurrentHistoryStepId();
    auto found = steps.find(index);
    if (found == steps.end()) return;
    StoryStep* step = found->second.get();
    if (!step) return;
    // The dialog may close after the controller is gone; the reference then yields null and the
    // position stays put.
    platform::Ref<StoryController> self(this);
    step->CheckForEvent(storyEvent, [self, index] {
        if (StoryController* controller = self.get()) controller->OnStepFinished(index);
    });
}

void StoryController::OnStepFinished(int index) {
    PlayerProfile* profile = PlayerProfile::Instance();
    // With 3 steps, finishing index 1 moves to 2, while finishing index 2 ends the story since 3
    // is not below 3.
    if (index + 1 < static_cast<int>(steps.size()))
        profile->SetHistoryStep(index + 1, true);
    else
        profile->FinishStory();
    StartCoroutine(RaiseDialogEndNextFrame());
}

platform::Routine StoryController::RaiseDialogEndNextFrame() {
    co_await platform::NextFrame{};
    RaiseEvent(StoryEvent::StoryDialogEnd);
}

} // namespace Construction
