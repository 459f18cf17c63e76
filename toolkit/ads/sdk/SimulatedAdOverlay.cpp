/*
 * Fills the full-screen ad's panel with the values it is given and passes a press of the close
 * button on through onClose. Show sets the labels and whether the ad is rewarded, then
 * SetRemaining rewrites the countdown at each call. A reference that resolves to nothing is
 * skipped.
 */
#include "toolkit/ads/sdk/SimulatedAdOverlay.h"

#include <cmath>

#include "engine/assets/Registration.h"
#include "engine/core/Core.h"
#include "engine/core/StringFormat.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace OrbToolKit::MobileAds {

void SimulatedFullScreenAdView::Awake() {
    // The listener looks the view up through a Ref at each press, and onClose is read then too, so
    // it may be set after Awake.
    engine::Ref<SimulatedFullScreenAdView> self(this);
    if (engine::Button* button = btnClose.Get())
        button->onClick.AddListener([self] {
            SimulatedFullScreenAdView* view = self.Get();
            if (view && view->onClose) view->onClose();
        });
}

void SimulatedFullScreenAdView::Show(const std::string& format, const std::string& adUnit, bool rewarded) {
    // Set before SetRemaining, which picks its wording by it.
    rewarded_ = rewarded;
    if (engine::Text* text = txtFormat.Get()) text->text = format;
    if (engine::Text* text = txtAdUnit.Get()) text->text = adUnit;
    SetRemaining(0, false);
}

void SimulatedFullScreenAdView::SetRemaining(double seconds, bool canClose) {
    if (engine::Text* text = txtCountdown.Get()) {
        // Rounds up: 4.2 shows 5 s and 0.1 still 1 s, so the end text waits for zero.
        const int whole = static_cast<int>(std::ceil(std::max(0.0, seconds)));
        if (whole > 0) {
            text->text = (rewarded_ ? "Reward in " : "Closes in ") + engine::FormatInt(whole) + " s";
        } else {
            text->text = rewarded_ ? "Reward earned" : "";
        }
    }
    if (engine::GameObject* close = goClose.Get())
        if (close->activeSelf() != canClose) close->SetActive(canClose);
}

ENGINE_REGISTER_COMPONENT(SimulatedAdCanvas) {
    r.Field("adsRoot", &SimulatedAdCanvas::adsRoot);
}

ENGINE_REGISTER_COMPONENT(SimulatedFullScreenAdView) {
    r.Field("txtFormat", &SimulatedFullScreenAdView::txtFormat)
        .Field("txtAdUnit", &SimulatedFullScreenAdView::txtAdUnit)
        .Field("txtCountdown", &SimulatedFullScreenAdView::txtCountdown)
        .Field("goClose", &SimulatedFullScreenAdView::goClose)
        .Field("btnClose", &SimulatedFullScreenAdView::btnClose);
}

}  // namespace OrbToolKit::MobileAds
