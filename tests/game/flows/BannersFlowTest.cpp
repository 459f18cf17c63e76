// A run of the game with the shipped ad settings over the simulated network, by a user who must
// be asked for consent: the consent form on the first start (and not on the second), the bottom
// banner at each level start, hidden for every full-screen ad and back after it, the collapsible
// banner by its intervals, the banner dropped when the network goes and reloaded when it comes
// back, and what the run report counts of banners, MREC and native ads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FlowFixture.h"
#include "engine/app/RunReport.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/level/ManagerUI.h"
#include "support/TestHttpServer.h"
#include "toolkit/ads/Advertisements.h"
#include "toolkit/ads/sdk/SimulatedAdNetwork.h"
#include "toolkit/ads/sdk/SimulatedConsentSdk.h"
#include "toolkit/common/OrbCommonConfig.h"

namespace flowtest {
namespace {

using OrbToolKit::Advertisements;
using OrbToolKit::MobileAds::AdFormat;
using OrbToolKit::MobileAds::SimulatedAdNetwork;
using OrbToolKit::MobileAds::SimulatedConsentSdk;

class BannersFlowTest : public FlowFixture {
protected:
    BannersFlowTest() {
        EXPECT_TRUE(server_.Start());
        server_.SetResponse("/ok", {200, "fine"});
        // The process id too: tests run as processes of their own, whose fixtures can sit at the
        // same address, and two of them must not share a data folder.
        dataDir =
            std::filesystem::temp_directory_path() / ("banners-flow-" + std::to_string(getpid()) + "-" +
                                                      std::to_string(reinterpret_cast<uintptr_t>(this)));
    }
    ~BannersFlowTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    // The shipped game, online, for a user in the EEA; banners refresh every 20 s.
    void LaunchWithAds() {
        adDebugMode = false;
        Launch("", {{"level_start_show_collapsible_banner", "2"}}, false);
        // The consent window's connection check reaches this server; the watchdog goes by the
        // device's network alone.
        OrbToolKit::OrbCommonConfig::DomainsCheckInternet = {server_.Url("/ok")};
        OrbToolKit::OrbCommonConfig::EnableInternetConnection = false;
        SetOnline(true);
        for (const char* assignment : {"consent.region=EEA", "refresh.Banner=20"})
            ASSERT_TRUE(Network().Apply(assignment)) << assignment;
    }
    static void SetOnline(bool online) {
        engine::Application::SetReachabilityOverride(
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable);
    }
    static SimulatedAdNetwork& Network() { return SimulatedAdNetwork::Current(); }
    static bool BannerUp() { return Network().BannerOnScreen() != nullptr; }
    // The banner requests the network has had, refreshes included.
    static std::vector<const SimulatedAdNetwork::RequestRecord*> BannerRequests() {
        std::vector<const SimulatedAdNetwork::RequestRecord*> out;
        for (const auto& request : Network().requests())
            if (request.format == AdFormat::Banner) out.push_back(&request);
        return out;
    }
    // Wins the level (and waits out its interstitial, if one comes), then starts the next one.
    void NextLevel(const std::string& scene) {
        const size_t ends = analytics->Events("level_end").size();
        game::ManagerUI::isWin = true;
        Ui()->ShowPopupWin();
        ASSERT_TRUE(RunUntil([&] { return analytics->Events("level_end").size() > ends; }, Now() + 30));
        Ui()->OnNextLevel();
        ASSERT_TRUE(RunUntilScene(scene, Now() + 30)) << LogDump();
        Step();
        PressToStart();
    }
    static int Report(const std::string& key) { return engine::RunReport::Get(key).get<int>(); }

