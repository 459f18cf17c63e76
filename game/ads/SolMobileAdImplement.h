#pragma once
// SolMobileAdImplement: the game's one point of contact with the ad manager. MainController
// creates it once at start-up (after the remote values are copied) and keeps it for the whole run
// as MainController::instance->adsController().
//
// It subscribes its event hooks, then starts the manager; applies the game's interstitial rule
// (type 1 and type 2 interstitials, each allowed from a level that remote configuration sets);
// wraps the manager's requests so that every caller passes a plain continuation; and turns closed
// full-screen ads into the persisted counters totalInterAds / totalVideoAds and the analytics
// milestones "campaign_ad_total_view_N", "campaign_ad_inter_view_N", "campaign_ad_video_view_N"
// (N one of 1, 3, 8, 10, 15, 20).
//
// Continuations: an interstitial's or app-open ad's runs exactly once, after the ad closes or at
// once when none is shown. A rewarded video's runs once when the reward is earned, and never when
// no video is ready or the video ends without the reward (the caller's screen stays as it was).
//
// Of the manager's events only three change anything in the game: a closed interstitial, a closed
// rewarded video (the counters) and a paid impression (a debug line); those are the ones it
// listens to.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace OrbToolKit {
struct AdEventData;
struct AdPaidData;
}  // namespace OrbToolKit

namespace game {

class SolMobileAdImplement {
public:
    // Subscribes the game's ad event hooks, then starts the ad manager.
    SolMobileAdImplement();
    ~SolMobileAdImplement();
    SolMobileAdImplement(const SolMobileAdImplement&) = delete;
    SolMobileAdImplement& operator=(const SolMobileAdImplement&) = delete;

    // The milestones of the three campaign counters.
    std::vector<int32_t> campaign_ad_total_view{1, 3, 8, 10, 15, 20};
    std::vector<int32_t> campaign_ad_inter_view{1, 3, 8, 10, 15, 20};
    std::vector<int32_t> campaign_ad_video_view{1, 3, 8, 10, 15, 20};

    // A level-screen interstitial: type 1 (animated popups) or type 2 (level ends), each allowed
    // from its own level threshold. Below it `actionCallBack` runs at once and no ad is asked for.
    void ShowInterstitial(const std::string& position, std::function<void()> actionCallBack,
                          bool isInterType1);
    // A rewarded video; `actionCompleted` runs when the reward is earned.
    void ShowRewardedVideo(const std::string& position, std::function<void()> actionCompleted);
    // The opening app-open ad of the loading screen (no spacing rule, no loading popup).
    void ShowAppOpen(const std::string& position, std::function<void()> actionCompleted);
    // The opening interstitial: the manager's main interstitial request, no level threshold.
    void ShowInterOnOpenApps(const std::string& position, std::function<void()> actionCallBack);
    void ShowBanner();
    void ShowBannerCollap();

    // level >= level_start_show_inter_type1 / _type2. (Spelled so.)
    static bool isInterType1Availabel();
    static bool isInterType2Availabel();
    // Closed interstitials + closed rewarded videos.
    static int32_t TotalAds();

    // The counter steps of a closed interstitial or rewarded video, and the total's milestone.
    void CampainTotalInterAds();
    void CampainTotalVideoAds();
    void CampainTotalAds();

    // A paid impression: one debug line, nothing stored.
    void HandlePaidImpress(const std::string& platform, const std::string& adType,
                           const OrbToolKit::AdPaidData& paidData);
    void OnInterClosed(OrbToolKit::AdEventData& data);
    void OnRewardedClosed(OrbToolKit::AdEventData& data);

private:
    void InitAdEvents();
    // The milestone event `prefix` + count, when the list holds the count.
    void LogMilestone(const std::vector<int32_t>& milestones, const std::string& prefix, int32_t count) const;

    engine::EventToken interClosedToken_ = 0;
    engine::EventToken rewardedClosedToken_ = 0;
    engine::EventToken paidToken_ = 0;
};

}  // namespace game
