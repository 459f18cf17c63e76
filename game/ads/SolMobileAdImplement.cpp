/*
 * Passes the game's ad requests to the Advertisements manager and counts the full-screen ads that
 * close. A request wraps the caller's continuation in Once and gives it to the manager; for
 * interstitials and app-open ads it runs on the spot when there is no manager to ask. In the other
 * direction, the manager's close events raise the counters in UserData, and LogMilestone sends an
 * analytics event when a counter reaches a listed value. The hooks are subscribed in the
 * constructor and dropped in the destructor.
 */
#include "game/ads/SolMobileAdImplement.h"

#include <algorithm>
#include <memory>

#include "engine/core/Core.h"
#include "engine/core/Debug.h"
#include "engine/core/StringFormat.h"
#include "game/startup/UserData.h"
#include "toolkit/ads/Advertisements.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace game {

using OrbToolKit::Advertisements;

namespace {

// A continuation that runs at most once, however often it is called, and that is released after
// it ran.
std::function<void()> Once(std::function<void()> continuation) {
    // The slot is shared because std::function is copyable: whichever copy is called first empties
    // it for all of them.
    auto held = std::make_shared<std::function<void()>>(std::move(continuation));
    return [held] {
        // The continuation leaves the slot before it runs, so a call made from inside it finds
        // nothing to run. A moved-from std::function has an unspecified value, which is why the
        // slot is also set to null.
        std::function<void()> call = std::move(*held);
        *held = nullptr;
        if (call) call();
    };
}

}  // namespace

// The hooks go in before Initialize, so an event raised while the manager starts already reaches
// them.
SolMobileAdImplement::SolMobileAdImplement() {
    InitAdEvents();
    if (Advertisements* ads = Advertisements::Instance()) ads->Initialize();
}

SolMobileAdImplement::~SolMobileAdImplement() {
    // The hooks capture this, so they must be gone before the object is. If the manager no longer
    // exists there is nothing to unsubscribe from.
    if (Advertisements* ads = Advertisements::instance.Get()) {
        ads->OnInterClosed.Unsubscribe(interClosedToken_);
        ads->OnRewardedClosed.Unsubscribe(rewardedClosedToken_);
        ads->OnPaid.Unsubscribe(paidToken_);
    }
}

void SolMobileAdImplement::InitAdEvents() {
    Advertisements* ads = Advertisements::Instance();
    if (!ads) return;
    interClosedToken_ =
        ads->OnInterClosed.Subscribe([this](OrbToolKit::AdEventData& data) { OnInterClosed(data); });
    rewardedClosedToken_ =
        ads->OnRewardedClosed.Subscribe([this](OrbToolKit::AdEventData& data) { OnRewardedClosed(data); });
    paidToken_ = ads->OnPaid.Subscribe(
        [this](const std::string& platform, const std::string& adType, const OrbToolKit::AdPaidData& paid) {
            HandlePaidImpress(platform, adType, paid);
        });
}

// ---- requests ---------------------------------------------------------------------------------

bool SolMobileAdImplement::isInterType1Availabel() {
    // The threshold level itself counts: with a threshold of 5, level 4 gets no ad and level 5
    // does.
    return UserData::level >= UserData::level_start_show_inter_type1;
}

bool SolMobileAdImplement::isInterType2Availabel() {
    return UserData::level >= UserData::level_start_show_inter_type2;
}

void SolMobileAdImplement::ShowInterstitial(const std::string& position, std::function<void()> actionCallBack,
                                            bool isInterType1) {
    std::function<void()> done = Once(std::move(actionCallBack));
    const bool allowed = isInterType1 ? isInterType1Availabel() : isInterType2Availabel();
    // A level that is too low and a missing manager both end as a null pointer, so one branch
    // below serves both.
    Advertisements* ads = allowed ? Advertisements::Instance() : nullptr;
    if (ads) {
        ads->ShowInterstitial(position, done);
    } else {
        done();  // below the level threshold (or the run is ending): no ad, nobody waits
    }
}

void SolMobileAdImplement::ShowInterOnOpenApps(const std::string& position,
                                               std::function<void()> actionCallBack) {
    std::function<void()> done = Once(std::move(actionCallBack));
    if (Advertisements* ads = Advertisements::Instance()) {
        ads->ShowInterstitial(position, done);
    } else {
        done();
    }
}

