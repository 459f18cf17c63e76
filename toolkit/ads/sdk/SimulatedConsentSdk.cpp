/*
 * Plays the consent SDK against settings kept with the simulated ad network. An information update
 * sets the status and whether a form is available, a load then makes a form, and showing it leads
 * to an answer that is saved in PlayerPrefs. Update and load answers wait in a queue that
 * OnLateTick empties by the unscaled clock, and callbacks go out through Deliver on the configured
 * thread. Forms reach the SDK through a weak handle, while the SDK owns the form on screen.
 */
#include "toolkit/ads/sdk/SimulatedConsentSdk.h"

#include "engine/core/Core.h"
#include "engine/core/StaticRegistry.h"
#include "engine/platform/PlayerPrefs.h"
#include "toolkit/ads/sdk/SimulatedAdNetwork.h"
#include "toolkit/ads/sdk/SimulatedBannerOverlay.h"

namespace OrbToolKit::MobileAds {

namespace {

constexpr const char* kFormPrefab = "SimulatedConsentForm";
// Error codes of the simulated SDK.
constexpr int kInternalError = 1;
constexpr int kNetworkError = 2;
constexpr int kFormUsed = 3;

std::shared_ptr<IConsentSdk> installed;
ENGINE_RESET_STATIC(installed, nullptr);

}  // namespace

// An installed SDK takes precedence; installing null goes back to the simulated one.
IConsentSdk& ConsentSdk() {
    if (installed) return *installed;
    return SimulatedConsentSdk::Current();
}

void InstallConsentSdk(std::shared_ptr<IConsentSdk> sdk) {
    installed = std::move(sdk);
}

// ---- the form ----------------------------------------------------------------------------------

SimulatedConsentForm::SimulatedConsentForm(SimulatedConsentSdk& sdk) : sdk_(sdk.self_) {}

// A form can be shown once, and only one can be on screen at a time. A refused show reports its
// error through the same callback as a dismissal, so the caller hears back either way.
void SimulatedConsentForm::Show(ConsentCallback onDismissed) {
    auto sdk = sdk_.lock();
    if (!sdk) return;
    SimulatedConsentSdk& owner = **sdk;
    if (shown_ || owner.showing_) {
        const FormError error{kFormUsed, shown_ ? "The consent form has been shown already."
                                                : "Another consent form is on screen."};
        owner.Deliver([onDismissed, error] {
            if (onDismissed) onDismissed(error);
        });
        return;
    }
    shown_ = true;
    onScreen_ = true;
    onDismissed_ = std::move(onDismissed);
    ++owner.formShows_;
    // The SDK shares ownership while the form is on screen, so the caller may drop its own pointer
    // without losing the form or its callback.
    owner.showing_ = shared_from_this();
    overlay_ = owner.CreateOverlay(*this);
}

void SimulatedConsentForm::Answer(bool consent) {
    // Only the first answer counts; a second one finds the form off screen and changes nothing.
    if (!onScreen_) return;
    if (auto sdk = sdk_.lock()) (*sdk)->Answered(*this, consent);
}

// ---- the SDK -----------------------------------------------------------------------------------

SimulatedConsentSdk::SimulatedConsentSdk(engine::Runtime& runtime)
    : runtime_(runtime), self_(std::make_shared<SimulatedConsentSdk*>(this)) {
    // What an earlier run's answer left, as the phone keeps it.
    if (engine::PlayerPrefs::GetInt(kStatusKey, 0) == static_cast<int>(ConsentStatus::Obtained))
        status_ = ConsentStatus::Obtained;
}

// Dropping the handle makes the lock fail in forms the app still holds, so their Show and Answer
// return without touching the SDK.
SimulatedConsentSdk::~SimulatedConsentSdk() {
    self_.reset();
}

SimulatedConsentSdk& SimulatedConsentSdk::Current() {
    return engine::Runtime::Current().Get<SimulatedConsentSdk>();
}

const SimulatedConsentSettings& SimulatedConsentSdk::settings() const {
    return SimulatedAdNetwork::Current().settings().consent;
}

// With the update step set to never, the call is counted and its parameters kept, but the callback
// is not called. The latency is read now, while region and outcome are read when the answer falls
// due.
void SimulatedConsentSdk::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                                   ConsentCallback onComplete) {
    ++updates_;
    lastParameters_ = parameters;
    const SimulatedConsentSettings& s = settings();
    if (s.update == SimulatedConsentStep::never) return;
    After(s.latency, [this, onComplete] {
        const SimulatedConsentSettings& now = settings();
        std::optional<FormError> error;
        // An unreachable network is checked first and wins over a configured error. Both failures
        // leave the status and the form's availability as they were.
        if (!SimulatedAdNetwork::Reachable()) {
            error = FormError{kNetworkError, "The consent information could not be updated: no network."};
        } else if (now.update == SimulatedConsentStep::error) {
            error = FormError{kInternalError, "The consent information update failed."};
        } else {
            const bool eea = now.region == SimulatedConsentRegion::EEA;
            // Outside the EEA the status becomes NotRequired even if consent was obtained before.
            // Inside it, an obtained consent stands and anything else becomes Required.
            if (!eea) {
                status_ = ConsentStatus::NotRequired;
            } else if (status_ != ConsentStatus::Obtained) {
                status_ = ConsentStatus::Required;
            }
            // A form set to fail still counts as available here; the failure shows only when it is
            // loaded.
            formAvailable_ = eea && now.form != SimulatedConsentStep::none;
        }
        Deliver([onComplete, error] {
            if (onComplete) onComplete(error);
        });
    });
}

