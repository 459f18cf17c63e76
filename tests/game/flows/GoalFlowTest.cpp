// Winning through the real start-up chain: Level1 won at the getaway car with its shipped replay
// (played from the moment the level scene activates), the boarding sequence, the win and its
// analytics, the counters, and the continue control loading the next level of level_config; a cat
// caught next to the car does not win. Then the gadget levels played from their own start with
// their winning replays, each checked for what its gadgets did on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "FlowFixture.h"
#include "engine/anim/Animator.h"
#include "engine/app/Input.h"
#include "engine/core/LayerMask.h"
#include "engine/ui/RectTransform.h"
#include "game/cat/CatMovement.h"
#include "game/cat/FitCat.h"
#include "game/cat/FoodItem.h"
#include "game/gadgets/AdsPlacement.h"
#include "game/gadgets/AnimationRotate.h"
#include "game/gadgets/BillBoardCam.h"
#include "game/gadgets/CarEnd.h"
#include "game/gadgets/CatWinCollider.h"
#include "game/gadgets/ConveyorController.h"
#include "game/gadgets/DoorOpenChecker.h"
#include "game/gadgets/HidingBoxItemCollider.h"
#include "game/gadgets/JumpItem.h"
#include "game/gadgets/PortEnterController.h"
#include "game/gadgets/PushableCube.h"
#include "game/gadgets/ThroughWall.h"
#include "game/gadgets/ThroughWallItem.h"
#include "game/hazards/AutoGun.h"
#include "game/hazards/AutoGunAnimationCallback.h"
#include "game/hazards/BreakableWall.h"
#include "game/hazards/BreakableWallLocker.h"
#include "game/hazards/BulletController.h"
#include "game/hazards/BulletPortal.h"
#include "game/hazards/ElectricCollider.h"
#include "game/hazards/ElectricItem.h"
#include "game/hazards/LaserButtonCollider.h"
#include "game/hazards/TankAnimationCallback.h"
#include "game/hazards/TankItemCollider.h"
#include "game/level/ManagerUI.h"
#include "game/police/PoliceController.h"
#include "game/skins/TrailItem.h"
#include "game/startup/UserData.h"

