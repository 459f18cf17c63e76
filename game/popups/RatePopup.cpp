/*
 * Asks for a star rating and passes the answer on. Enabling resets the stars and logs the prompt,
 * star taps set ratedStar, and then OK or close ends it. Both answers share answered_, so only the
 * first one counts until the popup is enabled again. Each answer logs its event, tells the
 * RateGameManager and runs actionClose, in that order; OK also opens the store page, records the
 * rating and hides the popup.
 */
#include "game/popups/RatePopup.h"

#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/WeakCall.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/popups/AnimationPopup.h"
#include "game/popups/PopupReport.h"
#include "game/startup/UserData.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"
#include "toolkit/rate/RateGameManager.h"
#include "toolkit/rate/SaveValues.h"

namespace game {

// Read when the popup is enabled and again when it is answered, so set it before showing the popup
// and leave it alone until then.
std::string RatePopup::ratePosition = "popup_settings";
std::function<void()> RatePopup::actionClose;
ENGINE_RESET_STATIC(RatePopup::ratePosition, "popup_settings");
ENGINE_RESET_STATIC(RatePopup::actionClose, nullptr);

namespace {

// A submitted rating: the prompt's "next level" switch out of reach, never read again.
constexpr int kNoNextRatePrompt = 999999;

void LogRateEvent(const std::string& name, const std::string& param, const std::string& value) {
    if (OrbToolKit::OrbAnalytics* analytics = OrbToolKit::OrbFirebase::Analytics())
        analytics->LogEvent(name, param, value);
}

void TellManager(OrbToolKit::RateOptions result, const std::string& message) {
    if (OrbToolKit::RateGameManager* manager = OrbToolKit::RateGameManager::Instance())
        manager->RatePopupWasClosed(result, message);
}

void CallActionClose() {
    // Called on a copy: the action may replace itself for the next prompt.
    std::function<void()> action = RatePopup::actionClose;
    if (action) action();
}

}  // namespace

std::string RatePopup::StoreLink() {
    return kStoreLinkPrefix + engine::Application::identifier();
}

void RatePopup::Awake() {
    PopupReport::Watch();
    for (size_t i = 0; i < listButtons.size(); ++i) {
        engine::Button* star = listButtons[i].Get();
        if (!star) continue;
        // List positions count from 0 and ratings from 1: the first button reports 1 star. The
        // listeners are added in Awake, so enabling the popup again does not double them.
        const int stars = static_cast<int>(i) + 1;
        star->onClick.AddListener(engine::WeakCall(this, &RatePopup::OnStarTapped, stars));
    }
}

void RatePopup::OnEnable() {
    answered_ = false;
    // Clears all stars, but also makes OK clickable as any tap does, so OK has to be switched off
    // after this call.
    OnStarTapped(0);
    if (engine::Button* ok = btnOk.Get()) ok->interactable = false;
    LogRateEvent("rate_show", "rate_position", ratePosition);
}

// Lights the buttons below index: 3 lights positions 0, 1 and 2 and dims the rest, so a lower
// second tap takes stars away again. Empty entries and buttons without an image are passed over.
void RatePopup::OnStarTapped(int index) {
    for (size_t i = 0; i < listButtons.size(); ++i) {
        engine::Button* star = listButtons[i].Get();
        engine::Image* image = star ? star->GetComponent<engine::Image>() : nullptr;
        if (image) image->sprite = static_cast<int>(i) < index ? sprtEnable : sprtDisable;
    }
    ratedStar = index;
    if (engine::Button* ok = btnOk.Get()) ok->interactable = true;
}

// Opens the store page whatever the number of stars. A rating of 0 is held off only by the button
// not being clickable until a star is tapped; the method itself does not check.
void RatePopup::OnOkTapped() {
    if (answered_) return;
    answered_ = true;
    engine::Application::OpenURL(StoreLink());
    LogRateEvent("rate_submit", "rate_star", std::to_string(ratedStar));
    engine::Debug::Log("RatePopup: rated " + std::to_string(ratedStar) + " stars at " + ratePosition +
                       ", the store page opens");
    // The rating is recorded, so the prompt ends for good: a player who has rated is not asked
    // again.
    OrbToolKit::SaveValues::SetLevelRated(UserData::levelCount);
    UserData::nextLevelShowRate = kNoNextRatePrompt;
    // The manager and actionClose come after the saved values, so whatever they run already finds
    // the rating recorded.
    TellManager(OrbToolKit::RateOptions::Rated, std::to_string(ratedStar) + " stars");
    CallActionClose();
    Hide();
}

// Records no rating and leaves nextLevelShowRate untouched, so the prompt is not ended for good
// here. Unlike OnOkTapped, it does not call Hide.
void RatePopup::OnCloseTapped() {
    if (answered_) return;
    answered_ = true;
    LogRateEvent("rate_notNow", "rate_position", ratePosition);
    engine::Debug::Log("RatePopup: not now, at " + ratePosition);
    TellManager(OrbToolKit::RateOptions::NotNow, "not now");
    CallActionClose();
}

// With an AnimationPopup on the same object, that component decides whether the popup is
// deactivated or destroyed after its animation, and it ignores the call while another animation
// runs. Without one the object is destroyed directly.
void RatePopup::Hide() {
    if (AnimationPopup* animation = GetComponent<AnimationPopup>()) {
        animation->OnHide();
    } else {
        engine::Object::Destroy(gameObject());
    }
}

ENGINE_REGISTER_COMPONENT(RatePopup) {
    r.Field("btnOk", &RatePopup::btnOk)
        .Field("listButtons", &RatePopup::listButtons)
        .Field("sprtEnable", &RatePopup::sprtEnable)
        .Field("sprtDisable", &RatePopup::sprtDisable)
        .Method("OnOkTapped", &RatePopup::OnOkTapped)
        .Method("OnCloseTapped", &RatePopup::OnCloseTapped);
}

}  // namespace game
