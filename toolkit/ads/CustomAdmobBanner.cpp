// The AdMob adapter's banner (with the collapsible request) and native ad.
#include <algorithm>

#include "engine/core/Core.h"
#include "engine/core/Random.h"
#include "engine/core/StringFormat.h"
#include "toolkit/ads/Advertisements.h"
#include "toolkit/ads/CustomAdmob.h"
#include "toolkit/common/OrbCommon.h"

namespace OrbToolKit {

using engine::Debug;

namespace {

// Keeps the collapsible request id's draws apart from the engine's own random sequence.
constexpr uint64_t kRequestIdSalt = 0xc011a951b1e;

// A random version-4 GUID in its standard text form: 32 lower-case hex digits in groups of
// 8-4-4-4-12.
std::string NewGuid() {
    // The generator is seeded afresh on each call from the runtime's seed, the salt and the
    // unscaled time in milliseconds, so two calls in the same millisecond give the same id.
    engine::Rng draws(engine::Runtime::Current().options().randomSeed ^ kRequestIdSalt ^
                      static_cast<uint64_t>(engine::Time::unscaledTimeAsDouble() * 1000));
    uint8_t bytes[16];
    for (int i = 0; i < 16; i += 8) {
        // Each 64-bit draw fills eight bytes, lowest byte first, so two draws fill the sixteen.
        const uint64_t value = draws.NextUInt64();
        for (int k = 0; k < 8; ++k)
            bytes[i + k] = static_cast<uint8_t>(value >> (8 * k));
    }
    // The high half of byte 6 is the version digit: 0xAB becomes 0x4B, so the third group starts
    // with 4.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    // The top two bits of byte 8 become binary 10, the standard variant: 0xFF becomes 0xBF, so the
    // fourth group starts with 8, 9, a or b.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // One byte gives two digits, so dashes before bytes 4, 6, 8 and 10 make the 8-4-4-4-12
        // groups.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0xF];
    }
    return out;
}

// Types other than the two named here get the plain banner size.
MobileAds::AdSize SizeOf(BannerType type) {
    switch (type) {
        case BannerType::SmartBanner:
            return MobileAds::AdSize::SmartBanner;
        case BannerType::Adaptive:
            return MobileAds::AdSize::AnchoredAdaptive;
        default:
            return MobileAds::AdSize::Banner;
    }
}

// The native contents as the manager hands them to the panels.
std::shared_ptr<const NativeAdData> ContentsOf(const MobileAds::NativeAd& ad) {
    auto data = std::make_shared<NativeAdData>();
    data->IconTexture = ad.GetIconTexture();
    data->IconAdChoicesTexture = ad.GetAdChoicesLogoTexture();
    data->ImageTextures = ad.GetImageTextures();
    data->HeadlineText = ad.GetHeadlineText();
    data->BodyText = ad.GetBodyText();
    data->AdvertiserText = ad.GetAdvertiserText();
    data->CallToActionText = ad.GetCallToActionText();
    data->Store = ad.GetStore();
    data->StarRating = ad.GetStarRating();
    return data;
}

MobileAds::NativeAsset AssetOf(NativeAdComponentType type) {
    switch (type) {
        case NativeAdComponentType::Image:
            return MobileAds::NativeAsset::Image;
        case NativeAdComponentType::Icon:
            return MobileAds::NativeAsset::Icon;
        case NativeAdComponentType::AdChoices:
            return MobileAds::NativeAsset::AdChoicesLogo;
        case NativeAdComponentType::HeadlineText:
            return MobileAds::NativeAsset::Headline;
        case NativeAdComponentType::BodyText:
            return MobileAds::NativeAsset::Body;
        case NativeAdComponentType::AdvertiserText:
            return MobileAds::NativeAsset::Advertiser;
        case NativeAdComponentType::CTA:
            return MobileAds::NativeAsset::CallToAction;
        case NativeAdComponentType::Store:
            return MobileAds::NativeAsset::Store;
        case NativeAdComponentType::Price:
            return MobileAds::NativeAsset::Price;
    }
    // Reached only by a value outside the cases above, which a cast from int can produce.
    return MobileAds::NativeAsset::Image;
}

// Must match the number of cases in AssetOf: NativeAdRegisterObject casts 0 to 8 to the enum, and
// a registered list of this length means that the ad is used up.
constexpr int kNativeComponentTypes = 9;

}  // namespace

