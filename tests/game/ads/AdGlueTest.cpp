// The game's ad glue over scripted networks: the interstitial kinds and their level thresholds,
// the continuations of each request, the closed-ad counters with their milestone events, and the
// paid-impression line.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PlayerPrefs.h"
#include "game/ads/SolMobileAdImplement.h"
#include "game/level/RecordingAnalytics.h"
#include "game/startup/UserData.h"
#include "toolkit/ads/AdTestSupport.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace game {
namespace {

using namespace OrbToolKit;

// Start is a plain helper and not SetUp, so a test must call it before it touches `glue` or
// `admob`. Tests write to UserData after Start, which keeps their levels and totals from being
// changed by the startup itself.
class AdGlueTest : public adstest::AdsFixture {
protected:
    // The toolkit started (analytics recorded), the scripted AdMob network, then the glue.
    void Start() {
        OrbFirebase::Instance().Initialize();
        RunFor(2.1);
        // The recorder is attached before the glue is built, so events logged from the glue's
        // constructor onwards reach it.
        OrbFirebase::Analytics()->SetBackend(analytics);
        UseSettings(adstest::NetworkSettings({SupportedAdvertisers::Admob}));
        UseScriptedAdapters();
        // Consent is stored before the glue exists, because constructing the glue is what starts
        // the ad manager.
        engine::PlayerPrefs::SetInt("UserConsent", 1);
        glue = std::make_unique<SolMobileAdImplement>();
        RuntimeFixture::Step();
        // The adapter is fetched after the glue has been built and a frame has run; before that
        // `admob` is null.
        admob = Adapter();
        ASSERT_TRUE(admob);
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        // rfind with start position 0 can match at the very beginning alone, so this is a prefix
        // test. Other analytics events are left out and the order of logging is kept.
        for (const auto& event : analytics->events)
            if (event.name.rfind("campaign_ad_", 0) == 0) names.push_back(event.name);
        return names;
    }

