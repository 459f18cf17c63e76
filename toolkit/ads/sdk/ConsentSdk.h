#pragma once
// The consent SDK that comes with the mobile ads SDK, as the AdMob adapter sees it: our own small
// interface, written from what the adapter needs of a consent SDK. It finds out whether the user
// must be asked (the consent information update), loads and shows the consent form, and keeps
// the user's answer across runs. On this machine the simulated consent SDK
// (SimulatedConsentSdk.h) stands behind it.
//
// Like the ads SDK, an implementation may answer on any thread, late or never; callers bring
// every callback to the main thread themselves.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/EnumNames.h"

namespace OrbToolKit::MobileAds {

// Unknown until an information update has answered; Required until the user has answered a form.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
ENGINE_ENUM(ConsentStatus, Unknown, NotRequired, Required, Obtained)

struct ConsentRequestParameters {
    // The user is under the age of consent.
    bool tagForUnderAgeOfConsent = false;
};

struct FormError {
    int code = 0;
    std::string message;
};

// Called once with the error, or nothing when the step went well.
using ConsentCallback = std::function<void(std::optional<FormError> error)>;

// A loaded consent form; it can be shown once.
class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // `onDismissed` runs when the user has answered and the form has gone (or it could not show).
    virtual void Show(ConsentCallback onDismissed) = 0;
};

using ConsentFormCallback =
    std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)>;

class IConsentSdk {
public:
    virtual ~IConsentSdk() = default;
    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          ConsentCallback onComplete) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual void LoadConsentForm(ConsentFormCallback onLoaded) = 0;
    // Whether the user's last answer lets ads be personalised; nullopt until they have answered.
    // (A real SDK keeps the answer as a consent string for the ad networks; this is all the
    // adapter needs of it.)
    virtual std::optional<bool> PersonalizedAdsAllowed() const = 0;
};

// The consent SDK of the current Runtime: the simulated one (created on first use), unless a test
// or a platform build installed another. Valid for the current call.
IConsentSdk& ConsentSdk();
// Puts `sdk` in place of the simulated consent SDK for the current Runtime; null goes back to it.
void InstallConsentSdk(std::shared_ptr<IConsentSdk> sdk);

}  // namespace OrbToolKit::MobileAds