// ---- banner ---------------------------------------------------------------------------------------

AdEventData CustomAdmob::BannerRecord(const char* action) const {
    AdEventData data;
    data.AdPlatForm = kNetworkName;
    data.AdUnitName = bannerId;
    data.AdAction = action;
    // The source is the one stored by the last successful load, so the records sent while a new
    // banner loads can still carry the previous banner's source.
    data.AdSource = adSourceNameBanner;
    return data;
}

void CustomAdmob::CompleteDisplayResult(bool displayed) {
    // The callback is moved out and the member cleared before the call. A result is therefore
    // given at most once, and a callback that calls ShowBanner again can store a new one without
    // it being wiped here.
    std::function<void(bool)> result = std::move(DisplayResult);
    DisplayResult = nullptr;
    if (result) engine::CallLoggingExceptions("a banner's display result", [&] { result(displayed); });
}

void CustomAdmob::ShowBanner(std::function<void(bool)> displayResult) {
    DisplayResult = std::move(displayResult);
    bannerLoaded = false;
    bannerUsed = true;
    Advertisements* ads = Manager();
    // A view is reused unless there is none or a reload was asked for. LoadBanner then takes over,
    // and the result comes from there or from the load's answer.
    if (!banner || forceReload) {
        LoadBanner(ads ? ads->adsBannerPosition : BannerPosition::Bottom,
                   ads ? ads->adsBannerType : BannerType::Adaptive);
        return;
    }
    // Set even while the ad is still loading, so that the banner is reported as open once the load
    // succeeds.
    bannerVisible_ = true;
    banner->Show();
    if (bannerLoading_) {
        // Not loaded yet: the result comes with the load's answer, not before.
        DebugLine("Admob Show banner: still loading");
        return;
    }
    DebugLine("Admob Show banner");
    bannerLoaded = true;
    UpdateBannerOnScreen();
    CompleteDisplayResult(true);
}

void CustomAdmob::LoadBanner(BannerPosition /*position*/, BannerType bannerType) {
    if (bannerId.empty() || !Online()) {
        // No request can be made: the show has failed, so the manager can move on.
        if (bannerId.empty()) DebugLine("Admob banner: no banner ad unit id");
        CompleteDisplayResult(false);
        return;
    }
    DebugLine("Admob  Start Loading Banner");
    // Cleared only once a request can be made: the early return above leaves it set, so the next
    // show tries the reload again.
    forceReload = false;
    // The old view goes before the new one is created. This also reports it as closed if it was on
    // screen, and makes its late events fail the check in AttachBannerEvents.
    if (banner) {
        DebugLine("Destroy Admob Banner");
        DestroyBannerView();
    }
    Advertisements* ads = Manager();
    const BannerPosition edge = ads ? ads->adsBannerPosition : BannerPosition::Bottom;
    banner = MobileAds::Sdk().CreateBannerView(
        bannerId, SizeOf(bannerType),
        edge == BannerPosition::Top ? MobileAds::AdPosition::Top : MobileAds::AdPosition::Bottom);
    if (!banner) {
        CompleteDisplayResult(false);
        return;
    }
    // A height of zero or less is ignored, which keeps the last known height.
    if (const float height = banner->GetHeightInPixels(); height > 0) _bannerHeight = height;
    // The events are attached before LoadAd, so no answer can arrive without a handler.
    AttachBannerEvents(banner);
    // These follow DestroyBannerView, which clears all three. The new view counts as visible from
    // the start but is not reported as on screen until bannerHasAd_ is set by a successful load.
    bannerLoading_ = true;
    bannerHasAd_ = false;
    bannerVisible_ = true;
    if (ads) {
        AdEventData callLoad = BannerRecord("load");
        ads->HandleBannerCallLoad(callLoad);
        AdEventData request = BannerRecord("create");
        ads->HandleBannerRequest(request);
    }
    banner->LoadAd(CreateRequest(SupportedAdTypes::Banner));
}

