/*
 * Plays one story step. A matching event whose condition holds either finishes the step at once or
 * opens the dialog, whose tap later leads to OnFinishDialog. That runs the actions and then the
 * controller's callback, which advances the story.
 */
#include "story/StoryStep.h"

#include "gui/GUIController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/World.h"
#include "profile/PlayerProfile.h"
#include "services/LocalizationService.h"
#include "story/StoryUI.h"

namespace Construction {

GW_REFLECT(StoryStep) {
    t.Field("storyEvent", &StoryStep::storyEvent);
    t.Field("storyNpc", &StoryStep::storyNpc);
    t.Field("npcMessage", &StoryStep::npcMessage);
}

void StoryStep::Awake() { CollectParts(); }

void StoryStep::CollectParts() {
    collected_ = true;
    std::vector<IPrevCondition*> conditions = GetComponents<IPrevCondition>();
    // Only the first condition on the object counts; further ones are ignored.
    prevCondition = conditions.empty() ? nullptr : conditions.front();
    storyActions = GetComponents<IStoryAction>();
}

namespace {

/// The scene's dialog page, hidden or not: the screen manager's, else any in the scene.
StoryUI* FindStoryUI() {
    // IsAwake is tested first so that looking for the page does not call Instance on a controller
    // that is not awake.
    if (GUIController::IsAwake())
        if (StoryUI* found = GUIController::Instance()->FindScreenWithCast<StoryUI>()) return found;
    platform::World* world = platform::World::CurrentOrNull();
    if (!world) return nullptr;
    for (const auto& object : world->objects())
        if (object)
            if (StoryUI* found = object->GetComponent<StoryUI>()) return found;
    return nullptr;
}

} // namespace

void StoryStep::CheckForEvent(StoryEvent raisedEvent, std::function<void()> onFinishAction) {
    if (raisedEvent != storyEvent) return;
    if (!collected_) CollectParts();
    // A failed condition drops the event; the step waits until it is raised again.
    if (prevCondition && !prevCondition->CheckCondition()) return;
    if (storyNpc == StoryNpc::None) {
        OnFinishDialog(onFinishAction);
        return;
    }
    StoryUI* ui = FindStoryUI();
    if (!ui) {
        platform::Log::Error("Story: there is no story dialog to show step " + gameObject()->name);
        // onFinishAction is not called here, so the story stays at this step.
        return;
    }
    std::string line = ZQ::Localization::LocalizationService::Instance()->GetTextByKey(npcMessage);
    // The tap may come after the step is destroyed; the reference then yields null and nothing
    // runs.
    platform::Ref<StoryStep> self(this);
    ui->Init(storyNpc, line, [self, onFinishAction] {
        if (StoryStep* step = self.get()) step->OnFinishDialog(onFinishAction);
    });
    ui->Show();
}

void StoryStep::OnFinishDialog(const std::function<void()>& onFinishAction) {
    // The batch must stay in scope through onFinishAction, which moves the story position, so
    // rewards and progress are saved together.
    PlayerProfile::SaveBatch batch(*PlayerProfile::Instance());
    for (IStoryAction* action : storyActions)
        if (action) action->Action();
    if (onFinishAction) onFinishAction();
}

} // namespace Construction
