#pragma once

#include "gui/GUIController.h"
#include "gui/ScreenInfo.h"
#include "missions/IMissionPreparing.h"
#include "missions/ITaskExtension.h"
#include "missions/MissionController.h"
#include "missions/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "profile/DataFolder.h"
#include "profile/PlayerProfile.h"
#include "screens/ScreenAutoComplete.h"
#include "screens/ScreenContractCompleted.h"
#include "screens/ScreenLoading.h"
#include "screens/ScreenLose.h"
#include "screens/ScreenMissionText.h"
#include "screens/ScreenVictory.h"
#include "services/ZQAdsManager.h"
#include "support/TestWorld.h"

#include <string>
#include <vector>

namespace Construction {

/// Every hook call of the probes below, in order, as "name:Call".
std::vector<std::string>& HookCalls();

/// A task type that records its own hooks.
class ProbeTask : public Task {
    GW_OBJECT(ProbeTask, Task)
public:
    int starts = 0, finishes = 0;

protected:
    void OnStart() override;
    void OnFinish() override;
};

/// An extension that records its start and finish steps.
class ExtProbe : public platform::Behaviour, public ITaskExtension {
    GW_OBJECT(ExtProbe, platform::Behaviour)
public:
    int starts = 0, finishes = 0;
    void StartTask() override;
    void FinishTask() override;
};

/// A mission hook that records its calls.
class PreparingProbe : public platform::Behaviour, public IMissionPreparing {
    GW_OBJECT(PreparingProbe, platform::Behaviour)
public:
    int starts = 0, finishes = 0;
    void StartMission() override { ++starts; }
    void FinishMission() override { ++finishes; }
};

} // namespace Construction

namespace testing_support {

/// A game scene for one test: a fresh data folder and profile, the screen manager with every
/// in-mission screen (the contract-completed one optional), and a mission controller.
struct MissionWorld {
    DataFolder data;
    TestWorld test;
    Construction::GUIController* gui = nullptr;
    Construction::PlayerProfile* profile = nullptr;
    Construction::ScreenMissionText* briefing = nullptr;
    Construction::ScreenInfo* info = nullptr;
    Construction::ScreenVictory* victory = nullptr;
    Construction::ScreenLose* lose = nullptr;
    Construction::ScreenAutoComplete* autoComplete = nullptr;
    Construction::ScreenContractCompleted* completed = nullptr;
    platform::Text* infoText = nullptr;
    /// The ads manager, on the scripted advert service (every advert shows and closes at once).
    Construction::ZQAdsManager* ads = nullptr;

    /// How many interstitials the screens asked the advert service for.
    static int InterstitialsShown();

    explicit MissionWorld(bool withCompletedScreen = true);
    ~MissionWorld();

    template <class T> T* AddScreen(const std::string& name) {
        auto* canvas = platform::GameObject::Create(name);
        auto* screen = canvas->AddComponent<T>();
        screen->canvases.emplace_back(canvas);
        return screen;
    }
    /// Writes a contract template: one mission per entry of stepsPerMission, each with one
    /// ProbeTask of that many steps (a negative entry: a mission without tasks).
    platform::Template* WriteContract(int id, int reward, const std::vector<int>& stepsPerMission,
                                      const std::string& name = "templates/contract.json");
    /// Pages through the briefing shown now.
    void ReadBriefing();
    Construction::MissionController* controller = nullptr;
    /// The controller's game object, active, with its first frame run.
    Construction::MissionController* StartController(platform::Template* source, int mission);
    Construction::Task* CurrentTask() const;
    bool Shows(Construction::Screen* screen) const {
        return gui->activeScreen.get() == screen && screen->gameObject()->activeSelf();
    }
};

} // namespace testing_support
