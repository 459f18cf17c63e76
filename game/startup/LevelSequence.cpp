/*
 * Holds the arithmetic that keeps the level counter inside the level list, and the reading of that
 * list. The range functions are pure and take the list size and replay start as arguments;
 * AdvanceLevel and AdoptListForLevelStartedAlone apply them to the shared UserData. Levels count
 * from 1, while the list is indexed from 0.
 */
#include "game/startup/LevelSequence.h"

#include <algorithm>
#include <cassert>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/JsonReading.h"
#include "engine/core/StringFormat.h"
#include "engine/math/Mathf.h"
#include "game/startup/UserData.h"
#include "toolkit/firebase/OrbRemoteConfig.h"

namespace game {

std::optional<std::vector<std::string>> LevelSequence::ParseLevelList(std::string_view text,
                                                                      std::string& error) {
    nlohmann::json json;
    // A list of a few thousand level names at most; anything bigger is a mistake worth naming.
    engine::JsonLimits limits;
    limits.maxBytes = 1u << 20;
    limits.maxDepth = 8;
    limits.maxStringBytes = 4096;
    if (!engine::ParseJson(text, json, error, limits)) return std::nullopt;
    if (!json.is_array()) {
        error = "it is not a JSON array of scene names";
        return std::nullopt;
    }
    std::vector<std::string> names;
    names.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& entry = json[i];
        // One bad entry rejects the whole list, since dropping it would shift the number of every
        // level after it. An empty array passes, so callers check for that themselves.
        if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
            error = "entry " + std::to_string(i + 1) + " (" + engine::JsonExcerpt(entry) +
                    ") is not a scene name";
            return std::nullopt;
        }
        names.push_back(entry.get<std::string>());
    }
    return names;
}

int LevelSequence::ClampReplayStart(int replayStart, int entryCount) {
    // std::clamp needs its lower bound not to exceed the upper one, which an empty list would
    // break.
    if (entryCount < 1) return replayStart;
    return std::clamp(replayStart, 1, entryCount);
}

int LevelSequence::NextLevel(int level, int entryCount, int replayStart) {
    // A level already past the end also goes to the replay start, not one further.
    if (level >= entryCount) return ClampReplayStart(replayStart, entryCount);
    return level + 1;
}

int LevelSequence::LevelInRange(int level, int entryCount, int replayStart) {
    assert(entryCount >= 1);
    if (level < 1) return 1;
    if (level <= entryCount) return level;
    const int r = ClampReplayStart(replayStart, entryCount);
    // The clamped start is at most entryCount, so the cycle is at least 1 and the remainder below
    // is defined. With 10 entries and a start of 4 the cycle is 7, and level 12 gives 4 + 8 % 7 =
    // 5.
    const int cycle = entryCount - r + 1;
    return r + (level - r) % cycle;
}

int LevelSequence::DebugJumpLevel(int requested, int entryCount, int replayStart) {
    assert(requested >= 1 && entryCount >= 1);
    if (requested <= entryCount) return requested;
    // Handled apart because the clamp below would get an upper bound of 0, under its lower bound
    // of 1.
    if (entryCount == 1) return 1;
    // Stopping at entryCount - 1 keeps p at 1 or more, so the remainder never divides by zero.
    const int r = std::clamp(replayStart, 1, entryCount - 1);
    const int p = entryCount - r;
    const int m = (requested - entryCount) % p;
    // With 10 entries and a start of 4, p is 6: a request for 11 has m = 1 and gives 4, while 16
    // has m = 0, counted as 6, and gives 9.
    return (m == 0 ? p : m) + r - 1;
}

void LevelSequence::AdoptListForLevelStartedAlone(const std::string& scene) {
    if (!UserData::LevelConfig.empty()) return;
    const std::optional<std::string> text =
        OrbToolKit::OrbRemoteConfig::LocalValue(std::string(UserData::level_config.key()));
    std::string error;
    std::optional<std::vector<std::string>> names;
    if (text) names = ParseLevelList(*text, error);
    if (!names || names->empty()) {
        engine::Debug::LogWarning(
            "Level '" + scene + "' started on its own: " +
            (text ? "level_config is not a level list (" + (names ? "it is empty" : error) + ")"
                  : "there is no level_config") +
            ", so Replay and Next have no level list to follow");
        return;
    }
    UserData::LevelConfig = std::move(*names);
    const int count = static_cast<int>(UserData::LevelConfig.size());
    // A missing or unreadable replay start leaves the current value in place. The list is stored
    // first because the clamp needs its size.
    if (const std::optional<std::string> replay =
            OrbToolKit::OrbRemoteConfig::LocalValue(std::string(UserData::level_start_replay.key())))
        if (const std::optional<int> value = engine::TryParseInt(*replay))
            UserData::level_start_replay = ClampReplayStart(*value, count);
    const auto at = std::find(UserData::LevelConfig.begin(), UserData::LevelConfig.end(), scene);
    // The adopted list stays in use here; only the level counter is left as it was.
    if (at == UserData::LevelConfig.end()) {
        engine::Debug::LogWarning("Level '" + scene + "' started on its own is not in level_config (" +
                                  engine::FormatInt(count) + " levels); Replay and Next play level " +
                                  engine::FormatInt(UserData::level) + " of the list");
        return;
    }
    UserData::level = static_cast<int>(at - UserData::LevelConfig.begin()) + 1;
    engine::Debug::Log("Level '" + scene + "' started on its own: level " +
                       engine::FormatInt(UserData::level) + " of the " + engine::FormatInt(count) +
                       " in level_config");
}

void LevelSequence::AdvanceLevel() {
    // The two counters part after the last entry: with 10 entries and a start of 4, levelCount
    // goes from 10 to 11 while level goes from 10 to 4.
    UserData::levelCount = engine::Mathf::SaturatingAdd(UserData::levelCount, 1);
    UserData::level = NextLevel(UserData::level, static_cast<int>(UserData::LevelConfig.size()),
                                UserData::level_start_replay);
}

}  // namespace game
