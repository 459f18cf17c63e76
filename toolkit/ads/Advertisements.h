#pragma once
// Advertisements: the toolkit's ad mediation manager, one persistent component on the object
// "ZiravAdsScripts" (created on first use of Instance(), alive until the Runtime ends).
//
// Start-up (Initialize, once per run): imports the settings asset "AdSettingsData", creates one
// adapter component per enabled network on its own object (AdMob first, then AppLovin), runs the
// consent step, starts every network with the stored consent values, builds each format's priority
// list (ApplySettings) and applies a remote network order (SetAdOrder, or the remote configuration
// value "ads_order"). Requests made before the lists are built find no network.
//
// Requests: the full-screen rules (spacing intervals, loading popup, the waits while the first
// level loads, the app-open ad on resume, the "no video" toast) pick the first network of the
// format's list that has an ad ready and hand the show to its adapter. Adapters report every step
// back through the Handle* entry points; the manager stamps the placement of the format's last
// request into the record and republishes it as the On* events, which the game glue subscribes to.
//
// Exactly once: every accepted show request completes its caller's callback exactly once, also
// when the network misbehaves (AdShowTracker.h has the cases); a rewarded callback is called once
// with whether the reward was earned. A request that is not accepted answers as the rules say:
// interstitial and app-open callbacks at once, a rewarded request with no video ready shows the
// toast and reports false. Late or duplicate reports are logged and dropped.
//
// Banners: the bottom banner of each level start is asked of the banner networks in priority order
// (a network that fails hands on to the next one not yet asked, unless the banners were hidden in
// the meantime); full-screen ads hide it when the settings say so and it comes back half a second
// after they end; it is asked for again on the first frame the internet watchdog finds the
// connection back; the collapsible banner is asked for by its two intervals. MREC (an AppLovin
// format) shows and hides at a position and comes back after an app-open ad. Native contents go to
// the NativeAdPanel components that ask for them, and the objects they show are registered with
// the network.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "toolkit/ads/AdEnums.h"
#include "toolkit/ads/AdRecords.h"
#include "toolkit/ads/AdSettings.h"
#include "toolkit/ads/AdShowTracker.h"
#include "toolkit/ads/ICustomAds.h"

namespace OrbToolKit {

class AdStepReporter;

class Advertisements : public engine::Component {
public:
    static engine::Ref<Advertisements> instance;
    static bool initialized;
    // The persistent object that carries the manager and the adapters.
    static engine::Ref<engine::GameObject> go;

    // The manager, created on first access. The pointer is valid for the current call; it is null
    // only while the Runtime shuts down (no manager is created then).
    static Advertisements* Instance();

    // Which adapter component serves a network. The default adds CustomAdmob or CustomAppLovin to
    // `owner`; tests put scripted adapters in its place. Every new Runtime starts with the default.
    using AdapterFactory =
        std::function<ICustomAds*(SupportedAdvertisers network, engine::GameObject& owner)>;
    static void SetAdapterFactory(AdapterFactory factory);

    // Copies of the settings asset; before it is read, the constructor values.
    float intervalAppOpenFromStart = 5;
    float intervalBetweenAppOpen = 5;
    float intervalBetweenAppOpenInterstitial = 5;
    float intervalBetweenAppOpenRewarded = 5;
    float intervalInterstitialFromStart = 5;
    float intervalBetweenInterstitial = 5;
    float intervalBetweenInterstitialRewarded = 5;
    float intervalBetweenInterstitialAppOpen = 5;
    int maxRetryLoadAd = 10;
    float waitAdditionRetryLoadAd = 0;
    bool enableTestAllDevices = false;
    bool enableLoadingShow = false;
    float timeLoadingShow = 0;
    bool disableAutoShowAppOpenWhenAppPause = false;
    BannerType adsBannerType = BannerType::None;
    BannerPosition adsBannerPosition = BannerPosition::Top;
    bool useAdmobCollapsibleBanner = false;
    float intervalCollapsibleBannerFromStart = 0;
    bool showCollapsibleBannerOnRefresh = false;
    bool hideBannerWhenShowAppOpen = false;
    bool hideBannerWhenShowInterstitial = false;
    bool hideBannerWhenShowRewarded = false;
    float intervalBetweenCollapsibleBanner = 5;
    MrecPosition adsMrecPosition = MrecPosition::BottomCenter;
    LoadAdsType loadAdsType = LoadAdsType::Automatic;
    bool appOpenLoadManual = false;
    bool rewardLoadManual = false;
    bool interLoadManual = false;
    bool mrecLoadManual = false;
    bool nativeLoadManual = false;

