#pragma once
// RatePopup: the game's rate prompt, placed by the toolkit's RateGameManager on a canvas above
// every other one. Five stars and OK: the player lights one to five stars (a tap on the n-th star
// lights the first n), then OK sends them to the store page of the app, whatever the number of
// stars, and records the rating, so the prompt does not come back. The close button is "not now".
//
// Callers say where the prompt was asked for (`ratePosition`, sent with the analytics events) and
// may pass `actionClose`, called when the player taps OK or close; both are set before each
// request. The popup's own AnimationPopup (on the same object) hides it; without one it is
// destroyed at once.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class RatePopup : public engine::Component {
public:
    static constexpr const char* kStoreLinkPrefix = "market://details?id=";

    // Where the prompt was asked for: "level_start", "popup_settings" (the default).
    static std::string ratePosition;
    // Called when the player taps OK or close; none by default.
    static std::function<void()> actionClose;

    engine::Ref<engine::Button> btnOk;
    // The five stars, first to last.
    std::vector<engine::Ref<engine::Button>> listButtons;
    // Sprite names of a lit and an unlit star.
    std::string sprtEnable;   // data key: spelled as the data spells it
    std::string sprtDisable;  // data key: spelled as the data spells it
    // How many stars are lit.
    int ratedStar = 0;

    void Awake() override;
    // Each showing starts with no star lit and OK off, and logs "rate_show".
    void OnEnable() override;

    // Lights the first `index` stars (0: none) and allows OK.
    void OnStarTapped(int index);
    // Opens the store page, logs "rate_submit", records the rating, calls actionClose and hides.
    // Only the first tap of a showing counts.
    void OnOkTapped();
    // Logs "rate_notNow" and calls actionClose; the close button's AnimationPopup.OnHide hides the
    // popup.
    void OnCloseTapped();

    // The store page of this app.
    static std::string StoreLink();

private:
    void Hide();

    bool answered_ = false;
};

}  // namespace game
