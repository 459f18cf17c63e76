// The simulated ad network: its settings and their overrides (the --ads-sim flag included), load
// answers after their latency with reproducible fill draws, and a shown ad: the "Test ad" overlay
// on the network's own canvas with its countdown, closing itself headless, with a close button in
// a window.

#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/RuntimeFixture.h"
#include "toolkit/ads/sdk/SimulatedAdNetwork.h"
#include "toolkit/ads/sdk/SimulatedAdOverlay.h"

namespace OrbToolKit::MobileAds {
namespace {

// `problem` is matched as a substring, so a case pins down the telling part of a refusal and
// leaves the rest of its wording free.
struct AssignmentCase {
    const char* assignment;
    const char* problem;  // a fragment of the refusal; empty when it applies
};

// Each row is one KEY=VALUE text given to Apply, which answers with an empty string when the
// setting applies and with the reason when it does not. The rows mix plain keys, keys with an ad
// format after the dot, and the native and consent groups.
TEST(SimulatedAdSettingsTest, AssignmentsApplyToOneOrEveryFormatOrSayWhatIsWrong) {
    const AssignmentCase cases[] = {
        {"fill.Interstitial=0", ""},
        {"latency=2.5", ""},
        {"close=never", ""},
        {"reward.Rewarded=afterClose", ""},
        {"thread=worker", ""},
        {"showError.AppOpen=-5602", ""},
        {"fill=1.5", "share from 0 to 1"},
        {"latency=-1", "number of seconds"},
        {"fill.MREC=0", "not an ad format"},
        {"refresh.Banner=30", ""},
        {"collapseAfter.Banner=0.5", ""},
        {"native.headline=Cat Cafe: brew and purr", ""},
        {"native.starRating=3.5", ""},
        {"native.starRating=6", "rating from 0 to 5"},
        {"native.colour=red", "not a native setting"},
        {"consent.region=other", ""},
        {"consent.update=never", ""},
        {"consent.form=none", ""},
        {"consent.answer=doNotConsent", ""},
        {"consent.answer=maybe", "not one of consent, doNotConsent, wait"},
        {"consent.answerAfter=-2", "number of seconds"},
        {"speed=3", "not a setting of the simulated ad network"},
        {"close=sometimes", "not one of normal, never, twice"},
        {"fill", "not KEY=VALUE"},
        {"=1", "not KEY=VALUE"},
    };
    // Every case gets fresh settings, so an assignment that applied earlier cannot affect a later
    // one.
    for (const AssignmentCase& c : cases) {
        SimulatedAdNetworkSettings settings;
        const std::string problem = settings.Apply(c.assignment);
        // Success needs its own exact comparison: searching for an empty fragment succeeds in any
        // string, so a wrongly refused assignment would pass the substring check below.
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "") << c.assignment;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.assignment << ": " << problem;
        }
    }
    // A key without a format covers the formats that have no value of their own. Here latency=3
    // reaches Interstitial, while latency.Rewarded=0.5 replaces it for Rewarded alone.
    SimulatedAdNetworkSettings settings;
    ASSERT_EQ(settings.Apply("latency=3"), "");
    ASSERT_EQ(settings.Apply("latency.Rewarded=0.5"), "");
    EXPECT_FLOAT_EQ(settings.For(AdFormat::Interstitial).latency, 3);
    EXPECT_FLOAT_EQ(settings.For(AdFormat::Rewarded).latency, 0.5f);
    ASSERT_EQ(settings.Apply("native.headline=Cat Cafe: brew and purr"), "");
    EXPECT_EQ(settings.native.headline, "Cat Cafe: brew and purr") << "the value keeps its '=' and spaces";
    ASSERT_EQ(settings.Apply("consent.region=other"), "");
    EXPECT_EQ(settings.consent.region, SimulatedConsentRegion::other);
}

