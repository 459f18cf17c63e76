#pragma once
// PopupSkin: the skin shop popup (ManagerUI::goPopupSkinShop), opened by the HUD's skin button. It
// holds three tabs (basic skins, premium skins, trails); the first time it opens it shows the
// basic skins 0.1 s later. Its close control asks the ad manager for the "Close_Shop"
// interstitial and, once that is over (or at once when none shows), hides the shop and its
// overlay, which gives the joystick back to the player.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/skins/ItemType.h"

namespace game {

class PopupSkin : public engine::Component {
public:
    // The three tabs; tabSkin is the first.
    engine::Ref<engine::GameObject> tabSkin;
    engine::Ref<engine::GameObject> tabPremium;
    engine::Ref<engine::GameObject> tabTrail;

    static constexpr float kFirstTabDelay = 0.1f;

    void OnEnable() override;

    // Bound to the close control.
    void OnCloseTapped();
    // Shows the tab of `type` and hides the other two.
    void ShowTab(ItemType type);
    // Bound to the tab headers.
    void OnTabSkinTapped() { ShowTab(ItemType::skin); }
    void OnTabPremiumTapped() { ShowTab(ItemType::premium); }
    void OnTabTrailTapped() { ShowTab(ItemType::trail); }

private:
    void ShowFirstTab();
    bool enabledOnce_ = false;
};

}  // namespace game
