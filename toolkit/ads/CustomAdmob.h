#pragma once
// CustomAdmob: the adapter of the AdMob network, a component on the ad manager's object. It starts
// the mobile ads SDK (MobileAds::Sdk(), the simulated network on this machine), loads one
// interstitial, one rewarded video and one app-open ad, retries failed loads with back-off
// (2, 4, 8 … 64 s plus the settings' extra wait, at most maxRetryCount times), shows them when
// the manager asks and reports every step through the manager's Handle* entry points.
//
// The SDK may call back on any thread, late, twice or never. Every callback is brought to the main
// thread through the engine's main-thread queue before anything else sees it, and a callback about
// an ad that is no longer the one loaded or shown, or that repeats one already handled, is logged
// and dropped. Opened, closed and reward events of interstitials and rewarded videos are then
// handled in the adapter's next Update, as the network's own adapters do.
//
// Its banner is one banner view at the manager's edge, loaded anew when the manager asks for a
// reload (then as a collapsible banner when the manager's intervals allow one); it keeps one native
// ad ready and hands its contents out; its MREC operations do nothing (AdMob serves no MREC here).
// Its consent window goes through the consent SDK: the information update, then the form when one
// is required; the user's answer is stored as the manager's consent and applies to the following
// requests. A consent SDK that does not answer within the settings' time-out lets start-up go on
// with the consent stored before.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DateTime.h"
#include "toolkit/ads/ICustomAds.h"
#include "toolkit/ads/sdk/ConsentSdk.h"
#include "toolkit/ads/sdk/MobileAdsSdk.h"

namespace OrbToolKit {

class Advertisements;

class CustomAdmob : public engine::Component, public ICustomAds {
public:
    // Lifetime of a loaded app-open ad.
    static constexpr double APPOPEN_TIMEOUT_HOURS = 4;

    int maxRetryCount = 10;
    // Reload delay after a failed show.
    float waitWaterfallLoadAd = 0.1f;
    float waitAdditionRetryLoadAd = 0;
    bool debug = false;
    // The SDK start has been requested.
    bool initialized = false;

    std::string bannerId;
    std::string interstitialId;
    std::string rewardedVideoId;
    std::string appOpenId;
    std::string nativeId;
    // Request extras: "1" when the user denied consent, else "0"; the audience flag.
    std::string consent = "0";
    std::string ccpaConsent = "0";
    std::string designedForFamilies = "false";
    bool directedForChildren = false;

    // The loaded ad of each format (at most one each).
    std::shared_ptr<MobileAds::FullScreenAd> interstitial;
    std::shared_ptr<MobileAds::FullScreenAd> rewardedVideo;
    std::shared_ptr<MobileAds::FullScreenAd> appOpenAd;
    // When the loaded app-open ad stops being offered (local time).
    engine::DateTime appOpenExpireTime;

    int currentRetryInterstitial = 0;
    int currentRetryRewardedVideo = 0;
    int currentRetryAppOpen = 0;
    int currentRetryNativeAd = 0;
    bool interstitialFailedToLoad = false;
    bool rewardedVideoFailedToLoad = false;
    bool appOpenFailedToLoad = false;
    bool nativeAdFailedToLoad = false;
    float reloadTimeOfInterstitial = 30;
    float reloadTimeOfRewardVideo = 30;
    float reloadTimeOfAppOpen = 30;
    float reloadTimeOfNativeAd = 30;
    // A load was skipped for lack of a connection: load again when it returns.
    bool isLockReloadInter = false;
    bool isLockReloadReward = false;
    bool isLockReloadAppOpen = false;

    // Real-clock seconds of each format's last measured show start or close.
    float timeShowInterstitial = 0;
    float timeShowRewarded = 0;
    float timeShowAppOpen = 0;
    std::string adSourceNameInterstitial;
    std::string adSourceNameRewarded;
    std::string adSourceNameAppOpen;
    AdLoadFailedData interstitialErrorLoadFailed;
    AdLoadFailedData rewardedErrorLoadFailed;
    AdPaidData interstitialPaidData;
    AdPaidData rewardedPaidData;
    AdPaidData appOpenPaidData;