namespace flowtest {
namespace {

using engine::GameObject;
using game::ManagerUI;

class GoalFlowTest : public FlowFixture {
protected:
    // A tap on the middle of the level UI's object at `path`.
    void Tap(const std::string& path) {
        engine::Transform* target = Ui()->transform()->Find(path);
        ASSERT_NE(target, nullptr) << path;
        auto* rect = dynamic_cast<engine::RectTransform*>(target);
        ASSERT_NE(rect, nullptr) << path;
        const auto corners = rect->GetWorldCorners();
        const engine::Vector2 point{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        auto& input = runtime().Get<engine::InputSystem>();
        input.PointerDown(0, point);
        Step();
        input.PointerUp(0, point);
        Step();
    }
    bool UiShown(const std::string& path) {
        engine::Transform* t = Ui() ? Ui()->transform()->Find(path) : nullptr;
        return t && t->gameObject()->activeInHierarchy();
    }
    static GameObject* Find(const std::string& path) { return GameObject::Find(path); }
    void StartLevel(const std::string& level, const std::string& list) {
        Launch("", {{"level_config", list}, {"inter_level_end_type2", "true"}});
        ASSERT_TRUE(RunUntilScene(level, 12)) << LogDump();
        Step();
        ASSERT_NE(Cat(), nullptr);
    }
};

TEST_F(GoalFlowTest, WonAtTheCarTheLevelAdvancesAndTheContinueControlLoadsTheNextLevelOfTheList) {
    StartLevel("Level1", R"(["Level1","Level5"])");
    auto* car = engine::FindObjectOfType<game::CarEnd>();
    ASSERT_NE(car, nullptr);
    PlayReplay("Level1-win.json");

    ASSERT_TRUE(RunUntil([] { return ManagerUI::isWin; }, 25)) << "the cat never reached the car";
    const double touched = Now();
    EXPECT_FALSE(Cat()->allowControl);
    EXPECT_FALSE(ManagerUI::isLose);
    ASSERT_TRUE(RunUntil([] { return !Cat()->gameObject()->activeSelf(); }, touched + 1.5));
    EXPECT_NEAR(Now() - touched, 0.9, 0.05) << "the doors open, the cat boards, the doors close";
    const float carStart = car->transform()->position().x;
    ASSERT_TRUE(RunUntil([&] { return UiShown("PopupSkinProgress") || UiShown("PopupWin"); }, touched + 3));
    EXPECT_NEAR(Now() - touched, 1.4, 0.05) << "the car has driven off";
    EXPECT_GT(car->transform()->position().x, carStart + 7);
    EXPECT_FALSE(UiShown("IngameUI"));

    // The level is logged as won and the counters moved on.
    const auto ends = analytics->Events("level_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(AnalyticsTape::Param(*ends[0], "result"), "1");
    EXPECT_EQ(AnalyticsTape::Param(*ends[0], "level_name"), "level_1");
    EXPECT_EQ(analytics->Events("campaign_level_complete_1").size(), 1u);
    EXPECT_EQ(game::UserData::level, 2);
    EXPECT_EQ(game::UserData::levelCount, 2);

    // A fresh install's first win fills the skin bar; its continue control (shown after the
    // countdown) goes on to the second entry of level_config.
    ASSERT_TRUE(UiShown("PopupSkinProgress"));
    RunTo(Now() + 4.5);
    Tap("PopupSkinProgress/BtnNext");
    ASSERT_TRUE(RunUntilScene("Level5", Now() + 3)) << LogDump();
    Step();
    EXPECT_FALSE(ManagerUI::isWin) << "a new level";
    EXPECT_EQ(Ui()->level, 2);
}

TEST_F(GoalFlowTest, ACatCaughtBesideTheCarDoesNotWinWhenItTouchesIt) {
    StartLevel("Level1", R"(["Level1","Level2"])");
    PlayReplay("Level1-lose.json");
    ASSERT_TRUE(RunUntil([] { return Cat()->isCatched; }, 20));
    // Caught, and the catch's lose flag not set yet: the cat is pushed into the car.
    EXPECT_FALSE(ManagerUI::isLose);
    auto* car = engine::FindObjectOfType<game::CarEnd>();
    Cat()->transform()->SetPosition(car->transform()->position() + engine::Vector3(-1.8f, 0, 0));
    ASSERT_TRUE(RunUntil([] { return Ui()->goPopupLose->activeSelf(); }, Now() + 4));
    EXPECT_FALSE(ManagerUI::isWin);
    const auto ends = analytics->Events("level_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(AnalyticsTape::Param(*ends[0], "result"), "0");
    EXPECT_EQ(game::UserData::level, 1);
}

// The gadget levels from their own start, as the replays were made (`--scene`).
class GadgetLevelFlowTest : public GoalFlowTest {
protected:
    void PlayLevel(const std::string& level) {
        LaunchScene(level);
        PlayReplay(level + "-win.json");
        ASSERT_TRUE(RunUntil([] { return ManagerUI::isWin || ManagerUI::isLose; }, 20))
            << "the level never ended";
        ASSERT_TRUE(ManagerUI::isWin) << "lost";
    }
};

TEST_F(GadgetLevelFlowTest, Level24TheTanksShellsBreakTheWallAndTheGunsKeepFiring) {
    PlayLevel("Level24");
    auto* wall = engine::FindObjectOfType<game::BreakableWall>();
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(wall->isBroken);
    EXPECT_TRUE(Find("Level/Map/GunWest"));
    // The bullets pushed the rail cube to its end; the guard was never in the way.
    EXPECT_NEAR(Find("Level/Map/RailCube/Cube")->transform()->localPosition().x, 2, 1e-3);
    EXPECT_FALSE(engine::FindObjectOfType<game::PoliceController>()->isCatched);
}

TEST_F(GadgetLevelFlowTest, Level25TheCatSwitchesOffTheTrapAndTheLaserAndTheGuardWalksIntoHisOwnTrap) {
    PlayLevel("Level25");
    EXPECT_FALSE(Find("Level/Map/TrapGate")) << "switched off by the cat";
    EXPECT_FALSE(Find("Level/Map/LaserWall")) << "switched off by the cat";
    EXPECT_TRUE(Find("Level/Map/TrapGuard")) << "switched on by the guard";
    auto* guard = engine::FindObjectOfType<game::PoliceController>(true);
    ASSERT_NE(guard, nullptr);
    EXPECT_TRUE(guard->CompareTag("BulletCanPass")) << "electrocuted";
    EXPECT_EQ(guard->animator->GetInteger("state"), game::PoliceController::kStateElectrized);
}

TEST_F(GadgetLevelFlowTest, Level26EveryGadgetOnTheWayDidItsPart) {
    PlayLevel("Level26");
    EXPECT_FALSE(Find("Level/Map/WallLocker")) << "the food cleared it";
    EXPECT_FALSE(Find("Level/Map/HidingBoxItem"));
    EXPECT_TRUE(Cat()->isUseHiding);
    EXPECT_FALSE(Find("Level/Map/ThroughWallItem"));
    EXPECT_EQ(Find("Level/Map/ThroughWall")->layer(), engine::LayerMask::NameToLayer("ThroughWall"));
    EXPECT_TRUE(Find("Level/Map/BillBoard/Frame/Slot/AdsPlacement(Clone)")) << "the billboard's placement";
}

// The gadget levels through the real start-up chain: each loads as the first level of level_config
// without a warning or an error of its own.
class GadgetLevelStartupTest : public GoalFlowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GadgetLevelStartupTest, LoadsQuietlyThroughTheStartUpChain) {
    const std::string level = GetParam();
    StartLevel(level, "[\"" + level + "\"]");
    RunTo(Now() + 3);
    std::string complaints;
    for (const engine::LogLine& line : log().Captured())
        if (line.type != engine::LogType::Log && line.text.find("Remote Config") == std::string::npos &&
            line.text.find("level_start_replay") == std::string::npos)
            complaints += line.text + "\n";
    EXPECT_EQ(complaints, "");
    EXPECT_FALSE(ManagerUI::isLose) << "nothing ends a level nobody plays";
}

INSTANTIATE_TEST_SUITE_P(Levels, GadgetLevelStartupTest, ::testing::Values("Level24", "Level25", "Level26"),
                         [](const auto& info) { return std::string(info.param); });

// Every hazard and gadget is in at least two levels of the build list, so a player meets each one
// again after the level that brings it in.
TEST_F(GoalFlowTest, EveryHazardAndGadgetIsInTwoLevelsOfTheBuildList) {
    LaunchScene("Level1");
    std::map<std::string, int> levelsWith;
    std::ifstream in(std::filesystem::path(CATGETAWAY_SOURCE_DIR) / "assets/settings/Build.json");
    const nlohmann::json build = nlohmann::json::parse(in);
    for (size_t i = 1; i < build["scenes"].size(); ++i) {
        const std::string level = build["scenes"][i].get<std::string>();
        ASSERT_TRUE(engine::SceneManager::LoadScene(level)) << level;
        // Half a second in: the guns have fired their first bullets.
        for (int frame = 0; frame < 30; ++frame)
            Step();
#define GADGET_PRESENT(T) levelsWith[#T] += !engine::FindObjectsOfType<game::T>(true).empty()
        GADGET_PRESENT(AutoGun);
        GADGET_PRESENT(AutoGunAnimationCallback);
        GADGET_PRESENT(BulletController);
        GADGET_PRESENT(BulletPortal);
        GADGET_PRESENT(TankItemCollider);
        GADGET_PRESENT(ElectricCollider);
        GADGET_PRESENT(ElectricItem);
        GADGET_PRESENT(LaserButtonCollider);
        GADGET_PRESENT(BreakableWall);
        GADGET_PRESENT(BreakableWallLocker);
        GADGET_PRESENT(DoorOpenChecker);
        GADGET_PRESENT(ConveyorController);
        GADGET_PRESENT(PortEnterController);
        GADGET_PRESENT(JumpItem);
        GADGET_PRESENT(ThroughWall);
        GADGET_PRESENT(ThroughWallItem);
        GADGET_PRESENT(HidingBoxItemCollider);
        GADGET_PRESENT(PushableCube);
        GADGET_PRESENT(CarEnd);
        GADGET_PRESENT(CatWinCollider);
        GADGET_PRESENT(AnimationRotate);
        GADGET_PRESENT(BillBoardCam);
        GADGET_PRESENT(AdsPlacement);
        GADGET_PRESENT(FoodItem);
        GADGET_PRESENT(FitCat);
        GADGET_PRESENT(TrailItem);
#undef GADGET_PRESENT
    }
    for (const auto& [type, levels] : levelsWith)
        EXPECT_GE(levels, 2) << type << " is in " << levels << " level(s) of the build list";
}

}  // namespace
}  // namespace flowtest
