// The ad manager's banner, MREC and native rules: the banner by priority with its fall-back, the
// forced show and reload, the collapsible banner's intervals, hiding, the reload when the
// connection comes back, MREC at a position, native contents for the panels, and the entry points
// of these three formats.
#include "engine/core/Core.h"
#include "engine/core/WeakCall.h"
#include "toolkit/ads/AdStepReporter.h"
#include "toolkit/ads/Advertisements.h"
#include "toolkit/common/OrbCommon.h"

namespace OrbToolKit {

using engine::Debug;

namespace {
// GetBannerHeight falls back to this when no advertiser has been chosen yet, or when the chosen
// one gives no positive height, so its callers get a usable number.
constexpr float kDefaultBannerHeight = 100;
constexpr const char* kNoNativeAdvertiser = "[Error] Current Native Advertiser NULL";
}  // namespace

// ---- banner requests ----------------------------------------------------------------------------

void Advertisements::ShowBanner() {
    // In debug mode the request changes nothing: hideBanners, the current advertiser and the usage
    // marks stay as they were.
    if (debugMode) return;
    // Done ahead of the choice, so that this request starts a new round instead of going on from
    // the one an earlier failure left behind.
    for (const auto& entry : bannerAdvertisers)
        entry->advertiserScript->ResetBannerUsage();
    // BannerDisplayedResult reads this flag on a failure. Left true from an earlier HideBanner, it
    // would end the fall-back at the first advertiser that fails.
    hideBanners = false;
    LoadBannerByPriority();
}

// The type and position go into fields because the adapters' ShowBanner takes only a callback.
// They stay in force for later requests too, such as the one made when the connection returns.
void Advertisements::ShowBanner(BannerType bannerType, BannerPosition bannerPosition) {
    adsBannerType = bannerType;
    adsBannerPosition = bannerPosition;
    ShowBanner();
}

// Asks the named advertiser without testing its availability first. The priority order takes over
// when the list has no entry for it, and also when it reports a failure, through
// BannerDisplayedResult.
void Advertisements::ShowBanner(SupportedAdvertisers advertiser) {
    for (const auto& entry : bannerAdvertisers)
        entry->advertiserScript->ResetBannerUsage();
    hideBanners = false;
    for (const auto& entry : bannerAdvertisers) {
        if (entry->advertiser != advertiser) continue;
        if (debug) Debug::Log("Specific banner loaded from " + entry->advertiserScript->ToString());
        // Set before the call, so that ForceShowBanner and GetBannerHeight already work with this
        // advertiser while its result is pending.
        currentBannerAdvertiser = entry->advertiserScript;
        entry->advertiserScript->ShowBanner(BannerCallback());
        return;
    }
    if (debug) Debug::Log(" has no banner ads");
    LoadBannerByPriority();
}

// The result is bound through WeakCall and not through a bare pointer, since an adapter may answer
// after the manager is gone.
std::function<void(bool)> Advertisements::BannerCallback() {
    return engine::WeakCall(this, &Advertisements::BannerDisplayedResult);
}

// One step of the fall-back chain: BannerDisplayedResult calls it again after a failure. The chain
// ends with a success, with hideBanners set, or when UseOrder has nobody to offer; in that last
// case the previous current advertiser is kept.
void Advertisements::LoadBannerByPriority() {
    ICustomAds* adapter = UseOrder(bannerAdvertisers, SupportedAdTypes::Banner);
    if (!adapter) {
        isBannerOnScreen = false;
        if (debug) Debug::Log("No Banners Available");
        return;
    }
    if (debug) Debug::Log("Banner loaded from " + adapter->ToString());
    currentBannerAdvertiser = adapter;
    adapter->ShowBanner(BannerCallback());
}

// Receives the outcome of both the named and the priority requests. An adapter that fails inside
// its own ShowBanner call makes this function and LoadBannerByPriority nest, one level for each
// such failure.
void Advertisements::BannerDisplayedResult(bool succesfullyDisplayed) {
    if (succesfullyDisplayed) {
        isBannerOnScreen = true;
        if (debug) Debug::Log("Banner is on screen");
        return;
    }
    if (debug) Debug::Log("Banner failed to load -> trying another advertiser");
    if (hideBanners) {
        // The failure came from a hide: the banners are meant to be off.
        Debug::Log("Stop Loading Banners");
        return;
    }
    LoadBannerByPriority();
}

bool Advertisements::IsBannerAvailable() const {
    for (const auto& entry : bannerAdvertisers)
        if (entry->advertiserScript->IsBannerAvailable()) return true;
    return false;
}

// Repeats the show on the advertiser already chosen, without the reset or the priority choice, so
// a failure here starts no fall-back. With no current advertiser, or no banner available, it
// becomes a full request.
void Advertisements::ForceShowBanner() {
    if (currentBannerAdvertiser && IsBannerAvailable()) {
        // This path only logs the outcome: isBannerOnScreen keeps what the last request said.
        currentBannerAdvertiser->ShowBanner([](bool displayed) {
            Debug::Log(std::string("Force Show Banner ") + (displayed ? "True" : "False"));
        });
        return;
    }
    ShowBanner();
    Debug::Log("Force Load - Show Banner ");
}

void Advertisements::ForceReloadBanner() {
    for (const auto& entry : bannerAdvertisers)
        entry->advertiserScript->ForceReloadBanner();
}

float Advertisements::GetBannerHeight() const {
    if (currentBannerAdvertiser) {
        const float height = currentBannerAdvertiser->BannerHeight();
        // A height of zero or less counts as unknown: 0 gives the default of 100, while 50 is
        // returned as it is.
        if (height > 0) return height;
    }
    return kDefaultBannerHeight;
}

// ---- the collapsible banner -----------------------------------------------------------------------

bool Advertisements::CanShowCollapsibleBanner() const {
    if (!useAdmobCollapsibleBanner) return false;
    const float now = engine::Time::time();
    // A stamp of 0 means that no collapsible banner has been recorded, so only the start interval
    // counts. With an interval of 30 and a stamp at 50, a call at 70 is refused (20 < 30) and one
    // at 80 passes this test.
    if (timeShowCollapsibleBanner > 0 && now - timeShowCollapsibleBanner < intervalBetweenCollapsibleBanner)
        return false;
    return now > intervalCollapsibleBannerFromStart;
}

// Starts the interval that CanShowCollapsibleBanner measures. ShowBannerCollap does not set the
// stamp itself, so without this call its reloads are not spaced.
void Advertisements::SetTimeShowCollapsibleBanner() {
    timeShowCollapsibleBanner = engine::Time::time();
}

// The reload has to come before the show, so that the show works on the newly requested banner.
// Inside the interval only the plain show is left.
void Advertisements::ShowBannerCollap() {
    if (CanShowCollapsibleBanner()) ForceReloadBanner();
    ForceShowBanner();
}

// ---- hiding, connectivity ---------------------------------------------------------------------------

void Advertisements::HideBanner() {
    if (debug) Debug::Log("Hide Banners");
    // Set first, so that a failure the hide causes does not start a fall-back.
    hideBanners = true;
    // Goes through allAdvertisers and not just the banner list, so an adapter outside the current
    // banner order is told as well.
    for (const auto& entry : allAdvertisers)
        entry->advertiserScript->HideBanner();
    // Cleared after the loop, so a success reported while the adapters are hiding cannot leave it
    // true.
    isBannerOnScreen = false;
}

// Follows the same order as HideBanner, for the same reasons. currentBannerAdvertiser is kept, so
// a later ForceShowBanner can still ask that advertiser again.
void Advertisements::DestroyBanner() {
    if (debug) Debug::Log("Destroy Banners");
    hideBanners = true;
    for (const auto& entry : allAdvertisers)
        entry->advertiserScript->DestroyBanner();
    isBannerOnScreen = false;
}

void Advertisements::CheckBannerConnectivity() {
    OrbCommon* common = OrbCommon::instance.Get();
    // Without an OrbCommon object the state of the connection is unknown and counts as online, so
    // the lock is not set.
    const bool online = !common || common->IsInternetAvailability();
    if (!online) {
        isLockReloadBanner = true;
        return;
    }
    if (!isLockReloadBanner) return;
    // Update calls this function each time it runs. Clearing the lock before the request makes one
    // return of the connection give one request, however many offline updates came before it.
    isLockReloadBanner = false;
    // Back online: a fresh request, also when the game had hidden the banner.
    ShowBanner();
}

// ---- MREC --------------------------------------------------------------------------------------------

ICustomAds* Advertisements::GetMrecAdvertiser() const {
    // Chooses afresh on each call and stores nothing. ShowMRec records the adapter it used, so
    // that hiding later reaches that same one.
    return UseOrder(mrecAdvertisers, SupportedAdTypes::MREC);
}

bool Advertisements::IsMrecReady() const {
    ICustomAds* adapter = GetMrecAdvertiser();
    return adapter && adapter->IsMrecAvailable();
}

void Advertisements::ShowMRec(MrecPosition position) {
    ICustomAds* adapter = GetMrecAdvertiser();
    // When nothing is ready, the fields and any MREC already up are left untouched.
    if (!adapter || !adapter->IsMrecAvailable()) return;
    currentMrecAdvertiser = adapter;
    // This flag says that the game wants an MREC, while mrecOnScreen_ says that one has been
    // reported as shown. The two differ while an app-open ad covers the screen.
    isShowingMrec = true;
    adsMrecPosition = position;
    adapter->ShowMRec();
    // Repeated shows without a hide between them reach the reporter once, which keeps its Shown
    // and Hidden calls in pairs.
    if (!mrecOnScreen_) {
        mrecOnScreen_ = true;
        reporter_->Shown(SupportedAdTypes::MREC);
    }
}

namespace {
// Reports the end of an MREC once: HideMrecForAppOpen followed by HideMrec gives a single Hidden.
// The flag is passed by reference so that this helper can clear it.
void MrecLeft(bool& onScreen, AdStepReporter& reporter) {
    if (!onScreen) return;
    onScreen = false;
    reporter.Hidden(SupportedAdTypes::MREC);
}
}  // namespace

void Advertisements::HideMrec() {
    if (!currentMrecAdvertiser) return;
    // With the wish cleared, ReShowBannerAfterFullScreenAd goes on to the banner instead of
    // bringing the MREC back.
    isShowingMrec = false;
    currentMrecAdvertiser->HideMRec();
    MrecLeft(mrecOnScreen_, *reporter_);
}

void Advertisements::DestroyMrec() {
    if (!currentMrecAdvertiser) return;
    isShowingMrec = false;
    currentMrecAdvertiser->DestroyMrec();
    MrecLeft(mrecOnScreen_, *reporter_);
}

// Leaves isShowingMrec set, unlike HideMrec. That is how ReShowBannerAfterFullScreenAd knows that
// it must show the MREC again after the app-open ad.
void Advertisements::HideMrecForAppOpen() {
    if (!currentMrecAdvertiser) return;
    currentMrecAdvertiser->HideMRec();
    MrecLeft(mrecOnScreen_, *reporter_);
}

// ---- native --------------------------------------------------------------------------------------------

ICustomAds* Advertisements::GetNativeAdvertiser() const {
    return UseOrder(nativeAdvertisers, SupportedAdTypes::Native);
}

void Advertisements::LoadNativeAd() {
    // Once GetNativeData has chosen an advertiser, only that one loads again. Before that, the
    // native advertisers are all asked, and the warning records that none was current.
    if (currentNativeAdvertiser) {
        currentNativeAdvertiser->LoadNativeAd();
        return;
    }
    for (const auto& entry : nativeAdvertisers)
        entry->advertiserScript->LoadNativeAd();
    Debug::LogWarning(kNoNativeAdvertiser);
}

bool Advertisements::IsNativeAdReady() const {
    ICustomAds* adapter = GetNativeAdvertiser();
    return adapter && adapter->IsNativeAdAvailable();
}

std::shared_ptr<const NativeAdData> Advertisements::GetNativeData(const std::string& position) {
    // Kept because RaiseNative writes it into the native events that follow, whichever panel they
    // belong to.
    positionShowNativeAd = position;
    // The choice is stored even when it is null, so registering objects afterwards warns instead
    // of reaching an advertiser from an earlier request.
    currentNativeAdvertiser = GetNativeAdvertiser();
    return currentNativeAdvertiser ? currentNativeAdvertiser->GetNativeAdData() : nullptr;
}

// Makes no new choice, so the contents come from the same advertiser that NativeAdRegisterObject
// passes the panel's objects to.
std::shared_ptr<const NativeAdData> Advertisements::GetCurrentNativeData() const {
    return currentNativeAdvertiser ? currentNativeAdvertiser->GetNativeAdData() : nullptr;
}

void Advertisements::NativeAdRegisterObject(NativeAdComponentType type, engine::GameObject* obj) {
    if (!currentNativeAdvertiser) {
        Debug::LogWarning(kNoNativeAdvertiser);
        return;
    }
    currentNativeAdvertiser->NativeAdRegisterObject(type, obj);
}

void Advertisements::NativeAdRegisterObject(engine::GameObject* obj) {
    if (!currentNativeAdvertiser) {
        Debug::LogWarning(kNoNativeAdvertiser);
        return;
    }
    currentNativeAdvertiser->NativeAdRegisterObject(obj);
}

// The placement argument is not used: the reporter is told only which format is on screen.
void Advertisements::NativeAdShown(const std::string&) {
    reporter_->Shown(SupportedAdTypes::Native);
}

void Advertisements::NativeAdHidden(const std::string&) {
    reporter_->Hidden(SupportedAdTypes::Native);
}

// ---- entry points -----------------------------------------------------------------------------------

void Advertisements::ReportBanner(AdEventData& data) {
    reporter_->Report(SupportedAdTypes::Banner, data);
}

// The banner handlers share one order: the report first, then the event for the game's listeners.
// A listener that starts another ad action therefore does so after this step has been reported.
void Advertisements::HandleBannerCallLoad(AdEventData& data) {
    ReportBanner(data);
    OnBannerCallLoad.Raise(data);
}
void Advertisements::HandleBannerRequest(AdEventData& data) {
    ReportBanner(data);
    OnBannerRequest.Raise(data);
}
void Advertisements::HandleBannerLoaded(AdEventData& data) {
    ReportBanner(data);
    OnBannerLoaded.Raise(data);
}
void Advertisements::HandleBannerLoadFailed(AdEventData& data) {
    ReportBanner(data);
    OnBannerLoadFailed.Raise(data);
}
void Advertisements::HandleBannerCallShow(AdEventData& data) {
    ReportBanner(data);
    OnBannerCallShow.Raise(data);
}
void Advertisements::HandleBannerShow(AdEventData& data) {
    ReportBanner(data);
    // Shown here and Hidden in HandleBannerHide tell the reporter when a banner is up.
    // isBannerOnScreen is not touched, as it follows the show callback instead.
    reporter_->Shown(SupportedAdTypes::Banner);
    OnBannerShow.Raise(data);
}
void Advertisements::HandleBannerHide(AdEventData& data) {
    ReportBanner(data);
    reporter_->Hidden(SupportedAdTypes::Banner);
    OnBannerHide.Raise(data);
}
void Advertisements::HandleBannerClicked(AdEventData& data) {
    ReportBanner(data);
    OnBannerClicked.Raise(data);
}
void Advertisements::HandleBannerOpen(AdEventData& data) {
    ReportBanner(data);
    OnBannerOpen.Raise(data);
}
// Payment is only reported; no event is raised for it.
void Advertisements::HandleBannerPaid(AdEventData& data) {
    ReportBanner(data);
}

// Native reports carry the placement of the last native request.
void Advertisements::RaiseNative(AdEvent& event, AdEventData& data) {
    // Written before both the report and the event, so that the two carry the same placement.
    // Whatever the adapter had put there is replaced.
    data.AdPlacement = positionShowNativeAd;
    reporter_->Report(SupportedAdTypes::Native, data);
    event.Raise(data);
}
void Advertisements::HandleNativeCallLoad(AdEventData& data) {
    RaiseNative(OnNativeCallLoad, data);
}
void Advertisements::HandleNativeRequest(AdEventData& data) {
    RaiseNative(OnNativenRequest, data);
}
void Advertisements::HandleNativeLoaded(AdEventData& data) {
    RaiseNative(OnNativeLoaded, data);
}
void Advertisements::HandleNativeOpen(AdEventData& data) {
    RaiseNative(OnNativeOpen, data);
}
void Advertisements::HandleNativeAdLoadFailed(AdEventData& data) {
    RaiseNative(OnNativeLoadFailed, data);
}
void Advertisements::HandleNativeAdCallShow(AdEventData& data) {
    RaiseNative(OnNativeCallShow, data);
}
void Advertisements::HandleNativeClicked(AdEventData& data) {
    RaiseNative(OnNativeClicked, data);
}
// Carries no event data, so there is nothing to hand to the reporter and only the event is raised.
void Advertisements::HandNativeShowing() {
    OnNativeShowing.Raise();
}

// Common path of the MREC entry points. AdPlacement is passed on as it arrived, unlike in
// RaiseNative, which overwrites it.
void Advertisements::ReportMrec(AdEvent& event, AdEventData& data) {
    reporter_->Report(SupportedAdTypes::MREC, data);
    event.Raise(data);
}
void Advertisements::HandleMrecCreate(AdEventData& data) {
    ReportMrec(OnMrecCreate, data);
}
void Advertisements::HandleMrecLoad(AdEventData& data) {
    ReportMrec(OnMrecLoad, data);
}
void Advertisements::HandleMrecLoaded(AdEventData& data) {
    ReportMrec(OnMrecLoaded, data);
}
void Advertisements::HandleMrecLoadFailed(AdEventData& data) {
    ReportMrec(OnMrecLoadFailed, data);
}
void Advertisements::HandleMrecClicked(AdEventData& data) {
    ReportMrec(OnMrecClicked, data);
}
void Advertisements::HandleMrecPaid(AdEventData& data) {
    ReportMrec(OnMrecPaid, data);
}
void Advertisements::HandleMrecOpened(AdEventData& data) {
    ReportMrec(OnMrecOpened, data);
}
void Advertisements::HandleMrecClosed(AdEventData& data) {
    ReportMrec(OnMrecClosed, data);
}

}  // namespace OrbToolKit