    // The manager's debug lines, and ad debug mode (show requests answered at once, no ad shown).
    bool debug = false;
    bool debugMode = false;

    // Game-clock seconds of the last accepted request of each format (0: none in this run), and
    // the placements of the last requests.
    float timeShowAppOpen = 0;
    float timeShowInterstitial = 0;
    float timeShowRewarded = 0;
    float timeShowCollapsibleBanner = 0;
    std::string positionShowInterstitial;
    std::string positionShowRewarded;
    std::string positionShowAppOpen;
    std::string positionShowNativeAd;

    // The waits for an ad while the first level loads: time waited and whether one was shown.
    float tickWaitOpenAdWhenLoading = 0;
    float tickWaitInterWhenLoading = 0;
    bool isShowedAppOpenWhenLoading = false;
    bool isShowedInterWhenLoading = false;

    // A consent window or popup was shown during start-up.
    bool isGDPRAvailable = false;

    // Banner, MREC and native state.
    ICustomAds* currentBannerAdvertiser = nullptr;
    ICustomAds* currentNativeAdvertiser = nullptr;
    ICustomAds* currentMrecAdvertiser = nullptr;
    bool isBannerOnScreen = false;
    bool hideBanners = false;
    bool isShowingMrec = false;
    bool isLockReloadBanner = false;

    // Every network entry, in creation order, and each format's priority list (entries shared with
    // allAdvertisers). Owned by the manager.
    using AdvertiserList = std::vector<std::shared_ptr<Advertiser>>;
    AdvertiserList allAdvertisers;
    AdvertiserList bannerAdvertisers;
    AdvertiserList interstitialAdvertisers;
    AdvertiserList rewardedAdvertisers;
    AdvertiserList appOpenAdvertisers;
    AdvertiserList nativeAdvertisers;
    AdvertiserList mrecAdvertisers;

    // The loaded settings asset (null until Initialize found it) and the remote order text.
    std::shared_ptr<const AdSettings> adSettings;
    std::string _adOrderJson;

    // ---- start-up, settings and lists ----

    // The start-up sequence, once per run; later calls do nothing.
    void Initialize();
    // Raises ActionLoadAdManual: the adapters start the loads the settings hold back.
    void LoadAdsManual();
    engine::Event<> ActionLoadAdManual;
    // A JSON network order to apply at the end of start-up (no effect once start-up is complete).
    void SetAdOrder(const std::string& adOrder);

    AdvertiserList& GetAllAdvertisers() { return allAdvertisers; }
    AdvertiserList& GetBannerAdvertisers() { return bannerAdvertisers; }
    AdvertiserList& GetMrecAdvertisers() { return mrecAdvertisers; }
    AdvertiserList& GetInterstitialAdvertisers() { return interstitialAdvertisers; }
    AdvertiserList& GetRewardedAdvertisers() { return rewardedAdvertisers; }
    // The Android platform settings of the first entry of that network; null when there is none.
    const PlatformSettings* GetPlatformSettings(SupportedAdvertisers supportedAdvertiser) const;
    // The adapter of the first entry of `advertisers` that can serve `adType` now, or null.
    ICustomAds* UseOrder(const AdvertiserList& advertisers, SupportedAdTypes adType) const;
    // Rebuilds the six per-format lists from every entry's mediation settings.
    void ApplySettings();

