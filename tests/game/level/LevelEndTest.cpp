// The end of a level: the win and lose sequences, where the level-end interstitial comes, the level
// advance and its replay wrap, and the popup buttons (next, replay, skip by video, skin shop).

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "LevelFixture.h"
#include "engine/app/RunReport.h"
#include "game/level/LevelOutcome.h"
#include "game/level/ManagerUI.h"
#include "game/settings/SoundController.h"
#include "game/startup/UserData.h"
#include "toolkit/rate/SaveValues.h"

namespace leveltest {
namespace {

using game::LevelOutcome;
using game::ManagerUI;
using game::UserData;

// Tests call ManagerUI's popup and button methods directly instead of playing a level to its end,
// then read the result from the recorded ad requests and analytics, from UserData and from the
// active scene.
class LevelEndTest : public LevelFixture {
protected:
    // No premium skin left to fill the bar for: every win shows the plain win popup (the reward
    // popups have their own tests).
    // Rated already, so the rate prompt of levels 3 and on does not cover the joystick that Play
    // presses (a press under a popup reaches the popup, not the stick).
    LevelEndTest() {
        UserData::lastShowedPercent = ManagerUI::kSkinProgressFull;
        OrbToolKit::SaveValues::SetIsRated(true);
    }
    // A level that has started and is being played.
    void Play(const char* scene, int level, int levelCount) {
        // Progress is set before the scene loads, so the level starts with these counters. The ad
        // requests are cleared last, so that what a test sees in Interstitials() was asked for
        // after the level began.
        SetProgress(level, levelCount);
        LoadLevel(scene);
        PressJoystick();
        ads->requests.clear();
    }
    std::vector<std::string> Interstitials() const { return ads->Positions("interstitial"); }
};

using Positions = std::vector<std::string>;

// inter_level_end_type2 moves the interstitial from the popup's opening to the popup's button.
TEST_F(LevelEndTest, InterstitialComesAtThePopupOrAtItsButton) {
    // Across the four cases an ending asks for exactly one interstitial, either when the popup
    // opens or when its button is pressed.
    struct Case {
        bool type2;
        bool win;
        Positions atOpening;
        Positions atButton;
    };
    const Case cases[] = {
        {false, true, {"Level_Completed"}, {}},
        {true, true, {}, {"Next_Level"}},
        {false, false, {"Level_Lose"}, {}},
        {true, false, {}, {"Replay_Level"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.win ? "win" : "lose") + (c.type2 ? ", type2 set" : ", type2 clear"));
        UserData::inter_level_end_type2 = c.type2;
        Play(kLevel2, 2, 2);
        c.win ? ui().ShowPopupWin() : ui().ShowPopupLose();
        EXPECT_EQ(Interstitials(), c.atOpening);
        EXPECT_TRUE(Shown(c.win ? ui().goPopupWin : ui().goPopupLose));

        // Cleared between the two moments, so that the opening's request cannot be mistaken for
        // one made by the button.
        ads->requests.clear();
        c.win ? ui().OnNextLevel() : ui().OnReplay();
        EXPECT_EQ(Interstitials(), c.atButton);
        Step();
        // The win moved the level from 2 to 3, so its button loads the third scene; after the loss
        // the level is still 2 and the same scene loads again.
        EXPECT_EQ(ActiveScene(), c.win ? kLevel3 : kLevel2) << "the button loads once the ad flow ends";
    }
}

TEST_F(LevelEndTest, PopupWaitsForTheInterstitialToClose) {
    ads->completeInterstitials = false;
    Play(kLevel2, 2, 2);
    ui().ShowPopupWin();
    ui().ShowPopupLose();
    ASSERT_EQ(ads->pending.size(), 2u);
    EXPECT_FALSE(Shown(ui().goPopupWin));
    EXPECT_FALSE(Shown(ui().goPopupLose));
    EXPECT_TRUE(Shown(ui().goIngameUI));
    EXPECT_EQ(UserData::levelCount, 2) << "nothing moves before the ad has closed";

    // Entry 0 belongs to the win, which was asked for first. The loss's callback is never run, so
    // the changes below come from the win alone.
    ads->pending[0]();
    EXPECT_TRUE(Shown(ui().goPopupWin));
    EXPECT_TRUE(Shown(ui().goOverLayWin));
    EXPECT_FALSE(Shown(ui().goIngameUI));
    EXPECT_EQ(UserData::levelCount, 3);
}

TEST_F(LevelEndTest, WinShowsThePlainWinPopupAndReportsTheLevel) {
    // Level and count differ on purpose: the suffix of campaign_level_complete_3 can only be the
    // count, and only the count before the win, since afterwards it is 4.
    Play(kLevel2, 2, 3);
    ui().ShowPopupWin();
    EXPECT_TRUE(Shown(ui().goPopupWin));
    EXPECT_TRUE(Shown(ui().goOverLayWin));
    EXPECT_FALSE(Shown(ui().goIngameUI));
    EXPECT_FALSE(Shown(ui().goPopupLose));
    // Completion of level count 3 (a campaign milestone) is reported before the counter moves.
    EXPECT_EQ(analytics->Count("campaign_level_complete_3"), 1);
    EXPECT_EQ(analytics->Count("level_end"), 1);
    EXPECT_EQ(analytics->LastParam("level_end", "result"), "1");
    EXPECT_EQ(ActiveScene(), kLevel2) << "the next level loads only from the popup";
    EXPECT_EQ(PlayCount("effect8"), 1);
    EXPECT_EQ(PlayCount("effect6"), 0);
}

// The level list is TestLevel1..3 with the replay tail starting at entry 2.
TEST_F(LevelEndTest, WinAdvancesTheCountersAndWrapsToTheReplayTail) {
    // The count grows by one with each win, while the level follows the list and wraps at its end.
    // Level 2 with count 7 becomes level 3 with count 8 and sets the property to "level_8", the
    // new count and not the level. Level 3 with count 9 becomes level 2 with count 10 and sets no
    // property.
    struct Case {
        int level, levelCount;
        int nextLevel, nextCount;
        bool propertySet;
    };
    const Case cases[] = {
        {1, 1, 2, 2, true},
        {2, 7, 3, 8, true},
        {3, 3, 2, 4, false},  // last entry: back to level_start_replay, no level property
        {3, 9, 2, 10, false},
    };
    // Levels count from 1, so entry 0 is a filler that lets the level number serve as the index.
    const char* scenes[] = {"", kLevel1, kLevel2, kLevel3};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", count " << c.levelCount);
        // Cleared before Play and not after it, so starting a level must not set a property
        // either, or the exact size checked below would be wrong.
        analytics->properties.clear();
        Play(scenes[c.level], c.level, c.levelCount);
        ui().ShowPopupWin();
        EXPECT_EQ(UserData::level, c.nextLevel);
        EXPECT_EQ(UserData::levelCount, c.nextCount);
        if (c.propertySet) {
            ASSERT_EQ(analytics->properties.size(), 1u);
            EXPECT_EQ(analytics->properties[0],
                      std::make_pair(std::string("up_level"), "level_" + std::to_string(c.nextCount)));
        } else {
            EXPECT_TRUE(analytics->properties.empty());
        }
        ui().OnNextLevel();
        Step();
        EXPECT_EQ(ActiveScene(), scenes[c.nextLevel]);
    }
}

