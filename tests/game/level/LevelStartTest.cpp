// The level start: what ActionStartLevel resets and shows, the joystick and the first press, the
// banner and loading-done routines, and the one-ManagerUI rule across scene loads.

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/app/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/cat/JoystickLevelStart.h"
#include "game/level/CanvasLoader.h"
#include "game/level/ManagerUI.h"
#include "game/police/PoliceController.h"
#include "game/settings/Vibration.h"
#include "game/startup/MainController.h"
#include "game/startup/UserData.h"
#include "toolkit/rate/SaveValues.h"

namespace leveltest {
namespace {

using game::ManagerUI;

class LevelStartTest : public LevelFixture {};

// Every popup, overlay and menu the level start hides.
std::vector<engine::Ref<engine::GameObject>> HiddenAtStart(const ManagerUI& m) {
    // The same list serves to switch everything on and to check that it went off again. A popup
    // added to ManagerUI is covered only once it is added here.
    return {m.btnBack,
            m.goPopupWin,
            m.goPopupLose,
            m.goPopupUnlockTrail,
            m.goPopupSkinProgress,
            m.goPopupSkinUnlock,
            m.goPopupSkinShop,
            m.goOverLayWin,
            m.goOverLayLose,
            m.goOverLaySkinProgress,
            m.goOverLaySkinUnlock,
            m.goOverLaySkinShop};
}

TEST_F(LevelStartTest, StartResetsWhatTheLastLevelLeft) {
    // The two counters differ on purpose, so the checks for level 3 below show that the screens
    // take their number from `levelCount`.
    SetProgress(2, 3);
    LoadLevel(kLevel2);
    // Leave the screens as a finished level would.
    ManagerUI& m = ui();
    // Static flags, which a scene load does not reset by itself; the level start has to clear
    // them.
    ManagerUI::isWin = true;
    ManagerUI::isLose = true;
    m.isSkinCompleted = true;
    for (const auto& object : HiddenAtStart(m))
        object->SetActive(true);
    m.goHomeUI->SetActive(false);
    m.goIngameUI->SetActive(false);
    m.maskTransformSkin->gameObject()->SetActive(false);
    game::PoliceController::availableToCatch = false;  // the cat hid in its box

    // `m` stays valid across this load because the first ManagerUI persists and the new scene's
    // copy destroys itself.
    LoadLevel(kLevel2);

    for (const auto& object : HiddenAtStart(m))
        EXPECT_FALSE(Shown(object)) << object->name();
    EXPECT_TRUE(Shown(m.goHomeUI));
    EXPECT_TRUE(Shown(m.goIngameUI));
    EXPECT_TRUE(Shown(m.goStarMenu));
    EXPECT_TRUE(m.maskTransformSkin->gameObject()->activeSelf());
    EXPECT_FALSE(ManagerUI::isWin);
    EXPECT_FALSE(ManagerUI::isLose);
    EXPECT_FALSE(m.isSkinCompleted);
    EXPECT_TRUE(game::PoliceController::availableToCatch);
    // The number reaches the field and three texts; the win texts carry the "LEVEL " prefix while
    // the HUD text is the bare number.
    EXPECT_EQ(m.level, 3);
    EXPECT_EQ(m.txtLevelWin->text, "LEVEL 3");
    EXPECT_EQ(m.txtLevelWinProgess->text, "LEVEL 3");
    EXPECT_EQ(m.textLevel->text, "3");
}

TEST_F(LevelStartTest, CanvasFollowsTheMainCameraOfEachLevel) {
    LoadLevel(kLevel1);
    engine::Canvas* canvas = ui().canvasUI.Get();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera.Get(), engine::Camera::main());
    EXPECT_EQ(engine::Camera::main()->depth, 100.0f);

    LoadLevel(kLevel2);
    // The canvas lives on with the persistent ManagerUI, but each scene builds its own camera, so
    // a binding kept from the first level would point at a destroyed one.
    EXPECT_EQ(canvas->worldCamera.Get(), engine::Camera::main()) << "bound to the new level's camera";
}

TEST_F(LevelStartTest, EveryStartRestartsTheMusic) {
    LoadLevel(kLevel1);
    // Compares the whole list, so a click or any other effect played during the start would fail
    // here too.
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"music0"}) << "the home screen's music";
    LoadLevel(kLevel2);
    LoadLevel(kLevel3);
    int music = 0;
    // `rfind` from position 0 is a starts-with test whose result adds 0 or 1. Three loads give
    // three plays.
    for (const std::string& clip : PlayedClips())
        music += clip.rfind("music", 0) == 0;
    EXPECT_EQ(music, 3);
}

