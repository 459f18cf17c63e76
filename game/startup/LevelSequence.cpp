#include "game/startup/LevelSequence.h"

#include <algorithm>
#include <cassert>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReading.h"
#include "game/startup/UserData.h"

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
    if (entryCount < 1) return replayStart;
    return std::clamp(replayStart, 1, entryCount);
}

int LevelSequence::NextLevel(int level, int entryCount, int replayStart) {
    if (level >= entryCount) return ClampReplayStart(replayStart, entryCount);
    return level + 1;
}

int LevelSequence::LevelInRange(int level, int entryCount, int replayStart) {
    assert(entryCount >= 1);
    if (level < 1) return 1;
    if (level <= entryCount) return level;
    const int r = ClampReplayStart(replayStart, entryCount);
    const int cycle = entryCount - r + 1;
    return r + (level - r) % cycle;
}

int LevelSequence::DebugJumpLevel(int requested, int entryCount, int replayStart) {
    assert(requested >= 1 && entryCount >= 1);
    if (requested <= entryCount) return requested;
    if (entryCount == 1) return 1;
    const int r = std::clamp(replayStart, 1, entryCount - 1);
    const int p = entryCount - r;
    const int m = (requested - entryCount) % p;
    return (m == 0 ? p : m) + r - 1;
}

void LevelSequence::AdvanceLevel() {
    UserData::levelCount = UserData::levelCount + 1;
    UserData::level = NextLevel(UserData::level, static_cast<int>(UserData::LevelConfig.size()),
                                UserData::level_start_replay);
}

}  // namespace game