TEST_F(LevelEndTest, TutorialCompleteIsLoggedOnlyWhenBuildIndexOneIsWon) {
    Play(kLevel2, 2, 2);
    ui().ShowPopupWin();
    EXPECT_EQ(analytics->Count("tutorial_complete"), 0);
    // The events are not cleared between the two wins, so the final count of one covers both of
    // them.
    Play(kLevel1, 1, 1);
    ui().ShowPopupWin();
    EXPECT_EQ(analytics->Count("tutorial_complete"), 1);
}

TEST_F(LevelEndTest, LoseShowsTheLosePopupAndLeavesTheCountersAlone) {
    // A count of 5 beside level 2 makes a change to either number show up on its own.
    Play(kLevel2, 2, 5);
    ui().ShowPopupLose();
    EXPECT_TRUE(Shown(ui().goPopupLose));
    EXPECT_TRUE(Shown(ui().goOverLayLose));
    EXPECT_FALSE(Shown(ui().goIngameUI));
    EXPECT_FALSE(Shown(ui().goPopupWin));
    EXPECT_EQ(analytics->Count("level_end"), 1);
    EXPECT_EQ(analytics->LastParam("level_end", "result"), "0");
    EXPECT_EQ(UserData::level, 2);
    EXPECT_EQ(UserData::levelCount, 5);
    EXPECT_TRUE(analytics->properties.empty());
    EXPECT_EQ(PlayCount("effect6"), 1);
    EXPECT_EQ(PlayCount("effect8"), 0);
}

TEST_F(LevelEndTest, EndSoundsAreSkippedWithoutASoundController) {
    Play(kLevel2, 2, 2);
    engine::Object::Destroy(game::SoundController::instance->gameObject());
    // Lets the destruction take effect before the popups look for the sound controller.
    Step();
    ui().ShowPopupLose();
    // Opening the win popup does not close the lose popup, so both paths can be checked in one go.
    ui().ShowPopupWin();
    EXPECT_TRUE(Shown(ui().goPopupWin));
    EXPECT_TRUE(Shown(ui().goPopupLose));
    EXPECT_EQ(PlayCount("effect6") + PlayCount("effect8"), 0);
}