TEST(SimulatedAdSettingsTest, TheCommandLineFlagIsRepeatableCheckedAndListed) {
    engine::AppOptions options;
    engine::ParseResult ok =
        engine::ParseCommandLine({"--ads-sim", "fill.Interstitial=0", "--ads-sim", "close=never"}, options);
    ASSERT_TRUE(ok.ok) << ok.error;
    // The parser keeps the accepted values as raw text, in the order given and without the flag
    // itself.
    EXPECT_EQ(options.runtime.repeatedFlags["--ads-sim"],
              (std::vector<std::string>{"fill.Interstitial=0", "close=never"}));

    engine::AppOptions bad;
    // The value is checked while the command line is parsed, with no Runtime in existence, and the
    // error names both the flag and the rejected part, 'two'.
    engine::ParseResult refused = engine::ParseCommandLine({"--ads-sim", "fill.Interstitial=two"}, bad);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.error.find("--ads-sim: 'two' is not a share from 0 to 1"), std::string::npos)
        << refused.error;

    const std::string usage = engine::UsageText();
    EXPECT_NE(usage.find("--ads-sim KEY=VALUE"), std::string::npos);
    EXPECT_NE(usage.find("--ads-debug-mode"), std::string::npos);
}

// Gives the tests the network of the fixture's Runtime. The constructor takes the options because
// they must be settled before the base class builds that Runtime; the windowed fixture below
// depends on this.
class SimulatedAdNetworkTest : public testsupport::RuntimeFixture {
protected:
    explicit SimulatedAdNetworkTest(engine::RuntimeOptions options = {})
        : RuntimeFixture(std::move(options)) {}

    SimulatedAdNetwork& Network() { return SimulatedAdNetwork::Current(); }
    // Loads one ad of `format` and runs until the answer is in.
    std::shared_ptr<FullScreenAd> LoadOne(AdFormat format, std::optional<AdError>* error = nullptr) {
        std::shared_ptr<FullScreenAd> loaded;
        bool answered = false;
        Network().Load(format, "unit-1", AdRequest{},
                       [&](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> e) {
                           loaded = std::move(ad);
                           if (error) *error = e;
                           answered = true;
                       });
        // The callback writes to locals of this call, so a test that uses this helper should keep
        // its latency well below the limit of 10.
        runtime().RunUntil([&] { return answered; }, 10);
        return loaded;
    }
    // Returns null when no ad overlay exists, which the tests also use to check that a closed ad
    // has left the scene.
    static SimulatedFullScreenAdView* View() {
        std::vector<SimulatedFullScreenAdView*> views =
            engine::FindObjectsOfType<SimulatedFullScreenAdView>();
        return views.empty() ? nullptr : views.front();
    }
};

