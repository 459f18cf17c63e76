// The full-screen rules with scripted networks: the spacing rules at and around their intervals,
// what an accepted or refused request changes, the loading popup's real-time wait, the rewarded
// request without a network or without a video, the waits while the first level loads, the
// app-open ad on resume and the MREC around full-screen ads.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AdTestSupport.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "toolkit/common/OrbCommon.h"
#include "toolkit/common/OrbCommonCanvas.h"
#include "toolkit/common/OrbCommonPopupLoading.h"
#include "toolkit/common/ToastNoVideo.h"

namespace adstest {
namespace {

class FullScreenRulesTest : public AdsFixture {
protected:
    // A plain helper and not SetUp, so that a test can change the settings before the ads start.
    // The settings, the scripted adapters and the stored consent are all in place before StartAds,
    // and the adapter pointer is fetched only after it.
    void Start(AdSettings settings = NetworkSettings({SupportedAdvertisers::Admob})) {
        UseSettings(std::move(settings));
        UseScriptedAdapters();
        engine::PlayerPrefs::SetInt("UserConsent", 1);
        StartAds();
        admob = Adapter();
        ASSERT_TRUE(admob);
    }
    // Puts both clocks at `seconds`.
    void At(double seconds) {
        // Game time and real time move together here, so a rule gives the same answer whichever of
        // the two it reads. RunFor, by contrast, lets the time scale hold game time back.
        runtime().time().gameTime = seconds;
        runtime().time().realTime = seconds;
    }
    void Ready(SupportedAdTypes format, bool ready = true) { admob->ready[format] = ready; }
    // A popup that does not exist counts as not showing, so tests can ask before one has been
    // made.
    static bool PopupShowing() {
        OrbCommonPopupLoading* popup = OrbCommon::UI()->PopupLoading.Get();
        return popup && popup->gameObject()->activeSelf();
    }

