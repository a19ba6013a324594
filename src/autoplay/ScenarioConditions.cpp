// Conditions the game offers to scenarios (end-to-end runs and demos):
//   "screen"        {"name": "ScreenVictory"}: met while that screen type is the active one
//                   (the waitScreen and expectScreen steps).
//   "profile"       any of {"money": n, "failedMissionCount": n, "storyFinished": b,
//                   "currentHistoryStepId": n, "contracts": [{"id": n, "locked": b,
//                   "finished": b, "maxUnlockedMission": n}, ...]}: met when every given value
//                   matches the player profile (the expectProfile step).
//   "startContract" {"template": "templates/contracts/test_contract", "mission": 0}: not a
//                   check but the way a scenario opens the game scene without the menu: it
//                   stores the contract template and mission index in the mission
//                   controller's two static fields, as the mission list does, loads the game
//                   scene and is met at once; an unknown template is reported as unmet.
//   "call"          {"path": "MissionController", "component": "MissionController",
//                   "method": "FailMission"}: runs a method without arguments that scene data
//                   may bind (as a button would) on the component of the active object at that
//                   path; met once it ran, unmet while the object, component or method is
//                   missing. Scenarios use it for game events that have no control of their own.
//   "ground"        {"x": 190, "z": 176, "below": -1}: met when the terrain's surface at that
//                   map position lies below the given world height (the ground has been dug).
#include "frame/GameManager.h"
#include "gui/GUIController.h"
#include "missions/MissionController.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/mesh/Terrain.h"
#include "platform/scenario/ScenarioRunner.h"
#include "profile/PlayerProfile.h"

#include <nlohmann/json.hpp>

namespace Construction {
namespace {

using Json = nlohmann::json;
using Result = std::optional<std::string>;

Result ScreenCondition(const Json& args) {
    if (!args.contains("name") || !args["name"].is_string()) return "no screen name given";
    const std::string name = args["name"].get<std::string>();
    GUIController* gui = platform::FindObjectOfType<GUIController>();
    if (!gui) return "there is no screen manager";
    Screen* active = gui->activeScreen.get();
    if (active && active->GetType().name == name && active->gameObject()->activeInHierarchy())
        return std::nullopt;
    return "the active screen is " + (active ? active->GetType().name : std::string("none"));
}

template <class V> Result Compare(const std::string& what, const V& actual, const Json& wanted) {
    try {
        if (wanted.get<V>() == actual) return std::nullopt;
    } catch (const Json::exception&) {
        return what + " is given with the wrong type";
    }
    return what + " is " + Json(actual).dump() + ", not " + wanted.dump();
}

Result ProfileCondition(const Json& args) {
    PlayerProfile* profile = platform::FindObjectOfType<PlayerProfile>();
    if (!profile) return "there is no player profile";
    for (const auto& [key, wanted] : args.items()) {
        Result why;
        if (key == "money")
            why = Compare("money", profile->money, wanted);
        else if (key == "failedMissionCount")
            why = Compare("failedMissionCount", profile->failedMissionCount, wanted);
        else if (key == "storyFinished")
            why = Compare("storyFinished", profile->storyFinished, wanted);
        else if (key == "currentHistoryStepId")
            why = Compare("currentHistoryStepId", profile->currentHistoryStepId, wanted);
        else if (key == "contracts") {
            if (!wanted.is_array()) return "\"contracts\" is a list";
            for (const Json& entry : wanted) {
                if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer())
                    return "every contract entry has an integer \"id\"";
                const int id = entry["id"].get<int>();
                ContractData* record = profile->GetContractData(id);
                const std::string name = "contract " + std::to_string(id);
                if (!record) return name + " has no record";
                for (const auto& [field, value] : entry.items()) {
                    if (field == "id") continue;
                    if (field == "locked")
                        why = Compare(name + " locked", record->locked, value);
                    else if (field == "finished")
                        why = Compare(name + " finished", record->finished, value);
                    else if (field == "maxUnlockedMission")
                        why = Compare(name + " maxUnlockedMission", record->maxUnlockedMission,
                                      value);
                    else
                        return "unknown contract field \"" + field + "\"";
                    if (why) return why;
                }
            }
        } else {
            return "unknown profile value \"" + key + "\"";
        }
        if (why) return why;
    }
    return std::nullopt;
}

Result StartContract(const Json& args) {
    if (!args.contains("template") || !args["template"].is_string()) return "no template given";
    std::string error;
    platform::Template* source =
        platform::Resources::LoadTemplate(args["template"].get<std::string>(), &error);
    if (!source) return "no contract template: " + error;
    MissionController::selectContractTemplate = source;
    MissionController::selectMissionIndex = args.value("mission", 0);
    platform::SceneManager::LoadScene(GameManager::GAME_SCENE_NAME);
    return std::nullopt;
}

Result CallMethod(const Json& args) {
    for (const char* key : {"path", "component", "method"})
        if (!args.contains(key) || !args[key].is_string())
            return std::string("\"") + key + "\" is not given";
    const std::string path = args["path"].get<std::string>();
    platform::GameObject* object = platform::GameObject::Find(path);
    if (!object) return "no active object " + path;
    platform::Component* component = object->GetComponent(args["component"].get<std::string>());
    if (!component) return path + " has no " + args["component"].get<std::string>();
    if (!component->GetType().CallMethod(*component, args["method"].get<std::string>()))
        return "no method " + args["method"].get<std::string>();
    return std::nullopt;
}

Result GroundCondition(const Json& args) {
    for (const char* key : {"x", "z", "below"})
        if (!args.contains(key) || !args[key].is_number())
            return std::string("\"") + key + "\" is not given as a number";
    platform::Terrain* terrain = platform::FindObjectOfType<platform::Terrain>();
    if (!terrain) return "there is no terrain";
    platform::Vector3 at{args["x"].get<float>(), 0, args["z"].get<float>()};
    float height = terrain->SampleHeight(at) + terrain->transform()->position().y;
    if (height < args["below"].get<float>()) return std::nullopt;
    return "the ground there is at " + std::to_string(height);
}

[[maybe_unused]] const bool registered = [] {
    platform::ScenarioRunner::RegisterCondition("screen", ScreenCondition);
    platform::ScenarioRunner::RegisterCondition("profile", ProfileCondition);
    platform::ScenarioRunner::RegisterCondition("startContract", StartContract);
    platform::ScenarioRunner::RegisterCondition("call", CallMethod);
    platform::ScenarioRunner::RegisterCondition("ground", GroundCondition);
    return true;
}();

} // namespace
} // namespace Construction