    // One HTTP GET of the watchdog's first address (3 s time-out), then one of the two callbacks.
    void CheckInternetAvailability(std::function<void()> completeMethodSuccess,
                                   std::function<void()> completeMethodFail);
    static std::string ConvertErrorMessage(const std::string& ErrorCode) {
        return OrbToolKit::ConvertErrorMessage(ErrorCode);
    }
    // Raises OnPaid with the network's and the format's names.
    void HandlePaidEvent(SupportedAdvertisers advertiser, SupportedAdTypes adType,
                         const AdPaidData& paidData);

    // ---- consent ----

    // Store Accept (true) or Deny (false) and, once start-up has begun, pass both values on to
    // every adapter.
    void SetUserConsent(bool accept);
    void SetCCPAConsent(bool accept);
    void UpdateUserConsent();
    UserConsent GetUserConsent() const;
    UserConsent GetCCPAConsent() const;
    bool UserConsentWasSet() const;
    bool CCPAConsentWasSet() const;
    static UserConsent GetConsent(const std::string& fileName);
    static bool ConsentWasSet(const std::string& fileName);

    // ---- full-screen rules ----

    bool IsInterstitialAvailable() const;
    bool IsRewardVideoAvailable() const;
    bool IsAppOpenAvailable() const;
    bool CanShowInterstitial() const;
    bool CanShowOpenAd() const;
    ICustomAds* GetInterstitialAdvertiser() const;
    // Restarts the app-open spacing as if an app-open ad had just been shown.
    void SkipTimeAppOpen();
    bool IsShowAppOpenWhenLoadingDone() const { return isShowedAppOpenWhenLoading; }

    void ShowInterstitial(const std::string& position, std::function<void()> InterstitialClosed);
    void ShowInterstitial(const std::string& position, std::function<void(std::string)> InterstitialClosed);
    void ShowInterstitial(SupportedAdvertisers advertiser, const std::string& position,
                          std::function<void()> InterstitialClosed);
    // A request without a callback.
    void ShowInterstitial(const std::string& position, std::nullptr_t) {
        ShowInterstitial(position, std::function<void()>());
    }
    // Without the spacing rule.
    void ShowInterstitialWhenLoading(const std::string& position, std::function<void()> InterstitialClosed);
    // Waits (up to intervalAppOpenFromStart) for an interstitial while the first level loads.
    void ShowInterstitialWhenLoading(std::function<void()> actionCompleted);

    void ShowRewardedVideo(const std::string& position, std::function<void(bool)> CompleteMethod);
    void ShowRewardedVideo(const std::string& position,
                           std::function<void(bool, std::string)> CompleteMethod);
    void ShowRewardedVideo(SupportedAdvertisers advertiser, const std::string& position,
                           std::function<void(bool)> CompleteMethod);
    void ShowRewardedVideo(const std::string& position, std::nullptr_t) {
        ShowRewardedVideo(position, std::function<void(bool)>());
    }

    // With the loading popup, no callback (the resume rule's request).
    void ShowAppOpenAd(const std::string& position);
    void ShowAppOpenAdWithConditions(const std::string& position, std::function<void()> AppOpenAdClosed);
    void ShowAppOpenAdWithNoConditions(const std::string& position, std::function<void()> AppOpenAdClosed);
    void ShowAppOpenWhenLoading(const std::string& position, std::function<void()> AppOpenAdClosed);
    // Waits (up to intervalAppOpenFromStart) for an app-open ad while the first level loads.
    void ShowAppOpenWhenLoading(std::function<void()> actionCompleted);

    // What the manager is tracking: the accepted full-screen requests not yet finished.
    const AdShowTracker& showTracker() const { return shows_; }

    // ---- banners ----

