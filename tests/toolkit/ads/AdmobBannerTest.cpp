// The AdMob adapter's banner over the simulated network: the view at the manager's edge with its
// height, one display result per show (also when a show comes while the banner loads), hide and
// destroy before and after the load, the collapsible request's extras and its id, the simulated
// network's collapsible answers and refreshes, a refresh that fails while offline, and callbacks
// from another thread.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "AdTestSupport.h"

#include "engine/app/RunReport.h"
#include "engine/platform/Screen.h"

namespace adstest {
namespace {

using MobileAds::AdFormat;
using MobileAds::SimulatedBannerView;

// AdMob alone with banner and native ad unit ids, a bottom adaptive banner, banners that answer
// at once and do not refresh unless a test says so.
AdSettings BannerSettings() {
    AdSettings settings = AdmobSettings();
    // A reference, so the id set through it lands in the settings this function returns.
    PlatformSettings& android = settings.advertiserSettings[0].platformSettings[0];
    android.idBanner.id = "banner-Admob";
    settings.bannerType = BannerType::Adaptive;
    settings.bannerPosition = BannerPosition::Bottom;
    return settings;
}

class AdmobBannerTest : public AdmobFixture {
protected:
    // The defaults go in front of the caller's entries, so a test can pass the same key again: the
    // offline test adds refresh.Banner=5 behind refresh.Banner=0 and counts on the later entry to
    // win.
    void Start(AdSettings settings = BannerSettings(), std::vector<std::string> simulator = {}) {
        simulator.insert(simulator.begin(), {"latency.Banner=0.2", "refresh.Banner=0"});
        StartAdmob(std::move(settings), simulator);
    }
    // Picks the banner entries out of the network's record of requests, in their order there. The
    // pointers lead into that record, so the tests call this anew after a further request instead
    // of keeping the result.
    std::vector<const MobileAds::SimulatedAdNetwork::RequestRecord*> BannerRequests() {
        std::vector<const MobileAds::SimulatedAdNetwork::RequestRecord*> out;
        for (const auto& request : Network().requests())
            if (request.format == AdFormat::Banner) out.push_back(&request);
        return out;
    }
    // Results the manager got for its banner shows, in order.
    std::vector<bool> results;
    // Each run of the callback adds one entry to results, so the vector's size counts the answers
    // and a second answer to one show would be seen too.
    std::function<void(bool)> Result() {
        return [this](bool displayed) { results.push_back(displayed); };
    }
};

TEST_F(AdmobBannerTest, ABannerViewAtTheManagersEdgeWithItsHeightAndOneResult) {
    // The adaptive height follows from the screen, so both values are set before the view is made:
    // 420 dpi over Android's base of 160 gives the 2.625 pixels a dp used below.
    engine::Screen::SetResolution(1080, 1920);
    engine::Screen::SetDpi(420);
    Start();
    admob->ShowBanner(Result());
    ASSERT_TRUE(admob->banner);
    EXPECT_TRUE(admob->BannerAlreadyUsed());
    EXPECT_TRUE(results.empty()) << "the result comes with the load";
    ASSERT_EQ(Network().Banners().size(), 1u);
    const auto view = Network().Banners()[0];
    EXPECT_EQ(view->size(), MobileAds::AdSize::AnchoredAdaptive);
    EXPECT_EQ(view->position(), MobileAds::AdPosition::Bottom);
    // 411 dp wide: an adaptive banner of 64 dp, 168 pixels at 2.625 pixels a dp.
    EXPECT_FLOAT_EQ(admob->BannerHeight(), 168);

    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 2));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(view->onScreen());
    EXPECT_TRUE(log().Contains("Admob Banner Loaded"));
    EXPECT_TRUE(log().Contains("=====> admob banner show"));
    EXPECT_GT(Ads().timeShowCollapsibleBanner, 0) << "the impression sets the collapsible interval's start";
    EXPECT_EQ(admob->adSourceNameBanner, "Simulated Network");

