// When the rate prompt may show: the level condition, the session condition and the one-way
// "rated" switch, driven the way the game drives it at every level start.
#include <gtest/gtest.h>

#include <vector>

#include "RateFixture.h"
#include "engine/platform/PlayerPrefs.h"
#include "toolkit/rate/APIRateGame.h"
#include "toolkit/rate/SaveValues.h"

namespace ratetest {
namespace {

using namespace OrbToolKit;

class RateConditionsTest : public RateFixture {
protected:
    // The game's calls at a level start; true when a prompt appeared.
    static bool LevelStart(int level) {
        const int before = PromptCount();
        APIRateGame::ShowNativeRatedWithCondition(level);
        APIRateGame::ShowRatePopup(nullptr, level);
        return PromptCount() > before;
    }
};

TEST_F(RateConditionsTest, LevelConditionShowsAtTheFirstLevelThenEveryStepAndRecordsTheLevel) {
    struct Case {
        const char* variant;
        std::vector<int> shownAt;  // over levels 1..20 of a fresh install
    };
    const Case cases[] = {
        {"LevelFirst3Every5", {3, 8, 13, 18}},
        // Five levels between from level 0 reach level 3 before the first level 5 does.
        {"LevelFirst5Every3", {3, 5, 8, 11, 14, 17, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        engine::PlayerPrefs::DeleteAll();
        UseVariant(c.variant);
        StartSession();
        std::vector<int> shown;
        int expectedLast = 0;
        for (int level = 1; level <= 20; ++level) {
            if (LevelStart(level)) {
                shown.push_back(level);
                expectedLast = level;
            }
            EXPECT_EQ(SaveValues::GetLastLevelShowRate(), expectedLast) << "after level " << level;
        }
        EXPECT_EQ(shown, c.shownAt);
    }
}

TEST_F(RateConditionsTest, AQueryThatPassesUsesUpTheLevel) {
    UseVariant("LevelFirst3Every5");
    StartSession();
    EXPECT_TRUE(APIRateGame::CanShowRate(3));
    EXPECT_EQ(SaveValues::GetLastLevelShowRate(), 3);
    EXPECT_FALSE(LevelStart(3));
    EXPECT_TRUE(LevelStart(8));
}

TEST_F(RateConditionsTest, SessionConditionWaitsForTheSecondAppRun) {
    UseVariant("SessionsAtLeast2");
    StartSession();
    for (int level = 1; level <= 5; ++level)
        EXPECT_FALSE(LevelStart(level)) << "level " << level;
    EXPECT_EQ(SaveValues::GetNumberOfSessions(), 1);
    // The session condition comes first, so the refused starts recorded no level.
    EXPECT_EQ(SaveValues::GetLastLevelShowRate(), 0);

    StartSession();
    EXPECT_EQ(SaveValues::GetNumberOfSessions(), 1);  // counted at the first use, not at start-up
    EXPECT_TRUE(LevelStart(6));
    EXPECT_EQ(SaveValues::GetNumberOfSessions(), 2);
}

TEST_F(RateConditionsTest, WithoutConditionsEveryLevelShowsUntilTheRatedSwitchIsSet) {
    UseVariant("NoConditions");
    StartSession();
    for (int level = 1; level <= 3; ++level)
        EXPECT_TRUE(LevelStart(level)) << "level " << level;

    RateGameManager::Instance()->NeverShowPopup();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isOrbRated"), 1);
    EXPECT_FALSE(LevelStart(4));
    EXPECT_FALSE(APIRateGame::CanShowRate(5));

    StartSession();
    EXPECT_FALSE(LevelStart(6));
}

TEST_F(RateConditionsTest, OnlyAStoredOneCountsAsRated) {
    UseVariant("NoConditions");
    StartSession();
    engine::PlayerPrefs::SetInt("isOrbRated", 2);
    EXPECT_FALSE(SaveValues::isRated());
    EXPECT_TRUE(LevelStart(1));
}

}  // namespace
}  // namespace ratetest