    // Pending callbacks of the ad being shown.
    std::function<void()> OnInterstitialClosed;
    std::function<void(std::string)> OnInterstitialClosedWithAdvertiser;
    std::function<void(bool)> OnCompleteMethod;
    std::function<void(bool, std::string)> OnCompleteMethodWithAdvertiser;
    std::function<void()> OnAppOpenAdClosed;

    // SDK events waiting for the next Update.
    bool isInterShowCallback = false;
    bool isInterCloseCallback = false;
    bool isRewardShowCallback = false;
    bool isRewardCloseCallback = false;
    bool isRewardEarnCallback = false;
    // Exist and are never set.
    bool isInterLoadedCallback = false;
    bool isRewardLoadedCallback = false;
    // The manual-load trigger has run.
    bool isCallActionLoadAds = false;

    // ---- banner ----
    // The one banner view, or null.
    std::shared_ptr<MobileAds::BannerView> banner;
    // Pending result of the last ShowBanner: called once, then cleared.
    std::function<void(bool)> DisplayResult;
    bool bannerLoaded = false;
    // A banner show was requested since the last ResetBannerUsage.
    bool bannerUsed = false;
    // The next ShowBanner loads a new banner.
    bool forceReload = false;
    // The next banner request may ask for a collapsible banner.
    bool isCallLoadCollapsibleBanner = false;
    // Collapsible request id, made once per run.
    std::string UUID;
    // Pixels.
    float _bannerHeight = 100;
    std::string adSourceNameBanner;
    AdLoadFailedData bannerErrorLoadFailed;
    AdPaidData bannerPaidData;
    // Banner loaded and impression, handled in the next Update.
    bool isBannerLoadedCallback = false;
    bool isBannerShowCallback = false;

    // ---- native ----
    std::shared_ptr<MobileAds::NativeAd> nativeAd;
    // The contents handed out last.
    std::shared_ptr<const NativeAdData> currentNativeAd;
    // `nativeAd` is loaded and its contents not yet handed out.
    bool nativeAdReady = false;
    bool isNativeAdLoading = false;
    // Component types registered through the untyped NativeAdRegisterObject.
    std::vector<NativeAdComponentType> ListNativeAdComponentTypes;

    // ---- consent ----
    std::shared_ptr<MobileAds::ConsentForm> _consentForm;
    // Pending end-of-consent callback: called once, then cleared.
    std::function<void()> onConsentPopupClosed;

    // ICustomAds.
    void InitializeAds(UserConsent consent, UserConsent ccpaConsent,
                       const std::vector<PlatformSettings>& platformSettings) override;
    void LoadNativeAd() override;
    bool IsNativeAdAvailable() override;
    void NativeAdRegisterObject(engine::GameObject* obj) override;
    void NativeAdRegisterObject(NativeAdComponentType type, engine::GameObject* obj) override;
    std::shared_ptr<const NativeAdData> GetNativeAdData() override;
    bool IsAppOpenAvailable() override;
    void ShowAppOpenAd() override;
    void ShowAppOpenAd(std::function<void()> AppOpenAdClosed) override;
    bool IsRewardVideoAvailable() override;
    void ShowRewardVideo(std::function<void(bool)> CompleteMethod) override;
    void ShowRewardVideo(std::function<void(bool, std::string)> CompleteMethod) override;
    bool IsInterstitialAvailable() override;
    void ShowInterstitial(std::function<void()> InterstitialClosed) override;
    void ShowInterstitial(std::function<void(std::string)> InterstitialClosed) override;
    bool IsBannerAvailable() override { return true; }
    void ShowBanner(std::function<void(bool)> DisplayResult) override;
    void HideBanner() override;
    void ForceReloadBanner() override;
    void DestroyBanner() override;
    bool BannerAlreadyUsed() override { return bannerUsed; }
    void ResetBannerUsage() override { bannerUsed = false; }
    // AdMob serves no MREC here.
    bool IsMrecAvailable() override { return false; }
    void ShowMRec() override {}
    void HideMRec() override {}
    void DestroyMrec() override {}
    void UpdateConsent(UserConsent consent, UserConsent ccpaConsent) override;
    bool HasBuiltInConsentWindow() override { return true; }
    void ShowBuiltInConsentWindow(std::function<void()> consentPopupClosed) override;
    float BannerHeight() override { return _bannerHeight; }
    std::string ToString() const override { return "CustomAdmob"; }

