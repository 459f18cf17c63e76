#pragma once
// Support for the ad manager's tests: a scripted adapter that stands for a network (what is ready,
// what it was asked) and a fixture whose manager reads settings made in the test and creates
// scripted adapters, or the real AdMob adapter over the simulated network.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/RuntimeFixture.h"
#include "toolkit/ads/Advertisements.h"
#include "toolkit/ads/CustomAdmob.h"
#include "toolkit/ads/ICustomAds.h"
#include "toolkit/ads/sdk/SimulatedAdNetwork.h"

namespace adstest {

using namespace OrbToolKit;

// A network whose readiness a test sets, and which remembers what the manager asked of it. It
// reports nothing by itself: the test reports the ad's steps through the manager (Report*).
class ScriptedAdapter : public engine::Component, public ICustomAds {
public:
    SupportedAdvertisers network = SupportedAdvertisers::Admob;
    std::map<SupportedAdTypes, bool> ready;
    bool builtInConsentWindow = false;
    // What the manager called, in order: "InitializeAds 2 0", "ShowInterstitial", ...
    std::vector<std::string> calls;
    // Pending callbacks of the last show and of the consent window.
    std::function<void()> interstitialClosed;
    std::function<void(bool)> rewardDone;
    std::function<void()> appOpenClosed;
    std::function<void()> consentClosed;
    // The last banner show's pending result, the banner's height, whether the manager used this
    // network's banner since its last reset; the native contents it would hand out.
    std::function<void(bool)> bannerResult;
    float bannerHeight = 0;
    bool bannerUsed = false;
    std::shared_ptr<const NativeAdData> nativeData;

    int Count(const std::string& call) const;

    void InitializeAds(UserConsent consent, UserConsent ccpa, const std::vector<PlatformSettings>&) override;
    void LoadNativeAd() override { calls.push_back("LoadNativeAd"); }
    bool IsNativeAdAvailable() override { return ready[SupportedAdTypes::Native]; }
    void NativeAdRegisterObject(engine::GameObject* obj) override;
    void NativeAdRegisterObject(NativeAdComponentType type, engine::GameObject* obj) override;
    std::shared_ptr<const NativeAdData> GetNativeAdData() override { return nativeData; }
    bool IsAppOpenAvailable() override { return ready[SupportedAdTypes::AppOpen]; }
    void ShowAppOpenAd() override { calls.push_back("ShowAppOpenAd"); }
    void ShowAppOpenAd(std::function<void()> closed) override;
    bool IsRewardVideoAvailable() override { return ready[SupportedAdTypes::Rewarded]; }
    void ShowRewardVideo(std::function<void(bool)> done) override;
    void ShowRewardVideo(std::function<void(bool, std::string)> done) override;
    bool IsInterstitialAvailable() override { return ready[SupportedAdTypes::Interstitial]; }
    void ShowInterstitial(std::function<void()> closed) override;
    void ShowInterstitial(std::function<void(std::string)> closed) override;
    bool IsBannerAvailable() override { return ready[SupportedAdTypes::Banner]; }
    void ShowBanner(std::function<void(bool)> result) override;
    void HideBanner() override { calls.push_back("HideBanner"); }
    void ForceReloadBanner() override { calls.push_back("ForceReloadBanner"); }
    void DestroyBanner() override { calls.push_back("DestroyBanner"); }
    bool BannerAlreadyUsed() override { return bannerUsed; }
    void ResetBannerUsage() override { bannerUsed = false; }
    bool IsMrecAvailable() override { return ready[SupportedAdTypes::MREC]; }
    void ShowMRec() override { calls.push_back("ShowMRec"); }
    void HideMRec() override { calls.push_back("HideMRec"); }
    void DestroyMrec() override { calls.push_back("DestroyMrec"); }
    void UpdateConsent(UserConsent consent, UserConsent ccpa) override;
    bool HasBuiltInConsentWindow() override { return builtInConsentWindow; }
    void ShowBuiltInConsentWindow(std::function<void()> closed) override;
    float BannerHeight() override { return bannerHeight; }
    std::string ToString() const override { return "Scripted" + AdName(network); }
    // Answers the pending banner show.
    void AnswerBanner(bool displayed);
};

// Settings of one or two networks serving every full-screen format with order 1 (AdMob) and 2
// (AppLovin), every spacing interval 0 and no loading popup.
AdSettings NetworkSettings(std::vector<SupportedAdvertisers> networks);

class AdsFixture : public testsupport::RuntimeFixture {
protected:
    explicit AdsFixture(engine::RuntimeOptions options = {}) : RuntimeFixture(std::move(options)) {}

    // The settings asset the manager will read (instead of the shipped one).
    void UseSettings(AdSettings settings);
    // Networks become scripted adapters.
    void UseScriptedAdapters();
    Advertisements& Ads() { return *Advertisements::Instance(); }
    // Starts the manager and runs a frame (the consent step's last frame).
    void StartAds();
    // The scripted adapter of a network; null when the manager did not create one.
    ScriptedAdapter* Adapter(SupportedAdvertisers network = SupportedAdvertisers::Admob);

    // An adapter's report of one step, the way adapters make them.
    static AdEventData Record(const std::string& action);
};

// Settings for the AdMob adapter over the simulated network: AdMob alone, every interval 0, no
// loading popup, the adapter's debug lines on.
AdSettings AdmobSettings();

// The manager with the real AdMob adapter over the simulated network, on a device that is online
// (the watchdog goes by the device's network state and sends no web request).
class AdmobFixture : public AdsFixture {
protected:
    explicit AdmobFixture(engine::RuntimeOptions options = {}) : AdsFixture(std::move(options)) {}

    // Consent is stored (Accept unless the test stored an answer), so start-up runs straight through.
    // `simulator` are --ads-sim settings applied before the network starts. Runs until the network has
    // started.
    void StartAdmob(AdSettings settings = AdmobSettings(), const std::vector<std::string>& simulator = {});
    MobileAds::SimulatedAdNetwork& Network() { return MobileAds::SimulatedAdNetwork::Current(); }
    // Runs until `done` holds or `seconds` have passed; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    // Sets the device's network on or off; the watchdog sees it at its next tick.
    static void SetOnline(bool online);

    CustomAdmob* admob = nullptr;
};

}  // namespace adstest
