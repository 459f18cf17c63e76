// MainController on its own: the screen-shape flags and queries, the single instance, and the
// gates it answers for the level screens.

#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "game/startup/MainController.h"
#include "game/startup/UserData.h"
#include "support/RuntimeFixture.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace game {
namespace {

// Sets just the size; the other options keep their defaults, so a case varies nothing but the
// screen shape.
engine::RuntimeOptions Screen(int width, int height) {
    engine::RuntimeOptions options;
    options.screenWidth = width;
    options.screenHeight = height;
    return options;
}

// Needs a live Runtime, since the object is created in its scene. The name matters only to tests
// that make two controllers and tell them apart.
MainController* CreateController(const char* name = "MainController") {
    return engine::GameObject::Create(name)->AddComponent<MainController>();
}

TEST(MainControllerScreenTest, ScreenShapeAtCreation) {
    const struct {
        int width, height;
        bool small, ipad;
    } cases[] = {
        {1536, 2048, false, true},   // 0.75, a tablet
        {460, 1000, true, false},    // 0.46, a tall phone
        {1080, 1920, false, false},  // 0.5625
        {560, 1000, false, false},   // 0.56 is not small
        {650, 1000, false, false},   // 0.65 is not a tablet
    };
    // The size has to be in the options before the controller exists, so each case builds its own
    // Runtime, which ends with the loop body before the next one starts.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Runtime runtime(Screen(c.width, c.height));
        MainController* main = CreateController();
        EXPECT_EQ(main->isSmallScreen, c.small);
        EXPECT_EQ(main->isIpadSize, c.ipad);
        // The static queries take no controller and work the shape out from the screen; until the
        // resolution changes they must agree with the stored flags.
        EXPECT_EQ(MainController::ObjResize(), c.small);
        EXPECT_EQ(MainController::IsIpad(), c.ipad);
    }
}

// Starts at 0.46 (small) and switches to 0.75 (tablet). The member flag keeps the answer from
// creation while the static queries answer for the new size, so the two disagree from then on.
TEST(MainControllerScreenTest, QueriesFollowTheScreenButTheFlagsKeepTheirStart) {
    engine::Runtime runtime(Screen(460, 1000));
    MainController* main = CreateController();
    engine::Screen::SetResolution(1536, 2048);
    EXPECT_TRUE(main->isSmallScreen);
    EXPECT_FALSE(MainController::ObjResize());
    EXPECT_TRUE(MainController::IsIpad());

    // OnResize scales only on a screen that was small at creation.
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    main->OnResize(panel, 0.8f);
    EXPECT_EQ(panel->transform()->localScale(), engine::Vector3(0.8f, 0.8f, 0.8f));
    // The live screen is a tablet in both calls, so the first scaling can only come from the
    // stored flag. With the flag cleared the factor 0.5 is ignored and the scale stays at 0.8.
    main->isSmallScreen = false;
    main->OnResize(panel, 0.5f);
    EXPECT_EQ(panel->transform()->localScale(), engine::Vector3(0.8f, 0.8f, 0.8f));
}

class MainControllerTest : public testsupport::RuntimeFixture {};

TEST_F(MainControllerTest, ASecondControllerDestroysItselfAndStartsNothing) {
    MainController* first = CreateController("First");
    MainController* second = CreateController("Second");
    EXPECT_EQ(MainController::instance.Get(), first);
    // Taken while the object still exists: the Ref turns false once the object is destroyed,
    // whereas the raw pointer could not be checked after the step.
    engine::Ref<engine::GameObject> secondObject(second->gameObject());
    Step();
    EXPECT_FALSE(secondObject);
    // One line for two controllers shows that the duplicate never reached its own start-up.
    EXPECT_EQ(log().Count("Init Main Controller"), 1);
    EXPECT_EQ(first->gameObject()->scene(), &engine::SceneManager::GetPersistentScene());
}

// Both gates include the threshold itself: with 3 stored, level 2 is refused and level 3 passes.
// The session number comes from the toolkit's activity record, not from UserData.
TEST_F(MainControllerTest, GatesCompareWithTheCopiedThresholds) {
    UserData::level_start_show_collapsible_banner = 3;
    UserData::level = 2;
    EXPECT_FALSE(MainController::IsAvaiLableShowCollapsibleBanner());
    UserData::level = 3;
    EXPECT_TRUE(MainController::IsAvaiLableShowCollapsibleBanner());

    UserData::session_start_show_open_ads = 2;
    OrbToolKit::OrbFirebase::Instance().userActiveData.UserActiveSession = 1;
    EXPECT_FALSE(MainController::SessionAvailableShowAppOpen());
    OrbToolKit::OrbFirebase::Instance().userActiveData.UserActiveSession = 2;
    EXPECT_TRUE(MainController::SessionAvailableShowAppOpen());
}

TEST_F(MainControllerTest, CurrentLevelIsTheEntryOfTheLevelCounter) {
    // With an empty list the answer is an empty name, not an access out of range.
    EXPECT_EQ(MainController::GetCurrentLevel(), "");
    UserData::LevelConfig = {"A", "B", "C"};
    UserData::level_start_replay = 2;
    // The counter starts at 1, so level 2 is the second entry. Past the end, levels cycle from the
    // replay start: with three levels and start 2, level 4 plays entry 2 and level 5 plays entry
    // 3, "C".
    UserData::level = 2;
    EXPECT_EQ(MainController::GetCurrentLevel(), "B");
    UserData::level = 5;  // beyond the list: the replay cycle's entry, with a warning
    EXPECT_EQ(MainController::GetCurrentLevel(), "C");
    EXPECT_TRUE(log().Contains("level 5 is outside the level list (3 levels); playing level 3"));
}

TEST_F(MainControllerTest, AgeGateWithoutPopupOrFinishStepSaysSo) {
    MainController* main = CreateController();
    UserData::use_popup_age = true;
    // Neither a popup nor a finish step is set, so this one call has to report both and return
    // without calling an empty function.
    main->ActionRequestAge();
    EXPECT_TRUE(log().Contains("The age gate is on but MainController has no PopupAge"));
    EXPECT_TRUE(log().Contains("nothing is registered to finish loading"));

    int finished = 0;
    main->actionLoadScene = [&finished] { ++finished; };
    // An age already submitted passes the gate even though it is still switched on, so the finish
    // step runs directly and exactly once.
    UserData::is_submitted_age = true;
    main->ActionRequestAge();
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace game