TEST_F(LevelStartTest, VibrationSwitchComesFromThePlayerData) {
    for (bool saved : {false, true}) {
        engine::PlayerPrefs::SetInt("keyVibrate", saved ? 1 : 0);
        // Set to the opposite of the saved value, so the check can pass only if the level start
        // reads the preference. With 1 saved, the switch goes from false to true.
        game::Vibration::vibrateOn = !saved;
        LoadLevel(kLevel2);
        EXPECT_EQ(game::Vibration::vibrateOn, saved);
    }
}

TEST_F(LevelStartTest, TutorialBeginIsLoggedOnlyInBuildIndexOne) {
    struct Case {
        const char* scene;
        int expected;
    };
    // The recorder's count is cumulative, so the expectation is a running sum: 0, 1, 1, 2 over the
    // four loads. The repeated first level shows that the event is logged again on each visit.
    int logged = 0;
    for (const Case& c : {Case{kLevel2, 0}, Case{kLevel1, 1}, Case{kLevel3, 0}, Case{kLevel1, 1}}) {
        LoadLevel(c.scene);
        logged += c.expected;
        EXPECT_EQ(analytics->Count("tutorial_begin"), logged) << c.scene;
    }
}

TEST_F(LevelStartTest, JoystickIsTheHudsFirstChildAndReplacedAtEachStart) {
    LoadLevel(kLevel1);
    ManagerUI& m = ui();
    // Held as a Ref rather than a raw pointer, because a Ref turns false once its object is
    // destroyed, which is checked after the next load.
    engine::Ref<engine::Joystick> first = m.joystick;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform()->parent(), m.goIngameUI->transform());
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 0);
    EXPECT_NE(first->GetComponent<game::JoystickLevelStart>(), nullptr);

    LoadLevel(kLevel2);
    EXPECT_FALSE(first) << "the previous level's joystick is destroyed";
    ASSERT_TRUE(m.joystick);
    EXPECT_EQ(m.joystick->transform()->GetSiblingIndex(), 0);
    // Inactive children are included, so an old joystick that was merely hidden instead of
    // destroyed would make this 2.
    EXPECT_EQ(m.goIngameUI->GetComponentsInChildren<engine::Joystick>(true).size(), 1u);
}

TEST_F(LevelStartTest, FirstPressStartsPlayOnceAndAReplayStartsAgain) {
    OrbToolKit::SaveValues::SetIsRated(true);  // no rate prompt over the joystick at level 4
    // Level 1 with count 4 gives "level_4" in the event, so the name comes from the count, not
    // from the level.
    SetProgress(1, 4);
    LoadLevel(kLevel1);
    ManagerUI& m = ui();
    PressJoystick();
    EXPECT_FALSE(Shown(m.goHomeUI));
    EXPECT_TRUE(Shown(m.btnBack));
    EXPECT_EQ(analytics->Count("level_start"), 1);
    EXPECT_EQ(analytics->LastParam("level_start", "level_name"), "level_4");

    PressJoystick();
    EXPECT_EQ(analytics->Count("level_start"), 1) << "later presses only move the stick";

    // The replay reloads the scene, so it needs the same two frames as LoadLevel: one to activate
    // it, one for the loader to start the level.
    m.OnReplay();
    Step();
    Step();
    EXPECT_TRUE(Shown(m.goHomeUI));
    EXPECT_FALSE(Shown(m.btnBack));
    // The first press is counted per level start, so this one logs again although the same
    // ManagerUI has already seen two presses.
    PressJoystick();
    EXPECT_EQ(analytics->Count("level_start"), 2);
}

