#pragma once
// ICustomAds: the contract between the ad manager and one ad network adapter. The manager creates
// one adapter component per enabled network on its own persistent object, starts it once with the
// consent values and the network's platform settings, asks it whether an ad of a format is ready
// and hands it show requests. Each adapter loads its own ads, retries on its own schedule and
// reports every step of an ad's life back through the manager's Handle* entry points.
//
// A show's callback is called once when the ad has closed or failed to show; a rewarded callback
// once, with true, when the reward is earned (never after a failed show). The manager does not
// rely on adapters keeping that promise: it completes every caller's continuation exactly once
// itself (see Advertisements.h).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/ads/AdEnums.h"
#include "toolkit/ads/AdRecords.h"
#include "toolkit/ads/AdSettings.h"

namespace engine {
class GameObject;
}

namespace OrbToolKit {

class ICustomAds {
public:
    virtual ~ICustomAds() = default;

    virtual void InitializeAds(UserConsent consent, UserConsent ccpaConsent,
                               const std::vector<PlatformSettings>& platformSettings) = 0;

    virtual void LoadNativeAd() = 0;
    virtual bool IsNativeAdAvailable() = 0;
    virtual void NativeAdRegisterObject(engine::GameObject* obj) = 0;
    virtual void NativeAdRegisterObject(NativeAdComponentType type, engine::GameObject* obj) = 0;
    // The loaded native ad's contents, or null. Shared: a panel may keep showing them after the
    // adapter has moved on to its next native ad.
    virtual std::shared_ptr<const NativeAdData> GetNativeAdData() = 0;

    virtual bool IsAppOpenAvailable() = 0;
    virtual void ShowAppOpenAd() = 0;
    virtual void ShowAppOpenAd(std::function<void()> AppOpenAdClosed) = 0;

    virtual bool IsRewardVideoAvailable() = 0;
    virtual void ShowRewardVideo(std::function<void(bool)> CompleteMethod) = 0;
    virtual void ShowRewardVideo(std::function<void(bool, std::string)> CompleteMethod) = 0;

    virtual bool IsInterstitialAvailable() = 0;
    virtual void ShowInterstitial(std::function<void()> InterstitialClosed) = 0;
    virtual void ShowInterstitial(std::function<void(std::string)> InterstitialClosed) = 0;

    virtual bool IsBannerAvailable() = 0;
    virtual void ShowBanner(std::function<void(bool)> DisplayResult) = 0;
    virtual void HideBanner() = 0;
    virtual void ForceReloadBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual bool BannerAlreadyUsed() = 0;
    virtual void ResetBannerUsage() = 0;

    virtual bool IsMrecAvailable() = 0;
    virtual void ShowMRec() = 0;
    virtual void HideMRec() = 0;
    virtual void DestroyMrec() = 0;

    virtual void UpdateConsent(UserConsent consent, UserConsent ccpaConsent) = 0;
    virtual bool HasBuiltInConsentWindow() = 0;
    // Shows the network's own consent window; `consentPopupClosed` runs once when it has closed.
    virtual void ShowBuiltInConsentWindow(std::function<void()> consentPopupClosed) = 0;

    // Pixels.
    virtual float BannerHeight() = 0;

    // The adapter's name in debug lines.
    virtual std::string ToString() const = 0;
};

}  // namespace OrbToolKit