void CustomAdmob::AttachBannerEvents(const std::shared_ptr<MobileAds::BannerView>& view) {
    // The view holds these handlers, so a shared pointer captured in them would keep the view
    // alive through itself.
    std::weak_ptr<MobileAds::BannerView> weak = view;
    // Each event names its view: one of a view destroyed since is dropped.
    auto current = [weak](CustomAdmob& adapter) {
        auto shown = weak.lock();
        return shown && shown == adapter.banner;
    };
    MobileAds::BannerViewEvents events;
    // The loaded and impression events only raise flags, which DestroyBannerView can still take
    // back. Failures, clicks and payments call their handlers directly.
    events.OnBannerAdLoaded = OnMainThread<>([current](CustomAdmob& adapter) {
        if (current(adapter)) adapter.isBannerLoadedCallback = true;
    });
    events.OnAdImpressionRecorded = OnMainThread<>([current](CustomAdmob& adapter) {
        if (current(adapter)) adapter.isBannerShowCallback = true;
    });
    events.OnBannerAdLoadFailed =
        OnMainThread<MobileAds::AdError>([current](CustomAdmob& adapter, MobileAds::AdError error) {
            if (current(adapter)) adapter.BannerLoadFailed(error);
        });
    events.OnAdClicked = OnMainThread<>([current](CustomAdmob& adapter) {
        if (current(adapter)) adapter.BannerClickedEvent();
    });
    events.OnAdPaid =
        OnMainThread<MobileAds::AdValue>([current](CustomAdmob& adapter, MobileAds::AdValue value) {
            if (current(adapter)) adapter.BannerPaidEvent(value);
        });
    view->SetEvents(std::move(events));
}

void CustomAdmob::HandleBannerLoadedNow() {
    if (!banner) return;
    DebugLine("Admob Banner Loaded");
    // The state is complete before the display result runs, so a callback that calls HideBanner
    // hides the loaded view instead of destroying it, unless a reload is forced.
    bannerLoaded = true;
    bannerLoading_ = false;
    bannerHasAd_ = true;
    CompleteDisplayResult(true);
    // The source name is stored first because BannerRecord reads it. An exception in this block
    // costs only the report: the on-screen update below still runs.
    engine::CallLoggingExceptions("the banner's loaded report", [&] {
        adSourceNameBanner = banner->GetResponseInfo().loadedAdSourceName;
        AdEventData loaded = BannerRecord("loaded");
        if (Advertisements* ads = Manager()) ads->HandleBannerLoaded(loaded);
    });
    UpdateBannerOnScreen();
}

void CustomAdmob::HandleBannerImpressionNow() {
    DebugLine("=====> admob banner show");
    if (Advertisements* ads = Manager()) ads->SetTimeShowCollapsibleBanner();
}

void CustomAdmob::BannerLoadFailed(const MobileAds::AdError& error) {
    Debug::Log("Admob Banner -> Load error string: " + error.ToString());
    Debug::Log("Admob Banner -> Response info: " + error.responseInfo);
    DebugLine("Destroy Admob Banner");
    // The view is destroyed before the result is given, so a callback that shows the banner again
    // starts a new load that this method does not tear down. No retry is scheduled here; the next
    // ShowBanner finds no view and loads one.
    DestroyBannerView();
    bannerLoaded = false;
    CompleteDisplayResult(false);
    const std::string code = engine::FormatInt(error.code);
    bannerErrorLoadFailed = {error.domain, code, error.message, error.responseInfo, ""};
    AdEventData failed = BannerRecord("load_failed");
    failed.AdErrorMessage = Advertisements::ConvertErrorMessage(code);
    if (Advertisements* ads = Manager()) ads->HandleBannerLoadFailed(failed);
}