TEST_F(SimulatedAdNetworkTest, LoadsAnswerAfterTheirLatencyWithAnAdOrTheError) {
    ASSERT_TRUE(Network().Apply("latency.Interstitial=2"));
    bool answered = false;
    // The flag is set by a non-null ad, not by just any answer, so a load that came back with an
    // error would fail the check after the latency.
    Network().Load(AdFormat::Interstitial, "unit-1", AdRequest{},
                   [&](auto ad, auto) { answered = ad != nullptr; });
    // With a latency of 2 s the load must still be pending at 1.9 s and answered by 2.1 s, which
    // brackets the moment from both sides.
    RunFor(1.9);
    EXPECT_FALSE(answered);
    EXPECT_EQ(Network().PendingLoads(AdFormat::Interstitial), 1u);
    RunFor(0.2);
    EXPECT_TRUE(answered);

    // A fill share of 0 makes the load fail, and error.Rewarded chooses the code that it fails
    // with.
    ASSERT_TRUE(Network().Apply("fill.Rewarded=0"));
    ASSERT_TRUE(Network().Apply("error.Rewarded=2"));
    std::optional<AdError> error;
    EXPECT_FALSE(LoadOne(AdFormat::Rewarded, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, 2);

    // Scripted answers are used up one per load: 0 means filled, another number is the error code.
    // The fill share is still 0 and the set error still 2, so an ad followed by code 9 can come
    // from the script alone.
    Network().ScriptLoads(AdFormat::Rewarded, {0, 9});
    EXPECT_TRUE(LoadOne(AdFormat::Rewarded)) << "scripted answers come before the fill share";
    EXPECT_FALSE(LoadOne(AdFormat::Rewarded, &error));
    EXPECT_EQ(error->code, 9);
}

// A failed load reads the same whatever the format: an adapter's log of a banner or native failure
// must not call a time-out "No fill.".
TEST_F(SimulatedAdNetworkTest, AFailedLoadSaysTheSameForEveryFormat) {
    ASSERT_TRUE(Network().Apply("latency=0"));
    const std::pair<int, const char*> cases[] = {{2, "Network error."}, {3, "No fill."}, {5, "Load failed."}};
    for (const auto& [code, message] : cases) {
        SCOPED_TRACE(code);
        std::optional<AdError> fullScreen, banner, native;
        // Scripts are kept per format, so each of the three formats gets the code for its own
        // load.
        Network().ScriptLoads(AdFormat::Interstitial, {code});
        EXPECT_FALSE(LoadOne(AdFormat::Interstitial, &fullScreen));

        Network().ScriptLoads(AdFormat::Banner, {code});
        std::shared_ptr<BannerView> view =
            Network().CreateBannerView("unit-banner", AdSize::Banner, AdPosition::Bottom);
        BannerViewEvents bannerEvents;
        // The handlers are in place before LoadAd, so the failure has somewhere to go however soon
        // it comes.
        bannerEvents.OnBannerAdLoadFailed = [&](const AdError& e) { banner = e; };
        view->SetEvents(std::move(bannerEvents));
        view->LoadAd(AdRequest{});

        Network().ScriptLoads(AdFormat::Native, {code});
        NativeAdLoaderEvents nativeEvents;
        nativeEvents.OnAdFailedToLoad = [&](const AdError& e) { native = e; };
        // The returned loader is not kept in a variable, and its failure must reach the handler
        // all the same.
        Network().CreateNativeAdLoader("unit-native", std::move(nativeEvents))->LoadAd(AdRequest{});
        // The interstitial has already answered inside LoadOne, so the banner and native answers
        // are the two left to wait for.
        runtime().RunUntil([&] { return banner && native; }, 5);
        // The banner's handler refers to locals of this loop pass, so the view is destroyed before
        // they go out of scope, and before an assertion can leave the test early.
        view->Destroy();

        ASSERT_TRUE(fullScreen && banner && native);
        // Domain and response info are compared with those of the full-screen error, so for that
        // first entry the two checks hold trivially; they count for the banner and the native ad.
        for (const AdError* error : {&*fullScreen, &*banner, &*native}) {
            EXPECT_EQ(error->code, code);
            EXPECT_EQ(error->message, message);
            EXPECT_EQ(error->domain, fullScreen->domain);
            EXPECT_EQ(error->responseInfo, fullScreen->responseInfo);
        }
    }
}

// The fill draws of one seed, as a string of 1 (filled) and 0.
std::string FillPattern(uint64_t seed) {
    engine::RuntimeOptions options;
    options.randomSeed = seed;
    engine::Runtime runtime(options);
    SimulatedAdNetwork& network = SimulatedAdNetwork::Current();
    // A share of one half makes both outcomes likely within 24 loads; a share of 0 or 1 would give
    // the same string for any seed.
    network.Apply("fill=0.5");
    network.Apply("latency=0");
    std::string pattern;
    // The loads are all requested before time runs, and each answer appends one character when it
    // arrives. The caller's length check of 24 therefore also shows that none is still pending
    // after 0.1 s.
    for (int i = 0; i < 24; ++i)
        network.Load(AdFormat::Interstitial, "unit", AdRequest{},
                     [&](auto ad, auto) { pattern += ad ? '1' : '0'; });
    runtime.RunFor(0.1);
    return pattern;
}

TEST(SimulatedAdFillTest, TheSameSeedGivesTheSameFills) {
    const std::string first = FillPattern(7);
    ASSERT_EQ(first.size(), 24u);
    // Both outcomes must occur, or the equality below would prove nothing: a constant pattern
    // repeats under any seed.
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_EQ(FillPattern(7), first);
    // A different seed must change the pattern, which shows that the draws really depend on it.
    EXPECT_NE(FillPattern(8), first);
}

TEST_F(SimulatedAdNetworkTest, AShownAdIsATestAdOverlayThatClosesItselfHeadlessAfterItsTime) {
    ASSERT_TRUE(Network().Apply("duration.Interstitial=3"));
    std::shared_ptr<FullScreenAd> ad = LoadOne(AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    std::vector<std::string> events;
    FullScreenAdEvents handlers;
    // The handlers write into one list, so the final comparison checks the order of the events as
    // well as their number.
    handlers.OnAdFullScreenContentOpened = [&] { events.push_back("opened"); };
    handlers.OnAdPaid = [&](const AdValue& value) {
        events.push_back("paid " + std::to_string(value.valueMicros));
    };
    handlers.OnAdFullScreenContentClosed = [&] { events.push_back("closed"); };
    ad->SetEvents(handlers);
    // Show uses the ad up at once: CanShowAd is already false, and the overlay can already be
    // found, before another frame has run.
    ad->Show();
    EXPECT_FALSE(ad->CanShowAd()) << "an ad shows once";

    SimulatedFullScreenAdView* view = View();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->txtFormat->text, "Interstitial");
    EXPECT_EQ(view->txtAdUnit->text, "unit-1");
    engine::Canvas* canvas = view->GetComponentInParent<engine::Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_GT(canvas->sortingOrder, 30000) << "above the game's and the toolkit's canvases";
    // The label shows whole seconds: 1.5 s into a 3 s ad, the remaining 1.5 s reads as 2.
    RunFor(1.5);
    EXPECT_EQ(view->txtCountdown->text, "Closes in 2 s");
    // This brings the total to 3.1 s, just past the duration of 3 s, so the ad has closed with no
    // input from the test.
    RunFor(1.6);
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "paid 8000", "closed"}));
    // The events are checked first and the overlay a little later, which leaves room for its
    // removal to follow the closed event.
    RunFor(0.1);
    EXPECT_FALSE(View()) << "the overlay has gone";
    EXPECT_FALSE(Network().Showing());
}