TEST_F(LevelStartTest, BannerIsRequestedAtEveryStartAfterATenthOfASecond) {
    // level_start_show_collapsible_banner is 3 until start-up copies the remote value.
    struct Case {
        int level;
        const char* expected;
    };
    // Below 3 the plain banner is expected, from 3 on the collapsible one. Going back to 1 at the
    // end shows that the choice is made afresh at each start.
    for (const Case& c : {Case{2, "banner"}, Case{3, "bannerCollap"}, Case{1, "banner"}}) {
        SCOPED_TRACE(c.level);
        SetProgress(c.level, c.level);
        // Drops the previous case's request, so that the size and the index below refer to this
        // start alone.
        ads->requests.clear();
        ASSERT_TRUE(engine::SceneManager::LoadScene(kLevel1));
        Step();  // the scene activates
        Step();  // CanvasLoader starts the level
        // Taken after the frame in which the level started, so the delay is measured from the
        // start and not from the load request.
        const double start = engine::Time::time();
        EXPECT_TRUE(ads->requests.empty());
        RunFor(0.05);
        EXPECT_TRUE(ads->requests.empty()) << "not before 0.1 s";
        RunFor(0.1);
        ASSERT_EQ(ads->requests.size(), 1u);
        EXPECT_EQ(ads->requests[0].kind, c.expected);
        // The wait can end only on a frame, so the time may be off by one frame of 1/60 s; the
        // tiny extra term absorbs rounding. Roughly 0.083 to 0.117 s passes.
        EXPECT_NEAR(ads->requests[0].time - start, 0.1, 1.0 / 60.0 + 1e-6);
    }
}

TEST_F(LevelStartTest, LoadingIsDoneHalfASecondAfterTheFirstStartOnly) {
    LoadLevel(kLevel1);
    // The two runs bracket the half second: 0.4 s is too early, 0.55 s in total is late enough.
    RunFor(0.4);
    EXPECT_FALSE(mainController->isLoadingDone);
    RunFor(0.15);
    EXPECT_TRUE(mainController->isLoadingDone);
    EXPECT_TRUE(ui().checkFirstShowBanner);

    // Cleared by hand so that a second write would show. The following run lasts twice the delay,
    // which rules out one that is merely late.
    mainController->isLoadingDone = false;
    LoadLevel(kLevel2);
    RunFor(1.0);
    EXPECT_FALSE(mainController->isLoadingDone) << "later level starts leave the flag alone";
}

TEST_F(LevelStartTest, ASecondManagerUIDestroysItselfAndTheFirstKeepsItsState) {
    LoadLevel(kLevel1);
    ManagerUI* first = ManagerUI::Instance();
    // An arbitrary marker: if the new scene's copy replaced the first instance, the value would be
    // gone.
    first->trailTryOutId = 7;  // state a level scene's fresh copy would not have

    LoadLevel(kLevel2);
    EXPECT_EQ(ManagerUI::Instance(), first);
    EXPECT_EQ(ManagerUICount(), 1);
    EXPECT_EQ(first->trailTryOutId, 7);
    EXPECT_TRUE(first->checkFirstShowBanner);
    // Being in the persistent scene is what lets the instance outlive the level scene that created
    // it.
    EXPECT_EQ(first->gameObject()->scene(), &engine::SceneManager::GetPersistentScene());
}

TEST_F(LevelStartTest, ALevelSceneWithoutManagerUIStillStartsWithAClearError) {
    // A scene with neither ManagerUI, camera nor map. The loader is given a cat, so it does not
    // take the path that spawns the prefab.
    engine::SceneManager::RegisterSceneBuilder("Bare", [] {
        engine::GameObject::Create("CanvasLoader")->AddComponent<game::CanvasLoader>()->Cat =
            engine::GameObject::Create("Cat");
    });
    ASSERT_TRUE(engine::SceneManager::LoadScene("Bare"));
    Step();
    Step();
    // Exactly one line, so the error is reported at the start and not repeated in later frames.
    EXPECT_EQ(log().Count("CanvasLoader: the scene has no ManagerUI"), 1);
}

// Escape is the desktop's back button: on the home screen it ends the game, in play it does not.
TEST_F(LevelStartTest, EscapeQuitsFromTheHomeScreenOnly) {
    LoadLevel(kLevel2);
    // The first press hides the home screen and puts the level in play, the state in which Escape
    // must not quit.
    PressJoystick();
    ASSERT_FALSE(Shown(ui().goHomeUI));
    auto& input = runtime().Get<engine::InputSystem>();
    input.KeyDown(engine::KeyCode::Escape);
    Step();
    // Released so that the KeyDown further down is a new press and not a key still held.
    input.KeyUp(engine::KeyCode::Escape);
    Step();
    EXPECT_FALSE(runtime().quitRequested()) << "a level in play is not lost to the key";

    // Reloading brings the home screen back. This half comes second because nothing here clears a
    // quit request, so an earlier one would spoil the check for a level in play.
    LoadLevel(kLevel2);
    ASSERT_TRUE(Shown(ui().goHomeUI));
    input.KeyDown(engine::KeyCode::Escape);
    Step();
    EXPECT_TRUE(runtime().quitRequested());
}

}  // namespace
}  // namespace leveltest
