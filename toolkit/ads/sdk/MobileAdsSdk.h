#pragma once
// The mobile ads SDK as the AdMob adapter sees it: our own small interface, written from what the
// adapter needs of a network's SDK. On this machine the simulated network (SimulatedAdNetwork.h)
// stands behind it; a phone build would bind the real SDK here.
//
// Like a real SDK, an implementation may call back on any thread and at any later time: load
// answers, full-screen events and rewards all arrive "some time after" the call that caused them,
// possibly twice or never. Callers bring every callback to the main thread themselves.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/EnumNames.h"

namespace OrbToolKit::MobileAds {

// The formats the SDK serves (names as the ad manager's SupportedAdTypes).
enum class AdFormat { Interstitial = 0, Rewarded = 1, AppOpen = 2 };
ENGINE_ENUM(AdFormat, Interstitial, Rewarded, AppOpen)

struct AdError {
    int code = 0;
    std::string domain;
    std::string message;
    // The response info of the failed request, as text.
    std::string responseInfo;
    // "Code: 3, Domain: ..., Message: ..." — the whole error as text.
    std::string ToString() const;
};

struct ResponseInfo {
    std::string responseId;
    // The mediation adapter that served the ad: its ad source name.
    std::string loadedAdSourceName;
    std::string ToString() const;
};

// The revenue of one impression.
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode;
    // "Unknown", "Estimated", "PublisherProvided" or "Precise".
    std::string precision;
};

struct Reward {
    std::string type;
    double amount = 0;
};

// A request: the extra texts sent along (consent and audience flags), in order.
struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;
    // The value of an extra, or empty.
    std::string Extra(const std::string& key) const;
};

enum class MaxAdContentRating { Unspecified, G };
enum class TagForChildDirectedTreatment { Unspecified, True };
enum class TagForUnderAgeOfConsent { Unspecified, True };
struct RequestConfiguration {
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    TagForUnderAgeOfConsent tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
};

struct AdapterStatus {
    std::string state;  // "Ready" or "NotReady"
    std::string description;
};
// Mediation adapter class name → its state after start-up.
using InitializationStatus = std::vector<std::pair<std::string, AdapterStatus>>;

// What a full-screen ad tells its owner after Show. Set before Show; any may be called on any
// thread.
struct FullScreenAdEvents {
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void()> OnAdClicked;
};

// A loaded interstitial, rewarded or app-open ad. Shared between the SDK and its owner; main
// thread only, except the events it raises.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual AdFormat format() const = 0;
    virtual const std::string& adUnitId() const = 0;
    virtual bool CanShowAd() const = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;
    virtual void SetEvents(FullScreenAdEvents events) = 0;
    // Rewarded ads call `onUserEarnedReward` when the user has earned the reward.
    virtual void Show(std::function<void(const Reward&)> onUserEarnedReward = nullptr) = 0;
    virtual void Destroy() = 0;
};

// The answer to a load: the ad, or the error.
using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

class IMobileAdsSdk {
public:
    virtual ~IMobileAdsSdk() = default;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // Pauses the app while a full-screen ad shows (the other mobile platform only).
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    // Asks for ad events on the engine's main thread. An SDK may not keep that promise.
    virtual void SetRaiseAdEventsOnMainThread(bool onMainThread) = 0;
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                      LoadCallback callback) = 0;
};

// The SDK of the current Runtime: the simulated network (created on first use), unless a test or
// a platform build installed another. Valid for the current call.
IMobileAdsSdk& Sdk();
// Puts `sdk` in place of the simulated network for the current Runtime; null goes back to it.
void InstallSdk(std::shared_ptr<IMobileAdsSdk> sdk);

}  // namespace OrbToolKit::MobileAds
