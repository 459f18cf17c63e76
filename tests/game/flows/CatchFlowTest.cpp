// Level 1 played through the real start-up: the first press starts the level, the cat walks into
// the guard's sight and is caught, the catch plays out to the lose popup, the replay button reloads
// the level (a new start is tracked at its first press), and skipping the lost level by video moves
// on to level 2 by the level-end rules. Input: data/level1_lose_replay_skip.json (presses at 12 s,
// the replay tap at 19.7 s, presses at 21 s, the skip tap at 25 s, presses at 26 s).
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/anim/Animator.h"
#include "game/cat/CatController.h"
#include "game/cat/CatMovement.h"
#include "game/level/ManagerUI.h"
#include "game/police/PoliceAnimationCallback.h"
#include "game/police/PoliceController.h"
#include "game/startup/UserData.h"

namespace flowtest {
namespace {

using game::PoliceController;

// Within a frame and a half: every step of the chain is a frame-exact timer or tween.
constexpr double kTolerance = 0.025;
// A tween or clip started inside a frame already plays that frame's time, so a chain of two of them
// can end up to two frames before its nominal length.
constexpr double kChainTolerance = 0.045;

class CatchFlowTest : public FlowFixture {
protected:
    static bool Shown(const engine::Ref<engine::GameObject>& object) {
        return object && object->activeInHierarchy();
    }
    static PoliceController* Catcher() {
        for (PoliceController* guard : Guards())
            if (guard->isCatched) return guard;
        return nullptr;
    }
    static engine::GameObject* HeldCat(PoliceController& guard) {
        auto* callback = guard.animator->GetComponent<game::PoliceAnimationCallback>();
        return callback ? callback->goCatCatched.Get() : nullptr;
    }
    // The first level_start after `after`.
    const AnalyticsTape::Entry* LevelStartAfter(double after) {
        for (const AnalyticsTape::Entry* e : analytics->Events("level_start"))
            if (e->time >= after) return e;
        return nullptr;
    }
};

TEST_F(CatchFlowTest, CaughtCatPlaysOutToTheLosePopup) {
    Launch("level1_lose_replay_skip.json");
    const std::optional<double> level = RunUntilScene("Level1", 12);
    ASSERT_TRUE(level) << LogDump();
    EXPECT_NEAR(*level, 11.0, 0.05);
    Step();  // the level's start hook spawns the cat
    ASSERT_EQ(Guards().size(), 1u);
    ASSERT_NE(Cat(), nullptr);

    // Nothing is tracked until the first press, which starts the level.
    RunTo(11.9);
    EXPECT_TRUE(analytics->Events("level_start").empty());
    EXPECT_TRUE(Shown(Ui()->goHomeUI));
    RunUntil([&] { return !analytics->Events("level_start").empty(); }, 12.1);
    ASSERT_EQ(analytics->Events("level_start").size(), 1u);
    const AnalyticsTape::Entry& start = *analytics->Events("level_start")[0];
    EXPECT_NEAR(start.time, 12.0, kTolerance);
    EXPECT_EQ(AnalyticsTape::Param(start, "level_name"), "level_1");
    EXPECT_EQ(AnalyticsTape::Param(start, "level_mode"), "normal");
    EXPECT_EQ(AnalyticsTape::Param(start, "is_first_time"), "True");
    EXPECT_FALSE(Shown(Ui()->goHomeUI));

    // The cat walks into the guard's cone and is caught: control off in the same frame.
    ASSERT_TRUE(RunUntil([&] { return Catcher() != nullptr; }, 15)) << "the guard never caught the cat";
    const double caught = Now();
    PoliceController& guard = *Catcher();
    game::CatMovement* cat = Cat();
    EXPECT_TRUE(cat->isCatched);
    EXPECT_FALSE(cat->allowControl);
    EXPECT_FALSE(game::ManagerUI::isLose) << "the level is lost when the cat's caught animation plays";

    // The catch clip reaches the cat: 0.1 s later "Catched" with sound 1 ...
    ASSERT_TRUE(RunUntil([&] { return HeldCat(guard) && HeldCat(guard)->activeSelf(); }, caught + 2));
    const double clipEvent = Now();
    EXPECT_NEAR(clipEvent - caught, 0.35 + 0.4, kChainTolerance) << "turn to the cat, then the clip's event";
    engine::Animator* catAnimator = cat->GetComponent<game::CatController>()->catAnimator.Get();
    ASSERT_NE(catAnimator, nullptr);
    ASSERT_TRUE(RunUntil([&] { return catAnimator->IsInState("Catched"); }, clipEvent + 1));
    EXPECT_NEAR(Now() - clipEvent, 0.1, kTolerance);
    EXPECT_TRUE(game::ManagerUI::isLose);
    ASSERT_EQ(Plays("SfxCatched").size(), 1u);
    EXPECT_NEAR(Plays("SfxCatched")[0] - clipEvent, 0.1, kTolerance);

    // ... and 0.2 s after that the cat is hidden with an 80 ms vibration.
    engine::GameObject* catObject = cat->gameObject();
    ASSERT_TRUE(RunUntil([&] { return !catObject->activeSelf(); }, clipEvent + 1));
    EXPECT_NEAR(Now() - clipEvent, 0.3, kTolerance);
    ASSERT_EQ(LogTimes("[Vibration] 80 ms").size(), 1u);
    EXPECT_NEAR(LogTimes("[Vibration] 80 ms")[0] - clipEvent, 0.3, kTolerance);

    // The guard opens the lose popup 2 s after the catch: sound 6 and the lost level reported.
    ASSERT_TRUE(RunUntil([&] { return Shown(Ui()->goPopupLose); }, caught + 3));
    EXPECT_NEAR(Now() - caught, 2.0, kTolerance);
    ASSERT_EQ(Plays("SfxLosePopup").size(), 1u);
    EXPECT_NEAR(Plays("SfxLosePopup")[0] - caught, 2.0, kTolerance);
    ASSERT_EQ(analytics->Events("level_end").size(), 1u);
    const AnalyticsTape::Entry& end = *analytics->Events("level_end")[0];
    EXPECT_NEAR(end.time - caught, 2.0, kTolerance);
    EXPECT_EQ(AnalyticsTape::Param(end, "level_name"), "level_1");
    EXPECT_EQ(AnalyticsTape::Param(end, "result"), "0") << "lose";
    EXPECT_EQ(game::UserData::levelCount, 1) << "a lost level does not move the counters";
}

TEST_F(CatchFlowTest, ReplayTracksANewStartAndSkippingMovesOn) {
    Launch("level1_lose_replay_skip.json");
    ASSERT_TRUE(RunUntil([&] { return Ui() && Shown(Ui()->goPopupLose); }, 16)) << LogDump();
    // A handle, not a pointer: the reloaded level's cat may be made at the address the first one had.
    const engine::Ref<game::CatMovement> firstCat = Cat();

    // The replay button (shown after its countdown) reloads the same level.
    ASSERT_TRUE(RunUntil([&] { return Cat() && !firstCat; }, 20)) << "the level was not reloaded";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Level1");
    EXPECT_NEAR(Now(), 19.7, 0.05);
    EXPECT_TRUE(PoliceController::availableToCatch);
    EXPECT_FALSE(game::ManagerUI::isLose);
    EXPECT_EQ(game::UserData::level, 1);

    // Its first press is a new level start, no longer the first time for level 1.
    ASSERT_TRUE(RunUntil([&] { return analytics->Events("level_start").size() == 2; }, 21.5));
    const AnalyticsTape::Entry& again = *analytics->Events("level_start")[1];
    EXPECT_NEAR(again.time, 21.0, kTolerance);
    EXPECT_EQ(AnalyticsTape::Param(again, "level_name"), "level_1");
    EXPECT_EQ(AnalyticsTape::Param(again, "is_first_time"), "False");

    // Caught again; the skip button advances the level as a win would, without its completion.
    ASSERT_TRUE(RunUntil([&] { return Ui() && Shown(Ui()->goPopupLose); }, 25)) << LogDump();
    const std::optional<double> next = RunUntilScene("Level2", 26);
    ASSERT_TRUE(next) << LogDump();
    EXPECT_NEAR(*next, 25.0, 0.05);
    EXPECT_EQ(game::UserData::levelCount, 2);
    EXPECT_EQ(game::UserData::level, 2);
    bool levelProperty = false;
    for (const AnalyticsTape::Entry& e : analytics->entries)
        if (e.isProperty && e.name == "up_level" && e.propertyValue == "level_2") levelProperty = true;
    EXPECT_TRUE(levelProperty) << "the level property follows the advance";
    EXPECT_TRUE(analytics->Events("campaign_level_complete_1").empty()) << "a skipped level is not completed";
    EXPECT_TRUE(analytics->Events("tutorial_complete").empty());
    EXPECT_EQ(analytics->Events("level_end").size(), 2u) << "two losses, nothing else";

    // Level 2's first press tracks its own first start.
    ASSERT_TRUE(RunUntil([&] { return analytics->Events("level_start").size() == 3; }, 27));
    const AnalyticsTape::Entry& second = *analytics->Events("level_start")[2];
    EXPECT_EQ(AnalyticsTape::Param(second, "level_name"), "level_2");
    EXPECT_EQ(AnalyticsTape::Param(second, "is_first_time"), "True");
}

TEST_F(CatchFlowTest, SkippingTheLastLevelWrapsToTheReplayStart) {
    // A one-level list: the skip wraps to level_start_replay (1), the count goes on, and the level
    // property is not sent for a wrap.
    Launch("level1_lose_replay_skip.json", {{"level_config", "[\"Level1\"]"}, {"level_start_replay", "1"}});
    ASSERT_TRUE(RunUntil([&] { return analytics->Events("level_end").size() == 2; }, 25)) << LogDump();
    const engine::Ref<game::CatMovement> before = Cat();
    ASSERT_TRUE(RunUntil([&] { return Cat() && !before; }, 25.5)) << "the level was not loaded again";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Level1");
    EXPECT_EQ(game::UserData::levelCount, 2);
    EXPECT_EQ(game::UserData::level, 1);
    for (const AnalyticsTape::Entry& e : analytics->entries)
        EXPECT_FALSE(e.isProperty && e.name == "up_level") << e.propertyValue;

    // The level reported is the count: level 1's scene plays as "level_2", for the first time.
    ASSERT_TRUE(RunUntil([&] { return analytics->Events("level_start").size() == 3; }, 27));
    const AnalyticsTape::Entry& start = *analytics->Events("level_start")[2];
    EXPECT_EQ(AnalyticsTape::Param(start, "level_name"), "level_2");
    EXPECT_EQ(AnalyticsTape::Param(start, "is_first_time"), "True");
}

}  // namespace
}  // namespace flowtest