    // Shown again: the same view at once.
    admob->ShowBanner(Result());
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    EXPECT_EQ(Network().Banners().size(), 1u);
}

// With a fill of 0 the load fails. The adapter keeps one pending result callback, so the second
// show replaces the first one's and starts no request of its own; the failure is then reported
// once, to the later caller.
TEST_F(AdmobBannerTest, ASecondShowWhileTheBannerLoadsGetsTheLoadsAnswerNotAnEarlyTrue) {
    Start(BannerSettings(), {"fill.Banner=0"});
    std::vector<bool> first;
    admob->ShowBanner([&](bool displayed) { first.push_back(displayed); });
    admob->ShowBanner(Result());
    EXPECT_TRUE(results.empty()) << "no banner is on screen yet";
    // A fixed time instead of a wait for the first result: it runs well past the 0.2 latency, so a
    // second answer or a retry within it would show up in the counts below.
    RunFor(1);
    EXPECT_EQ(results, std::vector<bool>{false}) << "the failed load answers the pending show";
    EXPECT_TRUE(first.empty()) << "the replaced callback never runs";
    EXPECT_FALSE(admob->banner) << "a failed load forgets the view";
    EXPECT_EQ(BannerRequests().size(), 1u) << "the adapter does not retry banners";
}

struct HideCase {
    const char* name;
    bool loadedFirst;
    bool destroy;
    std::vector<bool> results;  // of the show before the hide
    // Whether the adapter still holds the view afterwards; it also decides whether the next show
    // needs a new request.
    bool viewKept;
};

class AdmobBannerHideTest : public AdmobBannerTest, public ::testing::WithParamInterface<HideCase> {};

// Takes the banner away, then shows it again. Taken away while loading, the pending show is
// answered false inside the hide or destroy call itself, as no frame runs before the check; after
// the load it has had its true and gets nothing more.
TEST_P(AdmobBannerHideTest, BeforeTheLoadTheViewGoesAndTheNextShowLoadsAnew) {
    const HideCase& c = GetParam();
    Start();
    admob->ShowBanner(Result());
    if (c.loadedFirst) ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 2));
    if (c.destroy) {
        admob->DestroyBanner();
    } else {
        admob->HideBanner();
    }
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(static_cast<bool>(admob->banner), c.viewKept);
    EXPECT_FALSE(Network().BannerOnScreen());
    // Longer than the 0.2 latency, so an answer still under way for the dropped view would have
    // come in by now.
    RunFor(0.5);
    EXPECT_EQ(results, c.results) << "a destroyed view's late answer changes nothing";

    // Counted before the show: a kept view comes back with the count unchanged, a dropped one
    // costs one more request, so HideWhileLoading goes from 1 to 2 and HideLoaded stays at 1.
    const size_t requests = BannerRequests().size();
    admob->ShowBanner(Result());
    EXPECT_EQ(BannerRequests().size(), requests + (c.viewKept ? 0 : 1));
    ASSERT_TRUE(RunUntil([&] { return results.size() == c.results.size() + 1; }, 2));
    EXPECT_TRUE(results.back());
    EXPECT_TRUE(Network().BannerOnScreen());
}