    // A fresh banner request with the current type and position: every banner network may be
    // asked again, in priority order. Nothing in ad debug mode.
    void ShowBanner();
    // Stores the type and position, then as ShowBanner().
    void ShowBanner(BannerType bannerType, BannerPosition bannerPosition);
    // Asks that network first (also in ad debug mode), then the others in priority order.
    void ShowBanner(SupportedAdvertisers advertiser);
    // Shows the current network's banner again, or makes a fresh request when there is none.
    void ForceShowBanner();
    // Every banner network loads a new banner at its next show.
    void ForceReloadBanner();
    // The level screen's bottom banner: reloaded as a collapsible banner when the intervals allow,
    // then shown.
    void ShowBannerCollap();
    bool CanShowCollapsibleBanner() const;
    // A banner has shown: the collapsible interval counts from now.
    void SetTimeShowCollapsibleBanner();
    void HideBanner();
    void DestroyBanner();
    bool IsBannerAvailable() const;
    bool IsBannerOnScreen() const { return isBannerOnScreen; }
    // The current banner network's height in pixels, or 100 when it has none.
    float GetBannerHeight() const;
    // The outcome of a banner show, handed to the network with each request.
    void BannerDisplayedResult(bool succesfullyDisplayed);

    // ---- MREC ----

    ICustomAds* GetMrecAdvertiser() const;
    bool IsMrecReady() const;
    bool IsMrecShowing() const { return isShowingMrec; }
    void ShowMRec(MrecPosition position);
    void HideMrec();
    void DestroyMrec();
    // Hides the MREC for an app-open ad; it is still marked as showing, so it comes back after.
    void HideMrecForAppOpen();

    // ---- native ----

    ICustomAds* GetNativeAdvertiser() const;
    // The current native network loads, or every native network when none has been picked yet.
    void LoadNativeAd();
    bool IsNativeAdReady() const;
    // The native contents for a placement (null when nothing is loaded); picks the native network.
    std::shared_ptr<const NativeAdData> GetNativeData(const std::string& position);
    std::shared_ptr<const NativeAdData> GetCurrentNativeData() const;
    // Registers an object that shows the native ad with the current native network.
    void NativeAdRegisterObject(NativeAdComponentType type, engine::GameObject* obj);
    void NativeAdRegisterObject(engine::GameObject* obj);
    // A native ad panel put its contents on screen, or took them off (the counts of shows and
    // hides of the run report and of the level being played).
    void NativeAdShown(const std::string& position);
    void NativeAdHidden(const std::string& position);

    // ---- adapter entry points ----

    void HandleBannerCallLoad(AdEventData& data);
    void HandleBannerRequest(AdEventData& data);
    void HandleBannerLoaded(AdEventData& data);
    void HandleBannerLoadFailed(AdEventData& data);
    void HandleBannerCallShow(AdEventData& data);
    void HandleBannerShow(AdEventData& data);
    void HandleBannerClicked(AdEventData& data);
    void HandleBannerOpen(AdEventData& data);
    void HandleBannerPaid(AdEventData& data);
    // The network's banner left the screen (hidden, destroyed, or failed and dropped).
    void HandleBannerHide(AdEventData& data);

    void HandleInterstitialCallLoad(AdEventData& data);
    void HandleInterstitialRequest(AdEventData& data);
    void HandleInterstitialLoaded(AdEventData& data);
    void HandleInterstitialLoadFailed(AdEventData& data);
    void HandleInterstitialCallShow(AdEventData& data);
    void HandleInterstitialOpen(AdEventData& data);
    void HandleInterstitialShowFailed(AdEventData& data);
    void HandleInterstitialClosed(AdEventData& data);
    void HandleInterstitialClicked(AdEventData& data);
    void HandleInterstitialPaid(AdEventData& data);