// One click gives the manager two reports, first "clicked" and then "opened".
void CustomAdmob::BannerClickedEvent() {
    DebugLine(ToString() + " banner ad clicked");
    Advertisements* ads = Manager();
    if (!ads) return;
    AdEventData clicked = BannerRecord("clicked");
    ads->HandleBannerClicked(clicked);
    AdEventData opened = BannerRecord("opened");
    ads->HandleBannerOpen(opened);
}

void CustomAdmob::BannerPaidEvent(const MobileAds::AdValue& value) {
    // The log shows raw micros, millionths of the currency unit: 2500 means 0.0025.
    Debug::Log("Banner received a paid event. (currency: " + value.currencyCode +
               ", value: " + engine::FormatInt(value.valueMicros));
    // Stored before the manager is looked up, so the data is kept even when there is nobody to
    // report it to.
    bannerPaidData = PaidRecord(value, adSourceNameBanner, bannerId);
    Advertisements* ads = Manager();
    if (!ads) return;
    ads->HandlePaidEvent(SupportedAdvertisers::Admob, SupportedAdTypes::Banner, bannerPaidData);
    AdEventData paid = BannerRecord("paid");
    paid.AdPaidValue = static_cast<float>(bannerPaidData.Value);
    ads->HandleBannerPaid(paid);
}

void CustomAdmob::HideBanner() {
    DebugLine("Admob Hide banner");
    if (!banner) return;
    // Only a loaded banner with no reload pending is kept hidden, ready for ShowBanner to bring
    // back without a new request. Otherwise the view is destroyed, and a show still waiting for
    // its result gets false.
    if (!bannerLoaded || forceReload) {
        CompleteDisplayResult(false);
        DebugLine("Destroy Admob Banner");
        DestroyBannerView();
        forceReload = true;
        return;
    }
    banner->Hide();
    bannerVisible_ = false;
    forceReload = false;
    UpdateBannerOnScreen();
}

void CustomAdmob::DestroyBanner() {
    DebugLine("Admob Destroy banner");
    if (!banner) return;
    // A show still waiting for its load is answered with false here, because the destroyed view's
    // events will be dropped.
    CompleteDisplayResult(false);
    DebugLine("Destroy Admob Banner");
    DestroyBannerView();
    forceReload = true;
}

void CustomAdmob::ForceReloadBanner() {
    // Nothing is destroyed yet: the current view stays until the next ShowBanner replaces it or
    // HideBanner removes it.
    forceReload = true;
    isCallLoadCollapsibleBanner = true;
}

// Resets what belongs to the view itself. The pending display result, bannerLoaded and forceReload
// are left to the callers, which treat them differently.
void CustomAdmob::DestroyBannerView() {
    if (banner) banner->Destroy();
    banner = nullptr;
    bannerLoading_ = false;
    bannerHasAd_ = false;
    bannerVisible_ = false;
    // Deferred events of that view are not to be handled for the next one.
    isBannerLoadedCallback = false;
    isBannerShowCallback = false;
    // Comes last, once the state is cleared, so that a banner that was on screen is reported as
    // closed.
    UpdateBannerOnScreen();
}

// Reports changes only, so it can be called after any step. While a view loads, bannerHasAd_ is
// false and nothing is sent; the load's success sends "open", a hide sends "closed", and a second
// hide sends nothing.
void CustomAdmob::UpdateBannerOnScreen() {
    const bool onScreen = banner && bannerHasAd_ && bannerVisible_;
    if (onScreen == bannerReportedOnScreen_) return;
    // Stored before the manager is told, so a handler that shows or hides the banner in turn is
    // compared with the new state.
    bannerReportedOnScreen_ = onScreen;
    Advertisements* ads = Manager();
    if (!ads) return;
    AdEventData record = BannerRecord(onScreen ? "open" : "closed");
    if (onScreen) {
        ads->HandleBannerShow(record);
    } else {
        ads->HandleBannerHide(record);
    }
}