TEST_F(LevelEndTest, ReplayReloadsTheSameLevel) {
    Play(kLevel3, 3, 6);
    ui().ShowPopupLose();
    ui().OnReplay();
    // The first Step carries out the load and the second gives the reloaded level a frame. The
    // scene name is the same before and after, so it is the hidden popup and the returned home UI
    // that prove the reload.
    Step();
    Step();
    EXPECT_EQ(ActiveScene(), kLevel3);
    EXPECT_EQ(UserData::level, 3);
    EXPECT_EQ(UserData::levelCount, 6);
    EXPECT_FALSE(Shown(ui().goPopupLose)) << "the new start hides the popup";
    EXPECT_TRUE(Shown(ui().goHomeUI));
}

// A catch belongs to the attempt it ended: after a replay or a skip the report no longer says the
// cat was caught beside "isLose": false.
TEST_F(LevelEndTest, TheNextAttemptStartsWithoutTheLastCatchInTheReport) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skip" : "replay");
        Play(kLevel2, 2, 2);
        // The two entries are written by hand in place of a real catch, so no guard is needed in
        // the scene.
        engine::RunReport::Set("police.catchedBy", "Police");
        engine::RunReport::Set("police.catchTime", 13.02);
        ui().ShowPopupLose();
        // Both ways out of a lost level are covered, since each starts a new attempt by its own
        // route.
        skip ? ui().OnNextLevelLose() : ui().OnReplay();
        Step();
        Step();
        EXPECT_EQ(engine::RunReport::Get("level.isLose"), false);
        EXPECT_TRUE(engine::RunReport::Get("police.catchedBy").is_null());
        EXPECT_TRUE(engine::RunReport::Get("police.catchTime").is_null());
    }
}

