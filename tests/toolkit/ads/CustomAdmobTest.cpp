// The AdMob adapter over the simulated network: what its requests carry, the back-off after failed
// loads and its resets, the reload when the connection returns or the app regains focus, the
// app-open ad's four-hour life, the order of a rewarded video's close and reward, and callbacks
// from another thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "AdTestSupport.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WallClock.h"

namespace adstest {
namespace {

using MobileAds::AdFormat;

// Runs the real AdMob adapter against a simulated network, whose behaviour each test sets through
// short assignments such as "latency=0" when it starts the adapter. Loads and shows go through the
// manager or straight to the adapter, frames are then run, and the results are read from the
// network's list of requests, the adapter's retry counters and the manager's events. Settings and
// stored consent have to be in place before StartAdmob, because start-up already sends requests.
class CustomAdmobTest : public AdmobFixture {
protected:
    std::vector<double> RequestTimes(AdFormat format) {
        std::vector<double> times;
        for (const auto& request : Network().requests())
            if (request.format == format) times.push_back(request.time);
        return times;
    }
    // Turns n times into n - 1 gaps: 0, 2, 6, 14 gives 2, 4, 8. Starting at 1 makes an empty or
    // single-entry list give no gaps.
    static std::vector<double> Gaps(const std::vector<double>& times) {
        std::vector<double> gaps;
        for (size_t i = 1; i < times.size(); ++i)
            gaps.push_back(times[i] - times[i - 1]);
        return gaps;
    }
};

TEST_F(CustomAdmobTest, RequestsCarryTheConsentAndAudienceExtras) {
    // Both values are 2, a refusal: this one shows up as "npa" 1 and the next as "rdp" 1 in the
    // extras below.
    engine::PlayerPrefs::SetInt("UserConsent", 2);
    engine::PlayerPrefs::SetInt("CcpaConsent", 2);
    AdSettings settings = AdmobSettings();
    settings.advertiserSettings[0].platformSettings[0].directedForChildren = true;
    StartAdmob(settings);
    // Keeps the loop from passing on an empty list.
    ASSERT_GE(Network().requests().size(), 3u);
    for (const auto& request : Network().requests()) {
        if (request.format == AdFormat::AppOpen) {
            EXPECT_TRUE(request.request.extras.empty()) << "app-open requests carry no extras";
            continue;
        }
        // Comparing whole vectors also fixes the order of the extras and rules out additional
        // ones.
        EXPECT_EQ(request.request.extras,
                  (std::vector<std::pair<std::string, std::string>>{
                      {"npa", "1"}, {"is_designed_for_families", "true"}, {"rdp", "1"}}));
    }
    EXPECT_EQ(Network().requestConfiguration().maxAdContentRating, MobileAds::MaxAdContentRating::G);
    // A consent change applies to the next requests.
    Ads().SetUserConsent(true);
    // Requests already sent keep their extras, so a new load is needed to see the change. Only the
    // user consent changed; the log line still has CCPA as Deny.
    admob->LoadInterstitial();
    EXPECT_EQ(Network().requests().back().request.Extra("npa"), "0");
    EXPECT_TRUE(log().Contains("Admob Update consent to Accept and CCPA Deny"));
}

struct BackOffCase {
    const char* name;
    int maxRetry;
    // Added after the cap is applied, so a capped wait is 64 + 1 = 65 seconds.
    float extraWait;
    // Seconds between one request and the next, one entry per retry, so its length equals
    // maxRetry.
    std::vector<double> gaps;
};

class BackOffTest : public CustomAdmobTest, public ::testing::WithParamInterface<BackOffCase> {};

// The wait doubles with each retry, from 2 up to 64 seconds, plus the extra wait. With an extra
// second this gives 3, 5, 9, 17, 33 and 65, and the seventh and eighth retries stay at 65.
TEST_P(BackOffTest, FailedLoadsRetryAfterGrowingWaitsUpToTheLimit) {
    const BackOffCase& c = GetParam();
    AdSettings settings = AdmobSettings();
    settings.MaxRetryLoadAd = c.maxRetry;
    settings.WaitAdditionRetryLoadAd = c.extraWait;
    // Only interstitials fail, and with no latency the gap between two requests is the wait alone.
    StartAdmob(settings, {"fill.Interstitial=0", "latency=0"});
    // The longer case needs 3 + 5 + 9 + 17 + 33 + 3 * 65 = 262 seconds, which leaves ample time
    // for a retry beyond the limit to show itself.
    RunFor(420);
    const std::vector<double> gaps = Gaps(RequestTimes(AdFormat::Interstitial));
    ASSERT_EQ(gaps.size(), c.gaps.size()) << "tries: the first and one per retry";
    for (size_t i = 0; i < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], c.gaps[i], 0.1) << "retry " << i + 1;
    EXPECT_EQ(admob->currentRetryInterstitial, c.maxRetry);

