/*
 * Loads, shows and reports interstitial, rewarded and app-open ads through the MobileAds SDK for
 * the Advertisements manager. The three formats share one path: Fields hands out references to a
 * format's own members, StartLoad sends the request, OnLoaded or OnLoadFailed takes the answer,
 * and a Showing record decides which events of a shown ad still count. InitializeAds has to come
 * first, because it fills in the unit ids without which no load starts. Open, close and reward
 * events of interstitials and rewarded videos mostly raise flags that Update works off in a later
 * step, while app-open events are handled at once.
 */
#include "toolkit/ads/CustomAdmob.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Registration.h"
#include "engine/core/Core.h"
#include "engine/core/StringFormat.h"
#include "engine/core/WeakCall.h"
#include "engine/platform/WallClock.h"
#include "toolkit/ads/Advertisements.h"
#include "toolkit/ads/DeviceUtility.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/firebase/AnalyticsVocabulary.h"

namespace OrbToolKit {

using engine::Debug;
using MobileAds::AdFormat;

namespace {

// Every format other than Rewarded and AppOpen maps to Interstitial, banner included, so this is
// meant for the three full-screen formats only.
AdFormat SdkFormat(SupportedAdTypes format) {
    switch (format) {
        case SupportedAdTypes::Rewarded:
            return AdFormat::Rewarded;
        case SupportedAdTypes::AppOpen:
            return AdFormat::AppOpen;
        default:
            return AdFormat::Interstitial;
    }
}

// Index of the format's own counter in loadSerial_, taken from the SDK's enum value. Separate
// counters keep a new rewarded load from making a pending interstitial answer look late.
size_t Slot(SupportedAdTypes format) {
    return static_cast<size_t>(SdkFormat(format));
}

const char* FormatWord(SupportedAdTypes format) {
    switch (format) {
        case SupportedAdTypes::Rewarded:
            return "Rewarded";
        case SupportedAdTypes::AppOpen:
            return "App open ad";
        default:
            return "Interstitial";
    }
}

}  // namespace

Advertisements* CustomAdmob::Manager() {
    return Advertisements::Instance();
}

void CustomAdmob::DebugLine(const std::string& line) const {
    if (debug) Debug::Log(line);
}

// Without an OrbCommon instance the connection counts as present, so a missing helper doesn't hold
// back the loads.
bool CustomAdmob::Online() const {
    OrbCommon* common = OrbCommon::Instance();
    return !common || common->IsInternetAvailability();
}

// ---- start ------------------------------------------------------------------------------------

void CustomAdmob::InitializeAds(UserConsent userConsent, UserConsent userCcpaConsent,
                                const std::vector<PlatformSettings>& platformSettings) {
    // Copied ahead of the initialized check, so a repeated call still picks up changed debug and
    // retry settings although the rest of the start is skipped.
    if (Advertisements* ads = Manager()) {
        debug = ads->debug;
        maxRetryCount = ads->maxRetryLoadAd;
        waitAdditionRetryLoadAd = ads->waitAdditionRetryLoadAd;
    }
    if (initialized) return;
    DebugLine("Admob Start Initialization");

    // The first Android entry wins if there are several. The pointer looks into the caller's
    // vector, so the ids are copied out below and the pointer isn't kept.
    const PlatformSettings* android = nullptr;
    for (const PlatformSettings& platform : platformSettings)
        if (platform.platform == SupportedPlatforms::Android) {
            android = &platform;
            break;
        }
    // Leaves before initialized is set, so a later call that does bring Android settings can still
    // complete the start.
    if (!android) {
        Debug::LogError(
            "CustomAdmob: the AdMob entry of AdSettingsData has no Android platform settings, so there are "
            "no ad "
            "unit ids; AdMob serves no ads in this run. Add an \"Android\" entry to its platformSettings.");
        return;
    }
    bannerId = android->idBanner.id;
    interstitialId = android->idInterstitial.id;
    rewardedVideoId = android->idRewarded.id;
    appOpenId = android->idAppOpen.id;
    nativeId = android->idNative.id;
    directedForChildren = android->directedForChildren;

    // The configuration is handed to the SDK before Initialize, and so before InitComplete starts
    // the first load. For a child-directed app it limits content to rating G and sets both the
    // child and the under-age tags; otherwise the SDK's defaults stay in place. The
    // designedForFamilies text is kept for the extras that CreateRequest adds.
    MobileAds::RequestConfiguration configuration;
    if (directedForChildren) {
        designedForFamilies = "true";
        configuration.maxAdContentRating = MobileAds::MaxAdContentRating::G;
        configuration.tagForChildDirectedTreatment = MobileAds::TagForChildDirectedTreatment::True;
        configuration.tagForUnderAgeOfConsent = MobileAds::TagForUnderAgeOfConsent::True;
    } else {
        designedForFamilies = "false";
    }
    MobileAds::IMobileAdsSdk& sdk = MobileAds::Sdk();
    sdk.SetRequestConfiguration(configuration);
    sdk.SetiOSAppPauseOnBackground(true);
    sdk.SetRaiseAdEventsOnMainThread(true);

    DebugLine("Admob Banner ID: " + bannerId);
    DebugLine("Admob Interstitial ID: " + interstitialId);
    DebugLine("Admob Rewarded Video ID: " + rewardedVideoId);
    DebugLine("Admob App Open ID: " + appOpenId);
    DebugLine("Admob Native Ad ID: " + nativeId);
    DebugLine(std::string("Admob Directed for children: ") + (directedForChildren ? "True" : "False"));

    // Only an explicit Deny gives "1"; any other value, an unanswered question included, gives
    // "0". Set before the SDK starts because the loads begun by InitComplete already read both
    // strings in CreateRequest.
    consent = userConsent == UserConsent::Deny ? "1" : "0";
    ccpaConsent = userCcpaConsent == UserConsent::Deny ? "1" : "0";
    sdk.Initialize(OnMainThread<MobileAds::InitializationStatus>(
        [](CustomAdmob& adapter, MobileAds::InitializationStatus status) { adapter.InitComplete(status); }));
    // Marks the start as requested, not as finished: the first loads wait for InitComplete.
    initialized = true;
}

void CustomAdmob::InitComplete(const MobileAds::InitializationStatus& status) {
    if (debug) {
        Debug::Log(ToString() + " Init Complete: ");
        for (const auto& [className, adapterStatus] : status)
            Debug::Log(className + " " + adapterStatus.state + " " + adapterStatus.description);
    }
    if (Advertisements* ads = Manager()) {
        // The token keeps a second completion from subscribing twice, which would run the manual
        // load handler twice for one signal. OnDestroy uses the same token to unsubscribe.
        if (!manualLoadToken_) {
            manualLoadToken_ =
                ads->ActionLoadAdManual.Subscribe(engine::WeakCall(this, &CustomAdmob::ActionLoadAdsManual));
        }
        // Formats marked as manual wait for ActionLoadAdsManual unless the mode is Automatic,
        // which overrides the marks. With loadAdsType Manual, rewardLoadManual true and
        // interLoadManual false, the interstitial loads here and the rewarded video waits. A
        // format with an empty id is skipped in either mode.
        const bool automatic = ads->loadAdsType == LoadAdsType::Automatic;
        if (!nativeId.empty() && (automatic || !ads->nativeLoadManual)) LoadNativeAd();
        if (!appOpenId.empty() && (automatic || !ads->appOpenLoadManual)) LoadAppOpenAd();
        if (!interstitialId.empty() && (automatic || !ads->interLoadManual)) LoadInterstitial();
        if (!rewardedVideoId.empty() && (automatic || !ads->rewardLoadManual)) LoadRewardedVideo();
    }
}

void CustomAdmob::ActionLoadAdsManual() {
    // A repeated signal stops here. The flag is set before the manager and the mode are looked at,
    // so the first call counts whatever it finds.
    if (isCallActionLoadAds) return;
    isCallActionLoadAds = true;
    Advertisements* ads = Manager();
    if (!ads || ads->loadAdsType != LoadAdsType::Manual) return;
    // The counterpart of the conditions in InitComplete: in Manual mode each format is started
    // either there or here, not in both.
    if (!nativeId.empty() && ads->nativeLoadManual) LoadNativeAd();
    if (!appOpenId.empty() && ads->appOpenLoadManual) LoadAppOpenAd();
    if (!interstitialId.empty() && ads->interLoadManual) LoadInterstitial();
    if (!rewardedVideoId.empty() && ads->rewardLoadManual) LoadRewardedVideo();
}

MobileAds::AdRequest CustomAdmob::CreateRequest(SupportedAdTypes supportedAdTypes) {
    MobileAds::AdRequest request;
    // In npa a "1" asks for non-personalized ads, and in rdp it asks for restricted data
    // processing. The values are read when the request is built, so a changed answer reaches the
    // next load without a restart.
    request.extras = {
        {"npa", consent}, {"is_designed_for_families", designedForFamilies}, {"rdp", ccpaConsent}};
    // The collapsible flag lasts for one request built here, whatever its format, since it is
    // cleared below in every case. A collapsible banner therefore has to set it directly before
    // its own request is created.
    if (supportedAdTypes == SupportedAdTypes::Banner && isCallLoadCollapsibleBanner)
        AddCollapsibleExtras(request);
    isCallLoadCollapsibleBanner = false;
    return request;
}

// ---- records ------------------------------------------------------------------------------------

CustomAdmob::FormatFields CustomAdmob::Fields(SupportedAdTypes format) {
    // The returned bundle holds references, which is why callers can write retry, ad or reloadTime
    // through a const FormatFields and change the adapter itself. The initializers are positional:
    // their order has to match the struct, and two neighbouring bools or floats swapped by mistake
    // would still compile. The last two entries are member pointers, called as
    // (this->*fields.load)().
    switch (format) {
        case SupportedAdTypes::Rewarded:
            return {rewardedVideoId,
                    adSourceNameRewarded,
                    rewardedVideo,
                    showingRewarded_,
                    currentRetryRewardedVideo,
                    reloadTimeOfRewardVideo,
                    rewardedVideoFailedToLoad,
                    isLockReloadReward,
                    timeShowRewarded,
                    &CustomAdmob::LoadRewardedVideo,
                    &CustomAdmob::IsRewardVideoAvailable};
        case SupportedAdTypes::AppOpen:
            return {appOpenId,
                    adSourceNameAppOpen,
                    appOpenAd,
                    showingAppOpen_,
                    currentRetryAppOpen,
                    reloadTimeOfAppOpen,
                    appOpenFailedToLoad,
                    isLockReloadAppOpen,
                    timeShowAppOpen,
                    &CustomAdmob::LoadAppOpenAd,
                    &CustomAdmob::IsAppOpenAvailable};
        // Formats outside the three full-screen ones land on the interstitial's members, as they
        // do in SdkFormat, so nothing else should be passed in.
        default:
            return {interstitialId,
                    adSourceNameInterstitial,
                    interstitial,
                    showingInterstitial_,
                    currentRetryInterstitial,
                    reloadTimeOfInterstitial,
                    interstitialFailedToLoad,
                    isLockReloadInter,
                    timeShowInterstitial,
                    &CustomAdmob::LoadInterstitial,
                    &CustomAdmob::IsInterstitialAvailable};
    }
}

// The source is the name stored by the last successful load. Records made before an answer arrives
// pass false for withSource, because the name would still be that of the previous ad.
AdEventData CustomAdmob::Record(SupportedAdTypes format, const char* action, bool withSource) {
    const FormatFields fields = Fields(format);
    AdEventData data;
    data.AdPlatForm = kNetworkName;
    data.AdUnitName = fields.id;
    data.AdAction = action;
    if (withSource) data.AdSource = fields.source;
    return data;
}

// ---- loading ------------------------------------------------------------------------------------

void CustomAdmob::LoadInterstitial() {
    StartLoad(SupportedAdTypes::Interstitial);
}
void CustomAdmob::LoadRewardedVideo() {
    StartLoad(SupportedAdTypes::Rewarded);
}
void CustomAdmob::LoadAppOpenAd() {
    StartLoad(SupportedAdTypes::AppOpen);
}

void CustomAdmob::StartLoad(SupportedAdTypes format) {
    const FormatFields fields = Fields(format);
    const std::string& id = fields.id;
    if (id.empty()) return;
    // Offline, no request goes out and no retry is used up. The mark makes Update start the load
    // once the connection is back, provided the format still has no ad to show.
    if (!Online()) {
        fields.lockReload = true;
        return;
    }
    Advertisements* ads = Manager();
    AdEventData callLoad = Record(format, "call_load", false);
    if (ads) {
        if (format == SupportedAdTypes::Interstitial) ads->HandleInterstitialCallLoad(callLoad);
        if (format == SupportedAdTypes::Rewarded) ads->HandleRewardedCallLoad(callLoad);
        if (format == SupportedAdTypes::AppOpen) ads->HandleAppOpenCallLoad(callLoad);
    }
    if (format == SupportedAdTypes::Interstitial) DebugLine("Admob Start Loading Interstitial ID " + id);
    if (format == SupportedAdTypes::Rewarded) DebugLine("Admob Start Loading Rewarded Video");

    Ad& current = fields.ad;
    // The ad on screen stays with its show (its close is still to come); any other is let go.
    if (current && current != fields.showing.ad) current->Destroy();
    // From here until the answer arrives the format has no ad, so its availability check returns
    // false and the show methods do nothing. An ad on screen lives on through the pointer in its
    // Showing record.
    current = nullptr;

    AdEventData request = Record(format, "request", false);
    if (ads) {
        if (format == SupportedAdTypes::Interstitial) ads->HandleInterstitialRequest(request);
        if (format == SupportedAdTypes::Rewarded) ads->HandleRewardedRequest(request);
        if (format == SupportedAdTypes::AppOpen) ads->HandleAppOpenRequest(request);
    }
    // Numbers the load so that OnLoaded can tell a late answer. If load 4 is still pending when
    // load 5 starts, the answer to 4 finds the counter at 5 and is dropped, and only the answer to
    // 5 is stored.
    const uint64_t serial = ++loadSerial_[Slot(format)];
    MobileAds::AdRequest adRequest =
        format == SupportedAdTypes::AppOpen ? MobileAds::AdRequest{} : CreateRequest(format);
    MobileAds::Sdk().Load(
        SdkFormat(format), id, adRequest,
        OnMainThread<Ad, std::optional<MobileAds::AdError>>(
            [format, serial](CustomAdmob& adapter, Ad ad, std::optional<MobileAds::AdError> error) {
                adapter.OnLoaded(format, serial, std::move(ad), error);
            }));
}

void CustomAdmob::OnLoaded(SupportedAdTypes format, uint64_t serial, Ad ad,
                           const std::optional<MobileAds::AdError>& error) {
    if (serial != loadSerial_[Slot(format)]) {
        // A newer load of the format was made since: this answer is late.
        Debug::Log(std::string("CustomAdmob: dropped the answer to an earlier ") + FormatWord(format) +
                   " load");
        // A late ad is stored nowhere, so it is released here instead of replacing the newer
        // load's result.
        if (ad) ad->Destroy();
        return;
    }
    // An answer with neither ad nor error is turned into an error with code -1, so that it takes
    // the normal failure path and still gets its retry.
    if (!ad || error) {
        OnLoadFailed(format, error ? *error : MobileAds::AdError{-1, "", "no ad and no error", ""});
        return;
    }
    const FormatFields fields = Fields(format);
    fields.ad = ad;
    // The events are attached before the manager hears of the load, since a handler of the loaded
    // event could show the ad straight away.
    AttachEvents(format, ad);
    // A success clears the count, so the next failure starts again at the shortest delay with the
    // full number of retries.
    fields.retry = 0;
    // Has to be stored before the records below are built, because they read the source back
    // through Fields.
    fields.source = ad->GetResponseInfo().loadedAdSourceName;
    Advertisements* ads = Manager();
    switch (format) {
        case SupportedAdTypes::Interstitial: {
            DebugLine("Admob Interstitial Loaded");
            AdEventData loaded = Record(format, "loaded", true);
            if (ads) ads->HandleInterstitialLoaded(loaded);
            break;
        }
        case SupportedAdTypes::Rewarded: {
            DebugLine("Admob Rewarded Video Loaded.");
            AdEventData loaded = Record(format, "loaded", true);
            if (ads) ads->HandleRewardedLoaded(loaded);
            break;
        }
        default: {
            DebugLine("App Open ad loaded. Please background the app and return.");
            // The constant is in hours and is turned into seconds; a value of 4, for example,
            // would give 14400. IsAppOpenAvailable compares this moment with the wall clock and
            // refuses the ad from then on.
            appOpenExpireTime = engine::WallClock::Now().AddSeconds(APPOPEN_TIMEOUT_HOURS * 3600);
            AdEventData loaded = Record(format, "loaded", true);
            if (ads) ads->HandleAppOpenLoaded(loaded);
            break;
        }
    }
}

// Logs and reports the failure first and schedules the retry last. The number in the log is
// therefore the count of retries made before this failure: the first failure after a success logs
// 0.
void CustomAdmob::OnLoadFailed(SupportedAdTypes format, const MobileAds::AdError& error) {
    const std::string text = error.ToString();
    const std::string code = engine::FormatInt(error.code);
    Advertisements* ads = Manager();
    AdEventData failed = Record(format, "load_failed", true);
    failed.AdErrorMessage = Advertisements::ConvertErrorMessage(code);
    const AdLoadFailedData details{error.domain, code, error.message, error.responseInfo, ""};
    switch (format) {
        case SupportedAdTypes::Interstitial:
            Debug::Log("Load error string: " + text);
            DebugLine("Admob Interstitial Load Failed, Retry Number [" +
                      engine::FormatInt(currentRetryInterstitial) + "]");
            DebugLine("Admob Interstitial -> Load error string: " + text);
            DebugLine("Admob Interstitial -> Response info: " + error.responseInfo);
            interstitialErrorLoadFailed = details;
            if (ads) ads->HandleInterstitialLoadFailed(failed);
            break;
        case SupportedAdTypes::Rewarded:
            DebugLine("Admob Rewarded Video Load Failed, Retry Number [" +
                      engine::FormatInt(currentRetryRewardedVideo) + "]");
            DebugLine("Admob Rewarded Video -> Load error string: " + text);
            DebugLine("Admob Rewarded Video -> Response info: " + error.responseInfo);
            rewardedErrorLoadFailed = details;
            if (ads) ads->HandleRewardedLoadFailed(failed);
            break;
        default:
            DebugLine("App open ad failed to load with error: " + text);
            DebugLine("Admob App Open Load Failed, Retry Number [" + engine::FormatInt(currentRetryAppOpen) +
                      "]");
            if (ads) ads->HandleAppOpenLoadFailed(failed);
            break;
    }
    ScheduleRetry(format);
}

// Counts the retry and marks the reload as due; the timer itself is started by Update. With
// maxRetryCount 3, three failures in a row schedule retries 1, 2 and 3, and a fourth returns at
// once with the count still at 3. That value is what OnApplicationFocus looks for to give the
// format another attempt.
void CustomAdmob::ScheduleRetry(SupportedAdTypes format) {
    const FormatFields fields = Fields(format);
    if (fields.retry >= maxRetryCount) return;
    ++fields.retry;
    const char* word = format == SupportedAdTypes::Rewarded  ? "Admob RETRY Reward Video "
                       : format == SupportedAdTypes::AppOpen ? "Admob RETRY App Open "
                                                             : "Admob RETRY Interstitial ";
    DebugLine(word + engine::FormatInt(fields.retry));
    fields.reloadTime = RetryDelay(fields.retry);
    fields.reloadDue = true;
}

// Doubles the wait with each retry on top of a fixed addition, and caps the exponent at 6. With an
// addition of 1, retry 1 waits 3, retry 3 waits 9, and retry 6 and all later ones wait 65.
float CustomAdmob::RetryDelay(int retry) const {
    return waitAdditionRetryLoadAd + static_cast<float>(std::pow(2.0, std::min(6, retry)));
}

// An ad that is on screen is only let go of, not destroyed: its Showing record keeps it alive so
// that its close event can still be matched.
void CustomAdmob::DestroyAppOpenAd() {
    if (appOpenAd && appOpenAd != showingAppOpen_.ad) appOpenAd->Destroy();
    appOpenAd = nullptr;
}

// ---- availability -------------------------------------------------------------------------------

bool CustomAdmob::IsInterstitialAvailable() {
    return interstitial && interstitial->CanShowAd();
}

bool CustomAdmob::IsRewardVideoAvailable() {
    return rewardedVideo && rewardedVideo->CanShowAd();
}

// App-open ads also have to be younger than the limit set in OnLoaded. An expired ad isn't removed
// here; it merely counts as unavailable until a load replaces it.
bool CustomAdmob::IsAppOpenAvailable() {
    // An ad already shown is used up, even before its replacement has loaded.
    return appOpenAd && appOpenAd->CanShowAd() && engine::WallClock::Now() < appOpenExpireTime;
}

// ---- showing ------------------------------------------------------------------------------------

void CustomAdmob::ShowInterstitial(std::function<void()> InterstitialClosed) {
    // With no ad ready the callback is neither stored nor called, so a caller that waits for it
    // has to check the availability first.
    if (!IsInterstitialAvailable()) return;
    ReportMeasured(SupportedAdTypes::Interstitial, "call_show");
    OnInterstitialClosed = std::move(InterstitialClosed);
    // The record has to be in place before Show, because Accept drops events whose ad isn't the
    // one named here. A fresh Showing also clears the marks left by the previous show.
    showingInterstitial_ = Showing{interstitial};
    interstitial->Show();
}

void CustomAdmob::ShowInterstitial(std::function<void(std::string)> InterstitialClosed) {
    if (!IsInterstitialAvailable()) return;
    // Kept in a member of its own, because this callback also receives the network's name.
    // CallInterstitialClosed runs whichever of the two is set.
    OnInterstitialClosedWithAdvertiser = std::move(InterstitialClosed);
    showingInterstitial_ = Showing{interstitial};
    interstitial->Show();
}

void CustomAdmob::ShowRewardVideo(std::function<void(bool)> CompleteMethod) {
    if (!IsRewardVideoAvailable()) return;
    ReportMeasured(SupportedAdTypes::Rewarded, "call_show");
    OnCompleteMethod = std::move(CompleteMethod);
    showingRewarded_ = Showing{rewardedVideo};
    ShowRewardedNow();
}

void CustomAdmob::ShowRewardVideo(std::function<void(bool, std::string)> CompleteMethod) {
    if (!IsRewardVideoAvailable()) return;
    OnCompleteMethodWithAdvertiser = std::move(CompleteMethod);
    showingRewarded_ = Showing{rewardedVideo};
    ShowRewardedNow();
}

// Shared end of both ShowRewardVideo overloads. They must have checked the availability and filled
// showingRewarded_ with the same video first, since the pointer is used unchecked and Accept
// compares the reward's ad with that record.
void CustomAdmob::ShowRewardedNow() {
    // The video keeps its reward callback: it names the video weakly, or the two would keep each
    // other alive.
    std::weak_ptr<MobileAds::FullScreenAd> video = rewardedVideo;
    rewardedVideo->Show(OnMainThread<MobileAds::Reward>([video](CustomAdmob& adapter, MobileAds::Reward) {
        if (Ad shown = video.lock()) adapter.OnUserEarnedReward(shown);
    }));
}

// Leaves OnAppOpenAdClosed as it is, so a callback kept by an earlier call of the other overload
// runs when this ad closes.
void CustomAdmob::ShowAppOpenAd() {
    if (!IsAppOpenAvailable()) return;
    ReportMeasured(SupportedAdTypes::AppOpen, "call_show");
    showingAppOpen_ = Showing{appOpenAd};
    appOpenAd->Show();
}

void CustomAdmob::ShowAppOpenAd(std::function<void()> AppOpenAdClosed) {
    if (!IsAppOpenAvailable()) {
        // Kept for the next close or failed show of an app-open ad.
        OnAppOpenAdClosed = std::move(AppOpenAdClosed);
        return;
    }
    ReportMeasured(SupportedAdTypes::AppOpen, "call_show");
    if (appOpenAd->CanShowAd()) OnAppOpenAdClosed = std::move(AppOpenAdClosed);
    showingAppOpen_ = Showing{appOpenAd};
    appOpenAd->Show();
}

// ---- the ads' events ------------------------------------------------------------------------------

void CustomAdmob::AttachEvents(SupportedAdTypes format, const Ad& ad) {
    // The ad owns these handlers, so a strong pointer in them would keep the ad alive through
    // itself.
    std::weak_ptr<MobileAds::FullScreenAd> weak = ad;
    // The events name their ad, so that an event of an ad that has been replaced is recognised.
    auto resolve = [weak] { return weak.lock(); };
    MobileAds::FullScreenAdEvents events;
    events.OnAdFullScreenContentOpened = OnMainThread<>([format, resolve](CustomAdmob& adapter) {
        if (Ad shown = resolve()) adapter.OnAdOpened(format, shown);
    });
    events.OnAdFullScreenContentClosed = OnMainThread<>([format, resolve](CustomAdmob& adapter) {
        if (Ad shown = resolve()) adapter.OnAdClosed(format, shown);
    });
    events.OnAdFullScreenContentFailed =
        OnMainThread<MobileAds::AdError>([format, resolve](CustomAdmob& adapter, MobileAds::AdError error) {
            if (Ad shown = resolve()) adapter.OnAdFailedToShow(format, shown, error);
        });
    events.OnAdClicked = OnMainThread<>([format, resolve](CustomAdmob& adapter) {
        if (Ad shown = resolve()) adapter.OnAdClicked(format, shown);
    });
    // Unlike the other events, a payment is passed on even when its ad no longer exists, with a
    // null pointer, so the revenue is still reported.
    events.OnAdPaid =
        OnMainThread<MobileAds::AdValue>([format, resolve](CustomAdmob& adapter, MobileAds::AdValue value) {
            adapter.OnAdPaid(format, resolve(), value);
        });
    ad->SetEvents(std::move(events));
}

// Lets an event through only if it belongs to the ad of the current Showing and hasn't been seen
// yet. A reward is exempt from the ended() test because it may arrive after the close: closed
// followed by reward passes, while a second closed is dropped. The caller sets the matching mark
// on the returned record. That pointer stays valid after the temporary bundle is gone, because it
// refers to the adapter's own member.
CustomAdmob::Showing* CustomAdmob::Accept(SupportedAdTypes format, const Ad& ad, const char* event) {
    Showing& showing = Fields(format).showing;
    const bool repeated = (std::string_view(event) == "opened" && showing.opened) ||
                          (std::string_view(event) == "closed" && showing.closed) ||
                          (std::string_view(event) == "reward" && showing.rewarded) ||
                          (std::string_view(event) != "reward" && showing.ended());
    if (showing.ad != ad || repeated) {
        Debug::Log(std::string("CustomAdmob: dropped a late or repeated ") + FormatWord(format) + " " +
                   event + " event");
        return nullptr;
    }
    return &showing;
}

void CustomAdmob::OnAdOpened(SupportedAdTypes format, const Ad& ad) {
    Showing* showing = Accept(format, ad, "opened");
    if (!showing) return;
    showing->opened = true;
    // Interstitial and rewarded openings are left for Update to report; the app-open one is
    // reported directly.
    if (format == SupportedAdTypes::Interstitial) {
        isInterShowCallback = true;
    } else if (format == SupportedAdTypes::Rewarded) {
        isRewardShowCallback = true;
    } else {
        AdEventData open = Record(format, "open", true);
        if (Advertisements* ads = Manager()) ads->HandleAppOpenOpen(open);
    }
}

void CustomAdmob::OnAdClosed(SupportedAdTypes format, const Ad& ad) {
    Showing* showing = Accept(format, ad, "closed");
    if (!showing) return;
    showing->closed = true;
    if (format == SupportedAdTypes::Interstitial) {
        isInterCloseCallback = true;
        return;
    }
    if (format == SupportedAdTypes::Rewarded) {
        isRewardCloseCallback = true;
        return;
    }
    // Only app-open ads get this far. The replacement is requested before the callback runs, so
    // the time the callback takes doesn't delay the load.
    ReportMeasured(format, "closed");
    LoadAppOpenAd();
    CallAppOpenClosed();
}

void CustomAdmob::OnAdFailedToShow(SupportedAdTypes format, const Ad& ad, const MobileAds::AdError& error) {
    Showing* showing = Accept(format, ad, "failed");
    if (!showing) return;
    showing->failed = true;
    AdEventData failed = Record(format, "show_failed", true);
    failed.AdErrorMessage = Advertisements::ConvertErrorMessage(engine::FormatInt(error.code));
    Advertisements* ads = Manager();
    switch (format) {
        // A failed show still runs the close callback, so the caller that was waiting for the
        // interstitial can go on. The reload is handed to Update with the waterfall delay and
        // doesn't touch the retry count, as the load itself had succeeded.
        case SupportedAdTypes::Interstitial: {
            Fields(format).reloadTime = waitWaterfallLoadAd;
            Fields(format).reloadDue = true;
            CallInterstitialClosed();
            if (ads) ads->HandleInterstitialShowFailed(failed);
            break;
        }
        case SupportedAdTypes::Rewarded:
            DebugLine("Admob OnAdFailedToShow " + error.message);
            Fields(format).reloadTime = waitWaterfallLoadAd;
            Fields(format).reloadDue = true;
            if (ads) ads->HandleRewardShowFailed(failed);
            break;
        // An app-open ad is replaced at once instead of after a delay, and its close callback runs
        // here too.
        default: {
            LoadAppOpenAd();
            CallAppOpenClosed();
            if (ads) ads->HandleAppOpenShowFailed(failed);
            break;
        }
    }
}

// Clicks don't pass through Accept, so one that arrives after the close, or a second one on the
// same ad, is still reported.
void CustomAdmob::OnAdClicked(SupportedAdTypes format, const Ad& /*ad*/) {
    if (format == SupportedAdTypes::Interstitial) DebugLine("Admob InterstitialClicked");
    if (format == SupportedAdTypes::Rewarded) DebugLine("Admob OnAdClicked");
    AdEventData clicked = Record(format, "clicked", true);
    Advertisements* ads = Manager();
    if (!ads) return;
    if (format == SupportedAdTypes::Interstitial) ads->HandleInterstitialClicked(clicked);
    if (format == SupportedAdTypes::Rewarded) ads->HandleRewardedClicked(clicked);
    if (format == SupportedAdTypes::AppOpen) ads->HandleAppOpenClicked(clicked);
}

void CustomAdmob::OnAdPaid(SupportedAdTypes format, const Ad& ad, const MobileAds::AdValue& value) {
    Debug::Log(std::string(FormatWord(format)) + " received a paid event. (currency: " + value.currencyCode +
               ", value: " + engine::FormatInt(value.valueMicros));
    // These checks only write to the log; the payment is recorded either way. When the paying ad
    // is gone, the app-open ad now loaded is looked at in its place.
    if (format == SupportedAdTypes::AppOpen) {
        if (!ad && !appOpenAd) {
            Debug::LogError("App Open Ad Is Null");
        } else if ((ad ? ad : appOpenAd)->GetResponseInfo().responseId.empty()) {
            Debug::LogError("App Open Ad Get Response Info Is Null");
        }
    }
    const FormatFields fields = Fields(format);
    const AdPaidData paid = PaidRecord(value, fields.source, fields.id);
    const auto units = static_cast<float>(paid.Value);
    if (format == SupportedAdTypes::Interstitial) interstitialPaidData = paid;
    if (format == SupportedAdTypes::Rewarded) rewardedPaidData = paid;
    if (format == SupportedAdTypes::AppOpen) appOpenPaidData = paid;
    Advertisements* ads = Manager();
    if (!ads) return;
    // The manager gets each payment twice in different shapes: first the full AdPaidData for all
    // networks and formats, then a per-format event record that carries only the amount in
    // currency units.
    ads->HandlePaidEvent(SupportedAdvertisers::Admob, format, paid);
    AdEventData record = Record(format, "paid", true);
    record.AdPaidValue = units;
    if (format == SupportedAdTypes::Interstitial) ads->HandleInterstitialPaid(record);
    if (format == SupportedAdTypes::Rewarded) ads->HandleRewardedPaid(record);
    if (format == SupportedAdTypes::AppOpen) ads->HandleAppOpenPaid(record);
}

// Keeps the amount both in micros and in currency units, where one unit is 1,000,000 micros. A
// valueMicros of 2500 gives DefaultValue and MicroValue 2500 and Value 0.0025.
AdPaidData CustomAdmob::PaidRecord(const MobileAds::AdValue& value, const std::string& source,
                                   const std::string& adUnit) {
    AdPaidData paid;
    paid.DefaultValue = static_cast<double>(value.valueMicros);
    paid.MicroValue = static_cast<double>(value.valueMicros);
    // Currency units in single precision, as the network's own adapters compute them.
    paid.Value = static_cast<float>(value.valueMicros) / 1000000.0f;
    paid.Precision = value.precision;
    paid.Mediation = source;
    paid.AdUnit = adUnit;
    paid.CurrencyCode = value.currencyCode;
    return paid;
}

// Only notes the reward; the player's callback runs from HandleRewardEarnedNow when Update sees
// the flag.
void CustomAdmob::OnUserEarnedReward(const Ad& ad) {
    Showing* showing = Accept(SupportedAdTypes::Rewarded, ad, "reward");
    if (!showing) return;
    showing->rewarded = true;
    DebugLine(ToString() + "Admob Handle RewardedVideoWatched");
    isRewardEarnCallback = true;
}

// ---- per frame ------------------------------------------------------------------------------------

void CustomAdmob::Update() {
    constexpr SupportedAdTypes kFormats[] = {SupportedAdTypes::Interstitial, SupportedAdTypes::Rewarded,
                                             SupportedAdTypes::AppOpen};
    // Turns the marks left by failed loads and shows into timers. Each mark is cleared before
    // Invoke, or every following frame would start another timer for the same failure.
    for (SupportedAdTypes format : kFormats) {
        const FormatFields fields = Fields(format);
        if (!fields.reloadDue) continue;
        fields.reloadDue = false;
        Invoke(fields.load, fields.reloadTime);
    }
    // Native ads follow the same pattern with members of their own, because Fields doesn't cover
    // them.
    if (nativeAdFailedToLoad) {
        nativeAdFailedToLoad = false;
        Invoke(&CustomAdmob::LoadNativeAd, reloadTimeOfNativeAd);
    }

    Advertisements* ads = Manager();
    // Every flag is cleared before its handler runs, so an event raised from inside a handler
    // isn't wiped afterwards but waits for its turn. When close and reward arrive between the same
    // two frames, the close is reported and the next video requested first, and the reward
    // callback follows.
    if (isRewardCloseCallback) {
        isRewardCloseCallback = false;
        HandleRewardedClosedNow();
    }
    if (isRewardShowCallback) {
        isRewardShowCallback = false;
        DebugLine("Admob OnAdOpening ");
        AdEventData open = Record(SupportedAdTypes::Rewarded, "open", true);
        if (ads) ads->HandleRewardedOpen(open);
    }
    if (isRewardEarnCallback) {
        isRewardEarnCallback = false;
        HandleRewardEarnedNow();
    }
    // The opening is handled ahead of the close, so the manager hears of them in that order even
    // when both arrived since the last frame.
    if (isInterShowCallback) {
        isInterShowCallback = false;
        AdEventData open = Record(SupportedAdTypes::Interstitial, "open", true);
        if (ads) ads->HandleInterstitialOpen(open);
    }
    if (isInterCloseCallback) {
        isInterCloseCallback = false;
        HandleInterstitialClosedNow();
    }
    if (isBannerLoadedCallback) {
        isBannerLoadedCallback = false;
        HandleBannerLoadedNow();
    }
    if (isBannerShowCallback) {
        isBannerShowCallback = false;
        HandleBannerImpressionNow();
    }
    RunConsentTimeOut();

    // Starts the loads that StartLoad put off while offline. The mark is cleared before the load
    // because StartLoad sets it again if the connection has dropped meanwhile; the other order
    // would lose that request.
    if (Online()) {
        for (SupportedAdTypes format : kFormats) {
            const FormatFields fields = Fields(format);
            if (!fields.lockReload) continue;
            fields.lockReload = false;
            if (!(this->*fields.available)()) (this->*fields.load)();
        }
    } else {
        // While offline the counts are held at zero, so each format has its full number of retries
        // once the connection returns.
        for (SupportedAdTypes format : kFormats)
            Fields(format).retry = 0;
        currentRetryNativeAd = 0;
    }
}

// One stamp per format serves both measurements, because every report moves it to the present. A
// show at 100 s, its close at 130.5 s and the next show at 190.5 s give an AdDuration of 30500 ms
// and then an AdDistance of 60000 ms. Unscaled time is used so that a paused game, with its time
// scale at 0, doesn't distort the figures. Any action other than "closed" counts as a show.
void CustomAdmob::ReportMeasured(SupportedAdTypes format, const char* action) {
    const FormatFields fields = Fields(format);
    const bool closing = std::string_view(action) == "closed";
    AdEventData record = Record(format, action, closing);
    const float now = engine::Time::unscaledTime();
    // A show is measured from the previous show or close of its format, a close from its show.
    const int64_t milliseconds = static_cast<int64_t>((now - fields.showStamp) * 1000);
    (closing ? record.AdDuration : record.AdDistance) = milliseconds;
    if (Advertisements* ads = Manager()) {
        if (format == SupportedAdTypes::Interstitial)
            closing ? ads->HandleInterstitialClosed(record) : ads->HandleInterstitialCallShow(record);
        if (format == SupportedAdTypes::Rewarded)
            closing ? ads->HandleRewardedClosed(record) : ads->HandleRewardedCallShow(record);
        if (format == SupportedAdTypes::AppOpen)
            closing ? ads->HandleAppOpenClosed(record) : ads->HandleAppOpenCallShow(record);
    }
    fields.showStamp = now;
}

// Both callbacks are taken out of the members before either runs. A callback that shows another
// interstitial can then store a new one without having it cleared, and none runs twice. They go
// through CallLoggingExceptions because the callers still have work to do afterwards.
void CustomAdmob::CallInterstitialClosed() {
    std::function<void()> closed = std::move(OnInterstitialClosed);
    std::function<void(std::string)> closedWith = std::move(OnInterstitialClosedWithAdvertiser);
    OnInterstitialClosed = nullptr;
    OnInterstitialClosedWithAdvertiser = nullptr;
    if (closed) engine::CallLoggingExceptions("an interstitial's close callback", closed);
    if (closedWith)
        engine::CallLoggingExceptions("an interstitial's close callback", [&] { closedWith(kNetworkName); });
}

// Takes the callback out first for the same reason as CallInterstitialClosed. It serves both a
// close and a failed show, and does nothing if no callback was kept.
void CustomAdmob::CallAppOpenClosed() {
    std::function<void()> closed = std::move(OnAppOpenAdClosed);
    OnAppOpenAdClosed = nullptr;
    if (closed) engine::CallLoggingExceptions("an app-open ad's close callback", closed);
}

// Runs the caller's callback first, then reports the duration and requests the next interstitial.
// ReportMeasured has to see the stamp of the show that just ended, so it comes before anything
// that could start another timed report from the new load.
void CustomAdmob::HandleInterstitialClosedNow() {
    DebugLine("Admob Reload Interstitial");
    CallInterstitialClosed();
    ReportMeasured(SupportedAdTypes::Interstitial, "closed");
    LoadInterstitial();
}

// Closing a video only reports and reloads; the completion callbacks are tied to the reward and
// run in HandleRewardEarnedNow.
void CustomAdmob::HandleRewardedClosedNow() {
    DebugLine("Admob OnAdClosed");
    ReportMeasured(SupportedAdTypes::Rewarded, "closed");
    LoadRewardedVideo();
}

// Empties both callback members before calling, so a callback may start another video and register
// anew. The manager hears of the reward after the callbacks have run.
void CustomAdmob::HandleRewardEarnedNow() {
    Debug::Log("==> On Reward Ad Complete => ");
    DebugLine("Admob RewardedVideoWatched");
    std::function<void(bool)> complete = std::move(OnCompleteMethod);
    std::function<void(bool, std::string)> completeWith = std::move(OnCompleteMethodWithAdvertiser);
    OnCompleteMethod = nullptr;
    OnCompleteMethodWithAdvertiser = nullptr;
    if (complete)
        engine::CallLoggingExceptions("a rewarded video's reward callback", [&] { complete(true); });
    if (completeWith)
        engine::CallLoggingExceptions("a rewarded video's reward callback",
                                      [&] { completeWith(true, kNetworkName); });
    AdEventData record = Record(SupportedAdTypes::Rewarded, "receive", true);
    if (Advertisements* ads = Manager()) ads->HandleRewardedRecieve(record);
}

void CustomAdmob::OnApplicationFocus(bool focused) {
    if (!focused) return;
    // A format whose retries are used up gets another chance when the player comes back.
    for (SupportedAdTypes format :
         {SupportedAdTypes::Interstitial, SupportedAdTypes::Rewarded, SupportedAdTypes::AppOpen}) {
        // The count isn't reset here: if this load fails as well, ScheduleRetry stops at the limit
        // again, so each return to the game gives one attempt. With maxRetryCount 3, a format at 2
        // is left alone because its own retry is still to come.
        const FormatFields fields = Fields(format);
        if (!fields.id.empty() && !(this->*fields.available)() && fields.retry == maxRetryCount)
            (this->*fields.load)();
    }
}

void CustomAdmob::OnDestroy() {
    // Without a token InitComplete never subscribed, and if the manager is already gone there is
    // nothing left to unsubscribe from.
    if (manualLoadToken_)
        if (Advertisements* ads = Advertisements::instance.Get())
            ads->ActionLoadAdManual.Unsubscribe(manualLoadToken_);
}

// ---- consent ----------------------------------------------------------------------------------------

void CustomAdmob::UpdateConsent(UserConsent userConsent, UserConsent userCcpaConsent) {
    // Changes only the strings that CreateRequest reads, so the new answer applies to later
    // requests. Ads already loaded were requested under the earlier one and are kept.
    consent = userConsent == UserConsent::Deny ? "1" : "0";
    ccpaConsent = userCcpaConsent == UserConsent::Deny ? "1" : "0";
    Debug::Log("Admob Update consent to " + AdName(userConsent) + " and CCPA " + AdName(userCcpaConsent));
}

std::string CustomAdmob::GetDeviceID(bool enableTestAllDevice) const {
    return enableTestAllDevice ? DeviceUtility::GetTestDeviceId() : std::string();
}

// Stops scaled game time for the whole engine. The show and close measurements continue, as
// ReportMeasured reads unscaled time.
void CustomAdmob::PauseGame() {
    engine::Time::SetTimeScale(0);
}

void CustomAdmob::ResumeGame() {
    engine::Time::SetTimeScale(1);
}

ENGINE_REGISTER_COMPONENT(CustomAdmob) {}

}  // namespace OrbToolKit