    testsupport::TestHttpServer server_;
};

TEST_F(BannersFlowTest, ConsentFirstThenTheLevelBannerAroundFullScreenAdsAndTheConnection) {
    LaunchWithAds();

    // First start: the consent form, answered (headless) after 3 s, pauses the start-up.
    ASSERT_TRUE(RunUntil([] { return SimulatedConsentSdk::Current().ShowingForm() != nullptr; }, 10));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    ASSERT_TRUE(RunUntilScene("Level1", 40)) << LogDump();
    EXPECT_EQ(SimulatedConsentSdk::Current().formShowCount(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UserConsent", 0), 1);

    // The level's bottom banner, 0.1 s after the level starts and once it has loaded.
    Step();
    PressToStart();
    ASSERT_TRUE(RunUntil(&BannersFlowTest::BannerUp, Now() + 3)) << LogDump();
    EXPECT_EQ(Network().BannerOnScreen()->position(), OrbToolKit::MobileAds::AdPosition::Bottom);
    EXPECT_FALSE(Network().BannerOnScreen()->IsCollapsible()) << "level 1 is below the collapsible level";
    ASSERT_EQ(BannerRequests().size(), 1u);
    EXPECT_EQ(BannerRequests()[0]->request.Extra("npa"), "0") << "the user consented";

    // Level 2 starts before the run is 30 s old: a plain banner, the same view shown again.
    NextLevel("Level2");
    EXPECT_LT(Now(), 30);
    RunTo(Now() + 1);
    EXPECT_TRUE(BannerUp());
    EXPECT_EQ(BannerRequests().size(), 1u);

    // The app comes back from the background (30 s after the opening ad): the app-open ad hides
    // the banner, which comes back half a second after it.
    RunTo(46);
    runtime().SendApplicationPause(true);
    runtime().SendApplicationPause(false);
    ASSERT_TRUE(RunUntil([&] { return Network().Showing() != nullptr; }, Now() + 3)) << LogDump();
    EXPECT_FALSE(BannerUp()) << "hidden under the full-screen ad";
    ASSERT_TRUE(RunUntil([&] { return Network().Showing() == nullptr; }, Now() + 10));
    RunTo(Now() + 0.3);
    EXPECT_FALSE(BannerUp()) << "not back before half a second";
    ASSERT_TRUE(RunUntil(&BannersFlowTest::BannerUp, Now() + 1));

    // Level 3 starts past the collapsible start interval: the banner is reloaded as a collapsible
    // one, which opens expanded and collapses itself.
    NextLevel("Level3");
    ASSERT_TRUE(
        RunUntil([] { return BannerUp() && Network().BannerOnScreen()->IsCollapsible(); }, Now() + 3));
    EXPECT_EQ(BannerRequests().back()->request.Extra("collapsible"), "bottom");
    EXPECT_FALSE(BannerRequests().back()->request.Extra("collapsible_request_id").empty());
    EXPECT_TRUE(Network().BannerOnScreen()->expanded());
    RunTo(Now() + 6);
    EXPECT_FALSE(Network().BannerOnScreen()->expanded());

    // The level-end interstitial (15 s after the app-open ad at the earliest) hides the banner too.
    RunTo(62);
    game::ManagerUI::isWin = true;
    Ui()->ShowPopupWin();
    ASSERT_TRUE(RunUntil([&] { return Network().Showing() != nullptr; }, Now() + 5)) << LogDump();
    EXPECT_FALSE(BannerUp());
    ASSERT_TRUE(RunUntil([&] { return Network().Showing() == nullptr; }, Now() + 10));
    ASSERT_TRUE(RunUntil(&BannersFlowTest::BannerUp, Now() + 1));

    // The network goes: the next refresh fails and the banner drops; it comes back on the first
    // frame the watchdog finds the network again.
    SetOnline(false);
    ASSERT_TRUE(RunUntil([] { return !BannerUp(); }, Now() + 25));
    RunTo(Now() + 5);
    EXPECT_FALSE(BannerUp());
    EXPECT_TRUE(Advertisements::Instance()->isLockReloadBanner);
    const size_t beforeReturn = BannerRequests().size();
    SetOnline(true);
    ASSERT_TRUE(RunUntil(&BannersFlowTest::BannerUp, Now() + 4));
    EXPECT_EQ(BannerRequests().size(), beforeReturn + 1);

    // The run report counts the banner's requests, loads and its times on and off the screen.
    RunTo(Now() + 0.1);
    // Requests: level 1's, level 3's collapsible one, the one after the network came back (the
    // view's own refreshes are the network's business). On screen: at level 1, after the app-open
    // ad, level 3's new banner, after the interstitial, after the network came back; level 2's
    // banner was the one already up.
    EXPECT_EQ(Report("ads.Banner.requests"), 3);
    EXPECT_GE(Report("ads.Banner.loads"), 3);
    EXPECT_EQ(Report("ads.Banner.shows"), 5);
    EXPECT_EQ(Report("ads.Banner.hides"), 4) << "the banner is up at the end";
    for (const char* format : {"MREC", "Native"})
        for (const char* count : {"requests", "loads", "shows", "hides"})
            EXPECT_TRUE(engine::RunReport::Get(std::string("ads.") + format + "." + count).is_number())
                << format << " " << count;
    EXPECT_GE(Report("ads.Native.loads"), 1) << "the native ad is kept ready";
    EXPECT_EQ(Report("ads.MREC.shows"), 0) << "no MREC network in the shipped settings";
}

TEST_F(BannersFlowTest, TheSecondStartDoesNotAskForConsentAgain) {
    LaunchWithAds();
    ASSERT_TRUE(RunUntilScene("Level1", 40));
    ASSERT_EQ(SimulatedConsentSdk::Current().formShowCount(), 1);

    LaunchWithAds();
    ASSERT_TRUE(RunUntilScene("Level1", 40)) << LogDump();
    EXPECT_EQ(SimulatedConsentSdk::Current().formShowCount(), 0);
    EXPECT_EQ(SimulatedConsentSdk::Current().updateCount(), 0) << "the stored answer is the consent";
    EXPECT_FALSE(LogTimes("GDPR was consent and auto pass").empty());
}

}  // namespace
}  // namespace flowtest
