// The AdMob adapter's consent window through the consent SDK, its consent values and queries.
#include "engine/core/Core.h"
#include "engine/core/StringFormat.h"
#include "engine/core/WeakCall.h"
#include "toolkit/ads/Advertisements.h"
#include "toolkit/ads/CustomAdmob.h"

namespace OrbToolKit {

using engine::Debug;
using MobileAds::ConsentStatus;
using MobileAds::FormError;

namespace {

double RealNow() {
    return engine::Time::unscaledTimeAsDouble();
}

// How long start-up waits for the consent SDK's answers (a form on screen waits for the user).
double ConsentTimeOut() {
    Advertisements* ads = Advertisements::Instance();
    return ads && ads->adSettings ? ads->adSettings->consentTimeOutSeconds
                                  : AdSettings{}.consentTimeOutSeconds;
}

}  // namespace

void CustomAdmob::ShowBuiltInConsentWindow(std::function<void()> consentPopupClosed) {
    // The window comes before the network starts: its debug lines follow the manager's settings.
    if (Advertisements* ads = Manager()) debug = ads->debug;
    onConsentPopupClosed = std::move(consentPopupClosed);
    consentStepEnded_ = false;
    consentDeadline_ = RealNow() + ConsentTimeOut();
    auto connected = engine::WeakCall(this, &CustomAdmob::ConsentStepStarted);
    auto offline = engine::WeakCall(this, &CustomAdmob::OnConsentPopupClosed, std::optional<FormError>());
    if (Advertisements* ads = Manager()) {
        ads->CheckInternetAvailability(connected, offline);
    } else {
        offline();
    }
}

void CustomAdmob::ConsentStepStarted() {
    if (consentStepEnded_) return;  // the time-out has let start-up go on already
    engine::Time::SetTimeScale(0);
    consentPaused_ = true;
    Debug::Log("==========> GDPR CONSENT");
    const ConsentStatus status = MobileAds::ConsentSdk().GetConsentStatus();
    if (status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired) {
        ShowForm();
    } else {
        SetInitialConsent(false);
    }
}

void CustomAdmob::SetInitialConsent(bool directedForChildren) {
    MobileAds::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = directedForChildren;
    MobileAds::ConsentSdk().RequestConsentInfoUpdate(
        parameters,
        OnMainThread<std::optional<FormError>>([](CustomAdmob& adapter, std::optional<FormError> error) {
            adapter.OnConsentInfoUpdated(error);
        }));
}

void CustomAdmob::OnConsentInfoUpdated(const std::optional<FormError>& error) {
    if (error) {
        OnConsentPopupClosed(error);
        return;
    }
    LoadForm();
}

void CustomAdmob::LoadForm() {
    MobileAds::IConsentSdk& sdk = MobileAds::ConsentSdk();
    if (!sdk.IsConsentFormAvailable()) {
        OnConsentPopupClosed(std::nullopt);
        return;
    }
    sdk.LoadConsentForm(OnMainThread<std::shared_ptr<MobileAds::ConsentForm>, std::optional<FormError>>(
        [](CustomAdmob& adapter, std::shared_ptr<MobileAds::ConsentForm> form,
           std::optional<FormError> error) { adapter.OnLoadConsentForm(std::move(form), error); }));
}

void CustomAdmob::OnLoadConsentForm(std::shared_ptr<MobileAds::ConsentForm> form,
                                    const std::optional<FormError>& error) {
    if (error || !form) {
        OnConsentPopupClosed(error ? error : FormError{-1, "the consent SDK loaded no form"});
        return;
    }
    _consentForm = std::move(form);
    if (MobileAds::ConsentSdk().GetConsentStatus() == ConsentStatus::Required) {
        ShowForm();
    } else {
        OnConsentPopupClosed(std::nullopt);
    }
}

void CustomAdmob::ShowForm() {
    if (!_consentForm) {
        LoadForm();
        return;
    }
    std::shared_ptr<MobileAds::ConsentForm> form = std::move(_consentForm);
    _consentForm = nullptr;
    // The user decides how long the form stays: no time-out while it is on screen. A form shown
    // after start-up went on pauses the game as the first one does.
    consentDeadline_.reset();
    consentFormOnScreen_ = true;
    if (consentStepEnded_) {
        engine::Time::SetTimeScale(0);
        consentPaused_ = true;
    }
    form->Show(OnMainThread<std::optional<FormError>>(
        [](CustomAdmob& adapter, std::optional<FormError> error) { adapter.OnShowForm(error); }));
}

void CustomAdmob::OnShowForm(const std::optional<FormError>& error) {
    consentFormOnScreen_ = false;
    if (error) {
        OnConsentPopupClosed(error);
        return;
    }
    OnConsentPopupClosed(std::nullopt);
    // While consent is still required, the form is shown again.
    LoadForm();
}

void CustomAdmob::ApplyConsentAnswer() {
    const std::optional<bool> personalized = MobileAds::ConsentSdk().PersonalizedAdsAllowed();
    if (!personalized) return;
    Advertisements* ads = Manager();
    const UserConsent answer = *personalized ? UserConsent::Accept : UserConsent::Deny;
    if (!ads || (ads->UserConsentWasSet() && ads->GetUserConsent() == answer)) return;
    Debug::Log(std::string("Admob consent: the user ") + (*personalized ? "consented" : "did not consent") +
               " to personalised ads");
    // Stored as the manager's consent: the following requests carry its "npa", and later starts
    // need not ask again.
    ads->SetUserConsent(*personalized);
}

void CustomAdmob::OnConsentPopupClosed(const std::optional<FormError>& error) {
    if (error && debug) Debug::Log(engine::FormatInt(error->code) + " " + error->message);
    consentDeadline_.reset();
    consentStepEnded_ = true;
    // The user's answer, this time or in an earlier run, is the consent the requests follow.
    ApplyConsentAnswer();
    // The game resumes; an end that comes after start-up went on, with no form of its own on
    // screen, leaves the time scale to whoever set it since.
    if (consentPaused_) engine::Time::SetTimeScale(1);
    consentPaused_ = false;
    std::function<void()> closed = std::move(onConsentPopupClosed);
    onConsentPopupClosed = nullptr;
    if (closed) engine::CallLoggingExceptions("the consent window's close callback", closed);
}

void CustomAdmob::RunConsentTimeOut() {
    if (!consentDeadline_ || consentStepEnded_ || consentFormOnScreen_ || RealNow() < *consentDeadline_)
        return;
    Advertisements* ads = Manager();
    const UserConsent stored = ads ? ads->GetUserConsent() : UserConsent::Unset;
    const UserConsent ccpa = ads ? ads->GetCCPAConsent() : UserConsent::Unset;
    Debug::LogWarning("Admob consent: the consent SDK did not answer within " +
                      engine::FormatDouble(ConsentTimeOut()) +
                      " s; start-up goes on with the stored consent (UserConsent " + AdName(stored) +
                      ", CcpaConsent " + AdName(ccpa) + "); a form shown later still applies");
    OnConsentPopupClosed(std::nullopt);
}

bool CustomAdmob::GDPRConsentWasSet() const {
    const ConsentStatus status = MobileAds::ConsentSdk().GetConsentStatus();
    return status == ConsentStatus::Obtained || status == ConsentStatus::NotRequired;
}
bool CustomAdmob::CCPAConsentWasSet() const {
    return GDPRConsentWasSet();
}
bool CustomAdmob::GetGDPRConsent() const {
    return GDPRConsentWasSet();
}
bool CustomAdmob::GetCCPAConsent() const {
    return GDPRConsentWasSet();
}

void CustomAdmob::SetGDPRConsent(bool) {
    DebugLine("Admob does not support SetGDPRConsent. Use build in consent popup for settings");
}
void CustomAdmob::SetCCPAConsent(bool) {
    DebugLine("Admob does not support SetCCPAConsent. Use build in consent popup for settings");
}

}  // namespace OrbToolKit