    void HandleRewardedCallLoad(AdEventData& data);
    void HandleRewardedRequest(AdEventData& data);
    void HandleRewardedLoaded(AdEventData& data);
    void HandleRewardedLoadFailed(AdEventData& data);
    void HandleRewardedCallShow(AdEventData& data);
    void HandleRewardedOpen(AdEventData& data);
    void HandleRewardShowFailed(AdEventData& data);
    void HandleRewardedClicked(AdEventData& data);
    void HandleRewardedClosed(AdEventData& data);
    void HandleRewardedPaid(AdEventData& data);
    void HandleRewardedRecieve(AdEventData& data);

    void HandleAppOpenCallLoad(AdEventData& data);
    void HandleAppOpenRequest(AdEventData& data);
    void HandleAppOpenLoaded(AdEventData& data);
    void HandleAppOpenLoadFailed(AdEventData& data);
    void HandleAppOpenCallShow(AdEventData& data);
    void HandleAppOpenOpen(AdEventData& data);
    void HandleAppOpenShowFailed(AdEventData& data);
    void HandleAppOpenClicked(AdEventData& data);
    void HandleAppOpenPaid(AdEventData& data);
    void HandleAppOpenClosed(AdEventData& data);

    void HandleNativeCallLoad(AdEventData& data);
    void HandleNativeRequest(AdEventData& data);
    void HandleNativeLoaded(AdEventData& data);
    void HandleNativeOpen(AdEventData& data);
    void HandleNativeAdLoadFailed(AdEventData& data);
    void HandleNativeAdCallShow(AdEventData& data);
    void HandleNativeClicked(AdEventData& data);
    void HandNativeShowing();

    void HandleMrecCreate(AdEventData& data);
    void HandleMrecLoad(AdEventData& data);
    void HandleMrecLoaded(AdEventData& data);
    void HandleMrecLoadFailed(AdEventData& data);
    void HandleMrecClicked(AdEventData& data);
    void HandleMrecPaid(AdEventData& data);
    void HandleMrecOpened(AdEventData& data);
    void HandleMrecClosed(AdEventData& data);

    // ---- events ----

    using AdEvent = engine::Event<AdEventData&>;
    AdEvent OnBannerCallLoad, OnBannerRequest, OnBannerLoaded, OnBannerLoadFailed, OnBannerCallShow,
        OnBannerFailed, OnBannerClicked, OnBannerOpen, OnBannerPaid, OnBannerShow, OnBannerHide;
    AdEvent OnInterCallLoad, OnInterRequest, OnInterLoaded, OnInterLoadFailed, OnInterCallShow, OnInterOpen,
        OnInterShowFailed, OnInterClicked, OnInterClosed, OnInterPaid;
    AdEvent OnRewardedCallLoad, OnRewardedRequest, OnRewardedLoaded, OnRewardedLoadFailed, OnRewardedCallShow,
        OnRewardedOpen, OnRewardedShowFailed, OnRewardedClicked, OnRewardedClosed, OnRewardedPaid,
        OnRewardedRecieve;
    AdEvent OnAppOpenCallLoad, OnAppOpenRequest, OnAppOpenLoaded, OnAppOpenLoadFailed, OnAppOpenCallShow,
        OnAppOpenOpen, OnAppOpenShowFailed, OnAppOpenClicked, OnAppOpenClosed, OnAppOpenPaid;
    AdEvent OnNativeCallLoad, OnNativenRequest, OnNativeLoaded, OnNativeLoadFailed, OnNativeCallShow,
        OnNativeOpen, OnNativeShowFailed, OnNativeClicked;
    engine::Event<> OnNativeShowing;
    AdEvent OnMrecCreate, OnMrecLoad, OnMrecLoaded, OnMrecLoadFailed, OnMrecClicked, OnMrecPaid, OnMrecOpened,
        OnMrecClosed;
    // (network name, format name, record).
    engine::Event<const std::string&, const std::string&, const AdPaidData&> OnPaid;
    // A full-screen ad is about to show / has gone.
    engine::Event<SupportedAdTypes> OnAdShow;
    engine::Event<SupportedAdTypes> OnAdHide;

    Advertisements();
    ~Advertisements() override;
    void Update() override;
    void OnApplicationPause(bool isPause) override;

