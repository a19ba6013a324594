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
//   "driveTo"       {"path": "CarController/LoaderL550(Clone)", "target": "MissionController/
//                   Contract6_Quarry(Clone)/Mission4_Cobbles/HeapSpot"}: gives the vehicle's
//                   ScenarioDriver that object as its destination and starts the drive; met
//                   once the drive started, unmet while the vehicle, its driver or the target
//                   is missing. An empty target gives the drive back to the route and the
//                   task's zone. An optional "within" (m) sets how near counts as arrived.
//   "near"          {"path": "CarController/Belaz(Clone)", "x": 264, "z": -209, "within": 3}:
//                   met while that object stands within the given horizontal distance of the
//                   map position; each check logs where the object is.
//   "worked"        {"path": ".../OreFace", "vertices": 100}: met once at least that many
//                   vertices of the object's mesh have been pushed in (their colour's alpha
//                   below 0.9); each check logs the count and the collider's bounds.
#include "autoplay/ScenarioDriver.h"
#include "frame/GameManager.h"
#include "gui/GUIController.h"
#include "missions/MissionController.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/mesh/Terrain.h"
#include "platform/physics/Collider.h"
#include "platform/scenario/ScenarioRunner.h"
#include "profile/PlayerProfile.h"

#include <nlohmann/json.hpp>

#include <cmath>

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

Result DriveTo(const Json& args) {
    if (!args.contains("path") || !args["path"].is_string()) return "\"path\" is not given";
    if (!args.contains("target") || !args["target"].is_string()) return "\"target\" is not given";
    const std::string path = args["path"].get<std::string>();
    platform::GameObject* vehicle = platform::GameObject::Find(path);
    if (!vehicle) return "no active object " + path;
    auto* driver = vehicle->GetComponent<ScenarioDriver>();
    if (!driver) return path + " has no ScenarioDriver";
    const std::string targetPath = args["target"].get<std::string>();
    platform::Transform* goal = nullptr;
    if (!targetPath.empty()) {
        platform::GameObject* target = platform::GameObject::Find(targetPath);
        if (!target) return "no active object " + targetPath;
        goal = target->transform();
    }
    if (args.contains("within")) {
        if (!args["within"].is_number() || args["within"].get<float>() <= 0)
            return "\"within\" is not a positive number";
        driver->arriveDistance = args["within"].get<float>();
    }
    driver->target.Reset(goal);
    driver->DriveToCurrentTarget();
    return std::nullopt;
}

Result Near(const Json& args) {
    if (!args.contains("path") || !args["path"].is_string()) return "\"path\" is not given";
    for (const char* key : {"x", "z", "within"})
        if (!args.contains(key) || !args[key].is_number())
            return std::string("\"") + key + "\" is not given as a number";
    const std::string path = args["path"].get<std::string>();
    platform::GameObject* object = platform::GameObject::Find(path);
    if (!object) return "no active object " + path;
    const platform::Vector3 at = object->transform()->position();
    const float dx = at.x - args["x"].get<float>(), dz = at.z - args["z"].get<float>();
    const std::string where = path + " is at (" + std::to_string(at.x) + ", " +
                              std::to_string(at.y) + ", " + std::to_string(at.z) + ")";
    platform::Log::Info(where);
    if (std::sqrt(dx * dx + dz * dz) <= args["within"].get<float>()) return std::nullopt;
    return where;
}

Result Worked(const Json& args) {
    if (!args.contains("path") || !args["path"].is_string()) return "\"path\" is not given";
    if (!args.contains("vertices") || !args["vertices"].is_number_integer())
        return "\"vertices\" is not given as a whole number";
    const std::string path = args["path"].get<std::string>();
    platform::GameObject* object = platform::GameObject::Find(path);
    if (!object) return "no active object " + path;
    auto* filter = object->GetComponent<platform::MeshFilter>();
    const platform::Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh) return path + " has no mesh";
    int pushed = 0;
    for (const platform::Color& colour : mesh->colors())
        pushed += colour.a < 0.9f ? 1 : 0;
    std::string where = path + ": " + std::to_string(pushed) + " vertices pushed in";
    if (auto* collider = object->GetComponent<platform::Collider>()) {
        const platform::Bounds bounds = collider->bounds();
        const platform::Vector3 low = bounds.min(), high = bounds.max();
        where += ", bounds (" + std::to_string(low.x) + ", " + std::to_string(low.y) + ", " +
                 std::to_string(low.z) + ") to (" + std::to_string(high.x) + ", " +
                 std::to_string(high.y) + ", " + std::to_string(high.z) + ")";
    }
    platform::Log::Info(where);
    if (pushed >= args["vertices"].get<int>()) return std::nullopt;
    return where;
}

[[maybe_unused]] const bool registered = [] {
    platform::ScenarioRunner::RegisterCondition("screen", ScreenCondition);
    platform::ScenarioRunner::RegisterCondition("profile", ProfileCondition);
    platform::ScenarioRunner::RegisterCondition("startContract", StartContract);
    platform::ScenarioRunner::RegisterCondition("call", CallMethod);
    platform::ScenarioRunner::RegisterCondition("ground", GroundCondition);
    platform::ScenarioRunner::RegisterCondition("driveTo", DriveTo);
    platform::ScenarioRunner::RegisterCondition("near", Near);
    platform::ScenarioRunner::RegisterCondition("worked", Worked);
    return true;
}();

} // namespace
} // namespace Construction
