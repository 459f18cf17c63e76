// The whole game from a fresh data folder, a level a run as a player who wins every level comes
// back to it: each level of level_config won with its own winning replay through the real start-up,
// in order, then the replay tail from level_start_replay, round to its start once more.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/GameProcess.h"

namespace flowtest {
namespace {

namespace fs = std::filesystem;

TEST(PlayThroughTest, EveryLevelIsWonInTheListsOrderAndTheReplayTailWraps) {
    testsupport::GameProcess scratch;
    const fs::path source(CATGETAWAY_SOURCE_DIR);
    const testsupport::GameRun run =
        scratch.RunProgram((source / "scripts" / "play-through").string(),
                           {"--game", CATGETAWAY_BINARY, "--assets", (source / "assets").string(), "--data-dir",
                            (scratch.root() / "player").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("play-through: run  1 won Level1\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("play-through: run 30 won Level30\n"), std::string::npos) << run.output;
    // After the last level the game goes back to level_start_replay (21) and on round the tail.
    EXPECT_NE(run.output.find("play-through: run 31 won Level21\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("play-through: run 40 won Level30\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("play-through: run 41 won Level21\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("play-through: 41 runs won 30 levels and the tail from Level21"), std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace flowtest