    // Retries used up: nothing more until the app regains focus.
    runtime().SendApplicationFocus(true);
    // The first try and its retries make gaps + 1 requests, and regaining focus adds one. No frame
    // runs in between, so that request leaves within the focus call itself.
    EXPECT_EQ(RequestTimes(AdFormat::Interstitial).size(), c.gaps.size() + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackOffTest,
    ::testing::Values(BackOffCase{"ThreeRetries", 3, 0, {2, 4, 8}},
                      BackOffCase{"CappedAt64WithExtraWait", 8, 1, {3, 5, 9, 17, 33, 65, 65, 65}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CustomAdmobTest, ASuccessfulLoadStartsTheBackOffAfresh) {
    StartAdmob(AdmobSettings(), {"latency=0"});
    // The results of the next four loads in order: two failures, a success and another failure.
    Network().ScriptLoads(AdFormat::Interstitial, {3, 3, 0, 3});
    admob->LoadInterstitial();
    // The waits of 2 and 4 seconds before the two retries, and one second to spare.
    RunFor(2 + 4 + 1);
    EXPECT_TRUE(admob->IsInterstitialAvailable());
    EXPECT_EQ(admob->currentRetryInterstitial, 0);
    admob->LoadInterstitial();  // fails: the first retry again
    RunFor(0.5);
    EXPECT_EQ(admob->currentRetryInterstitial, 1);
    // Back to the first wait of 2 seconds; without the reset after the success, the third failure
    // would wait 8.
    EXPECT_NEAR(admob->reloadTimeOfInterstitial, 2, 1e-6);
}

TEST_F(CustomAdmobTest, OfflineLoadsWaitForTheConnectionAndOfflineClearsTheRetries) {
    StartAdmob(AdmobSettings(), {"fill=0", "latency=0"});
    RunFor(1);
    ASSERT_GE(admob->currentRetryInterstitial, 1);
    SetOnline(false);
    // Slightly more than a second, enough for the once-a-second connection check to notice the
    // change.
    RunFor(1.2);
    EXPECT_EQ(admob->currentRetryInterstitial, 0);
    EXPECT_EQ(admob->currentRetryRewardedVideo, 0);
    EXPECT_EQ(admob->currentRetryAppOpen, 0);
    const size_t before = Network().RequestCount(AdFormat::Rewarded);
    admob->LoadRewardedVideo();
    EXPECT_EQ(Network().RequestCount(AdFormat::Rewarded), before) << "offline: no request";
    // The refused load is remembered by this lock, which the connection's return releases.
    EXPECT_TRUE(admob->isLockReloadReward);
    SetOnline(true);
    RunFor(1.2);
    // This load fails too, as nothing is filled, but its first retry is 2 seconds away and so
    // falls outside the 1.2 seconds run here.
    EXPECT_EQ(Network().RequestCount(AdFormat::Rewarded), before + 1) << "loaded once the connection is back";
    EXPECT_FALSE(admob->isLockReloadReward);
}

TEST_F(CustomAdmobTest, AnAppOpenAdIsOfferedForFourHoursAfterItLoaded) {
    engine::WallClock::Set(*engine::DateTime::ParseIso8601("2026-05-04T10:00:00+02:00"));
    StartAdmob(AdmobSettings(), {"latency=0"});
    RunFor(0.5);
    ASSERT_TRUE(admob->IsAppOpenAvailable());
    // One minute short of four hours, so the ad is still offered; the next minute completes them,
    // and that already counts as expired.
    engine::WallClock::Advance(4 * 3600 - 60);
    EXPECT_TRUE(admob->IsAppOpenAvailable());
    engine::WallClock::Advance(60);
    EXPECT_FALSE(admob->IsAppOpenAvailable()) << "14:00";

    // A show of the expired ad keeps the callback for the next app-open ad's close.
    int closed = 0;
    admob->ShowAppOpenAd([&] { ++closed; });
    EXPECT_FALSE(Network().Showing());
    admob->LoadAppOpenAd();
    RunFor(0.5);
    ASSERT_TRUE(admob->IsAppOpenAvailable());
    // Passes no callback of its own, so the one close counted below can only come from the
    // callback kept from the refused show.
    admob->ShowAppOpenAd();
    RunFor(6);
    EXPECT_EQ(closed, 1);
}

// The reward arrives after the close, yet still counts. The order is fixed: the closed event, the
// game's own callback, then the event for the received reward.
TEST_F(CustomAdmobTest, AClosedVideoWithItsRewardInTheSameFrameReportsTheCloseFirst) {
    StartAdmob(AdmobSettings(), {"latency=0", "reward.Rewarded=afterClose"});
    RunFor(0.5);
    ASSERT_TRUE(admob->IsRewardVideoAvailable());
    std::vector<std::string> order;
    Ads().OnRewardedClosed.Subscribe([&](AdEventData&) { order.push_back("closed"); });
    Ads().OnRewardedRecieve.Subscribe([&](AdEventData&) { order.push_back("receive"); });
    Ads().ShowRewardedVideo("popup_skin", [&](bool earned) { order.push_back(earned ? "reward" : "none"); });
    RunFor(10);
    EXPECT_EQ(order, (std::vector<std::string>{"closed", "reward", "receive"}));
}

// The callback is not called with false either, so code waiting on it hears nothing when the video
// is closed early.
TEST_F(CustomAdmobTest, AVideoClosedWithoutItsRewardNeverCallsTheRewardCallback) {
    StartAdmob(AdmobSettings(), {"latency=0", "reward=never"});
    RunFor(0.5);
    int calls = 0;
    admob->ShowRewardVideo([&](bool) { ++calls; });
    RunFor(20);
    EXPECT_EQ(calls, 0);
}

TEST_F(CustomAdmobTest, TheShowFormsWithTheNetworkNameMakeNoShowReport) {
    StartAdmob(AdmobSettings(), {"latency=0"});
    RunFor(0.5);
    int callShows = 0;
    Ads().OnInterCallShow.Subscribe([&](AdEventData&) { ++callShows; });
    std::string network;
    // The explicit std::function type selects the overload whose callback receives the network's
    // name.
    Ads().ShowInterstitial("popup_hide",
                           std::function<void(std::string)>([&](std::string name) { network = name; }));
    RunFor(6);
    EXPECT_EQ(callShows, 0);
    EXPECT_EQ(network, "Admob");
}

TEST_F(CustomAdmobTest, CallbacksFromAnotherThreadReachTheGameOnTheMainThread) {
    StartAdmob(AdmobSettings(), {"latency=0", "thread=worker"});
    const std::thread::id main = std::this_thread::get_id();
    std::vector<bool> onMain;
    auto record = [&](AdEventData&) { onMain.push_back(std::this_thread::get_id() == main); };
    Ads().OnInterLoaded.Subscribe(record);
    Ads().OnInterOpen.Subscribe(record);
    Ads().OnInterClosed.Subscribe(record);
    // The events were subscribed to only after start-up, so a fresh load is needed for the loaded
    // event to be heard.
    admob->LoadInterstitial();
    RunFor(0.5);
    ASSERT_TRUE(admob->IsInterstitialAvailable());
    bool closedOnMain = false;
    Ads().ShowInterstitial("Level_Completed", [&] { closedOnMain = std::this_thread::get_id() == main; });
    RunFor(6);
    // Without this the count of wrong threads below would also be 0 if no event had arrived.
    ASSERT_GE(onMain.size(), 3u) << "loaded, open, closed (and the next load)";
    EXPECT_EQ(std::count(onMain.begin(), onMain.end(), false), 0);
    EXPECT_TRUE(closedOnMain);
}

// The network closes the same ad twice. The adapter drops the second event before it reaches the
// manager's subscribers or the game's callback, and logs that it did so.
TEST_F(CustomAdmobTest, ARepeatedCloseIsDroppedAndCountedOnce) {
    StartAdmob(AdmobSettings(), {"latency=0", "close.Interstitial=twice"});
    RunFor(0.5);
    int closes = 0;
    Ads().OnInterClosed.Subscribe([&](AdEventData&) { ++closes; });
    int callbacks = 0;
    Ads().ShowInterstitial("Level_Completed", [&] { ++callbacks; });
    RunFor(6);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(log().Count("CustomAdmob: dropped a late or repeated Interstitial closed event"), 1);
}

TEST_F(CustomAdmobTest, WithoutAndroidSettingsTheAdapterSaysSoAndServesNothing) {
    AdSettings settings = AdmobSettings();
    settings.advertiserSettings[0].platformSettings.clear();
    StartAdmob(settings);
    EXPECT_TRUE(log().Contains("has no Android platform settings"));
    EXPECT_TRUE(Network().requests().empty());
    int closed = 0;
    Ads().ShowInterstitial("Level_Completed", [&] { ++closed; });
    // The callback runs at once, with no ad and no frame in between, so a game that continues from
    // it is not left waiting.
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace adstest
