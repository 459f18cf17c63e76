// The ad manager's full-screen rules: spacing, the requests of each format, the delayed show with
// the loading popup, the waits while the first level loads, the app-open ad on resume, the "no
// video" toast, the entry points of the three formats and the exactly-once guarantee around them.
#include "engine/core/Core.h"
#include "engine/core/StringFormat.h"
#include "toolkit/ads/AdStepReporter.h"
#include "toolkit/ads/Advertisements.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/common/OrbCommonCanvas.h"
#include "toolkit/common/OrbCommonPopupLoading.h"
#include "toolkit/common/ToastNoVideo.h"

namespace OrbToolKit {

using engine::Debug;

namespace {

// Handed to the popup as its own time limit, apart from the calls to HideLoadingPopup that
// normally end it when the ad opens or fails.
constexpr float kLoadingPopupTimeOut = 20;
// Serves both as the pause between two checks and as the amount charged to the waiting budget, so
// the two must stay equal for the budget to measure time.
constexpr float kWaitWhileLoadingStep = 0.1f;

// The clock of the show tracker. Asked, Opened, Closed and Tick must all get their time from here,
// as their differences decide when an ad is overdue. Being unscaled, it goes on while the game's
// time scale is 0.
double RealNow() {
    return engine::Time::unscaledTimeAsDouble();
}

// Adapts a callback without arguments to the tracker's completion type by dropping the result. An
// empty callback is accepted and simply not called.
AdShowTracker::Completion Plain(std::function<void()> callback) {
    return [callback = std::move(callback)](const AdShowResult&) {
        if (callback) callback();
    };
}

// Passes on only whether the reward was earned. As in Plain, the test for an empty callback is
// made when the show ends.
AdShowTracker::Completion Earned(std::function<void(bool)> callback) {
    return [callback = std::move(callback)](const AdShowResult& result) {
        if (callback) callback(result.earned);
    };
}

// Asks one given adapter, where the availability methods below accept any network. Formats that
// are not full-screen give false, so ShowNow refuses them.
bool Ready(ICustomAds& adapter, SupportedAdTypes format) {
    switch (format) {
        case SupportedAdTypes::Interstitial:
            return adapter.IsInterstitialAvailable();
        case SupportedAdTypes::Rewarded:
            return adapter.IsRewardVideoAvailable();
        case SupportedAdTypes::AppOpen:
            return adapter.IsAppOpenAvailable();
        default:
            return false;
    }
}

}  // namespace

// ---- availability and spacing ------------------------------------------------------------------

bool Advertisements::IsInterstitialAvailable() const {
    // One ready network is enough. The result does not say which one, so callers that go on to
    // show an ad choose the adapter through UseOrder.
    for (const auto& entry : interstitialAdvertisers)
        if (entry->advertiserScript->IsInterstitialAvailable()) return true;
    return false;
}

bool Advertisements::IsRewardVideoAvailable() const {
    for (const auto& entry : rewardedAdvertisers)
        if (entry->advertiserScript->IsRewardVideoAvailable()) return true;
    return false;
}

bool Advertisements::IsAppOpenAvailable() const {
    for (const auto& entry : appOpenAdvertisers)
        if (entry->advertiserScript->IsAppOpenAvailable()) return true;
    return false;
}

bool Advertisements::CanShowInterstitial() const {
    const float now = engine::Time::time();
    // Stamps of 0 mean that no full-screen ad has run yet. Read as times, they would look like ads
    // shown at time 0: with a start interval of 10 and a spacing of 30, a call at 20 passes here
    // but would fail the spacing test below.
    if (timeShowAppOpen <= 0 && timeShowInterstitial <= 0 && timeShowRewarded <= 0)
        return now > intervalInterstitialFromStart;
    // All conditions must hold, so the longest remaining wait decides. With an interstitial at 50
    // and a spacing of 30, a call at 70 is refused and one at 80 passes that test, because the
    // spacing includes its limit while the start interval must be exceeded.
    return now > intervalInterstitialFromStart &&
           now - timeShowAppOpen >= intervalBetweenInterstitialAppOpen &&
           now - timeShowInterstitial >= intervalBetweenInterstitial &&
           now - timeShowRewarded >= intervalBetweenInterstitialRewarded;
}

// Built like CanShowInterstitial, but with the app-open intervals. The two rules share the three
// time stamps, so a show of one format also delays the other.
bool Advertisements::CanShowOpenAd() const {
    const float now = engine::Time::time();
    if (timeShowAppOpen <= 0 && timeShowInterstitial <= 0 && timeShowRewarded <= 0)
        return now > intervalAppOpenFromStart;
    return now > intervalAppOpenFromStart && now - timeShowAppOpen >= intervalBetweenAppOpen &&
           now - timeShowInterstitial >= intervalBetweenAppOpenInterstitial &&
           now - timeShowRewarded >= intervalBetweenAppOpenRewarded;
}

ICustomAds* Advertisements::GetInterstitialAdvertiser() const {
    return UseOrder(interstitialAdvertisers, SupportedAdTypes::Interstitial);
}

// Stamps the app-open time without showing anything. This holds back the next app-open ad and,
// through the spacing between the formats, the next interstitial as well.
void Advertisements::SkipTimeAppOpen() {
    timeShowAppOpen = engine::Time::time();
}

// ---- interstitial requests ----------------------------------------------------------------------

void Advertisements::ShowInterstitial(const std::string& position, std::function<void()> InterstitialClosed) {
    // The callback is either moved into the accepted request or called at the end of this
    // function. The move is followed by a return, so the last line still holds the caller's
    // callback.
    if (!debugMode && CanShowInterstitial()) {
        if (ICustomAds* adapter = UseOrder(interstitialAdvertisers, SupportedAdTypes::Interstitial)) {
            if (debug) Debug::Log("Interstitial loaded from " + adapter->ToString());
            AcceptInterstitial(adapter, position, Plain(std::move(InterstitialClosed)), ShowForm::Plain);
            return;
        }
    }
    if (InterstitialClosed) InterstitialClosed();
}

void Advertisements::ShowInterstitial(const std::string& position,
                                      std::function<void(std::string)> InterstitialClosed) {
    if (!debugMode && CanShowInterstitial()) {
        if (ICustomAds* adapter = UseOrder(interstitialAdvertisers, SupportedAdTypes::Interstitial)) {
            if (debug) Debug::Log("Interstitial loaded from " + adapter->ToString());
            AcceptInterstitial(
                adapter, position,
                [callback = std::move(InterstitialClosed)](const AdShowResult& result) {
                    if (callback) callback(result.network);
                },
                ShowForm::WithNetwork);
            return;
        }
    }
    if (InterstitialClosed) InterstitialClosed("Unknown");
}

void Advertisements::ShowInterstitial(SupportedAdvertisers advertiser, const std::string& position,
                                      std::function<void()> InterstitialClosed) {
    // A refusal by the spacing rule ends the request here. The fall-back further down is meant for
    // a network that is not ready, not for a way around the spacing.
    if (debugMode || !CanShowInterstitial()) {
        if (InterstitialClosed) InterstitialClosed();
        return;
    }
    for (const auto& entry : interstitialAdvertisers) {
        if (entry->advertiser != advertiser) continue;
        if (entry->advertiserScript->IsInterstitialAvailable()) {
            if (debug) Debug::Log("Interstitial from " + AdName(advertiser) + " is available");
            AcceptInterstitial(entry->advertiserScript, position, Plain(std::move(InterstitialClosed)),
                               ShowForm::Plain);
            return;
        }
        // Only the first entry for this advertiser is looked at. If it has no ad, the request goes
        // on to the choice by priority.
        break;
    }
    if (debug) Debug::Log("Interstitial from " + AdName(advertiser) + " is NOT available");
    // Nothing has been stamped or moved yet, so the general request checks the spacing again under
    // the same conditions and takes over the duty to call the callback.
    ShowInterstitial(position, std::move(InterstitialClosed));
}

// Leaves out CanShowInterstitial, as the start interval would block an ad during loading.
// AcceptInterstitial still stamps the time, so later ads are spaced from this one.
void Advertisements::ShowInterstitialWhenLoading(const std::string& position,
                                                 std::function<void()> InterstitialClosed) {
    if (!debugMode)
        if (ICustomAds* adapter = UseOrder(interstitialAdvertisers, SupportedAdTypes::Interstitial)) {
            if (debug) Debug::Log("Interstitial loaded from " + adapter->ToString());
            AcceptInterstitial(adapter, position, Plain(std::move(InterstitialClosed)), ShowForm::Plain);
            return;
        }
    if (InterstitialClosed) InterstitialClosed();
}

void Advertisements::AcceptInterstitial(ICustomAds* adapter, const std::string& position,
                                        AdShowTracker::Completion done, ShowForm form) {
    positionShowInterstitial = position;
    // Stamped when the request is accepted, not when the ad opens. A second request made during
    // the loading delay is thus already measured against this one.
    timeShowInterstitial = engine::Time::time();
    // From here on the tracker owns the completion, and the ticket is what links the adapter's
    // later answers to this request.
    const uint64_t ticket =
        shows_.Begin(SupportedAdTypes::Interstitial, position, NetworkName(adapter), std::move(done));
    // EntryOf turns the raw adapter pointer into a shared entry, which the coroutine holds for the
    // length of its wait.
    StartCoroutine(DelayedShow(SupportedAdTypes::Interstitial, EntryOf(adapter), ticket, form));
}

// ---- rewarded requests --------------------------------------------------------------------------

void Advertisements::ShowRewardedVideo(const std::string& position,
                                       std::function<void(bool)> CompleteMethod) {
    // Debug mode grants the reward at once, so reward flows can be tried without an ad. There is
    // no spacing rule for rewarded ads, as the player asks for them.
    if (debugMode) {
        if (CompleteMethod) CompleteMethod(true);
        return;
    }
    if (rewardedAdvertisers.empty()) {
        Debug::Log("============> 333333333333333rewardedAdvertisers_" + engine::FormatInt(0));
        if (CompleteMethod) CompleteMethod(true);  // no rewarded network: the reward comes without an ad
        return;
    }
    if (ICustomAds* adapter = UseOrder(rewardedAdvertisers, SupportedAdTypes::Rewarded)) {
        if (debug) Debug::Log("Rewarded video loaded from " + adapter->ToString());
        AcceptRewarded(adapter, position, Earned(std::move(CompleteMethod)), ShowForm::Plain);
        return;
    }
    // The toast runs as its own coroutine, so the caller gets its answer now and does not wait for
    // the message.
    StartCoroutine(ShowToastNoVideo());
    // No video: the request ends here without a reward.
    if (CompleteMethod) CompleteMethod(false);
}

void Advertisements::ShowRewardedVideo(const std::string& position,
                                       std::function<void(bool, std::string)> CompleteMethod) {
    // Grants the reward in the same two cases as the overload above. When networks exist but none
    // has a video, it answers false without showing the toast.
    if (debugMode || rewardedAdvertisers.empty()) {
        if (CompleteMethod) CompleteMethod(true, "Unknown");
        return;
    }
    if (ICustomAds* adapter = UseOrder(rewardedAdvertisers, SupportedAdTypes::Rewarded)) {
        AcceptRewarded(
            adapter, position,
            [callback = std::move(CompleteMethod)](const AdShowResult& result) {
                if (callback) callback(result.earned, result.network);
            },
            ShowForm::WithNetwork);
        return;
    }
    if (CompleteMethod) CompleteMethod(false, "Unknown");
}

void Advertisements::ShowRewardedVideo(SupportedAdvertisers advertiser, const std::string& position,
                                       std::function<void(bool)> CompleteMethod) {
    if (debugMode) {
        if (CompleteMethod) CompleteMethod(true);
        return;
    }
    for (const auto& entry : rewardedAdvertisers) {
        if (entry->advertiser != advertiser) continue;
        if (entry->advertiserScript->IsRewardVideoAvailable()) {
            if (debug) Debug::Log("Rewarded Video from " + AdName(advertiser) + " is available");
            AcceptRewarded(entry->advertiserScript, position, Earned(std::move(CompleteMethod)),
                           ShowForm::Plain);
            return;
        }
        break;
    }
    if (debug) Debug::Log("Rewarded Video from " + AdName(advertiser) + " is NOT available");
    // The general overload also covers an empty network list, where the loop above found nothing:
    // the reward is then granted without an ad.
    ShowRewardedVideo(position, std::move(CompleteMethod));
}

void Advertisements::AcceptRewarded(ICustomAds* adapter, const std::string& position,
                                    AdShowTracker::Completion done, ShowForm form) {
    positionShowRewarded = position;
    // Rewarded ads are not held back by this stamp themselves. It is read by CanShowInterstitial
    // and CanShowOpenAd, which keep their distance from the last rewarded request.
    timeShowRewarded = engine::Time::time();
    const uint64_t ticket =
        shows_.Begin(SupportedAdTypes::Rewarded, position, NetworkName(adapter), std::move(done));
    StartCoroutine(DelayedShow(SupportedAdTypes::Rewarded, EntryOf(adapter), ticket, form));
}

engine::Coroutine Advertisements::ShowToastNoVideo() {
    co_await engine::WaitForSeconds{0.02f};
    // The interface is looked up after the pause, since it may have appeared or gone in the
    // meantime. Without it or its toast, the message is dropped.
    OrbCommonCanvas* ui = OrbCommon::UI();
    ToastNoVideo* toast = ui ? ui->goToastNoVideo.Get() : nullptr;
    if (!toast) co_return;
    // The off and on pair puts a toast that is still active through a fresh activation, so that a
    // second message begins from the start.
    toast->gameObject()->SetActive(false);
    toast->gameObject()->SetActive(true);
    toast->StartShow("Video is not ready yet");
}

// ---- app-open requests --------------------------------------------------------------------------

void Advertisements::ShowAppOpenAd(const std::string& position) {
    if (debugMode) return;
    // Recorded even if no adapter is found, so load events that follow carry the position that was
    // last asked for.
    positionShowAppOpen = position;
    ICustomAds* adapter = UseOrder(appOpenAdvertisers, SupportedAdTypes::AppOpen);
    if (!adapter) return;
    if (debug) Debug::Log("App Open Show from " + adapter->ToString());
    timeShowAppOpen = engine::Time::time();
    const uint64_t ticket = shows_.Begin(SupportedAdTypes::AppOpen, position, NetworkName(adapter), nullptr);
    StartCoroutine(DelayedShow(SupportedAdTypes::AppOpen, EntryOf(adapter), ticket, ShowForm::Plain));
}

// Shows without the loading popup, and calls the callback at once if the spacing rule, debug mode
// or an absent ad stops the show.
void Advertisements::ShowAppOpenAdWithConditions(const std::string& position,
                                                 std::function<void()> AppOpenAdClosed) {
    if (!debugMode && CanShowOpenAd())
        if (ICustomAds* adapter = UseOrder(appOpenAdvertisers, SupportedAdTypes::AppOpen)) {
            ShowAppOpenNow(adapter, position, std::move(AppOpenAdClosed));
            return;
        }
    if (AppOpenAdClosed) AppOpenAdClosed();
}

void Advertisements::ShowAppOpenAdWithNoConditions(const std::string& position,
                                                   std::function<void()> AppOpenAdClosed) {
    ShowAppOpenWithoutRule(position, std::move(AppOpenAdClosed));
}

void Advertisements::ShowAppOpenWhenLoading(const std::string& position,
                                            std::function<void()> AppOpenAdClosed) {
    ShowAppOpenWithoutRule(position, std::move(AppOpenAdClosed));
}

// Shared by the two public variants that skip CanShowOpenAd. The time is still stamped in
// ShowAppOpenNow, so the rule applies again to the requests that come after.
void Advertisements::ShowAppOpenWithoutRule(const std::string& position,
                                            std::function<void()> AppOpenAdClosed) {
    if (!debugMode)
        if (ICustomAds* adapter = UseOrder(appOpenAdvertisers, SupportedAdTypes::AppOpen)) {
            ShowAppOpenNow(adapter, position, std::move(AppOpenAdClosed));
            return;
        }
    if (AppOpenAdClosed) AppOpenAdClosed();
}

// Combines accepting and showing in one step. With no wait after the choice of adapter, the second
// readiness check that ShowNow makes is not needed.
void Advertisements::ShowAppOpenNow(ICustomAds* adapter, const std::string& position,
                                    std::function<void()> AppOpenAdClosed) {
    if (debug) Debug::Log("App Open Show from " + adapter->ToString());
    positionShowAppOpen = position;
    timeShowAppOpen = engine::Time::time();
    const uint64_t ticket = shows_.Begin(SupportedAdTypes::AppOpen, position, NetworkName(adapter),
                                         Plain(std::move(AppOpenAdClosed)));
    // Must come before the adapter call: an adapter may report from inside it, and the tracker has
    // to know by then that this ticket was asked for.
    shows_.Asked(ticket, RealNow());
    // The adapter may keep the callback longer than this object exists. The reference is therefore
    // resolved at the time of the call, and an answer for a manager that is gone is ignored.
    engine::Ref<Advertisements> self(this);
    adapter->ShowAppOpenAd([self, ticket] {
        if (Advertisements* ads = self.Get()) ads->shows_.AdapterFinished(ticket);
    });
    HideForFullScreenAd(SupportedAdTypes::AppOpen);
    OnAdShow.Raise(SupportedAdTypes::AppOpen);
}

// ---- the delayed show ---------------------------------------------------------------------------

engine::Coroutine Advertisements::DelayedShow(SupportedAdTypes format, std::shared_ptr<Advertiser> entry,
                                              uint64_t ticket, ShowForm form) {
    // Without the loading option there is no wait, and the show follows directly. The popup is
    // optional too: the delay still applies if no interface is present.
    if (enableLoadingShow) {
        if (OrbCommonCanvas* ui = OrbCommon::UI())
            if (OrbCommonPopupLoading* popup = ui->PopupLoading.Get())
                popup->ShowLoading(true, kLoadingPopupTimeOut);
        // The wait uses real time, so a game paused through its time scale does not hold the ad
        // back.
        const engine::WaitForSecondsRealtime wait{timeLoadingShow};
        co_await wait;
    }
    if (entry) ShowNow(format, *entry->advertiserScript, ticket, form);
}

void Advertisements::ShowNow(SupportedAdTypes format, ICustomAds& adapter, uint64_t ticket, ShowForm form) {
    // The ad offered when the request was accepted may have gone since (expired, used, destroyed):
    // the adapter would then show nothing and report nothing, so the request ends here.
    if (!Ready(adapter, format)) {
        Debug::Log("Advertisements: the " + AdName(format) + " ad chosen for '" + PositionOf(format) +
                   "' is no longer ready; continuing without it");
        // No open or failure report will come for this request to take the popup down, so it is
        // removed here.
        HideLoadingPopup();
        shows_.Refuse(ticket);
        return;
    }
    // Starts the watchdog's limit for opening. The loading delay is not counted, because the ad
    // has only now been asked for.
    shows_.Asked(ticket, RealNow());
    engine::Ref<Advertisements> self(this);
    auto finished = [self, ticket] {
        if (Advertisements* ads = self.Get()) ads->shows_.AdapterFinished(ticket);
    };
    auto rewarded = [self, ticket](bool earned) {
        if (Advertisements* ads = self.Get()) ads->shows_.AdapterRewarded(ticket, earned);
    };
    switch (format) {
        case SupportedAdTypes::Interstitial:
            // The adapter has two overloads with different callbacks, and the spelled-out function
            // types select one. In the network form the adapter's own string is dropped, as the
            // completion takes the name from the tracker.
            if (form == ShowForm::Plain) {
                adapter.ShowInterstitial(std::function<void()>(finished));
            } else {
                adapter.ShowInterstitial(
                    std::function<void(std::string)>([finished](std::string) { finished(); }));
            }
            break;
        case SupportedAdTypes::Rewarded:
            if (form == ShowForm::Plain) {
                adapter.ShowRewardVideo(std::function<void(bool)>(rewarded));
            } else {
                adapter.ShowRewardVideo(std::function<void(bool, std::string)>(
                    [rewarded](bool earned, std::string) { rewarded(earned); }));
            }
            break;
        case SupportedAdTypes::AppOpen:
            // This form takes no callback, so the end of the ad is learned from the HandleAppOpen
            // entry points or from the watchdog.
            adapter.ShowAppOpenAd();
            break;
        // Not reached by other formats, since Ready has already refused them.
        default:
            break;
    }
    // Hiding comes after the adapter has been asked, so a request refused above leaves the banner
    // and the MREC in place.
    HideForFullScreenAd(format);
    OnAdShow.Raise(format);
}

void Advertisements::HideForFullScreenAd(SupportedAdTypes format) {
    // Each format has its own switch for the banner, while an MREC is hidden for any full-screen
    // format.
    const bool hideBanner = (format == SupportedAdTypes::Interstitial && hideBannerWhenShowInterstitial) ||
                            (format == SupportedAdTypes::Rewarded && hideBannerWhenShowRewarded) ||
                            (format == SupportedAdTypes::AppOpen && hideBannerWhenShowAppOpen);
    if (hideBanner) HideBanner();
    if (isShowingMrec) {
        // An app-open ad hides the MREC only for a time and keeps isShowingMrec set. The other
        // formats clear the flag, and the banner is what comes back after them.
        if (format == SupportedAdTypes::AppOpen) {
            HideMrecForAppOpen();
        } else {
            HideMrec();
        }
    }
}

// Either the interface or the popup may be absent, so both are checked. The reports of opening and
// failure, the refusal in ShowNow and the watchdog rely on this to end the loading screen.
void Advertisements::HideLoadingPopup() {
    if (OrbCommonCanvas* ui = OrbCommon::UI())
        if (OrbCommonPopupLoading* popup = ui->PopupLoading.Get()) popup->HideLoading();
}

// ---- waiting for an ad while the first level loads ---------------------------------------------

void Advertisements::ShowInterstitialWhenLoading(std::function<void()> actionCompleted) {
    StartCoroutine(WaitWhileLoading(SupportedAdTypes::Interstitial, std::move(actionCompleted)));
}

void Advertisements::ShowAppOpenWhenLoading(std::function<void()> actionCompleted) {
    StartCoroutine(WaitWhileLoading(SupportedAdTypes::AppOpen, std::move(actionCompleted)));
}

// Both waits are bounded by the app-open start interval, and each format's budget and shown flag
// are shared by every call of the run.
engine::Coroutine Advertisements::WaitWhileLoading(SupportedAdTypes format,
                                                   std::function<void()> actionCompleted) {
    const bool interstitial = format == SupportedAdTypes::Interstitial;
    // These are references to members, not copies: calls waiting at the same time draw on one
    // budget. With an interval of 5 and steps of 0.1, one call makes about 50 checks, and two at
    // once use up the budget in about half that time.
    float& waited = interstitial ? tickWaitInterWhenLoading : tickWaitOpenAdWhenLoading;
    bool& shown = interstitial ? isShowedInterWhenLoading : isShowedAppOpenWhenLoading;
    while (waited < intervalAppOpenFromStart && !shown) {
        const engine::WaitForSeconds step{kWaitWhileLoadingStep};
        co_await step;
        // The flag is tested again after the pause, because another waiting call may have shown
        // its ad in the meantime.
        if (!shown && (interstitial ? IsInterstitialAvailable() : IsAppOpenAvailable())) {
            // Set before the show, so a second waiting call ends its loop and completes without
            // another ad.
            shown = true;
            if (interstitial) {
                // Selects the overload with a position, which skips the spacing rule. The callback
                // passes to it, and co_return keeps the last line from calling it again.
                ShowInterstitialWhenLoading("loading", std::move(actionCompleted));
            } else {
                ShowAppOpenWhenLoading("loading", std::move(actionCompleted));
            }
            co_return;
        }
        waited += kWaitWhileLoadingStep;
    }
    // Reached when the budget is used up or the ad of this run was already shown. The caller goes
    // on in both cases.
    if (actionCompleted) actionCompleted();
}

// ---- resume, watchdog ---------------------------------------------------------------------------

void Advertisements::OnApplicationPause(bool isPause) {
    // Only a return to the app can lead to an ad; going into the background ends here.
    if (isPause || disableAutoShowAppOpenWhenAppPause) return;
    if (!CanShowOpenAd() || !IsAppOpenAvailable()) return;
    // Coming back from an ad's own screen must not put an app-open ad on top of it.
    if (shows_.InProgress()) {
        Debug::Log("Advertisements: the app resumed while a full-screen ad is showing; no app-open ad");
        return;
    }
    ShowAppOpenAd("resume");
}

void Advertisements::Update() {
    // Ads that are overdue are dealt with before the banner's connection check.
    RunShowWatchdog();
    CheckBannerConnectivity();
}

void Advertisements::RunShowWatchdog() {
    // Avoids asking the tracker for expired shows in the many updates where no request is open.
    if (shows_.tickets().empty()) return;
    for (const AdShowTracker::Expired& expired : shows_.Tick(RealNow())) {
        const std::string what = "the " + AdName(expired.format) + " ad for '" + expired.position + "'";
        switch (expired.phase) {
            case AdShowTracker::Phase::AwaitingReward:
                Debug::Log("Advertisements: " + what + " closed without its reward");
                // The ad has already closed, and HandleRewardedClosed has brought back the banner
                // and raised OnAdHide. Skipping the steps below keeps them from happening twice.
                continue;
            case AdShowTracker::Phase::Asked:
                Debug::LogWarning("Advertisements: " + what + " did not report its opening within " +
                                  engine::FormatFloat(shows_.timing.openSeconds) +
                                  " s; continuing without it");
                break;
            // The remaining phase is an ad that opened and then sent no close in time.
            default:
                Debug::LogWarning("Advertisements: " + what + " did not report its close within " +
                                  engine::FormatFloat(shows_.timing.closeSeconds) +
                                  " s of opening; continuing");
                break;
        }
        // Stands in for the missing close report: the popup goes, the banner returns, and OnAdHide
        // answers the OnAdShow raised when the ad was requested, so listeners that paused the game
        // can resume.
        HideLoadingPopup();
        StartCoroutine(ReShowBannerAfterFullScreenAd());
        OnAdHide.Raise(expired.format);
    }
}

// ---- entry points of the full-screen formats ------------------------------------------------------

const std::string& Advertisements::PositionOf(SupportedAdTypes format) const {
    switch (format) {
        case SupportedAdTypes::Interstitial:
            return positionShowInterstitial;
        case SupportedAdTypes::Rewarded:
            return positionShowRewarded;
        case SupportedAdTypes::AppOpen:
            return positionShowAppOpen;
        default:
            return positionShowNativeAd;
    }
}

void Advertisements::Report(SupportedAdTypes format, AdEventData& data, const std::string& placement) {
    // Written into the caller's data, so the event that a handler raises afterwards carries the
    // same placement as the report.
    data.AdPlacement = placement;
    reporter_->Report(format, data);
}

namespace {
void LogDropped(SupportedAdTypes format, const char* step) {
    Debug::Log("Advertisements: dropped a late or duplicate " + AdName(format) + " " + step +
               " report (no such ad is showing)");
}
}  // namespace

// Runs the report and the follow-up only if the tracker finds a show that this report fits. The
// position comes from that show and not from the member, which a newer request may have replaced.
// The lambda refers to local data and is valid only during this call.
bool Advertisements::TrackOpened(SupportedAdTypes format, AdEventData& data,
                                 const std::function<void()>& then) {
    const bool matched = shows_.Opened(format, RealNow(), [&](const std::string& position) {
        Report(format, data, position);
        then();
    });
    if (!matched) LogDropped(format, "open");
    return matched;
}

bool Advertisements::TrackClosed(SupportedAdTypes format, AdEventData& data,
                                 const std::function<void()>& then) {
    const bool matched = shows_.Closed(format, RealNow(), [&](const std::string& position) {
        Report(format, data, position);
        then();
    });
    if (!matched) LogDropped(format, "close");
    return matched;
}

// Works like the two above but passes no time, as a failed show has no further limit to measure.
bool Advertisements::TrackShowFailed(SupportedAdTypes format, AdEventData& data,
                                     const std::function<void()>& then) {
    const bool matched = shows_.ShowFailed(format, [&](const std::string& position) {
        Report(format, data, position);
        then();
    });
    if (!matched) LogDropped(format, "show-failed");
    return matched;
}

// Interstitial.
void Advertisements::HandleInterstitialCallLoad(AdEventData& data) {
    Report(SupportedAdTypes::Interstitial, data, positionShowInterstitial);
    OnInterCallLoad.Raise(data);
}
void Advertisements::HandleInterstitialRequest(AdEventData& data) {
    Report(SupportedAdTypes::Interstitial, data, positionShowInterstitial);
    OnInterRequest.Raise(data);
}
void Advertisements::HandleInterstitialLoaded(AdEventData& data) {
    Report(SupportedAdTypes::Interstitial, data, positionShowInterstitial);
    OnInterLoaded.Raise(data);
}
void Advertisements::HandleInterstitialLoadFailed(AdEventData& data) {
    Report(SupportedAdTypes::Interstitial, data, positionShowInterstitial);
    OnInterLoadFailed.Raise(data);
}
void Advertisements::HandleInterstitialCallShow(AdEventData& data) {
    Report(SupportedAdTypes::Interstitial, data, positionShowInterstitial);
    OnInterCallShow.Raise(data);
}
void Advertisements::HandleInterstitialOpen(AdEventData& data) {
    TrackOpened(SupportedAdTypes::Interstitial, data, [&] {
        OnInterOpen.Raise(data);
        // The popup covers the time until the ad is on screen, so it is taken down on the open
        // report and not when the ad is asked for.
        HideLoadingPopup();
    });
}
void Advertisements::HandleInterstitialShowFailed(AdEventData& data) {
    // A failed show gets the same clean-up as a closed one, since OnAdShow has been raised or is
    // about to be. Because the tracker must match it first, a duplicate report does not bring the
    // banner back twice.
    TrackShowFailed(SupportedAdTypes::Interstitial, data, [&] {
        StartCoroutine(ReShowBannerAfterFullScreenAd());
        OnAdHide.Raise(SupportedAdTypes::Interstitial);
        HideLoadingPopup();
    });
}
void Advertisements::HandleInterstitialClosed(AdEventData& data) {
    // The format's own event goes out before the general OnAdHide, so listeners of OnInterClosed
    // act first.
    TrackClosed(SupportedAdTypes::Interstitial, data, [&] {
        StartCoroutine(ReShowBannerAfterFullScreenAd());
        OnInterClosed.Raise(data);
        OnAdHide.Raise(SupportedAdTypes::Interstitial);
    });
}
void Advertisements::HandleInterstitialClicked(AdEventData& data) {
    Report(SupportedAdTypes::Interstitial, data, positionShowInterstitial);
    OnInterClicked.Raise(data);
}
void Advertisements::HandleInterstitialPaid(AdEventData& data) {
    Report(SupportedAdTypes::Interstitial, data, positionShowInterstitial);
}

// Rewarded.
void Advertisements::HandleRewardedCallLoad(AdEventData& data) {
    Report(SupportedAdTypes::Rewarded, data, positionShowRewarded);
    OnRewardedCallLoad.Raise(data);
}
void Advertisements::HandleRewardedRequest(AdEventData& data) {
    Report(SupportedAdTypes::Rewarded, data, positionShowRewarded);
    OnRewardedRequest.Raise(data);
}
void Advertisements::HandleRewardedLoaded(AdEventData& data) {
    Report(SupportedAdTypes::Rewarded, data, positionShowRewarded);
    OnRewardedLoaded.Raise(data);
}
void Advertisements::HandleRewardedLoadFailed(AdEventData& data) {
    Report(SupportedAdTypes::Rewarded, data, positionShowRewarded);
    OnRewardedLoadFailed.Raise(data);
}
void Advertisements::HandleRewardedCallShow(AdEventData& data) {
    Report(SupportedAdTypes::Rewarded, data, positionShowRewarded);
    OnRewardedCallShow.Raise(data);
}
void Advertisements::HandleRewardedOpen(AdEventData& data) {
    TrackOpened(SupportedAdTypes::Rewarded, data, [&] {
        OnRewardedOpen.Raise(data);
        HideLoadingPopup();
    });
}
void Advertisements::HandleRewardShowFailed(AdEventData& data) {
    // Same steps as for interstitials. The reward outcome is not decided here but in the tracker,
    // which holds the caller's completion.
    TrackShowFailed(SupportedAdTypes::Rewarded, data, [&] {
        StartCoroutine(ReShowBannerAfterFullScreenAd());
        HideLoadingPopup();
        OnAdHide.Raise(SupportedAdTypes::Rewarded);
    });
}
void Advertisements::HandleRewardedClicked(AdEventData& data) {
    Report(SupportedAdTypes::Rewarded, data, positionShowRewarded);
    OnRewardedClicked.Raise(data);
}
void Advertisements::HandleRewardedClosed(AdEventData& data) {
    // A close does not mean that the reward was missed: the tracker has a phase for waiting on it
    // after the close, and the watchdog logs the case where it does not come.
    TrackClosed(SupportedAdTypes::Rewarded, data, [&] {
        StartCoroutine(ReShowBannerAfterFullScreenAd());
        OnRewardedClosed.Raise(data);
        OnAdHide.Raise(SupportedAdTypes::Rewarded);
    });
}
void Advertisements::HandleRewardedPaid(AdEventData& data) {
    Report(SupportedAdTypes::Rewarded, data, positionShowRewarded);
}
void Advertisements::HandleRewardedRecieve(AdEventData& data) {
    // Passes through the tracker, so that a reward is announced only for a show that it fits. A
    // second or late report is logged and raises no event.
    const bool matched = shows_.Rewarded(SupportedAdTypes::Rewarded, [&](const std::string& position) {
        Report(SupportedAdTypes::Rewarded, data, position);
        OnRewardedRecieve.Raise(data);
    });
    if (!matched) LogDropped(SupportedAdTypes::Rewarded, "reward");
}

// App open.
void Advertisements::HandleAppOpenCallLoad(AdEventData& data) {
    Report(SupportedAdTypes::AppOpen, data, positionShowAppOpen);
    OnAppOpenCallLoad.Raise(data);
    HideLoadingPopup();
}
void Advertisements::HandleAppOpenRequest(AdEventData& data) {
    Report(SupportedAdTypes::AppOpen, data, positionShowAppOpen);
    OnAppOpenRequest.Raise(data);
    HideLoadingPopup();
}
void Advertisements::HandleAppOpenLoaded(AdEventData& data) {
    Report(SupportedAdTypes::AppOpen, data, positionShowAppOpen);
    OnAppOpenLoaded.Raise(data);
}
void Advertisements::HandleAppOpenLoadFailed(AdEventData& data) {
    Report(SupportedAdTypes::AppOpen, data, positionShowAppOpen);
    OnAppOpenLoadFailed.Raise(data);
}
void Advertisements::HandleAppOpenCallShow(AdEventData& data) {
    Report(SupportedAdTypes::AppOpen, data, positionShowAppOpen);
    OnAppOpenCallShow.Raise(data);
}
void Advertisements::HandleAppOpenOpen(AdEventData& data) {
    TrackOpened(SupportedAdTypes::AppOpen, data, [&] {
        OnAppOpenOpen.Raise(data);
        HideLoadingPopup();
    });
}
void Advertisements::HandleAppOpenShowFailed(AdEventData& data) {
    // Unlike the other two formats, app open has a failure event of its own, raised after the
    // general clean-up.
    TrackShowFailed(SupportedAdTypes::AppOpen, data, [&] {
        StartCoroutine(ReShowBannerAfterFullScreenAd());
        HideLoadingPopup();
        OnAdHide.Raise(SupportedAdTypes::AppOpen);
        OnAppOpenShowFailed.Raise(data);
    });
}
void Advertisements::HandleAppOpenClicked(AdEventData& data) {
    Report(SupportedAdTypes::AppOpen, data, positionShowAppOpen);
    OnAppOpenClicked.Raise(data);
}
void Advertisements::HandleAppOpenPaid(AdEventData& data) {
    Report(SupportedAdTypes::AppOpen, data, positionShowAppOpen);
}
void Advertisements::HandleAppOpenClosed(AdEventData& data) {
    // Ads from ShowAppOpenNow and from the delayed path both end here. For the delayed path no
    // callback was given to the adapter, so this report is its normal end.
    TrackClosed(SupportedAdTypes::AppOpen, data, [&] {
        StartCoroutine(ReShowBannerAfterFullScreenAd());
        OnAppOpenClosed.Raise(data);
        OnAdHide.Raise(SupportedAdTypes::AppOpen);
    });
}

// ---- banners and MREC around full-screen ads ----------------------------------------------------

engine::Coroutine Advertisements::ReShowBannerAfterFullScreenAd() {
    // With no banner advertiser ever chosen, there is nothing to bring back.
    if (!currentBannerAdvertiser) co_return;
    // Still set only if the MREC was hidden for an app-open ad or was not hidden at all. The MREC
    // then takes the place of the banner, at the bottom centre.
    if (isShowingMrec) {
        ShowMRec(MrecPosition::BottomCenter);
        co_return;
    }
    // The short pause is in real time, so the banner returns even if the game is still paused
    // through its time scale.
    const engine::WaitForSecondsRealtime wait{0.5f};
    co_await wait;
    ForceShowBanner();
}

}  // namespace OrbToolKit