    // Line written by the toolkit's process log (unless OrbCommonConst::DisableAllDebugLog).
    static void LogDebugGameProces(const std::string& logname, const std::string& msg);

private:
    // Start-up.
    void ImportSettings(const AdSettings& settings);
    void CreateNetworks(const AdSettings& settings);
    void ConsentStep();
    void ContinueInitialization();
    engine::Coroutine WaitForConsent();
    void LoadPopup(const engine::Prefab& canvas, const engine::Prefab& popup, std::function<void()> closed);
    void LoadRemoteConfigAdOrder();
    void UpdateSettings(const AdOrder& order);
    engine::Coroutine CheckInternetRoutine(std::function<void()> success, std::function<void()> fail);

    // Full-screen requests. The adapter gets the callback form the caller used.
    enum class ShowForm { Plain, WithNetwork };
    void AcceptInterstitial(ICustomAds* adapter, const std::string& position, AdShowTracker::Completion done,
                            ShowForm form);
    void AcceptRewarded(ICustomAds* adapter, const std::string& position, AdShowTracker::Completion done,
                        ShowForm form);
    void ShowAppOpenNow(ICustomAds* adapter, const std::string& position,
                        std::function<void()> AppOpenAdClosed);
    void ShowAppOpenWithoutRule(const std::string& position, std::function<void()> AppOpenAdClosed);
    engine::Coroutine DelayedShow(SupportedAdTypes format, std::shared_ptr<Advertiser> entry, uint64_t ticket,
                                  ShowForm form);
    // Asks the adapter to show the ticket's ad now, or refuses the ticket when it cannot.
    void ShowNow(SupportedAdTypes format, ICustomAds& adapter, uint64_t ticket, ShowForm form);
    void HideForFullScreenAd(SupportedAdTypes format);
    engine::Coroutine ShowToastNoVideo();
    // The wait of ShowInterstitialWhenLoading / ShowAppOpenWhenLoading (Interstitial or AppOpen).
    engine::Coroutine WaitWhileLoading(SupportedAdTypes format, std::function<void()> actionCompleted);
    engine::Coroutine ReShowBannerAfterFullScreenAd();
    // Banner by priority: the first network not yet asked.
    void LoadBannerByPriority();
    // Every frame: a banner request when the connection comes back.
    void CheckBannerConnectivity();
    void ReportBanner(AdEventData& data);
    void ReportMrec(AdEvent& event, AdEventData& data);
    // The callback each banner show hands the network: BannerDisplayedResult while the manager lives.
    std::function<void(bool)> BannerCallback();
    void HideLoadingPopup();
    void RunShowWatchdog();

    // The entry of `adapter` in allAdvertisers, or null.
    std::shared_ptr<Advertiser> EntryOf(const ICustomAds* adapter) const;
    std::string NetworkName(const ICustomAds* adapter) const;

    // Full-screen reports: stamp the placement, count and tell analytics, then the event.
    void Report(SupportedAdTypes format, AdEventData& data, const std::string& placement);
    // Each matches the report to its request; `then` publishes it (before the caller's
    // continuation runs). A report that matches nothing is logged and dropped: false.
    bool TrackOpened(SupportedAdTypes format, AdEventData& data, const std::function<void()>& then);
    bool TrackClosed(SupportedAdTypes format, AdEventData& data, const std::function<void()>& then);
    bool TrackShowFailed(SupportedAdTypes format, AdEventData& data, const std::function<void()>& then);
    const std::string& PositionOf(SupportedAdTypes format) const;
    void RaiseNative(AdEvent& event, AdEventData& data);

    AdShowTracker shows_;
    std::unique_ptr<AdStepReporter> reporter_;
    bool consentStepDone_ = false;
    // An MREC is on screen now (isShowingMrec stays set while an app-open ad hides it).
    bool mrecOnScreen_ = false;
};

}  // namespace OrbToolKit
