// The manager's banner, MREC and native rules with scripted networks: the banner by priority and
// its fall-back, the stop while the banners are hidden, ad debug mode, the forced show, what comes
// back after each full-screen format, the reload when the connection returns, the collapsible
// banner's intervals, MREC positions, and native contents and registrations with and without a
// native network.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdTestSupport.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/common/OrbCommonConfig.h"

namespace adstest {
namespace {

// Drives the ad manager against two scripted networks, with the test itself giving each network's
// answer. Start builds the settings, stores a consent, starts the manager and looks up both
// adapters; until it has run, the adapter pointers are null. Tests then steer an adapter through
// its ready flags and AnswerBanner, call the manager as the game would, and read the outcome from
// the adapter's call counts, the manager's public fields and the log. Rules about intervals set
// the clock directly, while delayed shows and the connection check need frames to run.
class BannerRulesTest : public AdsFixture {
protected:
    // Both networks serve banners (AdMob first); AdMob serves native ads, AppLovin MREC.
    void Start(std::function<void(AdSettings&)> adjust = nullptr) {
        // The order of this list matters: the next two lines reach AdMob's entry as index 0 and
        // AppLovin's as index 1, and the tests expect AdMob to be asked first for a banner.
        AdSettings settings = NetworkSettings({SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin});
        settings.mediationSettings[0].nativeSettings.order = 1;
        settings.mediationSettings[1].mrecSettings.order = 1;
        settings.debugLog = true;
        // Runs after the defaults and before the settings are handed over, so a test can overrule
        // a default. The check is needed because calling an empty std::function throws.
        if (adjust) adjust(settings);
        UseSettings(settings);
        UseScriptedAdapters();
        // Stored before StartAds, so that the manager starts with an answer already given instead
        // of having to ask for one.
        engine::PlayerPrefs::SetInt("UserConsent", 1);
        StartAds();
        admob = Adapter(SupportedAdvertisers::Admob);
        applovin = Adapter(SupportedAdvertisers::AppLovin);
        // ASSERT_TRUE returns from the function it stands in, which is why Start has to return
        // void. The ready flags below are touched only once both pointers are known to be set.
        ASSERT_TRUE(admob && applovin);
        admob->ready[SupportedAdTypes::Banner] = true;
        applovin->ready[SupportedAdTypes::Banner] = true;
    }
    // Sets both clocks to the same value without running a frame, so the rule under test sees a
    // new time but no delayed work is stepped by the jump.
    void At(double seconds) {
        runtime().time().gameTime = seconds;
        runtime().time().realTime = seconds;
    }