void SolMobileAdImplement::ShowAppOpen(const std::string& position, std::function<void()> actionCompleted) {
    std::function<void()> done = Once(std::move(actionCompleted));
    if (Advertisements* ads = Advertisements::Instance()) {
        ads->ShowAppOpenWhenLoading(position, done);
    } else {
        done();
    }
}

void SolMobileAdImplement::ShowRewardedVideo(const std::string& position,
                                             std::function<void()> actionCompleted) {
    engine::Debug::Log("============> 1111111111111111111111");
    std::function<void()> done = Once(std::move(actionCompleted));
    if (Advertisements* ads = Advertisements::Instance())
        ads->ShowRewardedVideo(position, [done](bool earned) {
            // An unearned reward leaves the continuation uncalled. The same holds when there is no
            // manager, so callers must not wait on it to unblock a screen.
            if (earned) done();
        });
}

void SolMobileAdImplement::ShowBanner() {
    if (Advertisements* ads = Advertisements::Instance()) ads->ShowBanner();
}

void SolMobileAdImplement::ShowBannerCollap() {
    if (Advertisements* ads = Advertisements::Instance()) ads->ShowBannerCollap();
}

// ---- counters -----------------------------------------------------------------------------------

int32_t SolMobileAdImplement::TotalAds() {
    return UserData::totalInterAds + UserData::totalVideoAds;
}

void SolMobileAdImplement::OnInterClosed(OrbToolKit::AdEventData&) {
    CampainTotalInterAds();
}

void SolMobileAdImplement::OnRewardedClosed(OrbToolKit::AdEventData&) {
    CampainTotalVideoAds();
}

void SolMobileAdImplement::CampainTotalInterAds() {
    // The counter goes up before CampainTotalAds, since TotalAds sums the stored values. With two
    // interstitials and no videos so far, closing a third interstitial logs both
    // campaign_ad_total_view_3 and campaign_ad_inter_view_3.
    UserData::totalInterAds = UserData::totalInterAds + 1;
    CampainTotalAds();
    LogMilestone(campaign_ad_inter_view, "campaign_ad_inter_view_", UserData::totalInterAds);
}

void SolMobileAdImplement::CampainTotalVideoAds() {
    // Same order as for interstitials. After two interstitials, the first closed video logs
    // campaign_ad_total_view_3 and campaign_ad_video_view_1.
    UserData::totalVideoAds = UserData::totalVideoAds + 1;
    CampainTotalAds();
    LogMilestone(campaign_ad_video_view, "campaign_ad_video_view_", UserData::totalVideoAds);
}

void SolMobileAdImplement::CampainTotalAds() {
    LogMilestone(campaign_ad_total_view, "campaign_ad_total_view_", TotalAds());
}

void SolMobileAdImplement::LogMilestone(const std::vector<int32_t>& milestones, const std::string& prefix,
                                        int32_t count) const {
    // Needs an exact match, so a count of 2 logs nothing with the default lists. As the counters
    // rise by one per closed ad, no listed value is jumped over.
    if (std::find(milestones.begin(), milestones.end(), count) == milestones.end()) return;
    OrbToolKit::OrbAnalytics* analytics = OrbToolKit::OrbFirebase::Analytics();
    if (!analytics) return;
    const OrbToolKit::UserActiveData& activity = OrbToolKit::OrbFirebase::Instance().userActiveData;
    // The count becomes part of the event name, while the day and session travel as prefixed text
    // such as "day_2".
    analytics->LogEvent(
        prefix + engine::FormatInt(count),
        OrbToolKit::TextParams{{"day", "day_" + engine::FormatInt(activity.UserActiveDay)},
                               {"session", "session_" + engine::FormatInt(activity.UserActiveSession)}});
}

void SolMobileAdImplement::HandlePaidImpress(const std::string& platform, const std::string& adType,
                                             const OrbToolKit::AdPaidData& paidData) {
    engine::Debug::Log("==> Paid Event " + platform + " " + adType + " " +
                       engine::FormatDouble(paidData.MicroValue));
}

}  // namespace game
