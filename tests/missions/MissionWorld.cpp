/*
 * Builds the small game the mission tests run in and the probes that record what missions tell
 * their tasks. The constructor creates the pages, the scripted ads manager and the profile, hides
 * the pages and runs one frame; a test then writes a contract, starts a controller and reads the
 * briefing. The list of hook calls, the controller's selection and the time scale are shared by
 * the whole process, so the constructor and destructor reset them between tests.
 */
#include "MissionWorld.h"

#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

namespace Construction {

// Made on first use and shared by the probes, so it keeps the order of calls across objects, while
// each probe's own counters do not.
std::vector<std::string>& HookCalls() {
    static std::vector<std::string> calls;
    return calls;
}

GW_REFLECT(ProbeTask) {}
GW_REFLECT(ExtProbe) {}
GW_REFLECT(PreparingProbe) {}

// Adds an entry such as "Task0:OnStart", so the object's name tells which probe was called.
void ProbeTask::OnStart() {
    ++starts;
    HookCalls().push_back(gameObject()->name + ":OnStart");
}
void ProbeTask::OnFinish() {
    ++finishes;
    HookCalls().push_back(gameObject()->name + ":OnFinish");
}
void ExtProbe::StartTask() {
    ++starts;
    HookCalls().push_back(gameObject()->name + ":StartTask");
}
void ExtProbe::FinishTask() {
    ++finishes;
    HookCalls().push_back(gameObject()->name + ":FinishTask");
}

} // namespace Construction

namespace testing_support {

using namespace Construction;

MissionWorld::MissionWorld(bool withCompletedScreen) {
    HookCalls().clear();
    platform::Time::SetTimeScale(1);
    briefing = AddScreen<ScreenMissionText>("Briefing");
    // Text and page share one object, so hiding the page hides its count too.
    auto* infoObject = platform::GameObject::Create("Info");
    infoText = infoObject->AddComponent<platform::Text>();
    info = infoObject->AddComponent<ScreenInfo>();
    victory = AddScreen<ScreenVictory>("Victory");
    lose = AddScreen<ScreenLose>("Lose");
    autoComplete = AddScreen<ScreenAutoComplete>("AutoComplete");
    if (withCompletedScreen) completed = AddScreen<ScreenContractCompleted>("Completed");
    AddScreen<ScreenLoading>("Loading");
    ads = test.Make<ZQAdsManager>("Ads");
    ads->adsBackend = "scripted";
    gui = GUIController::Instance();
    // The info page is left active; the others start hidden, so a page found showing was shown by
    // the test.
    for (auto& screen : gui->screens)
        if (screen && screen.get() != info) screen->gameObject()->SetActive(false);
    profile = PlayerProfile::Activate();
    test.Step();
}

// Gives -1 without a manager or with a service other than the scripted one, which keeps that case
// apart from zero adverts.
int MissionWorld::InterstitialsShown() {
    ZQAdsManager* manager = ZQAdsManager::Instance();
    auto* service = manager ? dynamic_cast<platform::ScriptedAdsSdk*>(manager->sdk()) : nullptr;
    return service ? service->Count("show interstitial " + manager->interstitialId) : -1;
}

MissionWorld::~MissionWorld() {
    MissionController::selectContractTemplate = nullptr;
    MissionController::selectMissionIndex = 0;
    platform::Time::SetTimeScale(1);
}

// Writes one mission per entry, the entry being its task's step count: {1, 3} gives Mission0 with
// one step and Mission1 with three. A negative entry gives a mission without a task.
platform::Template* MissionWorld::WriteContract(int id, int reward,
                                                const std::vector<int>& stepsPerMission,
                                                const std::string& name) {
    std::string missions;
    for (size_t i = 0; i < stepsPerMission.size(); ++i) {
        if (!missions.empty()) missions += ",";
        std::string task = stepsPerMission[i] < 0
                               ? ""
                               : R"(, "children": [ { "name": "Task)" + std::to_string(i) +
                                     R"(", "components": [ { "type": "ProbeTask", "stepsCount": )" +
                                     std::to_string(stepsPerMission[i]) +
                                     R"( } ], "children": [ { "name": "Ext)" + std::to_string(i) +
                                     R"(", "components": [ { "type": "ExtProbe" } ] } ] } ])";
        missions += R"({ "name": "Mission)" + std::to_string(i) +
                    R"(", "components": [ { "type": "Mission" }, { "type": "PreparingProbe" } ])" +
                    task + "}";
    }
    test.WriteContent(name,
                      R"({ "name": "Contract", "components": [ { "type": "Contract", "id": )" +
                          std::to_string(id) + R"(, "reward": )" + std::to_string(reward) +
                          R"( } ], "children": [ )" + missions + "] }");
    return platform::Resources::LoadTemplate(name);
}

void MissionWorld::ReadBriefing() {
    // An empty onTextRead means the briefing is over. The limit of 20 slides stops a briefing that
    // never ends from hanging the test.
    for (int guard = 0; guard < 20 && briefing->onTextRead; ++guard)
        briefing->SetNextSlide();
}

MissionController* MissionWorld::StartController(platform::Template* source, int mission) {
    // The selection is set before the controller is made, since the controller takes its contract
    // and mission from these statics.
    MissionController::selectContractTemplate = source;
    MissionController::selectMissionIndex = mission;
    controller = test.Make<MissionController>("MissionController");
    return controller;
}

// Null when there is no controller, no current mission or no current task.
Task* MissionWorld::CurrentTask() const {
    Mission* mission = controller ? controller->CurrentMission() : nullptr;
    return mission ? mission->CurrentTask() : nullptr;
}

} // namespace testing_support