    ScriptedAdapter* admob = nullptr;
    ScriptedAdapter* applovin = nullptr;
};

// ---- the banner by priority ----------------------------------------------------------------------

struct FallBackCase {
    const char* name;
    // Answer i goes to network i. A list shorter than two leaves the later network without an
    // answer.
    std::vector<bool> answers;  // AdMob's, then AppLovin's display result
    bool hideWhileLoading;      // HideBanner before the first answer
    bool onScreen;              // isBannerOnScreen at the end
    // Counted before the fresh request at the end of the test, and read at index 0 and 1, so each
    // case has to give both numbers.
    std::vector<int> shows;     // ShowBanner calls of AdMob, AppLovin
    const char* logged;         // a debug line
};

class BannerFallBackTest : public BannerRulesTest, public ::testing::WithParamInterface<FallBackCase> {};

// FirstFailsSecondShows, traced: ShowBanner asks AdMob (1, 0), its failure makes the manager ask
// AppLovin (1, 1), and AppLovin's success puts the banner on screen. In BothFail the second
// failure finds no network left, and AdMob is not asked twice within one request, so the counts
// stay at 1 and 1.
TEST_P(BannerFallBackTest, FailedNetworksHandOnToTheNextNotYetAsked) {
    const FallBackCase& c = GetParam();
    Start();
    Ads().ShowBanner();
    // The hide falls between the request and its answer. AdMob's failure must then end the search,
    // so AppLovin keeps a count of 0.
    if (c.hideWhileLoading) Ads().HideBanner();
    ScriptedAdapter* adapters[] = {admob, applovin};
    // The order of the answers is part of the test: AppLovin has a request to answer only after
    // AdMob's failure has been handled.
    for (size_t i = 0; i < c.answers.size(); ++i)
        adapters[i]->AnswerBanner(c.answers[i]);
    EXPECT_EQ(Ads().IsBannerOnScreen(), c.onScreen);
    EXPECT_EQ(admob->Count("ShowBanner"), c.shows[0]);
    EXPECT_EQ(applovin->Count("ShowBanner"), c.shows[1]);
    EXPECT_TRUE(log().Contains(c.logged)) << c.logged;

    // A fresh request asks every network again, from the first.
    Ads().ShowBanner();
    // The list of networks already asked lasts for one request only. Without a reset here, the
    // BothFail case would find no network left to ask.
    EXPECT_EQ(admob->Count("ShowBanner"), c.shows[0] + 1);
    EXPECT_EQ(Ads().currentBannerAdvertiser, admob);
}

// The last argument names each case after its name field. GoogleTest needs these names to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BannerFallBackTest,
    ::testing::Values(FallBackCase{"FirstShows", {true}, false, true, {1, 0}, "Banner is on screen"},
                      FallBackCase{"FirstFailsSecondShows",
                                   {false, true},
                                   false,
                                   true,
                                   {1, 1},
                                   "Banner failed to load -> trying another advertiser"},
                      FallBackCase{"BothFail", {false, false}, false, false, {1, 1}, "No Banners Available"},
                      FallBackCase{
                          "HiddenWhileLoading", {false}, true, false, {1, 0}, "Stop Loading Banners"}),
    [](const auto& info) { return std::string(info.param.name); });

// Readiness goes before priority, and a named network goes before both the order and the other
// network's readiness. AdMob is ready again for the second request, yet AppLovin is asked.
TEST_F(BannerRulesTest, ANetworkWithoutABannerIsSkippedAndOnePreferredIsAskedFirst) {
    Start();
    admob->ready[SupportedAdTypes::Banner] = false;
    Ads().ShowBanner();
    EXPECT_EQ(admob->Count("ShowBanner"), 0);
    EXPECT_EQ(Ads().currentBannerAdvertiser, applovin);

    admob->ready[SupportedAdTypes::Banner] = true;
    Ads().ShowBanner(SupportedAdvertisers::AppLovin);
    // One call from the first request, which skipped AdMob, and one from the request that names
    // AppLovin.
    EXPECT_EQ(applovin->Count("ShowBanner"), 2);
    EXPECT_TRUE(log().Contains("Specific banner loaded from ScriptedAppLovin"));
    applovin->AnswerBanner(false);
    EXPECT_EQ(admob->Count("ShowBanner"), 1) << "the preferred network failed: the others by priority";
}

// Ad debug mode holds back the plain request and the one with a type and position, so AdMob's
// count is still 0 after two calls. The overload that names a network gets through.
TEST_F(BannerRulesTest, InAdDebugModeOnlyTheRequestForOneNetworkGoesOut) {
    Start([](AdSettings& s) { s.debugMode = true; });
    Ads().ShowBanner();
    Ads().ShowBanner(BannerType::SmartBanner, BannerPosition::Top);
    EXPECT_EQ(admob->Count("ShowBanner"), 0);
    EXPECT_EQ(Ads().adsBannerPosition, BannerPosition::Top) << "the type and position are kept";
    Ads().ShowBanner(SupportedAdvertisers::Admob);
    EXPECT_EQ(admob->Count("ShowBanner"), 1);
}

// ForceShowBanner has two paths, told apart by their log lines. With no current banner network it
// makes a normal request; with one it calls that same adapter again, without going through the
// priorities.
TEST_F(BannerRulesTest, ForceShowShowsTheCurrentBannerAgainOrMakesAFreshRequest) {
    Start();
    // 100 is the height reported while there is no current banner network. Once there is one, the
    // adapter's own height is returned, as the 168 below shows.
    EXPECT_FLOAT_EQ(Ads().GetBannerHeight(), 100) << "no banner asked for yet";
    Ads().ForceShowBanner();
    EXPECT_TRUE(log().Contains("Force Load - Show Banner "));
    admob->AnswerBanner(true);
    admob->bannerHeight = 168;
    EXPECT_FLOAT_EQ(Ads().GetBannerHeight(), 168);

    Ads().HideBanner();
    EXPECT_FALSE(Ads().IsBannerOnScreen());
    Ads().ForceShowBanner();
    EXPECT_EQ(admob->Count("ShowBanner"), 2) << "the same network, although its banner was used";
    admob->AnswerBanner(true);
    EXPECT_TRUE(log().Contains("Force Show Banner True"));
    // HideBanner cleared the on-screen state, and a successful answer on the forced path does not
    // set it again. Code that relies on IsBannerOnScreen has to allow for this.
    EXPECT_FALSE(Ads().IsBannerOnScreen()) << "this path only logs the outcome";
}

// ---- after a full-screen ad -----------------------------------------------------------------------

struct ReShowCase {
    const char* name;
    SupportedAdTypes format;
    bool mrecShowing;
    // The test writes this one value to the flags of all three formats, so a case cannot tell
    // whether the manager reads the flag of the right format.
    bool bannerFlag;      // hideBannerWhenShow... of the format
    bool bannerHidden;    // HideBanner was called for the ad
    bool mrecBackAtOnce;  // ShowMRec(BottomCenter) at the ad's end
    // Expected number of extra ShowBanner calls, as 0 or 1, between 0.46 and 0.56 seconds after
    // the close.
    bool bannerBackAfterHalfASecond;
};

class ReShowTest : public BannerRulesTest, public ::testing::WithParamInterface<ReShowCase> {};

// Each case puts a banner on screen, optionally an MREC as well, shows the full-screen ad, and
// then plays the open and close events by hand. What returns is checked at three moments: just
// after the close, shortly before half a second, and shortly after it.
TEST_P(ReShowTest, WhatComesBackAfterTheAd) {
    const ReShowCase& c = GetParam();
    Start([&](AdSettings& s) {
        s.hideBannerWhenShowInterstitial = c.bannerFlag;
        s.hideBannerWhenShowRewarded = c.bannerFlag;
        s.hideBannerWhenShowAppOpen = c.bannerFlag;
    });
    At(100);
    Ads().ShowBanner();
    admob->AnswerBanner(true);
    if (c.mrecShowing) {
        // ShowMRec does nothing while the network has no MREC ready, so the flag has to be set
        // first.
        applovin->ready[SupportedAdTypes::MREC] = true;
        Ads().ShowMRec(MrecPosition::TopLeft);
    }
    admob->ready[c.format] = true;
    switch (c.format) {
        case SupportedAdTypes::Interstitial:
            Ads().ShowInterstitial("Level_Completed", [] {});
            break;
        case SupportedAdTypes::Rewarded:
            Ads().ShowRewardedVideo("level_lose", [](bool) {});
            break;
        default:
            Ads().ShowAppOpenAdWithNoConditions("resume", [] {});
            break;
    }
    // Checked before the open event is sent: the banner is hidden by the call that shows the ad,
    // not by the ad's opening.
    EXPECT_EQ(admob->Count("HideBanner"), c.bannerHidden ? 1 : 0);
    // Baselines taken after the ad was asked for, so that the first banner and the TopLeft MREC do
    // not count as having come back.
    const int bannerShows = admob->Count("ShowBanner");
    const int mrecShows = applovin->Count("ShowMRec");

    // Named variables because the handlers are given the records as lvalues. The open event goes
    // first, as it would with a real ad.
    AdEventData open = Record("open");
    AdEventData closed = Record("closed");
    if (c.format == SupportedAdTypes::Interstitial) {
        Ads().HandleInterstitialOpen(open);
        Ads().HandleInterstitialClosed(closed);
    } else if (c.format == SupportedAdTypes::Rewarded) {
        Ads().HandleRewardedOpen(open);
        Ads().HandleRewardedClosed(closed);
    } else {
        Ads().HandleAppOpenOpen(open);
        Ads().HandleAppOpenClosed(closed);
    }
    Step(0.01);
    EXPECT_EQ(applovin->Count("ShowMRec") - mrecShows, c.mrecBackAtOnce ? 1 : 0);
    // The MREC was put at TopLeft earlier, so this proves that it returns at a fixed place and not
    // where it was.
    if (c.mrecBackAtOnce) EXPECT_EQ(Ads().adsMrecPosition, MrecPosition::BottomCenter);
    // 0.01 + 0.45 = 0.46 seconds since the close, just short of the delay; the 0.1 that follows
    // makes 0.56, just past it.
    RunFor(0.45);
    EXPECT_EQ(admob->Count("ShowBanner"), bannerShows) << "not before half a second";
    RunFor(0.1);
    EXPECT_EQ(admob->Count("ShowBanner") - bannerShows, c.bannerBackAfterHalfASecond ? 1 : 0);
}

// In InterstitialKeepsTheBannerWithoutItsFlag the banner is not hidden, yet a ShowBanner call
// still follows half a second after the close: the flag governs the hiding, not the show
// afterwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReShowTest,
    ::testing::Values(
        ReShowCase{"Interstitial", SupportedAdTypes::Interstitial, false, true, true, false, true},
        ReShowCase{"Rewarded", SupportedAdTypes::Rewarded, false, true, true, false, true},
        ReShowCase{"AppOpen", SupportedAdTypes::AppOpen, false, true, true, false, true},
        ReShowCase{"InterstitialKeepsTheBannerWithoutItsFlag", SupportedAdTypes::Interstitial, false, false,
                   false, false, true},
        // An interstitial or a video takes the MREC off for good: the banner comes back.
        ReShowCase{"InterstitialOverMrec", SupportedAdTypes::Interstitial, true, true, true, false, true},
        ReShowCase{"RewardedOverMrec", SupportedAdTypes::Rewarded, true, true, true, false, true},
        // An app-open ad leaves the MREC marked as showing: the MREC comes back, the banner not.
        ReShowCase{"AppOpenOverMrec", SupportedAdTypes::AppOpen, true, true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The show after an ad depends on an earlier request for a banner. One second is twice the usual
// delay, so a wrongly planned show would have happened by then.
TEST_F(BannerRulesTest, NothingComesBackWhenNoBannerWasAskedFor) {
    Start();
    admob->ready[SupportedAdTypes::Interstitial] = true;
    Ads().ShowInterstitial("Level_Completed", [] {});
    AdEventData open = Record("open");
    AdEventData closed = Record("closed");
    Ads().HandleInterstitialOpen(open);
    Ads().HandleInterstitialClosed(closed);
    RunFor(1);
    EXPECT_EQ(admob->Count("ShowBanner"), 0);
}

// ---- connectivity ---------------------------------------------------------------------------------

TEST_F(BannerRulesTest, LosingAndRegainingTheConnectionMakesOneFreshRequestOnTheFirstConnectedFrame) {
    Start();
    OrbCommon::Instance()->Initialize();
    OrbCommonConfig::EnableInternetConnection = false;
    auto setOnline = [](bool online) {
        engine::Application::SetReachabilityOverride(
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable);
    };
    setOnline(true);
    Ads().ShowBanner();
    admob->AnswerBanner(true);
    // Hidden on purpose: the later request has to go out even though the game's last word was to
    // hide the banner.
    Ads().HideBanner();
    // Longer than the one second between the watchdog's looks, so at least one of them falls while
    // online and the lock is known to be open before the connection goes.
    RunFor(1.5);
    EXPECT_FALSE(Ads().isLockReloadBanner);

    setOnline(false);
    RunFor(3);
    EXPECT_TRUE(Ads().isLockReloadBanner);
    EXPECT_EQ(admob->Count("ShowBanner"), 1) << "nothing while offline";

    setOnline(true);
    // The watchdog looks once a second; the manager asks on the first frame it finds the connection.
    ASSERT_TRUE(runtime().RunUntil([&] { return !Ads().isLockReloadBanner; }, 2));
    EXPECT_EQ(admob->Count("ShowBanner"), 2) << "a fresh request, although the game had hidden the banner";
    // The reconnect request also clears the hidden state. Left set, it would stop the search for a
    // banner at the first network that fails.
    EXPECT_FALSE(Ads().hideBanners);
    // Three seconds cover several more looks of the watchdog, each of which finds the connection
    // and must not ask again.
    RunFor(3);
    EXPECT_EQ(admob->Count("ShowBanner"), 2) << "exactly one";
}

// ---- the collapsible banner ------------------------------------------------------------------------

struct CollapsibleCase {
    const char* name;
    bool enabled;
    // Has to be exceeded, not just reached: with 15, a clock of 15.0 is refused and 15.1 is
    // allowed.
    float fromStart;
    // Reaching this one is enough: with 5 and a banner at 100, a clock of 105 is allowed.
    float between;
    float lastShown;  // timeShowCollapsibleBanner
    double now;
    bool allowed;
};

class CollapsibleIntervalTest : public BannerRulesTest,
                                public ::testing::WithParamInterface<CollapsibleCase> {};

// Both intervals have to be met, not either one. In AfterABannerButBeforeTheStartInterval, 150 -
// 100 = 50 is well past the 5 seconds between banners, but 150 is still below the start interval
// of 200, so the answer is no.
TEST_P(CollapsibleIntervalTest, AllowedByTheFlagAndBothIntervals) {
    const CollapsibleCase& c = GetParam();
    Start([&](AdSettings& s) {
        s.useAdmobCollapsibleBanner = c.enabled;
        s.intervalCollapsibleBannerFromStart = c.fromStart;
        s.intervalBetweenCollapsibleBanner = c.between;
    });
    // Written directly in place of a real collapsible banner, and only after Start, since the
    // manager has to exist first.
    Ads().timeShowCollapsibleBanner = c.lastShown;
    At(c.now);
    EXPECT_EQ(Ads().CanShowCollapsibleBanner(), c.allowed);

    // The level screen's request reloads every banner network only when it is allowed.
    Ads().ShowBannerCollap();
    // When allowed, the reload goes to both networks, although only the first is then asked to
    // show.
    EXPECT_EQ(admob->Count("ForceReloadBanner"), c.allowed ? 1 : 0);
    EXPECT_EQ(applovin->Count("ForceReloadBanner"), c.allowed ? 1 : 0);
    EXPECT_EQ(admob->Count("ShowBanner"), 1) << "and then shows the banner either way";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CollapsibleIntervalTest,
    ::testing::Values(CollapsibleCase{"AtTheStartInterval", true, 15, 5, 0, 15.0, false},
                      CollapsibleCase{"JustAfterIt", true, 15, 5, 0, 15.1, true},
                      CollapsibleCase{"SwitchedOff", false, 15, 5, 0, 100, false},
                      CollapsibleCase{"ThreeSecondsAfterABanner", true, 15, 5, 100, 103, false},
                      CollapsibleCase{"TheIntervalAfterABanner", true, 15, 5, 100, 105, true},
                      CollapsibleCase{"AfterABannerButBeforeTheStartInterval", true, 200, 5, 100, 150,
                                      false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BannerRulesTest, TheIntervalCountsFromTheLastBannerShown) {
    Start([](AdSettings& s) {
        s.useAdmobCollapsibleBanner = true;
        // Zero takes the start interval out of play, so the checks below depend on the time
        // between banners alone.
        s.intervalCollapsibleBannerFromStart = 0;
        s.intervalBetweenCollapsibleBanner = 30;
    });
    At(50);
    Ads().SetTimeShowCollapsibleBanner();
    EXPECT_FLOAT_EQ(Ads().timeShowCollapsibleBanner, 50);
    // 79 - 50 = 29 seconds, one short of the 30 required; 80 gives exactly 30, which is allowed.
    At(79);
    EXPECT_FALSE(Ads().CanShowCollapsibleBanner());
    At(80);
    EXPECT_TRUE(Ads().CanShowCollapsibleBanner());
}

// ---- MREC -------------------------------------------------------------------------------------------

class MrecPositionTest : public BannerRulesTest, public ::testing::WithParamInterface<MrecPosition> {};

// Runs the same life of an MREC for each position: refused while none is ready, shown, hidden,
// shown again, destroyed.
TEST_P(MrecPositionTest, ShowsAtItsPositionWhenTheMrecNetworkHasOne) {
    Start();
    EXPECT_FALSE(Ads().IsMrecReady());
    Ads().ShowMRec(GetParam());
    EXPECT_FALSE(Ads().IsMrecShowing()) << "no MREC ready: nothing";
    EXPECT_EQ(applovin->Count("ShowMRec"), 0);

    applovin->ready[SupportedAdTypes::MREC] = true;
    EXPECT_TRUE(Ads().IsMrecReady());
    Ads().ShowMRec(GetParam());
    EXPECT_TRUE(Ads().IsMrecShowing());
    EXPECT_EQ(Ads().adsMrecPosition, GetParam());
    EXPECT_EQ(Ads().currentMrecAdvertiser, applovin) << "MREC is served by AppLovin only";
    EXPECT_EQ(admob->Count("ShowMRec"), 0);
    Ads().HideMrec();
    EXPECT_FALSE(Ads().IsMrecShowing());
    // Shown again so that DestroyMrec has something to take down. HideMRec staying at 1 below
    // proves that destroying does not go through hiding.
    Ads().ShowMRec(GetParam());
    Ads().DestroyMrec();
    EXPECT_FALSE(Ads().IsMrecShowing());
    EXPECT_EQ(applovin->Count("HideMRec"), 1);
    EXPECT_EQ(applovin->Count("DestroyMrec"), 1);
}

// The suite covers just the positions listed here, so a new one has to be added by hand. AdName
// has to give each a different name.
INSTANTIATE_TEST_SUITE_P(Positions, MrecPositionTest,
                         ::testing::Values(MrecPosition::BottomCenter, MrecPosition::TopCenter,
                                           MrecPosition::TopLeft, MrecPosition::TopRight,
                                           MrecPosition::BottomLeft, MrecPosition::BottomRight,
                                           MrecPosition::Centered, MrecPosition::CenterLeft,
                                           MrecPosition::CenterRight),
                         [](const auto& info) { return AdName(info.param); });

// ---- native ------------------------------------------------------------------------------------------

TEST_F(BannerRulesTest, NativeContentsComeFromTheNativeNetworkAndRegistrationsGoToIt) {
    Start();
    Ads().LoadNativeAd();
    EXPECT_EQ(admob->Count("LoadNativeAd"), 1) << "none picked yet: every native network loads";
    EXPECT_TRUE(log().Contains("[Error] Current Native Advertiser NULL"));
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    Ads().NativeAdRegisterObject(panel);
    EXPECT_EQ(admob->Count("NativeAdRegisterObject Panel"), 0) << "no current native network: a warning only";

    // Asking for data is what picks the current native network and stores the position, even
    // though the result is null. Registrations before this call have no network to go to.
    EXPECT_FALSE(Ads().GetNativeData("win"));
    EXPECT_EQ(Ads().currentNativeAdvertiser, admob) << "picked even with nothing loaded";
    EXPECT_EQ(Ads().positionShowNativeAd, "win");
    auto data = std::make_shared<NativeAdData>();
    data->HeadlineText = "Test ad";
    admob->nativeData = data;
    // Compares shared pointers, so the manager must hand out the adapter's own object and not a
    // copy with the same text.
    EXPECT_EQ(Ads().GetNativeData("win"), data);
    EXPECT_EQ(Ads().GetCurrentNativeData(), data);
    Ads().NativeAdRegisterObject(panel);
    Ads().NativeAdRegisterObject(NativeAdComponentType::CTA, panel);
    EXPECT_EQ(admob->Count("NativeAdRegisterObject Panel"), 1);
    EXPECT_EQ(admob->Count("NativeAdRegisterObject CTA Panel"), 1);
    Ads().LoadNativeAd();
    // The first load went out with no network picked, this one to the picked network: 1 + 1 = 2.
    EXPECT_EQ(admob->Count("LoadNativeAd"), 2);
    // Readiness comes from the network's ready flag, not from the data: the contents set above are
    // already being returned while this is still false.
    EXPECT_FALSE(Ads().IsNativeAdReady());
    admob->ready[SupportedAdTypes::Native] = true;
    EXPECT_TRUE(Ads().IsNativeAdReady());
    EXPECT_EQ(applovin->Count("LoadNativeAd"), 0) << "native ads are AdMob's only";
}

}  // namespace
}  // namespace adstest
