// Headless runs are reproducible: the same flags and input give the same log and report, byte for
// byte, network traffic included — the stand-in network (--network online) answers every request,
// and answers are applied at their simulated moments, not whenever they came.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using testsupport::GameProcess;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReproducibleRunTest, TwoRunsOfTheSameReplayOnTheStandInNetworkAreIdentical) {
    GameProcess game;
    const std::string script =
        (fs::path(CATGETAWAY_SOURCE_DIR) / "tests/game/flows/data/level1_lose_replay_skip.json").string();
    std::string logs[2], reports[2];
    for (int run = 0; run < 2; ++run) {
        const fs::path folder = game.root() / ("run" + std::to_string(run));
        fs::create_directories(folder);
        // Through the opening ad, a loss in level 1, the skip a rewarded video pays for (the script's
        // taps are timed for a run without ads; here the second one lands on the skip button) and
        // past the watchdog's first internet check at 30 s.
        const testsupport::GameRun result =
            game.Run({"--headless", "--network", "online", "--seconds", "75", "--input", script, "--data-dir",
                      (folder / "data").string(), "--log", (folder / "log.txt").string(), "--report",
                      (folder / "report.json").string()},
                     false);
        ASSERT_EQ(result.exitCode, 0) << result.output;
        logs[run] = Bytes(folder / "log.txt");
        reports[run] = Bytes(folder / "report.json");
    }
    ASSERT_NE(logs[0].find("==> Handle Connection Result Working"), std::string::npos)
        << "the stand-in answered the internet check:\n"
        << logs[0];
    EXPECT_NE(logs[0].find("level_1 lost: caught by"), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("[ad_reward_closed]"), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("[Scene] Level2 activated"), std::string::npos) << logs[0];
    EXPECT_EQ(logs[0], logs[1]);
    EXPECT_FALSE(reports[0].empty());
    EXPECT_EQ(reports[0], reports[1]);
}

// Without --network a headless run talks to the stand-in, never to the machine's network: the
// internet check goes to an address where nothing answers (a closed port of this machine), and
// the check still finds the internet working. With --network real the same check really goes out,
// and fails; --network offline has no network at all.
TEST(ReproducibleRunTest, AHeadlessRunAsksTheStandInUnlessToldToUseTheRealNetwork) {
    GameProcess game;
    const fs::path assets = game.root() / "assets";
    fs::copy(fs::path(CATGETAWAY_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    const fs::path settings = assets / "settings" / "CommonSettingsData.json";
    nlohmann::json common = nlohmann::json::parse(Bytes(settings));
    common["fields"]["DomainsCheckInternet"] = nlohmann::json::array({"http://127.0.0.1:9/"});
    std::ofstream(settings) << common.dump(2);

    struct Case {
        std::vector<std::string> network;
        bool working;
    };
    const Case cases[] = {{{}, true},
                          {{"--network", "online"}, true},
                          {{"--network", "real"}, false},
                          {{"--network", "offline"}, false}};
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless",
                                      "--seconds",
                                      "32",
                                      "--assets",
                                      assets.string(),
                                      "--data-dir",
                                      (game.root() / "data").string()};
        args.insert(args.end(), c.network.begin(), c.network.end());
        const testsupport::GameRun run = game.Run(args);
        const std::string flag = c.network.empty() ? "(none)" : c.network[1];
        ASSERT_EQ(run.exitCode, 0) << flag << "\n" << run.output;
        ASSERT_TRUE(run.First("==> Handle Connection Result")) << flag << "\n" << run.Dump();
        EXPECT_EQ(run.First("==> Handle Connection Result Working").has_value(), c.working) << flag << "\n"
                                                                                            << run.Dump();
    }
}

}  // namespace
