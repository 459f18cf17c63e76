// Every fault the network can make, for interstitial, rewarded and app-open requests through the
// manager, the AdMob adapter and the simulated network: the caller's continuation runs exactly
// once, with the reward only when it was earned, and within the watchdog's time.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AdTestSupport.h"
#include "engine/app/RunReport.h"

namespace adstest {
namespace {

enum class During { Nothing, PauseAndResume, AdGoesBeforeTheShow };

struct FaultCase {
    const char* name;
    std::vector<std::string> simulator;
    During during;
    bool shown;   // the ad reached the screen
    bool earned;  // a rewarded request's outcome
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

const FaultCase kFaults[] = {
    {"Normal", {}, During::Nothing, true, true},
    {"NoFill", {"fill=0"}, During::Nothing, false, false},
    {"LoadError", {"fill=0", "error=2"}, During::Nothing, false, false},
    {"ShowFailure", {"showError=-5602"}, During::Nothing, false, false},
    {"OpenWithoutClose", {"close=never"}, During::Nothing, true, true},
    {"ShowSwallowed", {"open=never"}, During::Nothing, false, false},
    {"OpenTwice", {"open=twice"}, During::Nothing, true, true},
    {"CloseTwice", {"close=twice"}, During::Nothing, true, true},
    {"RewardAfterClose", {"reward=afterClose"}, During::Nothing, true, true},
    {"RewardNever", {"reward=never"}, During::Nothing, true, false},
    {"CallbacksFromAnotherThread", {"thread=worker"}, During::Nothing, true, true},
    {"AppPausedDuringTheAd", {}, During::PauseAndResume, true, true},
    {"AdGoneBeforeTheShow", {}, During::AdGoesBeforeTheShow, false, false},
};

class AdFaultMatrixTest : public AdmobFixture,
                          public ::testing::WithParamInterface<std::tuple<SupportedAdTypes, FaultCase>> {
protected:
    void SetUp() override {
        AdSettings settings = AdmobSettings();
        settings.enableLoadingShow = true;
        settings.timeLoadingShow = 1;
        std::vector<std::string> simulator = Fault().simulator;
        simulator.push_back("latency=0.5");
        StartAdmob(settings, simulator);
        RunFor(1);
    }
    SupportedAdTypes Format() const { return std::get<0>(GetParam()); }
    const FaultCase& Fault() const { return std::get<1>(GetParam()); }

    // The request the game makes for this format; `outcomes` gets one entry per completion.
    void Request(std::vector<bool>& outcomes) {
        switch (Format()) {
            case SupportedAdTypes::Interstitial:
                Ads().ShowInterstitial("Level_Completed", [&] { outcomes.push_back(true); });
                break;
            case SupportedAdTypes::Rewarded:
                Ads().ShowRewardedVideo("level_lose", [&](bool earned) { outcomes.push_back(earned); });
                break;
            default:
                Ads().ShowAppOpenWhenLoading("loading", [&] { outcomes.push_back(true); });
                break;
        }
    }
    int Count(SupportedAdTypes format, const char* what) {
        return engine::RunReport::Get("ads." + AdName(format) + "." + what).get<int>();
    }
};

TEST_P(AdFaultMatrixTest, TheContinuationRunsExactlyOnceWithTheRightOutcome) {
    const FaultCase& fault = Fault();
    std::vector<bool> outcomes;
    Request(outcomes);
    if (fault.during == During::AdGoesBeforeTheShow) {
        RunFor(0.5);  // in the loading popup's second
        for (const auto& ad : Network().ads())
            if (auto alive = ad.lock()) alive->Destroy();
    }
    if (fault.during == During::PauseAndResume) {
        RunFor(3);
        runtime().SendApplicationPause(true);
        RunFor(1);
        runtime().SendApplicationPause(false);
    }
    RunFor(60);

    ASSERT_EQ(outcomes.size(), 1u) << "exactly once";
    if (Format() == SupportedAdTypes::Rewarded)
        EXPECT_EQ(outcomes[0], fault.earned) << "reward only when earned";
    EXPECT_EQ(Count(Format(), "shows") > 0, fault.shown);
    EXPECT_LE(Count(Format(), "closes"), 1) << "a repeated close counts once";
    if (Format() != SupportedAdTypes::AppOpen)
        EXPECT_EQ(Count(SupportedAdTypes::AppOpen, "shows"), 0) << "no app-open ad on top of another ad";
    EXPECT_FALSE(Ads().showTracker().InProgress()) << "nothing left waiting";
}

// Every format with every fault, but for losing the ad before the show: the loading screen's
// app-open ad shows at once, so there is no wait to lose it in.
std::vector<std::tuple<SupportedAdTypes, FaultCase>> MatrixCases() {
    std::vector<std::tuple<SupportedAdTypes, FaultCase>> cases;
    for (SupportedAdTypes format :
         {SupportedAdTypes::Interstitial, SupportedAdTypes::Rewarded, SupportedAdTypes::AppOpen})
        for (const FaultCase& fault : kFaults)
            if (!(format == SupportedAdTypes::AppOpen && fault.during == During::AdGoesBeforeTheShow))
                cases.emplace_back(format, fault);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Matrix, AdFaultMatrixTest, ::testing::ValuesIn(MatrixCases()), [](const auto& info) {
    return AdName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
});

// The watchdog's two waits: a short one for an ad that never reports its opening, a long one for
// an opened ad that never reports its close.
class ShowWatchdogTest : public AdmobFixture {};

TEST_F(ShowWatchdogTest, GivesUpOnAnAdThatNeverOpensAfterTheOpenWaitAndOnAnOpenOneAfterTheCloseWait) {
    StartAdmob(AdmobSettings(), {"latency=0", "open=never", "close=never"});
    RunFor(0.5);
    int closed = 0;
    Ads().ShowInterstitial("Level_Completed", [&] { ++closed; });
    RunFor(4.8);
    EXPECT_EQ(closed, 0);
    RunFor(0.4);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log().Contains("did not report its opening within 5 s"));

