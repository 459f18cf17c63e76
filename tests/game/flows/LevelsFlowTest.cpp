// Each test level loaded alone through the real start-up chain (level_config names it): it loads
// without a complaint, its guard does what the level is about, and a cat walking straight north
// from the start is caught. Then the two levels with the cat's abilities: hiding in the box while
// the guard's cone passes over it, and food with a low passage.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "FlowFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/cat/CatMovement.h"
#include "game/level/ManagerUI.h"
#include "game/police/PoliceController.h"
#include "game/vision/FieldOfView.h"

namespace flowtest {
namespace {

using game::PoliceActionType;
using game::PoliceController;
using game::PoliceMoveType;

class LevelsFlowTest : public FlowFixture {
protected:
    void LaunchLevel(const std::string& level, const std::string& script) {
        Launch(script, {{"level_config", "[\"" + level + "\"]"}, {"level_start_replay", "1"}});
        ASSERT_TRUE(RunUntilScene(level, 12)) << LogDump();
        Step();  // the level's start hook spawns the cat
        ASSERT_NE(Cat(), nullptr);
        ASSERT_EQ(Guards().size(), 1u);
    }
    // Lines of the level's own making that say something is wrong (the start-up's notes on the
    // overridden configuration aside).
    std::string Complaints() {
        std::string out;
        for (const engine::LogLine& line : log().Captured()) {
            if (line.type == engine::LogType::Log) continue;
            out += line.text + "\n";
        }
        return out;
    }
    static PoliceController& Guard() { return *Guards()[0]; }
};

struct LevelCase {
    const char* level;
    PoliceActionType action;
    PoliceMoveType moveType;
    size_t waypoints;
    const char* script;  // a walk into the guard's sight
};
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.level;
}

class LevelsTableTest : public LevelsFlowTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelsTableTest, LoadsQuietlyAndCatchesACatWalkingIntoView) {
    const LevelCase& c = GetParam();
    LaunchLevel(c.level, c.script);
    PoliceController& guard = Guard();
    EXPECT_EQ(guard.actionType, c.action);
    EXPECT_EQ(guard.moveType, c.moveType);
    EXPECT_EQ(guard.listPoints.size(), c.waypoints);
    EXPECT_EQ(Complaints(), "");

    ASSERT_TRUE(RunUntil([&] { return guard.isCatched; }, 16)) << "the cat walked past unseen";
    EXPECT_TRUE(Cat()->isCatched);
    ASSERT_TRUE(RunUntil([&] { return Ui()->goPopupLose->activeSelf(); }, 19));
    EXPECT_EQ(Complaints(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Levels, LevelsTableTest,
    ::testing::Values(
        LevelCase{"Level1", PoliceActionType::move, PoliceMoveType::yoyo, 2, "walk_north.json"},
        LevelCase{"Level2", PoliceActionType::move, PoliceMoveType::incremental, 4, "walk_north.json"},
        LevelCase{"Level3", PoliceActionType::lookAround, PoliceMoveType::incremental, 0, "walk_north.json"},
        LevelCase{"Level4", PoliceActionType::lookToPoints, PoliceMoveType::yoyo, 3, "walk_north.json"},
        LevelCase{"Level5", PoliceActionType::lookAround, PoliceMoveType::incremental, 0, "level5_hide.json"},
        LevelCase{"Level6", PoliceActionType::lookToPoints, PoliceMoveType::yoyo, 2, "walk_north.json"}));

TEST_F(LevelsFlowTest, HidingCatIsSeenButNotCaughtUntilTheFingerIsDownAgain) {
    // The cat walks towards the turning guard while it looks away and is let go at 12.45 s; the
    // cone sweeps over it from about 14 s; the finger goes down again at 15 s.
    LaunchLevel("Level5", "level5_hide.json");
    game::CatMovement* cat = Cat();
    EXPECT_TRUE(cat->isUseHiding) << "the level switches the hiding box on";
    engine::GameObject* model = cat->transform()->GetChild(0)->gameObject();

    RunTo(12.2);
    EXPECT_TRUE(PoliceController::availableToCatch) << "finger down: catchable";
    RunTo(12.5);
    EXPECT_FALSE(PoliceController::availableToCatch) << "finger up: hidden in the box";
    ASSERT_TRUE(RunUntil([&] { return !model->activeSelf(); }, 13));
    EXPECT_NEAR(Now(), 12.45 + 0.3, 0.04);

    bool seenWhileHidden = false;
    ASSERT_FALSE(RunUntil(
        [&] {
            seenWhileHidden = seenWhileHidden || Guard().fieldOfView->FindVisibleTargets();
            return Guard().isCatched;
        },
        14.99));
    EXPECT_TRUE(seenWhileHidden) << "the cone passed over the hidden cat";
    EXPECT_FALSE(cat->isCatched);

    ASSERT_TRUE(RunUntil([&] { return Guard().isCatched; }, 15.3));
    EXPECT_TRUE(model->activeSelf()) << "out of the box again";
    EXPECT_TRUE(cat->isCatched);
}

TEST_F(LevelsFlowTest, FoodGrowsTheCatAndTheLowPassageSqueezesItWhileInside) {
    LaunchLevel("Level6", "walk_north.json");
    game::CatMovement* cat = Cat();
    engine::Transform* body = cat->transform();
    auto scale = [&] { return body->localScale().x; };
    ASSERT_NEAR(scale(), 1.0f, 1e-6);

    // Food at z = -4.5: the cat grows to 1.125 over 0.3 s and the food is gone, with sound 3.
    ASSERT_TRUE(RunUntil([&] { return scale() > 1.0f; }, 13));
    EXPECT_EQ(engine::GameObject::Find("Food"), nullptr);
    EXPECT_EQ(Plays("SfxPickup").size(), 1u);
    // The passage (|z| < 1): 0.9 inside, the food's 1.125 again once out.
    ASSERT_TRUE(RunUntil([&] { return std::abs(scale() - 0.9f) < 1e-4f; }, 14));
    EXPECT_LT(std::abs(body->position().z), 1.5f);
    ASSERT_TRUE(RunUntil([&] { return std::abs(scale() - 1.125f) < 1e-4f; }, 14.5));
    EXPECT_GT(body->position().z, 0.5f);
}

}  // namespace
}  // namespace flowtest
