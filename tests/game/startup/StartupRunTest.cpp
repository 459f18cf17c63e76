// The real program from launch to the first level: the order and timing of the start-up chain,
// the user-activity counters across runs, and --set overrides of the start-up values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

using testsupport::GameRun;

class StartupRunTest : public ::testing::Test {
protected:
    // Runs the game headless for 15 s on the test's data folder, with the ads answering at once
    // (the opening ad's own timing is the ad tests' business).
    GameRun RunGame(const std::vector<std::string>& extra) {
        std::vector<std::string> args{
            "--headless", "--seconds", "15", "--data-dir", game_.dataDir().string(), "--ads-debug-mode"};
        args.insert(args.end(), extra.begin(), extra.end());
        return game_.Run(args);
    }

    // The saved user-activity record, read with the program's own prefs command.
    nlohmann::json UserActive() {
        GameRun get = game_.Prefs({"get", "OrbFirebaseUserActive"});
        EXPECT_EQ(get.exitCode, 0) << get.output;
        return nlohmann::json::parse(get.output, nullptr, false);
    }

private:
    testsupport::GameProcess game_;
};

TEST_F(StartupRunTest, ChainRunsInOrderWithItsWaits) {
    GameRun run = RunGame({"--wall-clock", "2026-03-02T10:00:00"});
    ASSERT_EQ(run.exitCode, 0) << run.Dump();

    const auto init = run.First("Init Main Controller");
    const auto bootstrap = run.First("Firebase Initialized: True");
    const auto fetchDone = run.First("Fetch Done");
    const auto copy = run.First("====> time_show_load_item_trail a:1");
    const auto ads = run.First("======> Start Init Ads");
    const auto loadingEnd = run.First("loading_end");
    const auto level = run.First("[Scene] Level1 activated (build index 1)");
    ASSERT_TRUE(init && bootstrap && fetchDone && copy && ads && loadingEnd && level) << run.Dump();

    EXPECT_LT(init->time, 0.1);
    EXPECT_NEAR(bootstrap->time, init->time + 2.0, 0.05);
    EXPECT_NEAR(fetchDone->time, bootstrap->time, 1e-9) << "the bootstrap's lines come in one frame";
    EXPECT_NEAR(copy->time, bootstrap->time + 1.0, 0.05);
    EXPECT_NEAR(ads->time, copy->time, 1e-9);
    EXPECT_NEAR(level->time, copy->time + 8.0, 0.05);
    EXPECT_NEAR(loadingEnd->time, level->time, 1e-9);
    EXPECT_EQ(run.First("[Scene] Level")->text, level->text) << "no other level before the first";
}

TEST_F(StartupRunTest, LaterRunsCountSessionsAndDays) {
    GameRun run = RunGame({"--wall-clock", "2026-03-02T10:00:00"});
    ASSERT_EQ(run.exitCode, 0) << run.Dump();
    nlohmann::json record = UserActive();
    EXPECT_EQ(record["UserActiveSession"], 1) << record.dump();
    EXPECT_EQ(record["UserActiveDay"], 0) << record.dump();

    run = RunGame({"--wall-clock", "2026-03-02T18:30:00"});
    ASSERT_EQ(run.exitCode, 0) << run.Dump();
    record = UserActive();
    EXPECT_EQ(record["UserActiveSession"], 2) << record.dump();
    EXPECT_EQ(record["UserActiveDay"], 0) << record.dump();

    run = RunGame({"--wall-clock", "2026-03-09T09:00:00"});
    ASSERT_EQ(run.exitCode, 0) << run.Dump();
    record = UserActive();
    EXPECT_EQ(record["UserActiveSession"], 3) << record.dump();
    EXPECT_EQ(record["UserActiveDay"], 1) << "a week later is one more active day: " << record.dump();
    EXPECT_TRUE(run.First("[Scene] Level1 activated")) << run.Dump();
}

TEST_F(StartupRunTest, SetOverridesTheLevelList) {
    GameRun run = RunGame({"--set", R"(level_config=["Level3","Level1"])"});
    ASSERT_EQ(run.exitCode, 0) << run.Dump();
    const auto level = run.First("[Scene] Level");
    ASSERT_TRUE(level) << run.Dump();
    EXPECT_EQ(level->text, "[Scene] Level3 activated (build index 3)");
}

}  // namespace