TEST_F(SimulatedAdNetworkTest, ASecondAdCannotShowOverTheFirst) {
    // Both ads are loaded before either is shown, and they differ in format, so the refusal is
    // seen to hold across formats.
    std::shared_ptr<FullScreenAd> first = LoadOne(AdFormat::Interstitial);
    std::shared_ptr<FullScreenAd> second = LoadOne(AdFormat::Rewarded);
    int failedCode = 0;
    FullScreenAdEvents handlers;
    handlers.OnAdFullScreenContentFailed = [&](const AdError& error) { failedCode = error.code; };
    second->SetEvents(handlers);
    first->Show();
    second->Show();
    // The refusal reaches the second ad's own handler inside its Show call, with no frame in
    // between. The start value 0 would remain if the handler had not run.
    EXPECT_EQ(failedCode, -23);
}

// Runs the same helpers with headless off, the setting that decides whether a shown ad closes
// itself or waits for its button.
class WindowedSimulatedAdNetworkTest : public SimulatedAdNetworkTest {
protected:
    // Static because the constructor calls it to make the base class's argument, when no fixture
    // object has been built yet.
    static engine::RuntimeOptions Windowed() {
        engine::RuntimeOptions options;
        options.headless = false;
        return options;
    }
    WindowedSimulatedAdNetworkTest() : SimulatedAdNetworkTest(Windowed()) {}
};

TEST_F(WindowedSimulatedAdNetworkTest, InAWindowTheRewardComesWithTheCountdownAndThePlayerCloses) {
    ASSERT_TRUE(Network().Apply("duration.Rewarded=2"));
    std::shared_ptr<FullScreenAd> ad = LoadOne(AdFormat::Rewarded);
    ASSERT_TRUE(ad);
    int rewards = 0, closes = 0;
    FullScreenAdEvents handlers;
    handlers.OnAdFullScreenContentClosed = [&] { ++closes; };
    ad->SetEvents(handlers);
    // The reward has its own callback, passed to Show, while closing is reported through the event
    // handlers. Counting them apart shows that the reward does not wait for the close.
    ad->Show([&](const Reward&) { ++rewards; });
    SimulatedFullScreenAdView* view = View();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->goClose->activeSelf());
    EXPECT_EQ(view->txtCountdown->text, "Reward in 2 s");
    // At 2.1 s the 2 s countdown is over: the reward has been given once, and the ad stays open
    // with its close button now visible.
    RunFor(2.1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(view->txtCountdown->text, "Reward earned");
    EXPECT_TRUE(view->goClose->activeSelf()) << "the close button once the countdown is over";
    // Five more seconds go far beyond the duration, so an ad that closed by itself here would be
    // caught.
    RunFor(5);
    EXPECT_EQ(closes, 0) << "in a window the ad waits for the player";
    // Pressing the button closes the ad within the call; no frame is needed before the count
    // changes.
    view->btnClose->Press();
    EXPECT_EQ(closes, 1);
}

}  // namespace
}  // namespace OrbToolKit::MobileAds
