// The real program with its ad flags: --help lists them, a bad --ads-sim value stops the start,
// --ads-sim reaches the simulated network (an opening ad that never reports its close still lets
// the first level load, and --report counts it), and --set ads_order reaches the network order.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

using nlohmann::json;
using testsupport::GameRun;

// Each test runs the program as a separate process and judges it from outside, by exit code, log
// output and the two files it writes under the game's root folder.
class AdsBinaryTest : public ::testing::Test {
protected:
    GameRun Play(double seconds, const std::vector<std::string>& extra) {
        std::vector<std::string> args = game_.HeadlessArgs(
            seconds, {"--report", ReportFile().string(), "--analytics-log", AnalyticsFile().string()});
        // The test's own flags go after the common ones, so every run still writes the report and
        // the analytics log.
        args.insert(args.end(), extra.begin(), extra.end());
        return game_.Run(args);
    }
    std::filesystem::path ReportFile() const { return game_.root() / "report.json"; }
    std::filesystem::path AnalyticsFile() const { return game_.root() / "analytics.jsonl"; }
    json Report() const {
        std::ifstream in(ReportFile());
        // With exceptions turned off, a missing or broken report gives a discarded value instead
        // of a throw; is_object() is false for it.
        return json::parse(in, nullptr, false);
    }
    // The log holds one JSON object per line. Matches keep the file's order, which lets a test
    // tell the opening ad from the resume ad by index. A log that can't be opened gives an empty
    // list.
    std::vector<json> Events(const std::string& name) const {
        std::vector<json> out;
        std::ifstream in(AnalyticsFile());
        for (std::string line; std::getline(in, line);) {
            json event = json::parse(line, nullptr, false);
            if (event.value("name", "") == name) out.push_back(event);
        }
        return out;
    }
    testsupport::GameProcess game_;
};

TEST_F(AdsBinaryTest, HelpListsTheAdFlagsAndABadSimulatorSettingStopsTheStart) {
    GameRun help = game_.Run({"--help"}, false);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find("--ads-sim KEY=VALUE"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("--ads-debug-mode"), std::string::npos);

    GameRun bad =
        game_.Run({"--headless", "--frames", "1", "--ads-sim", "close.Interstitial=sometimes"}, false);
    // The bad value must end the program with code 2, and the message must name both the value and
    // the accepted words.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--ads-sim: 'sometimes' is not one of normal, never, twice"), std::string::npos)
        << bad.output;
}

TEST_F(AdsBinaryTest, AnOpeningAdThatNeverReportsItsCloseStillLetsTheFirstLevelLoad) {
    // The ad opens at about 11 s and the watchdog gives up 40 s later, at 51 s, so 56 s leaves
    // five seconds for the level to load and be logged.
    const GameRun run = Play(56, {"--ads-sim", "close=never", "--ads-sim", "latency.AppOpen=0.5"});
    ASSERT_EQ(run.exitCode, 0) << run.Dump();
    if (run.First("Handle Connection Result NetworkCardDisabled"))
        GTEST_SKIP() << "this machine has no network: the toolkit loads no ads offline";
    const auto shown = run.First("App Open Show from CustomAdmob");
    const auto level = run.First("[Scene] Level1 activated");
    ASSERT_TRUE(shown && level) << run.Dump();
    EXPECT_NEAR(shown->time, 11, 0.1);
    EXPECT_TRUE(run.First("did not report its close within 40 s of opening"));
    // Measured from the logged opening, not from the start of the run, so a small shift of the ad
    // does not add to the error.
    EXPECT_NEAR(level->time, shown->time + 40, 0.2) << "the watchdog let the loading screen finish";

    const json report = Report();
    ASSERT_TRUE(report.is_object());
    const json& appOpen = report["fields"]["ads"]["AppOpen"];
    EXPECT_EQ(appOpen["shows"], 1) << report.dump(2);
    // One show and no close proves that the level came through the watchdog and not through a late
    // close report.
    EXPECT_EQ(appOpen["closes"], 0);
    EXPECT_GE(appOpen["requests"].get<int>(), 1);
    EXPECT_GE(appOpen["loads"].get<int>(), 1);
    // For the other formats it only matters that each counter is present as a number; its value is
    // left open.
    for (const char* format : {"Interstitial", "Rewarded"})
        for (const char* count : {"requests", "loads", "shows", "closes", "rewards"})
            EXPECT_TRUE(report["fields"]["ads"][format][count].is_number()) << format << " " << count;

    const std::vector<json> opened = Events("ad_open_open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["params"]["ad_placement"], "loading");
    EXPECT_EQ(opened[0]["params"]["ad_platform"], "Admob");
    EXPECT_EQ(opened[0]["params"]["ad_first"], "TRUE");
}

TEST_F(AdsBinaryTest, ComingBackFromTheBackgroundShowsAnAppOpenAd) {
    const std::filesystem::path script = game_.root() / "away.json";
    // The game leaves at 50 s and is back after one second, at 51 s. The popup's second then puts
    // the ad at 52 s, the time expected below.
    std::ofstream(script) << R"([{"t": 50, "background": 1}])";
    const GameRun run = Play(58, {"--input", script.string()});
    ASSERT_EQ(run.exitCode, 0) << run.Dump();
    if (run.First("Handle Connection Result NetworkCardDisabled"))
        GTEST_SKIP() << "this machine has no network: the toolkit loads no ads offline";
    const std::vector<json> opened = Events("ad_open_open");
    // Two events are needed before the indexing below: the opening ad first, then the one on
    // return.
    ASSERT_EQ(opened.size(), 2u) << run.Dump();
    EXPECT_EQ(opened[0]["params"]["ad_placement"], "loading");
    EXPECT_EQ(opened[1]["params"]["ad_placement"], "resume");
    EXPECT_NEAR(opened[1]["t"].get<double>(), 51 + 1, 0.1) << "after the loading popup's second";
    // The run ends at 58 s, about six seconds after the second ad opens, which must be enough for
    // it to close as well.
    EXPECT_EQ(Events("ad_open_closed").size(), 2u);
    EXPECT_EQ(Report()["fields"]["ads"]["AppOpen"]["shows"], 2);
}

TEST_F(AdsBinaryTest, TheRemoteAdOrderComesFromSet) {
    const GameRun run =
        Play(13, {"--set", R"(ads_order={"OrderInterstitial":["Admob"],"OrderReward":["Admob"]})"});
    ASSERT_EQ(run.exitCode, 0) << run.Dump();
    EXPECT_TRUE(run.First("File Config Loaded")) << run.Dump();
    // The order leaves app-open ads to no network: the first level loads without an opening ad.
    const auto level = run.First("[Scene] Level1 activated");
    ASSERT_TRUE(level) << run.Dump();
    // This is the moment at which the opening ad appears in the runs that have one, so the loading
    // screen must not wait any longer when no network may serve it.
    EXPECT_NEAR(level->time, 11, 0.05);
    EXPECT_FALSE(run.First("App Open Show from"));
}

}  // namespace