    // The SDK's start has completed: subscribe to the manual-load trigger and make the first loads.
    void InitComplete(const MobileAds::InitializationStatus& status);
    // The manager's manual-load trigger: the loads the settings held back, once.
    void ActionLoadAdsManual();
    void LoadInterstitial();
    void LoadRewardedVideo();
    void LoadAppOpenAd();
    // A request with the consent and audience extras, and for a banner the collapsible extras when
    // a reload asked for them and the manager's intervals allow.
    MobileAds::AdRequest CreateRequest(SupportedAdTypes supportedAdTypes);
    // A new banner view at the manager's edge (`position` is not used: the manager's holds).
    void LoadBanner(BannerPosition position, BannerType bannerType);
    void LoadMrec(MrecPosition) {}

    // The consent window's steps.
    void SetInitialConsent(bool directedForChildren);
    void LoadForm();
    void ShowForm();
    void OnConsentInfoUpdated(const std::optional<MobileAds::FormError>& error);
    void OnLoadConsentForm(std::shared_ptr<MobileAds::ConsentForm> form,
                           const std::optional<MobileAds::FormError>& error);
    void OnShowForm(const std::optional<MobileAds::FormError>& error);
    // The end of the consent step: the game resumes and the pending callback runs (once).
    void OnConsentPopupClosed(const std::optional<MobileAds::FormError>& error);
    // Whether the consent SDK's status is obtained or not required.
    bool GDPRConsentWasSet() const;
    bool CCPAConsentWasSet() const;
    bool GetGDPRConsent() const;
    bool GetCCPAConsent() const;
    // Change nothing: the consent SDK's form is the way to change consent.
    void SetGDPRConsent(bool accept);
    void SetCCPAConsent(bool accept);
    void DestroyAppOpenAd();
    // The device's test id (DeviceUtility::GetTestDeviceId) when asked for, else empty.
    std::string GetDeviceID(bool enableTestAllDevice) const;
    void PauseGame();
    void ResumeGame();

    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

private:
    using Ad = std::shared_ptr<MobileAds::FullScreenAd>;

    // The network's name in the records and in the callbacks that name their network.
    static constexpr const char* kNetworkName = "Admob";
    // The ad manager the reports go to (valid for the current call; null while the Runtime ends).
    static Advertisements* Manager();

    // One format's show in progress: the ad on screen and which of its reports were handled, so
    // that late and duplicate events are dropped.
    struct Showing {
        Ad ad;
        bool opened = false;
        bool closed = false;
        bool failed = false;
        bool rewarded = false;
        bool ended() const { return closed || failed; }
    };

    // Wraps `work` into a callback that may be called on any thread: it runs on the main thread at
    // the next frame, if this adapter still exists.
    template <class... Args>
    std::function<void(Args...)> OnMainThread(
        std::type_identity_t<std::function<void(CustomAdmob&, Args...)>> work);

    bool Online() const;
    void StartLoad(SupportedAdTypes format);
    void OnLoaded(SupportedAdTypes format, uint64_t serial, Ad ad,
                  const std::optional<MobileAds::AdError>& error);
    void OnLoadFailed(SupportedAdTypes format, const MobileAds::AdError& error);
    void AttachEvents(SupportedAdTypes format, const Ad& ad);
    void ScheduleRetry(SupportedAdTypes format);
    // The wait before load retry number `retry` of any format: 2, 4, 8 … 64 s, plus the settings'
    // extra wait.
    float RetryDelay(int retry) const;
    // Which of the ad's events may be handled now: false (and a log line) for an ad that is not
    // the one shown, or for a report already handled.
    Showing* Accept(SupportedAdTypes format, const Ad& ad, const char* event);

    void OnAdOpened(SupportedAdTypes format, const Ad& ad);
    void OnAdClosed(SupportedAdTypes format, const Ad& ad);
    void OnAdFailedToShow(SupportedAdTypes format, const Ad& ad, const MobileAds::AdError& error);
    void OnAdClicked(SupportedAdTypes format, const Ad& ad);
    void OnAdPaid(SupportedAdTypes format, const Ad& ad, const MobileAds::AdValue& value);
    void OnUserEarnedReward(const Ad& ad);

