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

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine

namespace OrbToolKit::MobileAds {

// The formats the SDK serves (names as the ad manager's SupportedAdTypes).
enum class AdFormat { Interstitial = 0, Rewarded = 1, AppOpen = 2, Banner = 3, Native = 4 };
ENGINE_ENUM(AdFormat, Interstitial, Rewarded, AppOpen, Banner, Native)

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

// ---- banners ----

// The standard banner (320 x 50 dp), the smart banner (full width, 32 to 90 dp high by the screen's
// height) and the anchored adaptive banner (full width, its height chosen for that width).
enum class AdSize { Banner, SmartBanner, AnchoredAdaptive };
ENGINE_ENUM(AdSize, Banner, SmartBanner, AnchoredAdaptive)
enum class AdPosition { Top, Bottom };
ENGINE_ENUM(AdPosition, Top, Bottom)

// What a banner view tells its owner. Any may be called on any thread.
struct BannerViewEvents {
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    // The loaded ad has been seen on screen (once per ad).
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void(const AdValue&)> OnAdPaid;
};

// A banner slot at an edge of the screen. It shows the ad it has loaded unless hidden, and loads a
// fresh ad by itself from time to time while it is on screen (each answer is a loaded or failed
// event again). Main thread only, except the events it raises.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual const std::string& adUnitId() const = 0;
    // Height on screen in pixels; 0 when not known.
    virtual float GetHeightInPixels() const = 0;
    virtual void SetEvents(BannerViewEvents events) = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    // The ad loaded is a collapsible one (asked for with the "collapsible" extra).
    virtual bool IsCollapsible() const = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;
};

// ---- native ads ----

// The parts of a native ad that the app draws itself; registering the object that shows a part
// makes a tap on it count as a tap on the ad.
enum class NativeAsset { Image, Icon, AdChoicesLogo, Headline, Body, Advertiser, CallToAction, Store, Price };
ENGINE_ENUM(NativeAsset, Image, Icon, AdChoicesLogo, Headline, Body, Advertiser, CallToAction, Store, Price)

// An image of a native ad. The UI draws it by its name (a RawImage's texture).
using NativeImage = std::shared_ptr<const engine::Texture2D>;

// A loaded native ad: its contents, and the objects the app registered to show them. Main thread
// only.
class NativeAd {
public:
    virtual ~NativeAd() = default;
    virtual std::string GetHeadlineText() const = 0;
    virtual std::string GetBodyText() const = 0;
    virtual std::string GetAdvertiserText() const = 0;
    virtual std::string GetCallToActionText() const = 0;
    virtual std::string GetStore() const = 0;
    virtual std::string GetPrice() const = 0;
    // 0 when the ad has no rating.
    virtual double GetStarRating() const = 0;
    virtual NativeImage GetIconTexture() const = 0;
    virtual NativeImage GetAdChoicesLogoTexture() const = 0;
    virtual std::vector<NativeImage> GetImageTextures() const = 0;
    // Registers the objects that show `asset`; false when the ad has been destroyed.
    virtual bool Register(NativeAsset asset, const std::vector<engine::GameObject*>& objects) = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;
    virtual void Destroy() = 0;
};

// What a native ad loader tells its owner. Any may be called on any thread.
struct NativeAdLoaderEvents {
    std::function<void(std::shared_ptr<NativeAd> ad)> OnNativeAdLoaded;
    std::function<void(const AdError&)> OnAdFailedToLoad;
    // A tap on a registered object opens the ad's page: opening, clicked; closed when the user
    // comes back.
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdClosed;
};

// Loads native ads of one ad unit; each load answers once through the loader's events.
class NativeAdLoader {
public:
    virtual ~NativeAdLoader() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
};

// ---- full-screen loads ----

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
    // An interstitial, rewarded or app-open ad.
    virtual void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                      LoadCallback callback) = 0;
    // A banner view at `position`, shown (empty) until it loads.
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<NativeAdLoader> CreateNativeAdLoader(const std::string& adUnitId,
                                                                 NativeAdLoaderEvents events) = 0;
};

// The SDK of the current Runtime: the simulated network (created on first use), unless a test or
// a platform build installed another. Valid for the current call.
IMobileAdsSdk& Sdk();
// Puts `sdk` in place of the simulated network for the current Runtime; null goes back to it.
void InstallSdk(std::shared_ptr<IMobileAdsSdk> sdk);

}  // namespace OrbToolKit::MobileAds
