// A run of the game with the shipped ad settings over the simulated network: the opening app-open
// ad before the first level, the app-open ad on resume, interstitials at level ends by the level
// types and spacing intervals, and the rewarded video of the lose popup's skip button; what they
// leave in analytics (the ad events, level_end's ad counts) and in the run report.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FlowFixture.h"
#include "engine/app/InputScript.h"
#include "engine/app/InputScriptPlayer.h"
#include "engine/app/RunReport.h"
#include "engine/platform/Application.h"
#include "game/level/ManagerUI.h"
#include "game/startup/UserData.h"
#include "toolkit/ads/sdk/SimulatedAdNetwork.h"
#include "toolkit/common/OrbCommonConfig.h"

namespace flowtest {
namespace {

class AdsFlowTest : public FlowFixture {
protected:
    // The shipped game, online (the device's network is up; the watchdog sends no web request).
    void LaunchWithAds() {
        adDebugMode = false;
        Launch("", {}, false);
        OrbToolKit::OrbCommonConfig::EnableInternetConnection = false;
        engine::Application::SetReachabilityOverride(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void Win() {
        game::ManagerUI::isWin = true;
        Ui()->ShowPopupWin();
    }
    void Lose() {
        game::ManagerUI::isLose = true;
        Ui()->ShowPopupLose();
    }
    // The events of the tape whose name starts with `prefix`.
    std::vector<const AnalyticsTape::Entry*> Starting(const std::string& prefix) const {
        std::vector<const AnalyticsTape::Entry*> out;
        for (const auto& entry : analytics->entries)
            if (!entry.isProperty && entry.name.rfind(prefix, 0) == 0) out.push_back(&entry);
        return out;
    }
    std::string Level(const AnalyticsTape::Entry& end, const char* param) const {
        return AnalyticsTape::Param(end, param);
    }
    static int Report(const std::string& key) { return engine::RunReport::Get(key).get<int>(); }
};

TEST_F(AdsFlowTest, OpeningAdResumeAdInterstitialsAndTheSkipVideoAsTheRulesSay) {
    LaunchWithAds();

    // The opening app-open ad (the shipped inter_show_on_open_app is off) holds the first level
    // until it closes.
    const auto level1 = RunUntilScene("Level1", 25);
    ASSERT_TRUE(level1) << LogDump();
    EXPECT_GT(*level1, 11 + 3.9) << "the loading screen waits for the ad";
    const auto opened = analytics->Events("ad_open_open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(AnalyticsTape::Param(*opened[0], "ad_placement"), "loading");
    ASSERT_EQ(analytics->Events("loading_end").size(), 1u);
    EXPECT_GE(analytics->Events("loading_end")[0]->time, analytics->Events("ad_open_closed")[0]->time);

    // Level 1 is below the level-end interstitial's level: no ad at its end.
    Step();
    PressToStart();
    Win();
    RunTo(Now() + 0.5);
    EXPECT_TRUE(analytics->Events("ad_inter_call_show").empty());
    Ui()->OnNextLevel();
    ASSERT_TRUE(RunUntilScene("Level2", Now() + 2));
    Step();
    PressToStart();

    // Back from the background 30 s after the opening ad: an app-open ad, during the level.
    RunTo(45);
    runtime().SendApplicationPause(true);
    runtime().SendApplicationPause(false);
    RunTo(52);
    const auto resumed = analytics->Events("ad_open_open");
    ASSERT_EQ(resumed.size(), 2u) << LogDump();
    EXPECT_EQ(AnalyticsTape::Param(*resumed[1], "ad_placement"), "resume");

    // A win at 61 s, 16 s after that app-open ad: the level-end interstitial before the popup.
    RunTo(61);
    Win();
    EXPECT_EQ(analytics->Events("level_end").size(), 1u) << "the end-of-level popups wait for the ad";
    ASSERT_TRUE(RunUntil(
        [&] { return !analytics->Events("level_end").empty() && analytics->Events("level_end").size() == 2; },
        75));
    const auto interOpen = analytics->Events("ad_inter_open");
    ASSERT_EQ(interOpen.size(), 1u);
    EXPECT_EQ(AnalyticsTape::Param(*interOpen[0], "ad_placement"), "Level_Completed");
    const AnalyticsTape::Entry& end2 = *analytics->Events("level_end")[1];
    EXPECT_EQ(Level(end2, "level_name"), "level_2");
    EXPECT_EQ(Level(end2, "inter_show"), "1");
    EXPECT_EQ(Level(end2, "aoa_show"), "1");
    EXPECT_EQ(Level(end2, "video_reward"), "0");
    EXPECT_EQ(Level(end2, "banner_show"), "2") << "at the level's start, and back after the app-open ad";
    EXPECT_NEAR(std::stod(Level(end2, "revenue_in_level")), 0.005 + 0.008 + 0.0006, 1e-6)
        << "an app-open, an interstitial and the banner's impression";
    EXPECT_EQ(Level(*analytics->Events("level_end")[0], "inter_show"), "0");

    // Level 3 lost 10 s after that interstitial: too soon for another; the skip button's video
    // moves on to level 4 once its reward is earned.
    Ui()->OnNextLevel();
    ASSERT_TRUE(RunUntilScene("Level3", Now() + 2));
    Step();
    PressToStart();
    RunTo(78);
    Lose();
    EXPECT_TRUE(game::ManagerUI::instance->goPopupLose->activeSelf()) << "no interstitial this time";
    Ui()->OnNextLevelLose();
    RunTo(Now() + 5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Level3") << "the video is still on";
    ASSERT_TRUE(RunUntilScene("Level4", Now() + 10)) << LogDump();
    const auto reward = analytics->Events("ad_reward_receive");
    ASSERT_EQ(reward.size(), 1u);
    EXPECT_EQ(AnalyticsTape::Param(*reward[0], "ad_placement"), "level_lose");
    EXPECT_EQ(game::UserData::levelCount, 4);

    // What the run report and the ad counters say.
    EXPECT_EQ(Report("ads.AppOpen.shows"), 2);
    EXPECT_EQ(Report("ads.AppOpen.closes"), 2);
    EXPECT_EQ(Report("ads.Interstitial.shows"), 1);
    EXPECT_EQ(Report("ads.Rewarded.shows"), 1);
    EXPECT_EQ(Report("ads.Rewarded.rewards"), 1);
    EXPECT_GE(Report("ads.Interstitial.requests"), Report("ads.Interstitial.loads"));
    EXPECT_GE(Report("ads.Interstitial.loads"), 2) << "the next one loads after the close";
    EXPECT_EQ(game::UserData::totalInterAds, 1);
    EXPECT_EQ(game::UserData::totalVideoAds, 1);
    EXPECT_EQ(analytics->Events("campaign_ad_inter_view_1").size(), 1u);
    EXPECT_EQ(analytics->Events("campaign_ad_video_view_1").size(), 1u);
    EXPECT_EQ(analytics->Events("campaign_ad_total_view_1").size(), 1u);
}

// The game goes on whatever the ad network does: the loading screen finishes, the level end shows
// its popup and the next level loads, the skip button moves on exactly when the reward was earned.
enum class Moment { OpeningAd, LevelEnd, SkipVideo };

struct FaultFlowCase {
    const char* name;
    std::vector<std::string> simulator;
    Moment moment;
    bool rewarded;  // SkipVideo: the reward is earned
    bool shown;     // the ad reported its opening
};

void PrintTo(const FaultFlowCase& c, std::ostream* os) {
    *os << c.name;
}

class AdFaultFlowTest : public AdsFlowTest, public ::testing::WithParamInterface<FaultFlowCase> {
protected:
    void LaunchWithFault() {
        adDebugMode = false;
        std::vector<std::pair<std::string, std::string>> settings;
        if (GetParam().moment != Moment::OpeningAd) {
            // No opening ad on a first session, and level-end interstitials from level 1.
            settings = {{"inter_show_on_open_app", "true"}, {"level_start_show_inter_type2", "1"}};
        }
        Launch("", settings, false);
        OrbToolKit::OrbCommonConfig::EnableInternetConnection = false;
        engine::Application::SetReachabilityOverride(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        for (const std::string& assignment : GetParam().simulator)
            ASSERT_TRUE(OrbToolKit::MobileAds::SimulatedAdNetwork::Current().Apply(assignment));
    }
};

TEST_P(AdFaultFlowTest, TheGameGoesOn) {
    const FaultFlowCase& c = GetParam();
    LaunchWithFault();
    ASSERT_TRUE(RunUntilScene("Level1", 60)) << "the loading screen finished";
    if (c.moment == Moment::OpeningAd) {
        EXPECT_EQ(analytics->Events("ad_open_call_show").size(), 1u) << "the opening ad was asked to show";
        EXPECT_EQ(analytics->Events("ad_open_open").size(), c.shown ? 1u : 0u);
        return;
    }
    Step();
    PressToStart();
    RunTo(32);  // past the interstitial's start interval
    if (c.moment == Moment::LevelEnd) {
        Win();
        // The end-of-level popups come (level_end is logged as they open).
        ASSERT_TRUE(RunUntil([&] { return !analytics->Events("level_end").empty(); }, 80))
            << "the level ended";
        EXPECT_EQ(analytics->Events("ad_inter_open").size(), c.shown ? 1u : 0u);
        Ui()->OnNextLevel();
        EXPECT_TRUE(RunUntilScene("Level2", Now() + 2)) << "the next level loaded";
        return;
    }
    Lose();
    ASSERT_TRUE(RunUntil([] { return game::ManagerUI::instance->goPopupLose->activeSelf(); }, 80));
    Ui()->OnNextLevelLose();
    if (c.rewarded) {
        EXPECT_TRUE(RunUntilScene("Level2", Now() + 15)) << "the reward moved the game on";
        EXPECT_EQ(analytics->Events("ad_reward_open").size(), c.shown ? 1u : 0u);
    } else {
        RunTo(Now() + 15);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Level1") << "no reward, no skip";
        EXPECT_TRUE(game::ManagerUI::instance->goPopupLose->activeSelf()) << "the lose popup stays usable";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AdFaultFlowTest,
    ::testing::Values(
        FaultFlowCase{"OpeningAdNeverCloses", {"close=never"}, Moment::OpeningAd, false, true},
        FaultFlowCase{"OpeningAdFailsToShow", {"showError=-5602"}, Moment::OpeningAd, false, false},
        FaultFlowCase{"OpeningAdSwallowed", {"open=never"}, Moment::OpeningAd, false, false},
        FaultFlowCase{"LevelEndAdNeverCloses", {"close=never"}, Moment::LevelEnd, false, true},
        FaultFlowCase{"LevelEndAdNoFill", {"fill=0"}, Moment::LevelEnd, false, false},
        FaultFlowCase{"LevelEndAdFailsToShow", {"showError=-5602"}, Moment::LevelEnd, false, false},
        FaultFlowCase{"SkipVideoNeverCloses", {"close=never"}, Moment::SkipVideo, true, true},
        FaultFlowCase{"SkipVideoRewardAfterClose", {"reward=afterClose"}, Moment::SkipVideo, true, true},
        FaultFlowCase{"SkipVideoWithoutReward", {"reward=never"}, Moment::SkipVideo, false, true},
        FaultFlowCase{"SkipVideoFailsToShow", {"showError=-5602"}, Moment::SkipVideo, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flowtest