// The callback gets either a form or an error, with the other left empty. Availability is checked
// when the answer falls due, so an update that finishes during the wait still counts.
void SimulatedConsentSdk::LoadConsentForm(ConsentFormCallback onLoaded) {
    ++formLoads_;
    const SimulatedConsentSettings& s = settings();
    if (s.form == SimulatedConsentStep::never) return;
    After(s.latency, [this, onLoaded] {
        const SimulatedConsentSettings& now = settings();
        std::shared_ptr<ConsentForm> form;
        std::optional<FormError> error;
        if (!formAvailable_ || now.form != SimulatedConsentStep::normal) {
            error = FormError{kInternalError, "No consent form could be loaded."};
        } else {
            form = std::make_shared<SimulatedConsentForm>(*this);
        }
        Deliver([onLoaded, form, error] {
            if (onLoaded) onLoaded(form, error);
        });
    });
}

// Empty means the user has not answered, which differs from false, a refusal.
std::optional<bool> SimulatedConsentSdk::PersonalizedAdsAllowed() const {
    if (!engine::PlayerPrefs::HasKey(kPersonalizedKey)) return std::nullopt;
    return engine::PlayerPrefs::GetInt(kPersonalizedKey, 0) == 1;
}

std::shared_ptr<SimulatedConsentForm> SimulatedConsentSdk::ShowingForm() const {
    return showing_;
}

// Removes both the saved answer and the status in memory, so the next successful update in the EEA
// asks for consent again.
void SimulatedConsentSdk::Reset() {
    engine::PlayerPrefs::DeleteKey(kStatusKey);
    engine::PlayerPrefs::DeleteKey(kPersonalizedKey);
    status_ = ConsentStatus::Unknown;
    formAvailable_ = false;
}

// Obtained means that the user answered, whichever way; the choice itself is saved under the other
// key. Callers must hold their own shared_ptr to the form, as the overlay callback and OnLateTick
// do, because releasing showing_ may drop the last other owner while this still uses it.
void SimulatedConsentSdk::Answered(SimulatedConsentForm& form, bool consent) {
    form.onScreen_ = false;
    if (engine::GameObject* overlay = form.overlay_.Get()) engine::Object::Destroy(overlay);
    form.overlay_ = nullptr;
    if (showing_.get() == &form) showing_.reset();
    status_ = ConsentStatus::Obtained;
    formAvailable_ = false;
    engine::PlayerPrefs::SetInt(kStatusKey, static_cast<int>(ConsentStatus::Obtained));
    engine::PlayerPrefs::SetInt(kPersonalizedKey, consent ? 1 : 0);
    ConsentCallback dismissed = std::move(form.onDismissed_);
    form.onDismissed_ = nullptr;
    // Delivered last, so the callback finds the new status and the saved answer in place and no
    // form on screen.
    Deliver([dismissed] {
        if (dismissed) dismissed(std::nullopt);
    });
}

// Uses the unscaled clock, so a paused or slowed game does not hold up answers. Asked at 10.0 s
// with a latency of 0.5, an answer falls due at 10.5.
void SimulatedConsentSdk::After(double seconds, std::function<void()> answer) {
    pending_.push_back({engine::Time::unscaledTimeAsDouble() + seconds, std::move(answer)});
}

void SimulatedConsentSdk::Deliver(const std::function<void()>& event) const {
    DeliverOn(settings().thread, event);
}

// Due answers are moved out of the queue before they run, because a callback may ask for another
// load and add to pending_ during the loop. Such a new entry waits for a later tick, even with no
// latency.
void SimulatedConsentSdk::OnLateTick(float /*deltaTime*/, float unscaledDeltaTime) {
    const double now = engine::Time::unscaledTimeAsDouble();
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& answer : due)
        answer.answer();
    // The local copy keeps the form alive while Answer releases showing_. With the default
    // settings a headless form is answered with consent after 3 seconds on screen.
    if (std::shared_ptr<SimulatedConsentForm> form = showing_; form && runtime_.options().headless) {
        const SimulatedConsentSettings& s = settings();
        form->shownFor_ += unscaledDeltaTime;
        if (s.answer != SimulatedConsentAnswer::wait && form->shownFor_ >= s.answerAfter)
            form->Answer(s.answer == SimulatedConsentAnswer::consent);
    }
}

// Waiting answers are dropped without calling their callbacks.
void SimulatedConsentSdk::OnShutdown() {
    pending_.clear();
    showing_.reset();
}

// Uses the ad network's canvas. The view holds the form weakly, so a press after the form is gone
// has no effect.
engine::GameObject* SimulatedConsentSdk::CreateOverlay(SimulatedConsentForm& form) {
    engine::GameObject* overlay = SimulatedAdNetwork::Current().PlaceOverlay(kFormPrefab);
    if (!overlay) return nullptr;
    if (auto* view = overlay->GetComponent<SimulatedConsentFormView>()) {
        std::weak_ptr<SimulatedConsentForm> weak = form.shared_from_this();
        view->onAnswer = [weak](bool consent) {
            if (auto shown = weak.lock()) shown->Answer(consent);
        };
    }
    return overlay;
}

}  // namespace OrbToolKit::MobileAds