void CustomAdmob::AddCollapsibleExtras(MobileAds::AdRequest& request) {
    Advertisements* ads = Manager();
    if (!ads || !ads->CanShowCollapsibleBanner()) return;
    // A failure here sends the request without the collapsible extras.
    engine::CallLoggingExceptions("the collapsible banner's request extras", [&] {
        // The extras are gathered aside and added together at the end, so a failure while building
        // them does not leave the request with only some of them.
        std::vector<std::pair<std::string, std::string>> extras;
        extras.emplace_back("collapsible",
                            ads->adsBannerPosition == BannerPosition::Bottom ? "bottom" : "top");
        if (!ads->showCollapsibleBannerOnRefresh) {
            // The id is drawn once and reused while it is not empty, so later requests carry the
            // same one.
            if (UUID.empty()) UUID = NewGuid();
            extras.emplace_back("collapsible_request_id", UUID);
        }
        request.extras.insert(request.extras.end(), extras.begin(), extras.end());
    });
}

// ---- native -----------------------------------------------------------------------------------------

AdEventData CustomAdmob::NativeRecord(const char* action) const {
    AdEventData data;
    data.AdPlatForm = kNetworkName;
    data.AdUnitName = nativeId;
    data.AdAction = action;
    data.AdSource = kNetworkName;
    return data;
}

void CustomAdmob::LoadNativeAd() {
    if (nativeId.empty() || !Online()) return;
    Advertisements* ads = Manager();
    AdEventData callLoad = NativeRecord("call_load");
    // Reported even when a load is already running or an ad is ready; the request itself is
    // reported only past the check below.
    if (ads) ads->HandleNativeCallLoad(callLoad);
    DebugLine("==> Request Native Ads, current loading is " + engine::FormatBool(isNativeAdLoading) +
              ", ad is ready " + engine::FormatBool(nativeAdReady));
    if (isNativeAdLoading || nativeAdReady) return;
    nativeAdReady = false;
    isNativeAdLoading = true;
    AdEventData request = NativeRecord("request");
    if (ads) ads->HandleNativeRequest(request);
    MobileAds::NativeAdLoaderEvents events;
    events.OnNativeAdLoaded = OnMainThread<std::shared_ptr<MobileAds::NativeAd>>(
        [](CustomAdmob& adapter, std::shared_ptr<MobileAds::NativeAd> ad) { adapter.OnNativeLoaded(ad); });
    events.OnAdFailedToLoad = OnMainThread<MobileAds::AdError>(
        [](CustomAdmob& adapter, MobileAds::AdError error) { adapter.OnNativeFailed(error); });
    // Opening the ad is what counts as the click for the manager. OnAdClicked below only writes a
    // debug line, so one click is not reported twice.
    events.OnAdOpening = OnMainThread<>([](CustomAdmob& adapter) {
        adapter.DebugLine("==> Native Ad Opening");
        Advertisements* manager = Manager();
        if (!manager) return;
        AdEventData clicked = adapter.NativeRecord("clicked");
        manager->HandleNativeClicked(clicked);
        AdEventData open = adapter.NativeRecord("open");
        manager->HandleNativeOpen(open);
    });
    events.OnAdClicked =
        OnMainThread<>([](CustomAdmob& adapter) { adapter.DebugLine("==> Native Ad Clicked"); });
    events.OnAdClosed =
        OnMainThread<>([](CustomAdmob& adapter) { adapter.DebugLine("==> Native Ad Closed"); });
    // Held in a member so that the loader outlives this call while its answer is pending.
    nativeLoader_ = MobileAds::Sdk().CreateNativeAdLoader(nativeId, std::move(events));
    if (nativeLoader_) nativeLoader_->LoadAd(CreateRequest(SupportedAdTypes::Native));
}

void CustomAdmob::OnNativeLoaded(std::shared_ptr<MobileAds::NativeAd> ad) {
    if (!isNativeAdLoading || !ad) {
        // An answer nobody waits for (a load already answered): let the ad go.
        Debug::Log("CustomAdmob: dropped a native ad nobody was waiting for");
        if (ad) ad->Destroy();
        return;
    }
    DebugLine("==>  Handle On Native Ads Loaded");
    currentRetryNativeAd = 0;
    nativeAd = std::move(ad);
    nativeAdReady = true;
    isNativeAdLoading = false;
    // Emptied so that the new ad's parts can be registered from the first type again, and
    // IsNativeAdAvailable no longer sees a used-up ad.
    ListNativeAdComponentTypes = {};
    AdEventData loaded = NativeRecord("loaded");
    if (Advertisements* ads = Manager()) ads->HandleNativeLoaded(loaded);
}