// The outcome's one line: who or what ended the attempt, when, once however many end calls follow.
TEST_F(LevelEndTest, TheOutcomeIsOneReadableLine) {
    // The expected text is only the start of the line; the time after it varies and is checked as
    // a number.
    struct Case {
        const char* what;
        std::function<void()> happen;
        bool win;
        std::string line;
    };
    const Case cases[] = {
        {"caught", [] { LevelOutcome::NoteCaught("Police (2)"); }, false,
         "level_5 lost: caught by Police (2) at "},
        {"shot", [] { LevelOutcome::NoteShot(); }, false, "level_5 lost: hit by a bullet at "},
        {"electrocuted", [] { LevelOutcome::NoteElectrocuted(); }, false, "level_5 lost: electrocuted at "},
        {"the first cause counts",
         [] {
             // Two causes in one attempt: the line must name the electrocution, so the later catch
             // must not overwrite it.
             LevelOutcome::NoteElectrocuted();
             LevelOutcome::NoteCaught("Police");
         },
         false, "level_5 lost: electrocuted at "},
        {"won", [] {}, true, "level_5 won at "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(kLevel2, 2, 5);
        // The log keeps growing from case to case, so only entries after this index belong to the
        // current attempt.
        const size_t before = log().Captured().size();
        const double start = engine::Time::timeAsDouble();
        // Gives the attempt a length that is clearly not zero, so the reported time must come out
        // near 1.5 s, counted from the start of play and not from the start of the program.
        RunFor(1.5);
        c.happen();
        c.win ? ui().ShowPopupWin() : ui().ShowPopupLose();
        // The repeated call is deliberate: two end calls must still produce a single line.
        c.win ? ui().ShowPopupWin() : ui().ShowPopupLose();
        std::vector<std::string> lines;
        // rfind with position 0 tests for a prefix. The number comes from the level count 5, not
        // from level 2, and the trailing space keeps a name such as level_50 from matching.
        for (size_t i = before; i < log().Captured().size(); ++i)
            if (log().Captured()[i].text.rfind("level_5 ", 0) == 0) lines.push_back(log().Captured()[i].text);
        // This has to be an assertion that stops the test, because the checks below index the
        // first line.
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
        // What remains after the prefix is the number and its unit. stod stops at the first
        // character that is not part of the number, so the unit does no harm here and is checked
        // separately below.
        const double at = std::stod(lines[0].substr(c.line.size()));
        EXPECT_NEAR(at, engine::Time::timeAsDouble() - start, 0.05) << lines[0];
        EXPECT_EQ(lines[0].substr(lines[0].size() - 2), " s");
    }
}

TEST_F(LevelEndTest, SkippingALostLevelAdvancesLikeAWinWithoutCompletionOrInterstitial) {
    // The same arithmetic as for a win: level 2 with count 2 goes on to level 3 with count 3, and
    // the last entry, level 3 with count 4, wraps to level 2 with count 5 without setting the
    // property.
    struct Case {
        int level, levelCount;
        const char* scene;
        int nextLevel, nextCount;
        const char* nextScene;
        bool propertySet;
    };
    const Case cases[] = {
        {2, 2, kLevel2, 3, 3, kLevel3, true},
        {3, 4, kLevel3, 2, 5, kLevel2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        analytics->properties.clear();
        // Cleared for each case, or the loss of the first case would be counted again in the
        // second.
        analytics->events.clear();
        Play(c.scene, c.level, c.levelCount);
        ui().ShowPopupLose();
        // Drops any request made by the loss itself, so the checks below see only what the skip
        // button asks for.
        ads->requests.clear();
        ui().OnNextLevelLose();
        EXPECT_EQ(ads->Positions("rewarded"), Positions{"level_lose"});
        EXPECT_TRUE(Interstitials().empty());
        EXPECT_EQ(UserData::level, c.nextLevel);
        EXPECT_EQ(UserData::levelCount, c.nextCount);
        EXPECT_EQ(analytics->properties.empty(), !c.propertySet);
        for (const auto& e : analytics->events)
            EXPECT_EQ(e.name.rfind("campaign_level_complete", 0), std::string::npos) << e.name;
        EXPECT_EQ(analytics->Count("level_end"), 1) << "only the loss";
        Step();
        EXPECT_EQ(ActiveScene(), c.nextScene);
    }
}

TEST_F(LevelEndTest, AVideoNotWatchedToTheEndSkipsNothing) {
    // The rewarded video now ends without granting its reward, the one condition that differs from
    // a successful skip.
    ads->rewardEarned = false;
    Play(kLevel2, 2, 2);
    ui().ShowPopupLose();
    ui().OnNextLevelLose();
    // Two frames give an unwanted scene load time to happen before the state is checked.
    Step();
    Step();
    EXPECT_EQ(UserData::level, 2);
    EXPECT_EQ(UserData::levelCount, 2);
    EXPECT_EQ(ActiveScene(), kLevel2);
    EXPECT_TRUE(Shown(ui().goPopupLose));
}

TEST_F(LevelEndTest, NextLevelWithAnEmptyLevelListSaysSoAndStays) {
    Play(kLevel2, 2, 2);
    // Emptied only after Play, so the level itself still loads normally from the full list.
    UserData::LevelConfig.clear();
    // Called directly with no win before it, so UserData still holds level 2, the number the
    // message names.
    ui().ActionNextLevel();
    Step();
    EXPECT_EQ(ActiveScene(), kLevel2);
    EXPECT_EQ(log().Count("ManagerUI: the level list is empty, so there is no level 2 to load"), 1);
}

TEST_F(LevelEndTest, SkinButtonOpensTheShopOverItsOverlay) {
    Play(kLevel2, 2, 2);
    ui().OnButtonSkinTapped();
    EXPECT_TRUE(Shown(ui().goPopupSkinShop));
    EXPECT_TRUE(Shown(ui().goOverLaySkinShop));
}

TEST_F(LevelEndTest, RunReportSaysHowTheLevelEnded) {
    using engine::RunReport;
    Play(kLevel3, 3, 3);
    // A Step comes before the readings so that the report has had a frame to take up the current
    // state.
    Step();
    EXPECT_EQ(RunReport::Get("level.isWin"), false);
    EXPECT_EQ(RunReport::Get("popups.home"), false);

    ManagerUI::isWin = true;  // gameplay sets the outcome, then asks for the popup
    ui().ShowPopupWin();
    Step();
    EXPECT_EQ(RunReport::Get("level.isWin"), true);
    EXPECT_EQ(RunReport::Get("level.isLose"), false);
    EXPECT_EQ(RunReport::Get("level.scene"), kLevel3);
    EXPECT_EQ(RunReport::Get("popups.win"), true);
    EXPECT_EQ(RunReport::Get("popups.lose"), false);
    // The win has already moved the progress from level 3 and count 3 to level 2 and count 4,
    // while level.scene above still names the third scene: the counters change with the popup, the
    // scene only with its button.
    EXPECT_EQ(RunReport::Get("UserData.level"), 2);
    EXPECT_EQ(RunReport::Get("UserData.levelCount"), 4);

    ui().OnNextLevel();
    // One frame for the load and one for the new level, after which the report must show the fresh
    // attempt and no longer the win.
    Step();
    Step();
    EXPECT_EQ(RunReport::Get("level.isWin"), false);
    EXPECT_EQ(RunReport::Get("popups.win"), false);
    EXPECT_EQ(RunReport::Get("level.scene"), kLevel2);
}

}  // namespace
}  // namespace leveltest
