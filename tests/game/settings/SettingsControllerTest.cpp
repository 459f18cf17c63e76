// The settings popup through its prefab's buttons: each switch flips its saved setting, which acts
// at once, redraws its sprites and logs its event; the switches survive a restart; close waits for
// the interstitial; the policy and terms buttons open the common settings' links.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <unistd.h>

#include "SettingsFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/level/ManagerUI.h"
#include "game/settings/SettingsController.h"
#include "game/settings/SoundController.h"
#include "game/settings/Vibration.h"
#include "game/startup/UserData.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/common/OrbCommonConst.h"

namespace settingstest {
namespace {

using game::SettingsController;
using game::SoundController;
using game::UserData;

// Presses the prefab's button at `path` under the popup.
void Press(SettingsController* popup, const std::string& path) {
    // The ASSERT macros need a function that returns void, and a failure leaves just this helper:
    // the calling test carries on and reports its own checks as well.
    engine::Transform* t = popup->transform()->Find(path);
    ASSERT_NE(t, nullptr) << path;
    engine::Button* button = t->gameObject()->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    button->Press();
}

// The members are initialised after the SettingsFixture base, so the runtime and the recording
// backend are ready when the prefabs are placed. The controller is declared first and is therefore
// there before the popup.
class SettingsControllerTest : public SettingsFixture {
protected:
    SoundController* sound = PlaceSoundController();
    SettingsController* popup = PlacePopup();
};

TEST_F(SettingsControllerTest, EachSwitchFlipsItsSettingActsAtOnceRedrawsAndLogsItsEvent) {
    ASSERT_NE(popup, nullptr);
    struct Case {
        const char* button;
        const char* event;
        // A reference to the live setting, not a copy of its value, so the checks after a press
        // read what the press has stored.
        const game::StoredBool& setting;
        // Pointers to members let one loop reach a different pair of images on the same popup for
        // each switch.
        engine::Ref<engine::Image> SettingsController::*background;
        engine::Ref<engine::Image> SettingsController::*icon;
        const char* iconOn;
        const char* iconOff;
        // Whether the setting is in force right now, seen from what it drives.
        std::function<bool(SoundController&)> inForce;
    };
    const Case cases[] = {
        {"Panel/ButtonMusic", "setting_music", UserData::musicOn, &SettingsController::buttonImageMusic,
         &SettingsController::iconMusic, "IconMusicOn", "IconMusicOff",
         [](SoundController& s) { return s.audioSourceMusic->enabled(); }},
        {"Panel/ButtonSound", "setting_sound", UserData::soundOn, &SettingsController::buttonImageSound,
         &SettingsController::iconSound, "IconSoundOn", "IconSoundOff",
         [](SoundController& s) { return s.audioSource->enabled(); }},
        {"Panel/ButtonVibrate", "setting_vibrate", UserData::vibrateOn,
         &SettingsController::buttonImageVibrate, &SettingsController::iconVibrate, "IconVibrateOn",
         "IconVibrateOff",
         [](SoundController&) {
             // Vibration has no audio source to look at, so the probe asks for a short one and
             // sees whether the bridge's count went up. With the setting off the count must stay
             // as it was.
             const int before = engine::AndroidBridge::vibrationCount();
             game::Vibration::VibratePeek();
             return engine::AndroidBridge::vibrationCount() > before;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        engine::Image& background = *(popup->*c.background).Get();
        engine::Image& icon = *(popup->*c.icon).Get();
        // A fresh run starts with the switches on. Every case presses its button twice and so
        // leaves its own switch on again.
        EXPECT_EQ(background.sprite, "SwitchOn");
        EXPECT_EQ(icon.sprite, c.iconOn);

        // Emptied before the first press, so the list at the end holds exactly the two events of
        // this switch. For music these are "setting_music value=False" and then "setting_music
        // value=True".
        analytics->events.clear();
        Press(popup, c.button);
        EXPECT_FALSE(c.setting);
        EXPECT_FALSE(c.inForce(*sound));
        EXPECT_EQ(background.sprite, "SwitchOff");
        EXPECT_EQ(icon.sprite, c.iconOff);

        Press(popup, c.button);
        EXPECT_TRUE(c.setting);
        EXPECT_TRUE(c.inForce(*sound));
        EXPECT_EQ(background.sprite, "SwitchOn");
        EXPECT_EQ(icon.sprite, c.iconOn);
        EXPECT_EQ(analytics->events, (std::vector<std::string>{std::string(c.event) + " value=False",
                                                               std::string(c.event) + " value=True"}));
    }
}

TEST_F(SettingsControllerTest, PopupIsRedrawnFromTheSavedSettingsEachTimeItShows) {
    // The settings are changed behind a hidden popup, without its buttons, so the new sprites must
    // come from showing it again. Music is left alone and checked too, since a redraw that turned
    // everything off would otherwise pass.
    popup->gameObject()->SetActive(false);
    UserData::soundOn = false;
    UserData::vibrateOn = false;
    popup->gameObject()->SetActive(true);
    EXPECT_EQ(popup->buttonImageSound->sprite, "SwitchOff");
    EXPECT_EQ(popup->iconVibrate->sprite, "IconVibrateOff");
    EXPECT_EQ(popup->buttonImageMusic->sprite, "SwitchOn");
}

TEST_F(SettingsControllerTest, CloseHidesThePopupOnceTheInterstitialIsOver) {
    // No ad network is set up, so the interstitial "Close_Setting" ends at once.
    Press(popup, "Panel/BtnClose");
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

TEST_F(SettingsControllerTest, PolicyAndTermsOpenTheCommonSettingsLinks) {
    // The links must be in place before the buttons are pressed. The assert on the policy link
    // stops the test early if they are not, instead of comparing empty strings.
    OrbToolKit::OrbCommon::Instance()->Initialize();
    ASSERT_FALSE(OrbToolKit::OrbCommonConst::PolicyLink.empty());
    Press(popup, "Panel/BtnPolicy");
    Press(popup, "Panel/BtnTerms");
    EXPECT_EQ(engine::Application::openedUrls(),
              (std::vector<std::string>{OrbToolKit::OrbCommonConst::PolicyLink,
                                        OrbToolKit::OrbCommonConst::TermOfService}));
}

TEST_F(SettingsControllerTest, MissingLinkIsReportedAndOpensNothing) {
    // The link is a static string that does not belong to the fixture, so it is emptied here and
    // not assumed to be empty. An earlier test in the same process may have filled it.
    OrbToolKit::OrbCommonConst::TermOfService.clear();
    popup->OnTermServiceClick();
    EXPECT_TRUE(engine::Application::openedUrls().empty());
    EXPECT_TRUE(log().Contains("SettingsController: no terms of service link in the common settings"));
}

// ---- inside the level UI ------------------------------------------------------------------------

class SettingsInLevelUITest : public SettingsFixture {};

TEST_F(SettingsInLevelUITest, PopupOpensDrawnAndItsButtonsClick) {
    // Stored before the level UI exists, so the popup has to pick it up by itself when it first
    // opens.
    UserData::vibrateOn = false;
    // The builder runs when the scene is loaded. It supplies the level UI with the popup inside it
    // and the sound controller that plays the clicks.
    engine::SceneManager::RegisterSceneBuilder("SettingsLevel", [] {
        engine::Instantiate(engine::Resources::LoadPrefab("ManagerUI"));
        PlaceSoundController();
    });
    ASSERT_TRUE(engine::SceneManager::LoadScene("SettingsLevel"));
    Step();
    game::ManagerUI* ui = game::ManagerUI::Instance();
    ASSERT_NE(ui, nullptr);
    engine::Transform* popupObject = ui->transform()->Find("PopupSettings");
    ASSERT_NE(popupObject, nullptr);
    auto* popup = popupObject->gameObject()->GetComponent<SettingsController>();
    // The popup starts hidden, so the press on BtnSettings below is what shows it.
    ASSERT_FALSE(popupObject->gameObject()->activeSelf());

    ui->transform()->Find("StarMenu/BtnSettings")->gameObject()->GetComponent<engine::Button>()->Press();
    // activeInHierarchy also requires the parents to be active, so this proves more than the
    // popup's own flag would.
    ASSERT_TRUE(popupObject->gameObject()->activeInHierarchy());
    EXPECT_EQ(popup->iconVibrate->sprite, "IconVibrateOff");

    // Drops what has played so far, including any click from BtnSettings. The two presses that
    // follow must then give exactly two clicks; the music press switches music off and so starts
    // no clip of its own.
    audio().ClearCalls();
    Press(popup, "Panel/ButtonMusic");
    Press(popup, "Panel/BtnClose");
    EXPECT_EQ(PlayedClips(), (std::vector<std::string>{"SfxClick", "SfxClick"}));
    EXPECT_FALSE(popupObject->gameObject()->activeSelf());
}

// ---- across runs -------------------------------------------------------------------------------

TEST(SettingsPersistenceTest, SwitchesSetInOneRunAreReadBackByTheNext) {
    // The process id keeps test processes running at the same time out of each other's saved data.
    // Removing the directory first clears anything left under a reused id.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("settings-persist-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::RuntimeOptions options = OfflineOptions();
    options.dataDir = dir;
    {
        // The inner scope ends this runtime before the second one starts, so the values checked
        // there have to come from the directory. No sound controller is placed here: the popup
        // stores the switches without one.
        engine::Runtime first(options);
        SettingsController* popup = PlacePopup();
        Press(popup, "Panel/ButtonMusic");
        Press(popup, "Panel/ButtonSound");
        Press(popup, "Panel/ButtonVibrate");
    }
    {
        engine::Runtime second(options);
        // Switches are on by default, so three times false can't be mistaken for a run that found
        // no saved data.
        EXPECT_FALSE(UserData::musicOn);
        EXPECT_FALSE(UserData::soundOn);
        EXPECT_FALSE(UserData::vibrateOn);
        // The new run's controller starts with both sources off, and the popup shows the switches off.
        SoundController* sound = PlaceSoundController();
        EXPECT_FALSE(sound->audioSource->enabled());
        EXPECT_FALSE(sound->audioSourceMusic->enabled());
        SettingsController* popup = PlacePopup();
        EXPECT_EQ(popup->buttonImageMusic->sprite, "SwitchOff");
        EXPECT_EQ(popup->buttonImageSound->sprite, "SwitchOff");
        EXPECT_EQ(popup->buttonImageVibrate->sprite, "SwitchOff");
    }
    // Done after the second scope has closed, when no runtime is using the directory any more.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace settingstest
