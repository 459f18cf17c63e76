#pragma once
// CustomAppLovin: the adapter of the AppLovin network, whose SDK is not part of this game. Every
// operation is inert: nothing loads, nothing is ever available, shows do nothing. It has no consent
// window of its own; asked to show one anyway, it says so and lets the manager's start-up go on.

#include "engine/core/Component.h"
#include "toolkit/ads/ICustomAds.h"

namespace OrbToolKit {

class CustomAppLovin : public engine::Component, public ICustomAds {
public:
    void InitializeAds(UserConsent, UserConsent, const std::vector<PlatformSettings>&) override {}
    void LoadNativeAd() override {}
    bool IsNativeAdAvailable() override { return false; }
    void NativeAdRegisterObject(engine::GameObject*) override {}
    void NativeAdRegisterObject(NativeAdComponentType, engine::GameObject*) override {}
    std::shared_ptr<const NativeAdData> GetNativeAdData() override { return nullptr; }
    bool IsAppOpenAvailable() override { return false; }
    void ShowAppOpenAd() override {}
    void ShowAppOpenAd(std::function<void()>) override {}
    bool IsRewardVideoAvailable() override { return false; }
    void ShowRewardVideo(std::function<void(bool)>) override {}
    void ShowRewardVideo(std::function<void(bool, std::string)>) override {}
    bool IsInterstitialAvailable() override { return false; }
    void ShowInterstitial(std::function<void()>) override {}
    void ShowInterstitial(std::function<void(std::string)>) override {}
    bool IsBannerAvailable() override { return false; }
    void ShowBanner(std::function<void(bool)>) override {}
    void HideBanner() override {}
    void ForceReloadBanner() override {}
    void DestroyBanner() override {}
    bool BannerAlreadyUsed() override { return false; }
    void ResetBannerUsage() override {}
    bool IsMrecAvailable() override { return false; }
    void ShowMRec() override {}
    void HideMRec() override {}
    void DestroyMrec() override {}
    void LoadMrec(MrecPosition) {}
    void UpdateConsent(UserConsent, UserConsent) override {}
    bool HasBuiltInConsentWindow() override { return false; }
    void ShowBuiltInConsentWindow(std::function<void()> consentPopupClosed) override;
    float BannerHeight() override { return 0; }
    std::string ToString() const override { return "CustomAppLovin"; }
};

}  // namespace OrbToolKit