    void ShowRewardedNow();
    // Reports a measured step, "call_show" (with the distance to the last show) or "closed"
    // (with the time on screen), and stamps the format's show time.
    void ReportMeasured(SupportedAdTypes format, const char* action);
    // Calls the pending close callbacks once and forgets them. A callback that throws is logged and
    // the adapter carries on, so a faulty caller cannot stop the next ad from loading.
    void CallInterstitialClosed();
    void CallAppOpenClosed();
    void HandleInterstitialClosedNow();
    void HandleRewardedClosedNow();
    void HandleRewardEarnedNow();

    // Banner.
    void AttachBannerEvents(const std::shared_ptr<MobileAds::BannerView>& view);
    void HandleBannerLoadedNow();
    void HandleBannerImpressionNow();
    void BannerLoadFailed(const MobileAds::AdError& error);
    void BannerClickedEvent();
    void BannerPaidEvent(const MobileAds::AdValue& value);
    void DestroyBannerView();
    // Calls the pending DisplayResult once.
    void CompleteDisplayResult(bool displayed);
    // Reports the banner coming on screen or leaving it (the counts of shows and hides).
    void UpdateBannerOnScreen();
    AdEventData BannerRecord(const char* action) const;

    // Native.
    void OnNativeLoaded(std::shared_ptr<MobileAds::NativeAd> ad);
    void OnNativeFailed(const MobileAds::AdError& error);
    AdEventData NativeRecord(const char* action) const;

    void AddCollapsibleExtras(MobileAds::AdRequest& request);

    // Consent.
    void RunConsentTimeOut();
    void ConsentStepStarted();
    // Stores the user's answer to a form as the manager's consent.
    void ApplyConsentAnswer();

    // The paid record of an impression of `source` on `adUnit`.
    static AdPaidData PaidRecord(const MobileAds::AdValue& value, const std::string& source,
                                 const std::string& adUnit);

    // The adapter's fields of one full-screen format, and its load and availability operations.
    struct FormatFields {
        std::string& id;
        std::string& source;
        Ad& ad;
        Showing& showing;
        int& retry;
        float& reloadTime;
        bool& reloadDue;
        bool& lockReload;
        // Real-clock seconds of the last measured show or close.
        float& showStamp;
        void (CustomAdmob::*load)();
        bool (CustomAdmob::*available)();
    };
    FormatFields Fields(SupportedAdTypes format);

    // A new record of one step of a format.
    AdEventData Record(SupportedAdTypes format, const char* action, bool withSource);
    void DebugLine(const std::string& line) const;

    Showing showingInterstitial_;
    Showing showingRewarded_;
    Showing showingAppOpen_;
    // Serial of each format's latest load: an answer to an older one is dropped.
    uint64_t loadSerial_[3] = {0, 0, 0};
    engine::EventToken manualLoadToken_ = 0;

    // The banner view has asked for an ad and not had its answer yet; it holds a loaded ad; its
    // owner wants it on screen; it was on screen at the last report.
    bool bannerLoading_ = false;
    bool bannerHasAd_ = false;
    bool bannerVisible_ = false;
    bool bannerReportedOnScreen_ = false;
    std::shared_ptr<MobileAds::NativeAdLoader> nativeLoader_;
    // Real-clock second by which the consent SDK must have answered (while waiting on it).
    std::optional<double> consentDeadline_;
    // The consent step has ended (start-up went on); a later form still applies its answer.
    bool consentStepEnded_ = false;
    bool consentFormOnScreen_ = false;
    // The consent step set the time scale to 0 and has not set it back.
    bool consentPaused_ = false;
};

template <class... Args>
std::function<void(Args...)> CustomAdmob::OnMainThread(
    std::type_identity_t<std::function<void(CustomAdmob&, Args...)>> work) {
    // Weak: the SDK keeps these callbacks inside its ads, which must not keep the queue alive.
    std::weak_ptr<engine::MainThreadQueue> queue = engine::Runtime::Current().mainThreadQueue();
    engine::Ref<CustomAdmob> self(this);
    return [queue, self, work = std::move(work)](Args... args) {
        if (std::shared_ptr<engine::MainThreadQueue> alive = queue.lock())
            alive->Post([self, work, args...] {
                if (CustomAdmob* adapter = self.Get()) work(*adapter, args...);
            });
    };
}

}  // namespace OrbToolKit
