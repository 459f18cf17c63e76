// "Did you mean": the one known name a typo is two edits or fewer from.
#include "engine/core/NameSuggestion.h"

#include <gtest/gtest.h>

namespace {

TEST(NameSuggestionTest, TheClosestNameWithinTwoEditsAndOnlyWhenItIsTheOnlyOne) {
    const std::vector<std::string> known = {"use_popup_age", "level_start_replay", "keyLevel", "keyMusic"};
    struct Case {
        const char* typed;
        std::optional<std::string> meant;
    };
    const Case cases[] = {
        {"use_popup_agee", "use_popup_age"},           // a letter added
        {"level_strat_replay", "level_start_replay"},  // two letters swapped: two edits
        {"keyLevl", "keyLevel"},                       // dropped
        {"keyMusik", "keyMusic"},                      // changed
        {"keyLevelNext", std::nullopt},                // too far
        {"keyMus", "keyMusic"},                        // two dropped
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::ClosestName(c.typed, known), c.meant) << c.typed;
    // As close to two names: no guess.
    EXPECT_EQ(engine::ClosestName("keyA", {"keyB", "keyC"}), std::nullopt);
}

}  // namespace
