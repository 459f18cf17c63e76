#pragma once
// How often and on how many days the player has started the game. Saved as JSON under the
// preference key "OrbFirebaseUserActive":
//     {"UserActiveSession":3,"UserActiveDay":1,"LastActiveDateTime":"2024-05-02T00:00:00+07:00"}
// (the three members in this order; the date-time in ISO 8601 with the local UTC offset).

#include <optional>
#include <string>

#include "engine/platform/DateTime.h"

namespace OrbToolKit {

struct UserActiveData {
    // App starts, this one included.
    int UserActiveSession = 0;
    // Later calendar days on which the app was started: 0 on the install day.
    int UserActiveDay = 0;
    // Local midnight of the last day the app was started; MinValue means never.
    engine::DateTime LastActiveDateTime = engine::DateTime::MinValue();

    std::string ToJson() const;
    // The record in `json`, or nullopt with `error` saying what is wrong (not JSON, a member
    // missing or of the wrong type, a date-time that is not ISO 8601 with an offset).
    static std::optional<UserActiveData> FromJson(const std::string& json, std::string& error);
};

}  // namespace OrbToolKit