    // Shared with the analytics backend, so the test can read the events while the toolkit writes
    // them.
    std::shared_ptr<leveltest::RecordingAnalytics> analytics =
        std::make_shared<leveltest::RecordingAnalytics>();
    std::unique_ptr<SolMobileAdImplement> glue;
    // Not owned by the fixture; tests use it to set which ads are ready and to fire the network's
    // callbacks.
    adstest::ScriptedAdapter* admob = nullptr;
};

// Nothing is requested from the glue here: building it must be enough to subscribe. The counter
// tests below rely on this when they raise the closed events directly.
TEST_F(AdGlueTest, ConstructionStartsTheManagerWithTheGameListening) {
    Start();
    EXPECT_TRUE(Advertisements::initialized);
    EXPECT_TRUE(Ads().OnInterClosed.HasSubscribers());
    EXPECT_TRUE(Ads().OnRewardedClosed.HasSubscribers());
    EXPECT_TRUE(Ads().OnPaid.HasSubscribers());
}

// `threshold` is written to the level setting of the kind chosen by `type1`, and `managerAsked` is
// the expected outcome.
struct KindCase {
    const char* name;
    bool type1;
    int threshold;
    int level;
    bool managerAsked;
};

class InterstitialKindTest : public AdGlueTest, public ::testing::WithParamInterface<KindCase> {};

// The conditional expression yields the variable itself, so the assignment sets the threshold of
// the tested kind and leaves the other alone. An ad is ready in all cases, so the level is what
// decides. With threshold 2 and level 1 the network sees no call and the continuation runs at
// once; with level 2 it sees one call, and the continuation waits until the ad closes.
TEST_P(InterstitialKindTest, TheLevelThresholdOfTheKindDecidesWhetherTheManagerIsAsked) {
    const KindCase& c = GetParam();
    Start();
    (c.type1 ? UserData::level_start_show_inter_type1 : UserData::level_start_show_inter_type2) = c.threshold;
    UserData::level = c.level;
    admob->ready[SupportedAdTypes::Interstitial] = true;
    int continued = 0;
    glue->ShowInterstitial(
        "Level_Completed", [&] { ++continued; }, c.type1);
    EXPECT_EQ(admob->Count("ShowInterstitial"), c.managerAsked ? 1 : 0);
    if (c.managerAsked) {
        EXPECT_EQ(continued, 0) << "waits for the ad";
        admob->interstitialClosed();
    }
    // Shown or skipped, the continuation has to run exactly once, or the game would hang or
    // advance twice.
    EXPECT_EQ(continued, 1);
}

// The level equal to the threshold already counts as reached, which the two "AtItsLevel" cases pin
// down. The names become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialKindTest,
                         ::testing::Values(KindCase{"Type2BelowItsLevel", false, 2, 1, false},
                                           KindCase{"Type2AtItsLevel", false, 2, 2, true},
                                           KindCase{"Type1AtItsLevel", true, 1, 1, true},
                                           KindCase{"Type1BelowItsLevel", true, 3, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdGlueTest, TheOpeningRequestsUseNoLevelThreshold) {
    Start();
    UserData::level = 1;
    // Level 1 against threshold 5 would hold back an ordinary type 2 interstitial, so a request
    // that gets through cannot have used the threshold.
    UserData::level_start_show_inter_type2 = 5;
    admob->ready[SupportedAdTypes::Interstitial] = true;
    admob->ready[SupportedAdTypes::AppOpen] = true;
    int continued = 0;
    glue->ShowInterOnOpenApps("loading", [&] { ++continued; });
    // Requested while the interstitial is still open. The final count of 2 shows that the second
    // request did not replace the first one's continuation.
    glue->ShowAppOpen("loading", [&] { ++continued; });
    EXPECT_EQ(admob->Count("ShowInterstitial"), 1);
    EXPECT_EQ(admob->Count("ShowAppOpenAd(callback)"), 1) << "at once, without the loading popup";
    admob->interstitialClosed();
    admob->appOpenClosed();
    EXPECT_EQ(continued, 2);
}

// All three requests add to the same counter, so the final value of 1 also proves that the
// continuations of the first two, unready and closed early, did not run later.
TEST_F(AdGlueTest, ARewardedContinuationRunsOnlyForAnEarnedReward) {
    Start();
    int granted = 0;
    glue->ShowRewardedVideo("level_lose", [&] { ++granted; });
    EXPECT_EQ(granted, 0) << "no video ready";

    admob->ready[SupportedAdTypes::Rewarded] = true;
    glue->ShowRewardedVideo("level_lose", [&] { ++granted; });
    AdEventData open = Record("open");
    Ads().HandleRewardedOpen(open);
    AdEventData closed = Record("closed");
    Ads().HandleRewardedClosed(closed);
    RunFor(2);  // past the grace time for a late reward
    EXPECT_EQ(granted, 0) << "closed early";

    glue->ShowRewardedVideo("popup_skin", [&] { ++granted; });
    Ads().HandleRewardedOpen(open);
    admob->rewardDone(true);
    // The network reports the reward twice, and the continuation must still run once.
    admob->rewardDone(true);
    EXPECT_EQ(granted, 1);
    EXPECT_TRUE(log().Contains("============> 1111111111111111111111"));
}

// `inter` and `video` are the totals before the ad closes; `events` lists the expected names in
// logging order, the total milestone ahead of the one for its kind.
struct CounterCase {
    const char* name;
    int inter;
    int video;
    bool closeInterstitial;
    std::vector<std::string> events;
};

class AdCounterTest : public AdGlueTest, public ::testing::WithParamInterface<CounterCase> {};

// The closed event is raised directly, without showing an ad, so the counting is tested apart from
// the request. The total is the sum of both counters: starting from 0 and 2, a closed video gives
// 3 videos and 3 in total, so both milestones are logged. From 2 and 2, a closed interstitial
// gives 3 interstitials but 5 in total, so just the interstitial one is.
TEST_P(AdCounterTest, AClosedAdCountsAndLogsTheMilestonesItReaches) {
    const CounterCase& c = GetParam();
    Start();
    UserData::totalInterAds = c.inter;
    UserData::totalVideoAds = c.video;
    AdEventData closed = Record("closed");
    if (c.closeInterstitial) {
        Ads().OnInterClosed.Raise(closed);
    } else {
        Ads().OnRewardedClosed.Raise(closed);
    }
    EXPECT_EQ(UserData::totalInterAds, c.inter + (c.closeInterstitial ? 1 : 0));
    EXPECT_EQ(UserData::totalVideoAds, c.video + (c.closeInterstitial ? 0 : 1));
    EXPECT_EQ(EventNames(), c.events);
    // In the NoMilestone case no event has the prefix, so this loop checks nothing there.
    for (const auto& event : analytics->events)
        if (event.name.rfind("campaign_ad_", 0) == 0) {
            EXPECT_EQ(analytics->LastParam(event.name, "day"), "day_0");
            EXPECT_EQ(analytics->LastParam(event.name, "session"), "session_1");
        }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdCounterTest,
    ::testing::Values(
        CounterCase{"FirstInterstitialTotalFirst",
                    0,
                    0,
                    true,
                    {"campaign_ad_total_view_1", "campaign_ad_inter_view_1"}},
        CounterCase{"InterMilestoneWithoutTotal", 2, 2, true, {"campaign_ad_inter_view_3"}},
        CounterCase{"NoMilestone", 10, 10, false, {}},
        CounterCase{"VideoAndTotal", 0, 2, false, {"campaign_ad_total_view_3", "campaign_ad_video_view_3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The amount appears in the line as the raw micro value, 15000, without conversion. The type is
// Rewarded on purpose: a payment report must not raise the video total, which is left to the
// closed event.
TEST_F(AdGlueTest, APaidImpressionWritesOneLineAndStoresNothing) {
    Start();
    AdPaidData paid;
    paid.MicroValue = 15000;
    Ads().HandlePaidEvent(SupportedAdvertisers::Admob, SupportedAdTypes::Rewarded, paid);
    EXPECT_EQ(log().Count("==> Paid Event Admob Rewarded 15000"), 1);
    EXPECT_EQ(UserData::totalVideoAds, 0);
}

}  // namespace
}  // namespace game