// All four pairs of the two flags. Only hiding a loaded banner keeps its view; hiding one that
// still loads drops it just as destroying does.
INSTANTIATE_TEST_SUITE_P(Cases, AdmobBannerHideTest,
                         ::testing::Values(HideCase{"HideWhileLoading", false, false, {false}, false},
                                           HideCase{"HideLoaded", true, false, {true}, true},
                                           HideCase{"DestroyWhileLoading", false, true, {false}, false},
                                           HideCase{"DestroyLoaded", true, true, {true}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the collapsible request ---------------------------------------------------------------------

struct CollapsibleExtrasCase {
    const char* name;
    BannerPosition position;
    bool onRefresh;    // showCollapsibleBannerOnRefresh
    bool allowed;      // the manager's intervals allow one
    const char* edge;  // the "collapsible" extra, or empty for none
    bool withId;
};

class CollapsibleExtrasTest : public AdmobBannerTest,
                              public ::testing::WithParamInterface<CollapsibleExtrasCase> {};

TEST_P(CollapsibleExtrasTest, AReloadAsksForACollapsibleBannerWhenTheManagerAllows) {
    const CollapsibleExtrasCase& c = GetParam();
    AdSettings settings = BannerSettings();
    settings.bannerPosition = c.position;
    settings.useAdmobCollapsibleBanner = c.allowed;
    // No waiting time after the start, or the first reload could come too early to be allowed a
    // collapsible banner.
    settings.intervalCollapsibleBannerFromStart = 0;
    settings.showCollapsibleBannerOnRefresh = c.onRefresh;
    Start(settings);
    // The reload only notes the wish for a collapsible banner; the show that follows sends it.
    // Together they make one request.
    admob->ForceReloadBanner();
    admob->ShowBanner(Result());
    ASSERT_EQ(BannerRequests().size(), 1u);
    const MobileAds::AdRequest& request = BannerRequests()[0]->request;
    EXPECT_EQ(request.Extra("npa"), "0");
    EXPECT_EQ(request.Extra("is_designed_for_families"), "false");
    EXPECT_EQ(request.Extra("rdp"), "0");
    EXPECT_EQ(request.Extra("collapsible"), c.edge);
    const std::string id = request.Extra("collapsible_request_id");
    EXPECT_EQ(!id.empty(), c.withId);
    if (c.withId) {
        // The standard text form of a GUID.
        EXPECT_EQ(id.size(), 36u);
        for (size_t dash : {8u, 13u, 18u, 23u})
            EXPECT_EQ(id[dash], '-') << id;
        // The same id for every collapsible request of the run.
        ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 2));
        // The first banner's impression has moved this time, so it goes back to 0; otherwise the
        // interval could refuse the second collapsible request.
        Ads().timeShowCollapsibleBanner = 0;
        admob->ForceReloadBanner();
        admob->ShowBanner(Result());
        ASSERT_EQ(BannerRequests().size(), 2u);
        EXPECT_EQ(BannerRequests()[1]->request.Extra("collapsible_request_id"), id);
    }
    // A plain show after that asks for nothing collapsible.
    admob->ForceReloadBanner();
    admob->LoadInterstitial();  // any other request clears the banner's collapsible wish
    admob->ShowBanner(Result());
    EXPECT_EQ(BannerRequests().back()->request.Extra("collapsible"), "");
}

// The edge follows the banner's own position. OnRefreshWithoutId keeps the edge but drops the id,
// NotAllowed drops both.
INSTANTIATE_TEST_SUITE_P(
    Cases, CollapsibleExtrasTest,
    ::testing::Values(CollapsibleExtrasCase{"Bottom", BannerPosition::Bottom, false, true, "bottom", true},
                      CollapsibleExtrasCase{"Top", BannerPosition::Top, false, true, "top", true},
                      CollapsibleExtrasCase{"OnRefreshWithoutId", BannerPosition::Bottom, true, true,
                                            "bottom", false},
                      CollapsibleExtrasCase{"NotAllowed", BannerPosition::Bottom, false, false, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Automatic refreshes are off here, so the test calls Refresh itself and knows when each one
// happens. The first half runs with a request id, the second without.
TEST_F(AdmobBannerTest, ACollapsibleBannerOpensExpandedAndItsRefreshesOnlyWithoutAnId) {
    AdSettings settings = BannerSettings();
    settings.useAdmobCollapsibleBanner = true;
    settings.intervalCollapsibleBannerFromStart = 0;
    Start(settings, {"collapseAfter.Banner=4"});
    admob->ForceReloadBanner();
    admob->ShowBanner(Result());
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 2));
    auto view = Network().BannerOnScreen();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->IsCollapsible());
    EXPECT_TRUE(view->expanded());
    // The banner collapses 4 seconds after it opens: at 3.5 it is still open, at 4.5 it has
    // closed.
    RunFor(3.5);
    EXPECT_TRUE(view->expanded());
    RunFor(1);
    EXPECT_FALSE(view->expanded()) << "headless, it collapses itself";
    EXPECT_TRUE(view->IsCollapsible());

    view->Refresh();
    RunFor(0.5);
    EXPECT_EQ(view->loads(), 2);
    EXPECT_FALSE(view->expanded()) << "its id has had its expanded ad";

    // Without an id (showCollapsibleBannerOnRefresh) every refresh opens expanded again.
    Ads().showCollapsibleBannerOnRefresh = true;
    Ads().timeShowCollapsibleBanner = 0;
    admob->ForceReloadBanner();
    admob->ShowBanner(Result());
    ASSERT_TRUE(RunUntil([&] { return results.size() == 2; }, 2));
    view = Network().BannerOnScreen();
    ASSERT_TRUE(view);
    // Closed by hand first: only then does the expanded state below prove that the refresh opened
    // it.
    view->Collapse();
    view->Refresh();
    RunFor(0.5);
    EXPECT_TRUE(view->expanded());
}

// The banner is shown through the manager here, not the adapter. After the failure the test makes
// no further show call: the lock flag is set, and the banner returns by itself once the connection
// is back.
TEST_F(AdmobBannerTest, ARefreshThatFailsOfflineDropsTheBannerAndTheReturnOfTheConnectionBringsItBack) {
    Start(BannerSettings(), {"refresh.Banner=5"});
    Ads().ShowBanner();
    ASSERT_TRUE(RunUntil([&] { return Ads().IsBannerOnScreen(); }, 2));
    SetOnline(false);
    // Past the refresh at 5 seconds, which therefore falls into the offline time.
    RunFor(6);
    EXPECT_FALSE(admob->banner) << "the refresh failed: the adapter let the view go";
    EXPECT_FALSE(Network().BannerOnScreen());
    EXPECT_TRUE(log().Contains("Admob Banner -> Load error string: Code: 2"));
    EXPECT_TRUE(Ads().isLockReloadBanner);

    SetOnline(true);
    ASSERT_TRUE(RunUntil([&] { return Network().BannerOnScreen() != nullptr; }, 3));
    Frames(2);  // the adapter handles a banner's load at its next update
    EXPECT_FALSE(Ads().isLockReloadBanner);

    auto count = [](const char* what) {
        return engine::RunReport::Get(std::string("ads.Banner.") + what).get<int>();
    };
    // The view's own refresh is not counted as a request, and dropping the view counts as a hide
    // although nobody called HideBanner.
    EXPECT_EQ(count("requests"), 2) << "the first load and the one after the connection came back";
    EXPECT_EQ(count("loads"), 2) << "a failed refresh loads nothing";
    EXPECT_EQ(count("shows"), 2);
    EXPECT_EQ(count("hides"), 1);
}

// With thread.Banner=worker the network calls back from a worker thread. Nothing locks results, so
// the adapter has to hand the answers over to the thread that steps the frames.
TEST_F(AdmobBannerTest, BannerCallbacksFromAnotherThreadArriveOnTheMainThread) {
    Start(BannerSettings(), {"thread.Banner=worker"});
    admob->ShowBanner(Result());
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 2));
    EXPECT_EQ(results, std::vector<bool>{true});
    Network().BannerOnScreen()->Click();
    // The click is only handed over at first; the frames let the main thread handle it before the
    // log is read.
    Frames(2);
    EXPECT_TRUE(log().Contains("CustomAdmob banner ad clicked"));
}

}  // namespace
}  // namespace adstest
