#include "profile/PlayerData.h"

#include "platform/core/JsonText.h"
#include "profile/CarType.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace Construction {

namespace {

using OrderedJson = nlohmann::ordered_json;
using Json = nlohmann::json;

// Each reader leaves out as it is when the member is absent, so that a file written before
// a member existed still loads with that member at its first-start value. A member that is
// present with a value of the wrong kind means the file is damaged, and refuses it.

// Reads a whole number that fits a 32-bit int; larger numbers would wrap silently.
bool ReadInt(const Json& object, const char* name, int& out, std::string& error) {
    auto found = object.find(name);
    if (found == object.end()) return true;
    if (!found->is_number_integer()) {
        error = std::string("member \"") + name + "\" is not a whole number";
        return false;
    }
    bool fits = found->is_number_unsigned()
                    ? found->get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                    : found->get<int64_t>() >= std::numeric_limits<int>::min() &&
                          found->get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        error = std::string("member \"") + name + "\" is out of range";
        return false;
    }
    int64_t value = found->get<int64_t>();
    out = static_cast<int>(value);
    return true;
}

bool ReadBool(const Json& object, const char* name, bool& out, std::string& error) {
    auto found = object.find(name);
    if (found == object.end()) return true;
    if (!found->is_boolean()) {
        error = std::string("member \"") + name + "\" is not true or false";
        return false;
    }
    out = found->get<bool>();
    return true;
}

bool ReadNames(const Json& object, const char* name, std::vector<std::string>& out,
               std::string& error) {
    auto found = object.find(name);
    if (found == object.end()) return true;
    if (!found->is_array()) {
        error = std::string("member \"") + name + "\" is not an array";
        return false;
    }
    out.clear();
    for (const Json& item : *found) {
        if (!item.is_string()) {
            error = std::string("member \"") + name + "\" holds a value that is not a string";
            return false;
        }
        out.push_back(item.get<std::string>());
    }
    return true;
}

} // namespace

PlayerData PlayerData::FirstStart() {
    PlayerData data;
    data.money = 1200000;
    const CarType starters[] = {CarType::Truck, CarType::Excavator, CarType::CraneTower};
    for (CarType car : starters)
        data.purchasedCars.push_back(CarTypeName(car));
    data.avaliableCars = data.purchasedCars;
    return data;
}

std::string PlayerData::ToJson() const {
    OrderedJson file = OrderedJson::object();
    file["money"] = money;
    OrderedJson records = OrderedJson::array();
    for (const ContractData& contract : contracts) {
        OrderedJson record = OrderedJson::object();
        record["id"] = contract.id;
        record["locked"] = contract.locked;
        record["finished"] = contract.finished;
        record["maxUnlockedMission"] = contract.maxUnlockedMission;
        records.push_back(std::move(record));
    }
    file["contracts"] = std::move(records);
    file["purchasedCars"] = purchasedCars;
    file["avaliableCars"] = avaliableCars;
    file["currentHistoryStepId"] = currentHistoryStepId;
    file["storyFinished"] = storyFinished;
    file["failedMissingCount"] = failedMissingCount;
    // Names are written as UTF-8 as they are; invalid bytes are replaced rather than
    // refusing the whole save.
    return file.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<PlayerData> PlayerData::FromJson(const std::string& text, std::string* error) {
    std::string reason;
    auto refuse = [&]() -> std::optional<PlayerData> {
        if (error) *error = reason;
        return std::nullopt;
    };
    Json file = platform::ParseJson(text);
    if (file.is_discarded()) {
        reason = text.empty() ? "the file is empty" : "the file is not valid JSON";
        return refuse();
    }
    if (!file.is_object()) {
        reason = "the file is not a JSON object";
        return refuse();
    }
    PlayerData data = FirstStart();
    if (!ReadInt(file, "money", data.money, reason)) return refuse();
    auto contracts = file.find("contracts");
    if (contracts != file.end() && !contracts->is_array()) {
        reason = "member \"contracts\" is not an array";
        return refuse();
    }
    const Json noRecords = Json::array();
    for (const Json& item : contracts != file.end() ? *contracts : noRecords) {
        if (!item.is_object()) {
            reason = "a contract record is not an object";
            return refuse();
        }
        // A record is found by its id, so one without an id belongs to no contract; its other
        // members start as in a newly made record.
        ContractData record;
        if (!item.contains("id")) {
            reason = "a contract record has no \"id\"";
            return refuse();
        }
        if (!ReadInt(item, "id", record.id, reason) ||
            !ReadBool(item, "locked", record.locked, reason) ||
            !ReadBool(item, "finished", record.finished, reason) ||
            !ReadInt(item, "maxUnlockedMission", record.maxUnlockedMission, reason)) {
            reason = "contract record: " + reason;
            return refuse();
        }
        data.contracts.push_back(record);
    }
    if (!ReadNames(file, "purchasedCars", data.purchasedCars, reason) ||
        !ReadNames(file, "avaliableCars", data.avaliableCars, reason) ||
        !ReadInt(file, "currentHistoryStepId", data.currentHistoryStepId, reason) ||
        !ReadBool(file, "storyFinished", data.storyFinished, reason) ||
        !ReadInt(file, "failedMissingCount", data.failedMissingCount, reason))
        return refuse();
    return data;
}

} // namespace Construction
