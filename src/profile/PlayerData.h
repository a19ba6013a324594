#pragma once

#include "profile/ContractData.h"

#include <optional>
#include <string>
#include <vector>

namespace Construction {

/// The content of the profile file: the profile's state with arrays for its lists.
struct PlayerData {
    int money = 0;
    std::vector<ContractData> contracts;
    std::vector<std::string> purchasedCars;
    std::vector<std::string> avaliableCars;
    int currentHistoryStepId = 0;
    bool storyFinished = false;
    int failedMissingCount = 0;

    /// The file's text: one member per line in the file's fixed order, nested values
    /// indented, ending in a newline.
    std::string ToJson() const;
    /// The profile of a first start: the starting money and the three starter vehicles,
    /// bought and offered, and nothing else.
    static PlayerData FirstStart();

    /// Reads a profile file's text. Any whitespace and member order is accepted, unknown
    /// members are ignored, and a missing member takes its first-start value (a file from
    /// before the member existed keeps the rest of its progress). A member of the wrong type,
    /// a number out of range or a contract record without an id refuses the whole file (a
    /// half-read profile would be saved over the player's progress). On refusal, returns
    /// nothing and describes the fault in error.
    static std::optional<PlayerData> FromJson(const std::string& text, std::string* error);

    bool operator==(const PlayerData&) const = default;
};

} // namespace Construction