void CustomAdmob::OnNativeFailed(const MobileAds::AdError& error) {
    DebugLine("==>  Handle On Native Ads Load Failed " + error.message);
    engine::CallLoggingExceptions("the native ad's load-failed report", [&] {
        AdEventData failed = NativeRecord("load_failed");
        failed.AdErrorMessage = Advertisements::ConvertErrorMessage(engine::FormatInt(error.code));
        if (Advertisements* ads = Manager()) ads->HandleNativeAdLoadFailed(failed);
    });
    // Outside the guarded report, so an exception there cannot leave the loading flag set and
    // block later loads.
    isNativeAdLoading = false;
    // With a maxRetryCount of 3, the first three failures each schedule a retry and the fourth
    // stops. A successful load sets the count back to 0.
    if (currentRetryNativeAd >= maxRetryCount) return;
    ++currentRetryNativeAd;
    DebugLine("Admob RETRY Native Ad " + engine::FormatInt(currentRetryNativeAd));
    reloadTimeOfNativeAd = RetryDelay(currentRetryNativeAd);
    nativeAdFailedToLoad = true;
}

bool CustomAdmob::IsNativeAdAvailable() {
    // This query can start a load. Once all types are registered it keeps answering false until
    // OnNativeLoaded empties the list; repeated calls do not start a second request while one is
    // running.
    if (static_cast<int>(ListNativeAdComponentTypes.size()) < kNativeComponentTypes)
        return nativeAd && nativeAdReady;
    // Every part of the ad has been registered: it is used up.
    LoadNativeAd();
    return false;
}

std::shared_ptr<const NativeAdData> CustomAdmob::GetNativeAdData() {
    Advertisements* ads = Manager();
    AdEventData callShow = NativeRecord("call_show");
    if (ads) ads->HandleNativeAdCallShow(callShow);
    if (static_cast<int>(ListNativeAdComponentTypes.size()) >= kNativeComponentTypes) return nullptr;
    if (ads) ads->HandNativeShowing();
    // With no fresh ad, the caller gets the contents handed out last time again.
    if (!nativeAd || !nativeAdReady) return currentNativeAd;
    // Each loaded ad's contents are taken once. The flag must be down before the next load,
    // because LoadNativeAd returns early while an ad is ready. The ad object itself stays, so its
    // parts can still be registered.
    nativeAdReady = false;
    currentNativeAd = ContentsOf(*nativeAd);
    // The next native ad starts loading at the next frame.
    reloadTimeOfNativeAd = 0;
    // The retry flag is used here without a failure, with a delay of zero, to ask for the next ad.
    nativeAdFailedToLoad = true;
    return currentNativeAd;
}

void CustomAdmob::NativeAdRegisterObject(NativeAdComponentType type, engine::GameObject* obj) {
    // Without an ad or an object there is nothing to register. This overload leaves the list of
    // registered types alone.
    if (!nativeAd || !obj) return;
    nativeAd->Register(AssetOf(type), {obj});
}

// Registers the object as the first type not yet in the list, whatever the object is: with values
// 0 and 1 taken, the next call uses 2. After nine calls the list is full and further calls do
// nothing.
void CustomAdmob::NativeAdRegisterObject(engine::GameObject* obj) {
    for (int i = 0; i < kNativeComponentTypes; ++i) {
        const auto type = static_cast<NativeAdComponentType>(i);
        if (std::find(ListNativeAdComponentTypes.begin(), ListNativeAdComponentTypes.end(), type) !=
            ListNativeAdComponentTypes.end())
            continue;
        ListNativeAdComponentTypes.push_back(type);
        NativeAdRegisterObject(type, obj);
        return;
    }
}

}  // namespace OrbToolKit
