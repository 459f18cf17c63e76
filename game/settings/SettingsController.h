#pragma once
// SettingsController: the settings popup ("PopupSettings" prefab). Three switches (music, sound
// effects, vibration) that take effect at once and are saved in the player data, the policy and
// terms links, and the close button, which passes through the interstitial "Close_Setting". The
// popup's rate button is ManagerUI::OnSettingRateTapped, bound where the level UI places the popup.
//
// The controller sits on the popup's root: each time the popup is shown the switches are drawn
// from the saved settings. The Refs point into the popup's own tree.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class SettingsController : public engine::Component {
public:
    engine::Ref<engine::GameObject> goPopupSettings;
    // Switch backgrounds and icons.
    engine::Ref<engine::Image> buttonImageVibrate;
    engine::Ref<engine::Image> buttonImageMusic;
    engine::Ref<engine::Image> buttonImageSound;
    engine::Ref<engine::Image> iconVibrate;
    engine::Ref<engine::Image> iconMusic;
    engine::Ref<engine::Image> iconSound;
    // Sprite names: the background of a switch that is on or off, and each switch's icons.
    std::string spriteButtonOn;
    std::string spriteButtonOff;
    std::string spriteVibOn;
    std::string spriteVibOff;
    std::string spriteMusicOn;
    std::string spriteMusicOff;
    std::string spriteSoundOn;
    std::string spriteSoundOff;
    // The three switches (their clicks are bound to the On...Tapped operations in the prefab).
    engine::Ref<engine::Button> buttonVibrate;
    engine::Ref<engine::Button> buttonSound;
    engine::Ref<engine::Button> buttonMusic;

    static constexpr const char* kClosePosition = "Close_Setting";

    void OnEnable() override;

    // Each switch flips its saved setting (which acts at once), redraws the switches and logs
    // "setting_music" / "setting_sound" / "setting_vibrate" with "value" "True" or "False".
    void OnMusicTapped();
    void OnSoundTapped();
    void OnVibrateTapped();
    // The interstitial "Close_Setting", then the popup hides (at once when no ad shows).
    void OnCloseTapped();
    // Open the privacy policy and the terms of service in the system browser.
    void OnPolicyClick();
    void OnTermServiceClick();

    // Draws each switch's background and icon from the saved settings.
    void UpdateViewSettings();
};

}  // namespace game
