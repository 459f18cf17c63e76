// The real program with banners and consent: a user who must be asked answers the consent form on
// the first start and is not asked on the second; the level's banner drops while an input script
// takes the network away part-way and comes back with it; --report counts banners, MREC and
// native ads beside the full-screen formats.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

using nlohmann::json;
using testsupport::GameRun;

class BannersBinaryTest : public ::testing::Test {
protected:
    GameRun Play(double seconds, const std::vector<std::string>& extra) {
        std::vector<std::string> args =
            game_.HeadlessArgs(seconds, {"--report", ReportFile().string(), "--ads-sim", "consent.region=EEA",
                                         "--ads-sim", "refresh.Banner=10"});
        args.insert(args.end(), extra.begin(), extra.end());
        return game_.Run(args);
    }
    std::filesystem::path ReportFile() const { return game_.root() / "report.json"; }
    json Ads() const {
        std::ifstream in(ReportFile());
        return json::parse(in, nullptr, false)["fields"]["ads"];
    }
    testsupport::GameProcess game_;
};

TEST_F(BannersBinaryTest, ConsentOnTheFirstStartAndABannerThatFollowsTheNetwork) {
    const std::filesystem::path script = game_.root() / "offline.json";
    std::ofstream(script) << R"([{"t": 25, "offline": 30}])";
    const GameRun first = Play(62, {"--input", script.string()});
    ASSERT_EQ(first.exitCode, 0) << first.Dump();

    const auto asked = first.First("==========> GDPR CONSENT");
    const auto answered = first.First("Admob consent: the user consented to personalised ads");
    ASSERT_TRUE(asked && answered) << first.Dump();
    EXPECT_NEAR(answered->time - asked->time, 3, 0.1) << "the simulated user answers after 3 s";
    const auto level = first.First("[Scene] Level1 activated");
    const auto shown = first.First("Banner is on screen");
    ASSERT_TRUE(level && shown) << first.Dump();
    EXPECT_GT(shown->time, level->time);
    EXPECT_LT(shown->time, level->time + 2) << "the bottom banner comes with the level";

    // Offline from 25 s: the next refresh fails and the banner is let go; at 55 s the network is
    // back and, once the watchdog sees it, a fresh banner.
    const auto dropped = first.First("Admob Banner -> Load error string: Code: 2");
    ASSERT_TRUE(dropped) << first.Dump();
    EXPECT_GT(dropped->time, 25);
    EXPECT_LT(dropped->time, 55);
    EXPECT_EQ(first.Count("Banner is on screen"), 2) << first.Dump();

    const json ads = Ads();
    ASSERT_TRUE(ads.is_object());
    EXPECT_EQ(ads["Banner"]["requests"], 2) << ads.dump(2);
    EXPECT_EQ(ads["Banner"]["loads"], 2);
    EXPECT_EQ(ads["Banner"]["shows"], 2);
    EXPECT_EQ(ads["Banner"]["hides"], 1);
    EXPECT_EQ(ads["Native"]["loads"], 1) << "the native ad is kept ready";
    for (const char* format : {"MREC", "Native"})
        for (const char* count : {"requests", "loads", "shows", "hides"})
            EXPECT_TRUE(ads[format][count].is_number()) << format << " " << count;

    const GameRun second = Play(20, {});
    ASSERT_EQ(second.exitCode, 0) << second.Dump();
    EXPECT_FALSE(second.First("==========> GDPR CONSENT")) << "the answer is stored";
    EXPECT_TRUE(second.First("GDPR was consent and auto pass")) << second.Dump();
}

}  // namespace
