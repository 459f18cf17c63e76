// The level list ("level_config"): any text parsed as a list of scene names, and a parsed list
// walked by the level sequence's rules for every saved level and replay start near its ends.
#include <cstdlib>

#include "FuzzSupport.h"
#include "game/startup/LevelSequence.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto names = game::LevelSequence::ParseLevelList(fuzz::AsText(data, size), error);
    if (!names || names->empty()) return 0;
    const int count = static_cast<int>(names->size());
    for (const int replay : {-1, 0, 1, count - 1, count, count + 1, 2147483647}) {
        for (const int level : {-2147483647 - 1, -1, 0, 1, count, count + 1, 2147483647}) {
            const int inRange = game::LevelSequence::LevelInRange(level, count, replay);
            if (inRange < 1 || inRange > count) std::abort();
            const int next = game::LevelSequence::NextLevel(inRange, count, replay);
            if (next < 1 || next > count) std::abort();
            if (level >= 1) game::LevelSequence::DebugJumpLevel(level, count, replay);
        }
    }
    return 0;
}
