/*
 * Drives the settings popup from the values in UserData, which are the only state: the controller
 * keeps no copy of a switch. A tap flips the saved value, redraws from it and logs it, in that
 * order. Closing goes through the ad service when there is one, with hiding the popup as its
 * callback, and the two links come from the toolkit's common settings.
 */
#include "game/settings/SettingsController.h"

#include "engine/assets/Registration.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/startup/UserData.h"
#include "toolkit/ads/Advertisements.h"
#include "toolkit/common/OrbCommonConst.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace game {

namespace {

// Either image may be unset and is then skipped, so a switch can have an icon without a background
// or the reverse. With `on` true for music, the background gets spriteButtonOn and the icon
// spriteMusicOn; the background pair is shared by the three switches.
void ShowSwitch(const engine::Ref<engine::Image>& background, const engine::Ref<engine::Image>& icon, bool on,
                const SettingsController& view, const std::string& iconOn, const std::string& iconOff) {
    if (engine::Image* image = background.Get())
        image->sprite = on ? view.spriteButtonOn : view.spriteButtonOff;
    if (engine::Image* image = icon.Get()) image->sprite = on ? iconOn : iconOff;
}

// The analytics event of a switch: its new state as "True" or "False".
void LogSwitch(const std::string& eventName, bool on) {
    // Without analytics the event is dropped; the setting itself has been changed by then, so the
    // tap still counts.
    if (OrbToolKit::OrbAnalytics* analytics = OrbToolKit::OrbFirebase::Analytics())
        analytics->LogEvent(eventName, "value", on ? "True" : "False");
}

// An empty link means the common settings have none (or were not loaded): say so rather than
// hand the browser nothing.
void OpenLink(const std::string& url, const char* what) {
    if (url.empty()) {
        engine::Debug::LogWarning(std::string("SettingsController: no ") + what +
                                  " link in the common settings (CommonSettingsData)");
        return;
    }
    engine::Application::OpenURL(url);
}

}  // namespace

void SettingsController::OnEnable() {
    UpdateViewSettings();
}

void SettingsController::UpdateViewSettings() {
    // The three switches are redrawn whichever one changed. This only reads the settings, so
    // calling it again at any moment does no harm.
    ShowSwitch(buttonImageVibrate, iconVibrate, UserData::vibrateOn, *this, spriteVibOn, spriteVibOff);
    ShowSwitch(buttonImageMusic, iconMusic, UserData::musicOn, *this, spriteMusicOn, spriteMusicOff);
    ShowSwitch(buttonImageSound, iconSound, UserData::soundOn, *this, spriteSoundOn, spriteSoundOff);
}

void SettingsController::OnMusicTapped() {
    // The flip comes first because the redraw and the event both read the setting back. Starting
    // from true, false is stored, the off sprites are drawn and "False" is logged; logging before
    // the flip would report the old state.
    UserData::musicOn = !UserData::musicOn;
    UpdateViewSettings();
    LogSwitch("setting_music", UserData::musicOn);
}

void SettingsController::OnSoundTapped() {
    UserData::soundOn = !UserData::soundOn;
    UpdateViewSettings();
    LogSwitch("setting_sound", UserData::soundOn);
}

void SettingsController::OnVibrateTapped() {
    UserData::vibrateOn = !UserData::vibrateOn;  // the setting also switches Vibration::vibrateOn
    UpdateViewSettings();
    LogSwitch("setting_vibrate", UserData::vibrateOn);
}

void SettingsController::OnCloseTapped() {
    // The callback carries its own Ref to the popup instead of `this`, because it may run after
    // this method has returned. The object is looked up when the callback runs, and nothing
    // happens if it is gone by then.
    engine::Ref<engine::GameObject> popup = goPopupSettings;
    auto hide = [popup] {
        if (engine::GameObject* go = popup.Get()) go->SetActive(false);
    };
    // With no ad service nobody would call `hide`, so it is called directly; otherwise the popup
    // would stay open.
    if (OrbToolKit::Advertisements* ads = OrbToolKit::Advertisements::Instance()) {
        ads->ShowInterstitial(kClosePosition, hide);
    } else {
        hide();
    }
}

void SettingsController::OnPolicyClick() {
    // The link is read at each tap rather than stored, so common settings loaded after the popup
    // was created are still picked up.
    OpenLink(OrbToolKit::OrbCommonConst::PolicyLink, "privacy policy");
}

void SettingsController::OnTermServiceClick() {
    OpenLink(OrbToolKit::OrbCommonConst::TermOfService, "terms of service");
}

ENGINE_REGISTER_COMPONENT(SettingsController) {
    // The strings are the names by which data refers to fields and methods. The prefab binds its
    // button clicks to the tap handlers by them, so renaming one here means changing the data as
    // well.
    r.Field("goPopupSettings", &SettingsController::goPopupSettings)
        .Field("buttonImageVibrate", &SettingsController::buttonImageVibrate)
        .Field("buttonImageMusic", &SettingsController::buttonImageMusic)
        .Field("buttonImageSound", &SettingsController::buttonImageSound)
        .Field("iconVibrate", &SettingsController::iconVibrate)
        .Field("iconMusic", &SettingsController::iconMusic)
        .Field("iconSound", &SettingsController::iconSound)
        .Field("spriteButtonOn", &SettingsController::spriteButtonOn)
        .Field("spriteButtonOff", &SettingsController::spriteButtonOff)
        .Field("spriteVibOn", &SettingsController::spriteVibOn)
        .Field("spriteVibOff", &SettingsController::spriteVibOff)
        .Field("spriteMusicOn", &SettingsController::spriteMusicOn)
        .Field("spriteMusicOff", &SettingsController::spriteMusicOff)
        .Field("spriteSoundOn", &SettingsController::spriteSoundOn)
        .Field("spriteSoundOff", &SettingsController::spriteSoundOff)
        .Field("buttonVibrate", &SettingsController::buttonVibrate)
        .Field("buttonSound", &SettingsController::buttonSound)
        .Field("buttonMusic", &SettingsController::buttonMusic)
        .Method("OnMusicTapped", &SettingsController::OnMusicTapped)
        .Method("OnSoundTapped", &SettingsController::OnSoundTapped)
        .Method("OnVibrateTapped", &SettingsController::OnVibrateTapped)
        .Method("OnCloseTapped", &SettingsController::OnCloseTapped)
        .Method("OnPolicyClick", &SettingsController::OnPolicyClick)
        .Method("OnTermServiceClick", &SettingsController::OnTermServiceClick)
        .Method("UpdateViewSettings", &SettingsController::UpdateViewSettings);
}

}  // namespace game