    Network().settings(MobileAds::AdFormat::Rewarded).open = MobileAds::SimulatedReport::normal;
    Network().settings(MobileAds::AdFormat::Rewarded).reward = MobileAds::SimulatedReward::never;
    std::vector<bool> rewarded;
    Ads().ShowRewardedVideo("level_lose", [&](bool earned) { rewarded.push_back(earned); });
    RunFor(39.8);
    EXPECT_TRUE(rewarded.empty());
    RunFor(0.4);
    EXPECT_EQ(rewarded, std::vector<bool>{false});
    EXPECT_TRUE(log().Contains("did not report its close within 40 s of opening"));
}

TEST_F(ShowWatchdogTest, ARewardJustAfterTheCloseStillCountsOneAfterTheGraceTimeDoesNot) {
    StartAdmob(AdmobSettings(), {"latency=0", "reward=never"});
    RunFor(0.5);
    std::vector<bool> rewarded;
    Ads().ShowRewardedVideo("level_lose", [&](bool earned) { rewarded.push_back(earned); });
    ASSERT_TRUE(RunUntil([&] { return Network().Showing() != nullptr; }, 1));
    std::shared_ptr<MobileAds::SimulatedFullScreenAd> video = Network().Showing();
    ASSERT_TRUE(RunUntil([&] { return !Network().Showing(); }, 10));
    RunFor(0.5);
    video->EarnReward();  // half a second after the close
    RunFor(0.2);
    EXPECT_EQ(rewarded, std::vector<bool>{true});

    RunFor(1);
    Ads().ShowRewardedVideo("level_lose", [&](bool earned) { rewarded.push_back(earned); });
    ASSERT_TRUE(RunUntil([&] { return Network().Showing() != nullptr; }, 3));
    video = Network().Showing();
    ASSERT_TRUE(RunUntil([&] { return !Network().Showing(); }, 10));
    RunFor(1.5);
    video->EarnReward();  // too late
    RunFor(0.2);
    EXPECT_EQ(rewarded, (std::vector<bool>{true, false}));
    EXPECT_TRUE(log().Contains("dropped a late or duplicate Rewarded reward report"));
}

}  // namespace
}  // namespace adstest
