// The level sequence: the advance after a level with its replay wrap, the debug jump, the
// mapping of out-of-range values, and reading the level list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/startup/JsonHelper.h"
#include "game/startup/LevelSequence.h"
#include "game/startup/UserData.h"
#include "support/RuntimeFixture.h"

namespace game {
namespace {

// Checks the arithmetic that turns a growing level counter into an entry of a finite level list,
// and the parsing of that list. AdvanceLevel works on the counters in UserData, so its tests use
// the fixture and UseLevels, while the rule functions take their values as arguments. NextLevel,
// DebugJumpLevel and LevelInRange treat a value past the end differently, and each table pins its
// own rule.
class LevelSequenceTest : public testsupport::RuntimeFixture {
protected:
    void UseLevels(int count, int replay) {
        UserData::LevelConfig.clear();
        for (int i = 1; i <= count; ++i)
            UserData::LevelConfig.push_back("Level" + std::to_string(i));
        UserData::level_start_replay = replay;
    }
};

TEST_F(LevelSequenceTest, AfterTheLastEntryPlayResumesAtTheReplayStartForEver) {
    UseLevels(50, 40);
    UserData::level = 48;
    UserData::levelCount = 48;
    // The cycle runs from 40 to 50 with both ends, eleven entries. levelCount does not wrap with
    // it and climbs from 48 to 62 over these fourteen steps.
    const int expectedLevels[] = {49, 50, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 40};
    int expectedCount = 48;
    for (int expected : expectedLevels) {
        LevelSequence::AdvanceLevel();
        ++expectedCount;
        EXPECT_EQ(UserData::level, expected) << "after levelCount " << expectedCount - 1;
        EXPECT_EQ(UserData::levelCount, expectedCount);
    }
}

TEST_F(LevelSequenceTest, TheLevelCountStaysAtTheLargestValue) {
    UseLevels(3, 2);
    UserData::level = 3;
    // The largest 32-bit int: adding one would overflow, so the count stays put, yet the level
    // still moves, from 3 to the replay start 2.
    UserData::levelCount = 2147483647;
    LevelSequence::AdvanceLevel();
    EXPECT_EQ(UserData::levelCount, 2147483647);
    EXPECT_EQ(UserData::level, 2);
}

TEST(LevelSequenceRulesTest, NextLevelClampsAReplayStartOutsideTheList) {
    // A level below count goes up by one. Otherwise the replay start is taken, held within 1 to
    // count: with three levels, 0 and -5 become 1 and 40 becomes 3.
    const struct {
        int level, count, replay, next;
    } cases[] = {
        {1, 3, 2, 2},  {3, 3, 2, 2},  {3, 3, 0, 1},
        {3, 3, -5, 1}, {3, 3, 40, 3}, {7, 3, 2, 2},  // a counter beyond the list goes to the replay start too
        {1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelSequence::NextLevel(c.level, c.count, c.replay), c.next)
            << "level " << c.level << " of " << c.count << ", replay " << c.replay;
    }
}

TEST(LevelSequenceRulesTest, DebugJumpFollowsTheStudioFormula) {
    // A jump past the list lands on replay + (requested - count - 1) % (count - replay). With 50
    // levels and replay 40 the divisor is 10, so 60 gives 49 and 61 gives 40; entry 50 is reached
    // by asking for 50 itself, not by wrapping.
    const struct {
        int requested, count, replay, level;
    } cases[] = {
        {1, 50, 40, 1},
        {50, 50, 40, 50},
        {51, 50, 40, 40},
        {60, 50, 40, 49},
        {61, 50, 40, 40},
        {71, 50, 40, 40},
        // R = N would divide by zero: the jump uses N - 1.
        {5, 3, 3, 2},
        {6, 3, 3, 2},
        // R below 1 counts as 1.
        {4, 3, 0, 1},
        {5, 3, 0, 2},
        // A single level: every jump lands on it.
        {1, 1, 1, 1},
        {9, 1, 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelSequence::DebugJumpLevel(c.requested, c.count, c.replay), c.level)
            << "jump to " << c.requested << " with " << c.count << " levels, replay " << c.replay;
    }
}

TEST(LevelSequenceRulesTest, LevelOutsideTheListIsMappedIntoTheReplayCycle) {
    // Values below 1 become 1. Past the end the cycle includes the last entry, so its length is
    // count - replay + 1, one more than for the debug jump: 61 gives 40 + 10 % 11 = 50, and 45
    // with 30 levels and replay 20 gives 20 + 14 % 11 = 23. A replay of 99 is first cut to the
    // count, 3.
    const struct {
        int level, count, replay, inRange;
    } cases[] = {
        {1, 50, 40, 1},   {50, 50, 40, 50}, {0, 50, 40, 1},   {-3, 50, 40, 1}, {51, 50, 40, 40},
        {61, 50, 40, 50}, {62, 50, 40, 40}, {45, 30, 20, 23}, {9, 3, 99, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelSequence::LevelInRange(c.level, c.count, c.replay), c.inRange)
            << "level " << c.level << " of " << c.count << ", replay " << c.replay;
    }
}

TEST(LevelSequenceParseTest, ReadsAJsonArrayOfSceneNames) {
    std::string error;
    auto names = LevelSequence::ParseLevelList(R"(["Level3", "Level1"])", error);
    ASSERT_TRUE(names) << error;
    EXPECT_EQ(*names, (std::vector<std::string>{"Level3", "Level1"}));

    // An empty array is a valid list without names and is kept apart from a failed parse.
    names = LevelSequence::ParseLevelList("[]", error);
    ASSERT_TRUE(names);
    EXPECT_TRUE(names->empty());
}

TEST(LevelSequenceParseTest, RefusesAnythingButAnArrayOfNamesAndSaysWhy) {
    // Messages number the entries from 1, so a bad second element is entry 2. Only a fragment is
    // searched for, which leaves the rest of the wording free.
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"Level1,Level2", "not valid JSON"},
        {"[\"Level1\"", "not valid JSON"},
        {R"({"LevelData": ["Level1"]})", "not a JSON array"},
        {R"("Level1")", "not a JSON array"},
        {R"(["Level1", 2])", "entry 2 (2) is not a scene name"},
        {R"(["Level1", ""])", "entry 2 (\"\") is not a scene name"},
        {R"([["Level1"]])", "entry 1"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LevelSequence::ParseLevelList(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(JsonHelperTest, WrapsTheArrayInLevelData) {
    const std::string json = JsonHelper<std::string>::ToJson({"Level1", "Level2"});
    EXPECT_EQ(json, R"({"LevelData":["Level1","Level2"]})");
    std::string error;
    auto back = JsonHelper<std::string>::FromJson(json, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, (std::vector<std::string>{"Level1", "Level2"}));

    auto numbers = JsonHelper<int>::FromJson(R"({"LevelData":[3,1,2]})", error);
    ASSERT_TRUE(numbers) << error;
    EXPECT_EQ(*numbers, (std::vector<int>{3, 1, 2}));
}

TEST(JsonHelperTest, MalformedInputIsAnErrorNotAnEmptyList) {
    // The inputs fail at different depths: an array without its object, a missing key, a value
    // that is no array, an element of the wrong type, and text that is not JSON.
    for (const char* text :
         {"[1,2]", "{\"Other\":[1]}", "{\"LevelData\":5}", "{\"LevelData\":[\"a\"]}", "nope"}) {
        std::string error;
        EXPECT_FALSE(JsonHelper<int>::FromJson(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
}  // namespace game