    // Null until Start has run, and not owned by the fixture.
    ScriptedAdapter* admob = nullptr;
};

// ---- spacing ------------------------------------------------------------------------------------

struct SpacingCase {
    const char* name;
    bool appOpenRule;  // CanShowOpenAd, else CanShowInterstitial
    // Runs on the started ads object, so the intervals and stamps it writes replace whatever the
    // settings gave.
    std::function<void(Advertisements&)> setup;
    // The two times bracket the limit: the rule must still say no at refusedAt and must say yes at
    // allowedAt, which is the later one.
    double refusedAt;
    double allowedAt;
};

class SpacingTest : public FullScreenRulesTest, public ::testing::WithParamInterface<SpacingCase> {};

// Only the clock changes between the two questions, so a different answer can come from nothing
// but the elapsed time.
TEST_P(SpacingTest, RefusedJustBeforeTheIntervalAllowedFromIt) {
    const SpacingCase& c = GetParam();
    Start();
    c.setup(Ads());
    auto allowed = [&] { return c.appOpenRule ? Ads().CanShowOpenAd() : Ads().CanShowInterstitial(); };
    At(c.refusedAt);
    EXPECT_FALSE(allowed()) << "at " << c.refusedAt;
    At(c.allowedAt);
    EXPECT_TRUE(allowed()) << "at " << c.allowedAt;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpacingTest,
    ::testing::Values(
        // The start interval is strict; with no full-screen ad yet it is the only test.
        SpacingCase{"InterstitialFromStart", false,
                    [](Advertisements& a) { a.intervalInterstitialFromStart = 5; }, 5.0, 5.01},
        SpacingCase{"InterstitialAfterRewarded", false,
                    [](Advertisements& a) {
                        // The limit is the stamp plus the interval, 100 + 30 = 130, and it is
                        // inclusive: 129.9 is refused and 130 itself is allowed, unlike the strict
                        // start interval.
                        a.intervalBetweenInterstitialRewarded = 30;
                        a.timeShowRewarded = 100;
                    },
                    129.9, 130.0},
        SpacingCase{"InterstitialAfterInterstitial", false,
                    [](Advertisements& a) {
                        // The ad was shown at 50 and the interval is 10, so 59.9 is too early and
                        // 60 is allowed.
                        a.intervalBetweenInterstitial = 10;
                        a.timeShowInterstitial = 50;
                    },
                    59.9, 60.0},
        SpacingCase{"InterstitialAfterAppOpen", false,
                    [](Advertisements& a) {
                        // The same numbers as the case before, but through the app-open stamp and
                        // its own interval, which shows that each pair of formats is measured
                        // separately.
                        a.intervalBetweenInterstitialAppOpen = 10;
                        a.timeShowAppOpen = 50;
                    },
                    59.9, 60.0},
        // A timestamp still at 0 counts as a show at time 0 once another one is set.
        SpacingCase{"InterstitialCountsAnUnsetTimestampAsZero", false,
                    [](Advertisements& a) {
                        // The rewarded stamp of 1 only switches the spacing tests on. The
                        // interstitial stamp is still 0, so its limit is 0 + 40 = 40, which is
                        // where the answer changes.
                        a.intervalBetweenInterstitial = 40;
                        a.timeShowRewarded = 1;
                    },
                    39.9, 40.0},
        SpacingCase{"AppOpenFromStart", true, [](Advertisements& a) { a.intervalAppOpenFromStart = 5; }, 5.0,
                    5.01},
        SpacingCase{"AppOpenFourSecondsAfterAnInterstitial", true,
                    [](Advertisements& a) {
                        // The interval of 5 after a show at 10 ends at 15. The refused point is
                        // 14, a whole second earlier, so this case does not tell where between the
                        // two the answer changes.
                        a.intervalBetweenAppOpenInterstitial = 5;
                        a.timeShowInterstitial = 10;
                    },
                    14.0, 15.0},
        SpacingCase{"AppOpenAfterAppOpen", true,
                    [](Advertisements& a) {
                        // 20 + 30 = 50, again with the limit itself allowed.
                        a.intervalBetweenAppOpen = 30;
                        a.timeShowAppOpen = 20;
                    },
                    49.9, 50.0},
        SpacingCase{"AppOpenAfterRewarded", true,
                    [](Advertisements& a) {
                        // 20 + 15 = 35. The rewarded stamp has one interval for app-open ads and
                        // another for interstitials.
                        a.intervalBetweenAppOpenRewarded = 15;
                        a.timeShowRewarded = 20;
                    },
                    34.9, 35.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullScreenRulesTest, ARefusedRequestChangesNothingAnAcceptedOneStampsEvenIfTheShowFails) {
    Start();
    Ads().intervalInterstitialFromStart = 5;
    Ready(SupportedAdTypes::Interstitial);
    // Exactly at the start interval, which is strict, so an ad that is ready is still refused.
    At(5.0);
    int closed = 0;
    Ads().ShowInterstitial("Level_Completed", [&] { ++closed; });
    EXPECT_EQ(closed, 1) << "refused: the callback runs at once";
    EXPECT_EQ(Ads().timeShowInterstitial, 0);
    EXPECT_EQ(admob->Count("ShowInterstitial"), 0);

    // One second past the start interval. No full-screen ad has been stamped yet, so no other
    // spacing applies and the request is accepted.
    At(6.0);
    Ads().ShowInterstitial("Level_Completed", [&] { ++closed; });
    EXPECT_EQ(admob->Count("ShowInterstitial"), 1);
    EXPECT_EQ(Ads().timeShowInterstitial, 6.0f);
    EXPECT_EQ(Ads().positionShowInterstitial, "Level_Completed");
    // The stamp is set when the request is accepted and not when the ad opens. A failed show
    // therefore still uses up the spacing, while the waiting callback runs so that the game can go
    // on.
    AdEventData failed = Record("show_failed");
    Ads().HandleInterstitialShowFailed(failed);
    EXPECT_EQ(closed, 2) << "a failed show completes the request";
    EXPECT_EQ(Ads().timeShowInterstitial, 6.0f) << "the stamp stays";
    // Read after the handler has run: the event carries the placement of the request that was
    // accepted.
    EXPECT_EQ(failed.AdPlacement, "Level_Completed");
}

// Three requests take three ways out: refused by the start interval, accepted with no ad ready,
// and really shown. The first two answer Unknown, and only the third can name a network.
TEST_F(FullScreenRulesTest, TheTextCallbackGetsTheNetworkOrUnknown) {
    Start();
    Ads().intervalInterstitialFromStart = 5;
    std::vector<std::string> names;
    // The callback takes the text by value. Wrapping it in std::function at each call spells out
    // which overload is meant.
    auto record = [&](std::string name) { names.push_back(std::move(name)); };
    Ads().ShowInterstitial("a", std::function<void(std::string)>(record));  // the rule refuses
    At(10);
    Ads().ShowInterstitial("b", std::function<void(std::string)>(record));  // nothing ready
    Ready(SupportedAdTypes::Interstitial);
    Ads().ShowInterstitial("c", std::function<void(std::string)>(record));
    ASSERT_EQ(admob->Count("ShowInterstitial(name)"), 1);
    // The scripted adapter keeps the close callback until the test runs it, so the third name
    // arrives here and not during the request.
    admob->interstitialClosed();
    EXPECT_EQ(names, (std::vector<std::string>{"Unknown", "Unknown", "Admob"}));
}

// Covers both sides of the preference: a named network without an ad gives way to another one, and
// a named network with an ad is used even when a different network is ready as well.
TEST_F(FullScreenRulesTest, APreferredNetworkWithoutAnAdFallsBackToThePriorityList) {
    Start(NetworkSettings({SupportedAdvertisers::Admob, SupportedAdvertisers::AppLovin}));
    ScriptedAdapter* appLovin = Adapter(SupportedAdvertisers::AppLovin);
    appLovin->ready[SupportedAdTypes::Interstitial] = true;
    At(1);
    // Admob is asked for but has nothing ready, so the show goes to AppLovin.
    Ads().ShowInterstitial(SupportedAdvertisers::Admob, "Level_Completed", [] {});
    EXPECT_EQ(appLovin->Count("ShowInterstitial"), 1);
    Ready(SupportedAdTypes::Rewarded);
    appLovin->ready[SupportedAdTypes::Rewarded] = true;
    // Both networks have a video now, so the preference alone decides and Admob must get no call.
    Ads().ShowRewardedVideo(SupportedAdvertisers::AppLovin, "popup_skin", [](bool) {});
    EXPECT_EQ(appLovin->Count("ShowRewardVideo"), 1);
    EXPECT_EQ(admob->Count("ShowRewardVideo"), 0);
}

// ---- the loading popup ---------------------------------------------------------------------------

TEST_F(FullScreenRulesTest, TheLoadingPopupShowsFirstForItsTimeOnTheRealClockEvenWhilePaused) {
    AdSettings settings = NetworkSettings({SupportedAdvertisers::Admob});
    // With loading shows enabled, an accepted request puts the popup up first and reaches the
    // network only after timeLoadingShow, here one second.
    settings.enableLoadingShow = true;
    settings.timeLoadingShow = 1;
    Start(settings);
    Ready(SupportedAdTypes::Interstitial);
    // Game time stands still from here on. A wait measured in game time would never end, so the
    // show below proves that the popup waits on the real clock.
    engine::Time::SetTimeScale(0);
    At(10);
    int shows = 0;
    // Counts interstitial announcements only. They come when the ad is handed to the network, not
    // when the popup appears.
    Ads().OnAdShow.Subscribe(
        [&](SupportedAdTypes format) { shows += format == SupportedAdTypes::Interstitial; });
    Ads().ShowInterstitial("Level_Completed", [] {});
    EXPECT_TRUE(PopupShowing());
    // 0.9 s is just short of the one-second wait, and the further 0.2 s brings the total to 1.1 s,
    // past it.
    RunFor(0.9);
    EXPECT_EQ(admob->Count("ShowInterstitial"), 0);
    EXPECT_EQ(shows, 0);
    RunFor(0.2);
    EXPECT_EQ(admob->Count("ShowInterstitial"), 1);
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(PopupShowing()) << "until the ad opens";
    // The show call alone does not take the popup down. It covers the gap until the network
    // reports that the ad is open.
    AdEventData open = Record("open");
    Ads().HandleInterstitialOpen(open);
    EXPECT_FALSE(PopupShowing());
}

// ---- rewarded ------------------------------------------------------------------------------------

TEST_F(FullScreenRulesTest, WithoutARewardedNetworkTheRewardComesWithoutAnAd) {
    AdSettings settings = NetworkSettings({SupportedAdvertisers::Admob});
    // Order 0 takes the network out of the rewarded list. No network can then serve the format at
    // all, which is a different case from a network that has no video at the moment.
    settings.mediationSettings[0].rewardedSettings.order = 0;
    Start(settings);
    std::vector<bool> results;
    Ads().ShowRewardedVideo("level_lose", [&](bool earned) { results.push_back(earned); });
    // The answer is there without a frame having run, so the callback is called inside the
    // request.
    EXPECT_EQ(results, std::vector<bool>{true});
}

// A rewarded network exists here but has no video. The false answer comes at once, inside the
// request, while the toast appears later and independently of it.
TEST_F(FullScreenRulesTest, WithNoVideoReadyTheToastSaysSoAndTheRequestEndsWithoutReward) {
    Start();
    std::vector<bool> results;
    Ads().ShowRewardedVideo("level_lose", [&](bool earned) { results.push_back(earned); });
    EXPECT_EQ(results, std::vector<bool>{false});
    ToastNoVideo* toast = OrbCommon::UI()->goToastNoVideo.Get();
    ASSERT_TRUE(toast);
    EXPECT_FALSE(toast->gameObject()->activeSelf()) << "the toast waits 0.02 s of game time";
    RunFor(0.05);
    EXPECT_TRUE(toast->gameObject()->activeSelf());
    EXPECT_EQ(toast->text->text, "Video is not ready yet");
    // A further second shows that neither the toast nor its timer runs the callback again.
    RunFor(1);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(FullScreenRulesTest, AdDebugModeAnswersEveryRequestAtOnce) {
    AdSettings settings = NetworkSettings({SupportedAdvertisers::Admob});
    settings.debugMode = true;
    Start(settings);
    // All three formats have an ad ready, so a missing ad cannot be the reason why nothing is
    // shown.
    for (SupportedAdTypes format :
         {SupportedAdTypes::Interstitial, SupportedAdTypes::Rewarded, SupportedAdTypes::AppOpen})
        Ready(format);
    // Late enough that the start intervals should not be what stops the requests.
    At(100);
    int answers = 0;
    Ads().ShowInterstitial("Level_Completed", [&] { ++answers; });
    // Adding the bool means that this request counts only if the reward is granted, so a total of
    // 3 also proves that debug mode answers true.
    Ads().ShowRewardedVideo("level_lose", [&](bool earned) { answers += earned; });
    Ads().ShowAppOpenWhenLoading("loading", [&] { ++answers; });
    // This form takes no callback, so four requests give three answers. The call list below covers
    // it instead.
    Ads().ShowAppOpenAd("resume");
    EXPECT_EQ(answers, 3);
    // The one recorded call must be the initialization from Start. Searching backwards from
    // position 0 can match only there, so rfind serves as a test of the prefix.
    EXPECT_TRUE(admob->calls.size() == 1 && admob->calls[0].rfind("InitializeAds", 0) == 0)
        << "no show reached the network";
}

// ---- waiting while the first level loads -----------------------------------------------------------

TEST_F(FullScreenRulesTest, TheWaitForAnInterstitialGivesUpAfterItsBudgetOnceForTheWholeRun) {
    Start();
    // The app-open start interval is also the budget for this wait, although the wait is for an
    // interstitial.
    Ads().intervalAppOpenFromStart = 5;
    int completed = 0;
    Ads().ShowInterstitialWhenLoading([&] { ++completed; });
    // 51 polls of 0.1 s: the waited time adds 0.1 in single precision and is still below 5
    // after 50 of them.
    RunFor(5.05);
    EXPECT_EQ(completed, 0);
    // This brings the time to 5.25 s, past the 51st poll at about 5.1 s, where the wait gives up.
    // With no ad ready it completes without any show.
    RunFor(0.2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(admob->Count("ShowInterstitial"), 0);
    // No time passes after this call, so the count of 2 means that it completed inside the call
    // and did not start a new wait.
    Ads().ShowInterstitialWhenLoading([&] { ++completed; });
    EXPECT_EQ(completed, 2) << "the budget is spent: at once";
}

TEST_F(FullScreenRulesTest, TheWaitShowsTheFirstAppOpenAdThatBecomesReadyAndCompletesOnItsClose) {
    Start();
    Ads().intervalAppOpenFromStart = 5;
    int completed = 0;
    Ads().ShowAppOpenWhenLoading([&] { ++completed; });
    // One second of polling without an ad comes first, so the ad becomes ready in the middle of
    // the wait and a later poll has to notice it.
    RunFor(1);
    Ready(SupportedAdTypes::AppOpen);
    RunFor(0.2);
    ASSERT_EQ(admob->Count("ShowAppOpenAd(callback)"), 1);
    EXPECT_EQ(Ads().positionShowAppOpen, "loading");
    // Done means that the waiting is over, not that the ad has closed. The caller's callback is
    // still outstanding at this point.
    EXPECT_TRUE(Ads().IsShowAppOpenWhenLoadingDone());
    EXPECT_EQ(completed, 0);
    AdEventData open = Record("open");
    Ads().HandleAppOpenOpen(open);
    AdEventData closed = Record("closed");
    // The close can be reported by this event and by the adapter's own callback. Whichever comes
    // first completes the request, and the other must find nothing left to run.
    Ads().HandleAppOpenClosed(closed);
    EXPECT_EQ(completed, 1);
    admob->appOpenClosed();  // the adapter keeps its own promise too: still once
    EXPECT_EQ(completed, 1);
    Ads().ShowAppOpenWhenLoading([&] { ++completed; });
    EXPECT_EQ(completed, 2);
}

// ---- resume ------------------------------------------------------------------------------------------

struct ResumeCase {
    const char* name;
    // Goes into disableAutoShowAppOpenWhenAppPause, so true means that no ad may come on resume.
    bool disableFlag;
    bool ready;
    bool paused;  // the notification says the app goes into pause
    bool interstitialShowing;
    // How many app-open shows must reach the network, 1 or 0.
    int appOpenRequests;
};

// Each case that expects no ad changes one condition of the case that shows, so a failure points
// to a single rule.
class ResumeTest : public FullScreenRulesTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeTest, AppOpenAdOnResumeWhenTheRuleAndAnAdAllow) {
    const ResumeCase& c = GetParam();
    Start();
    Ads().disableAutoShowAppOpenWhenAppPause = c.disableFlag;
    Ready(SupportedAdTypes::AppOpen, c.ready);
    At(50);
    if (c.interstitialShowing) {
        Ready(SupportedAdTypes::Interstitial);
        // With this interval at 0 the spacing rule cannot refuse the app-open ad. What stops it is
        // the interstitial, which is still up because the test never closes it.
        Ads().intervalBetweenAppOpenInterstitial = 0;
        Ads().ShowInterstitial("Level_Completed", [] {});
    }
    // False is the return to the foreground, the only notification that may bring an ad.
    runtime().SendApplicationPause(c.paused);
    EXPECT_EQ(admob->Count("ShowAppOpenAd"), c.appOpenRequests);
    if (c.appOpenRequests) EXPECT_EQ(Ads().positionShowAppOpen, "resume");
}

INSTANTIATE_TEST_SUITE_P(Cases, ResumeTest,
                         ::testing::Values(ResumeCase{"Shows", false, true, false, false, 1},
                                           ResumeCase{"SwitchedOff", true, true, false, false, 0},
                                           ResumeCase{"NoAdReady", false, false, false, false, 0},
                                           ResumeCase{"GoingIntoPause", false, true, true, false, 0},
                                           ResumeCase{"NotOnTopOfAnotherAd", false, true, false, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- MREC around full-screen ads ---------------------------------------------------------------------

TEST_F(FullScreenRulesTest, AnInterstitialHidesTheMrecForGoodAnAppOpenAdOnlyForItsTime) {
    Start();
    Ready(SupportedAdTypes::Interstitial);
    Ready(SupportedAdTypes::AppOpen);
    // The MREC state is set by hand, as if this adapter were showing one, so the test needs no
    // MREC load.
    Ads().currentMrecAdvertiser = admob;
    Ads().isShowingMrec = true;
    At(100);
    // The app-open ad hides the view on the network but leaves isShowingMrec true, which keeps the
    // wish to show it for afterwards.
    Ads().ShowAppOpenAdWithNoConditions("resume", [] {});
    EXPECT_TRUE(Ads().isShowingMrec);
    EXPECT_EQ(admob->Count("HideMRec"), 1);
    // The interstitial clears the flag as well as hiding the view. The count of 2 shows that it
    // makes a hide call of its own.
    Ads().ShowInterstitial("Level_Completed", [] {});
    EXPECT_FALSE(Ads().isShowingMrec);
    EXPECT_EQ(admob->Count("HideMRec"), 2);
}

}  // namespace
}  // namespace adstest
