// The level designer's tools: the level checks name the scene, the object and what is wrong; the
// solver's scripts win (and lose) in the real game; the figures and the map of a level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Drives levelcheck through its level checks, its solver, its figures and its map, and plays the
// solver's scripts in the game itself. Two helpers carry the shared work: one builds a scratch
// asset folder that holds the broken fixture levels, the other plays a replay headless and hands
// back the fields of the run report. The tests judge a run by its exit code, by exact pieces of
// its output and by the files it writes, so a change of wording in the tool means a change here.
fs::path ShippedAssets() {
    return fs::path(CATGETAWAY_SOURCE_DIR) / "assets";
}

// The shipped assets with the broken levels of tests/tools/data/scenes beside the real ones.
fs::path AssetsWithFixtures(const testsupport::GameProcess& scratch) {
    const fs::path assets = scratch.root() / "assets";
    // The shipped assets go first, which creates the scenes folder the fixtures are copied into.
    fs::copy(ShippedAssets(), assets, fs::copy_options::recursive);
    // copy_file without options throws when the target exists, so a fixture must not share its
    // file name with a shipped scene.
    for (const auto& entry :
         fs::directory_iterator(fs::path(CATGETAWAY_SOURCE_DIR) / "tests/tools/data/scenes"))
        fs::copy_file(entry.path(), assets / "scenes" / entry.path().filename());
    return assets;
}

// The run report of `catgetaway --headless --scene <scene> --input <replay>`.
json PlayReplay(testsupport::GameProcess& game, const std::string& scene, const fs::path& replay) {
    // Names come from the replay's stem: Level7-win.json gives Level7-win-report.json and
    // Level7-win-data. Two replays played in one scratch folder therefore share neither report nor
    // saved data.
    const fs::path report = game.root() / (replay.stem().string() + "-report.json");
    const testsupport::GameRun run =
        game.Run({"--headless", "--scene", scene, "--input", replay.string(), "--seconds", "30", "--data-dir",
                  (game.root() / (replay.stem().string() + "-data")).string(), "--report", report.string()});
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns json.
    EXPECT_EQ(run.exitCode, 0) << run.Dump();
    std::ifstream in(report);
    return json::parse(in, nullptr, false).value("fields", json::object());
}

TEST(LevelDesignToolsTest, EachBrokenLevelFailsWithTheSceneTheObjectAndWhatIsWrong) {
    testsupport::GameProcess scratch;
    const fs::path assets = AssetsWithFixtures(scratch);
    // Scene names after the folder pick what is checked. Level1 is the sound one among them and
    // must still be reported ok.
    const testsupport::GameRun run = scratch.RunProgram(
        LEVELCHECK_BINARY,
        {"--assets", assets.string(), "Level1", "BrokenWaypoints", "MissingGoal", "GuardOnStart"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The closing count is of scenes, not of faults: BrokenWaypoints has three FAIL lines and the
    // other two have one each, yet the total is 3. The newline at the end of each expected text
    // makes sure nothing follows it on its line.
    for (const std::string& line :
         {std::string("ok    scene Level1\n"),
          std::string("FAIL  scene BrokenWaypoints: guard 'Level/Map/Walker': waypoint 1 "
                      "('Level/Map/Waypoints/InCrate') at (3, 0, 4) is inside 'Level/Map/Crate'\n"),
          std::string("FAIL  scene BrokenWaypoints: guard 'Level/Map/Walker': the walk from waypoint 0 to "
                      "waypoint 1 runs into 'Level/Map/Crate'\n"),
          std::string(
              "FAIL  scene BrokenWaypoints: guard 'Level/Map/Looker': waypoint 1 of listPoints is not set\n"),
          std::string("FAIL  scene MissingGoal: no goal: the level has neither a getaway car (CarEnd) nor a "
                      "goal volume (CatWinCollider)\n"),
          std::string(
              "FAIL  scene GuardOnStart: guard 'Level/Map/Police' stands on the cat's start (0, 0, -7)\n"),
          std::string("3 asset(s) would not load or failed the level checks\n")})
        EXPECT_NE(run.output.find(line), std::string::npos) << "missing: " << line << "in:\n" << run.output;
    // Each broken level says only what is wrong with it.
    EXPECT_EQ(run.output.find("scene MissingGoal: guard"), std::string::npos) << run.output;
    // The GuardOnStart level has a goal, so a complaint about one would be a false alarm.
    EXPECT_EQ(run.output.find("scene GuardOnStart: no goal"), std::string::npos) << run.output;
}

TEST(LevelDesignToolsTest, AFramingThatLeavesTheLevelOffTheScreenFails) {
    testsupport::GameProcess scratch;
    const fs::path assets = scratch.root() / "assets";
    fs::copy(ShippedAssets(), assets, fs::copy_options::recursive);
    // The camera the levels had before the room framed them: too low, the sides cut off.
    std::ifstream in(assets / "prefabs" / "Room.json");
    // The file is edited as text, so everything but the one transform stays as shipped.
    std::stringstream text;
    text << in.rdbuf();
    std::string room = text.str();
    const std::string framed = R"("transform": {"position": [0, 27, -19], "rotation": [56, 0, 0]})";
    // The text must match Room.json to the character. When the room's camera is moved or the file
    // is reformatted, update this string too; without the ASSERT, replace would throw on a
    // position that was not found.
    ASSERT_NE(room.find(framed), std::string::npos);
    // The camera drops from height 27 to 16 and moves from -19 to -13, with the pitch changed by
    // one degree.
    room.replace(room.find(framed), framed.size(),
                 R"("transform": {"position": [0, 16, -13], "rotation": [55, 0, 0]})");
    std::ofstream(assets / "prefabs" / "Room.json") << room;

    // Only the prefab was changed, so the faults reported against Level1 show that the check looks
    // through the room's camera.
    const testsupport::GameRun run =
        scratch.RunProgram(LEVELCHECK_BINARY, {"--assets", assets.string(), "Level1"});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The expected text stops before the screen position, which is left unpinned.
    EXPECT_NE(run.output.find(
                  "FAIL  scene Level1: floor 'Level/Map/Inside': its corner (-6, -0.05, -10) is drawn at "),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("outside the screen's margin: the camera does not frame the level"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("FAIL  scene Level1: car 'Level/Map/Car' at (3.5, 0.01, 8.2) is under the HUD"),
              std::string::npos)
        << run.output;
}

// The solver's scripts are exact: what it found in its own runs wins (and loses) in the program.
TEST(LevelDesignToolsTest, TheSolversWinningAndLosingScriptsDoSoInTheRealGame) {
    testsupport::GameProcess scratch;
    const fs::path win = scratch.root() / "Level7-win.json";
    const fs::path lose = scratch.root() / "Level7-lose.json";
    testsupport::GameRun run =
        scratch.RunProgram(LEVELCHECK_BINARY, {"--solve", "Level7", "--out", win.string()});
    // ASSERT, since the replay further down needs the script this run writes.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Level7: won at "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("narrowest safe window"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("wrote " + win.string()), std::string::npos) << run.output;
    run = scratch.RunProgram(LEVELCHECK_BINARY, {"--solve", "Level7", "--lose", "--out", lose.string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Level7: lost at "), std::string::npos) << run.output;

    const json won = PlayReplay(scratch, "Level7", win);
    // Each default is the opposite of what is expected, so a field missing from the report fails
    // the test instead of passing unnoticed.
    EXPECT_EQ(won["level"].value("isWin", false), true) << won.dump();
    EXPECT_EQ(won["level"].value("isLose", true), false) << won.dump();
    const json lost = PlayReplay(scratch, "Level7", lose);
    EXPECT_EQ(lost["level"].value("isLose", false), true) << lost.dump();
    // Losing is not enough: the report must also say that the cat was caught.
    EXPECT_EQ(lost["cat"].value("isCatched", false), true) << lost.dump();
}

TEST(LevelDesignToolsTest, TheFiguresOfAWinningReplayAndARefusalOfOneThatDoesNotWin) {
    testsupport::GameProcess scratch;
    testsupport::GameRun run = scratch.RunProgram(LEVELCHECK_BINARY, {"--figures", "Level1", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The whole output is parsed, so with --json the program may print nothing besides the object.
    // Bad JSON gives a discarded value, which the next line catches.
    const json figures = json::parse(run.output, nullptr, false);
    ASSERT_TRUE(figures.is_object()) << run.output;
    EXPECT_EQ(figures.value("scene", ""), "Level1");
    // Level1's replay walks past the guard to the car in a few seconds.
    EXPECT_GT(figures.value("winSeconds", 0.0), 1.0);
    EXPECT_LT(figures.value("winSeconds", 0.0), 10.0);
    // The defaults 99 and 0 make the comparison fail if either figure is missing. The fastest win
    // can be no slower than the replay's own.
    EXPECT_LE(figures.value("fastestSeconds", 99.0), figures.value("winSeconds", 0.0));
    EXPECT_GT(figures.value("narrowestWindow", 0.0), 0.0);
    // Difficulty is the fastest time divided by the narrowest window: 4 seconds with a window of
    // 0.5 would give 8. The result may differ by up to 0.02.
    EXPECT_NEAR(figures.value("difficulty", 0.0),
                figures.value("fastestSeconds", 0.0) / figures.value("narrowestWindow", 1.0), 0.02);

    // A replay file after the level name takes the place of the level's own; this one loses, so
    // there are no winning figures to give.
    run = scratch.RunProgram(
        LEVELCHECK_BINARY,
        {"--figures", "Level1", (ShippedAssets() / "replays" / "Level1-lose.json").string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("Level1-lose.json does not win it"), std::string::npos) << run.output;
}

TEST(LevelDesignToolsTest, TheMapDrawsWallsGuardsGadgetsTheStartTheGoalAndTheReplaysWay) {
    testsupport::GameProcess scratch;
    const fs::path svg = scratch.root() / "Level25.svg";
    const testsupport::GameRun run =
        scratch.RunProgram(LEVELCHECK_BINARY, {"--map", "Level25", svg.string(), "--path"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(svg);
    std::stringstream text;
    text << in.rdbuf();
    const std::string map = text.str();
    // rfind from position 0 can match only at the very start, so this tests that the file begins
    // with the svg tag.
    ASSERT_EQ(map.rfind("<svg ", 0), 0u) << map.substr(0, 200);
    // Looks for labels only, not for positions or shapes. The last one, the cat's way, goes with
    // the --path option given above.
    for (const std::string& part :
         {"<title>Level/Map/WallNorth</title>", "Level/Map/Police's cone", "Level/Map/Police (move)",
          "door Level/Map/Door", "switch Level/Map/SwitchGate", "trap Level/Map/TrapGate", "laser wall",
          "laser button Level/Map/LaserButton", "goal Level/Map/WinGoal", "the cat's start",
          "the cat's way (winning replay)"})
        EXPECT_NE(map.find(part), std::string::npos) << "the map has no " << part;
}

TEST(LevelDesignToolsTest, ABadCommandLineIsRefusedWithTheUsage) {
    testsupport::GameProcess scratch;
    // In order: no level to solve, a budget that is not a number, a negative budget, a map without
    // an output file, and an unknown option.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--solve"},
                                                 {"--solve", "Level1", "--budget", "soon"},
                                                 {"--solve", "Level1", "--budget", "-5"},
                                                 {"--map", "Level1"},
                                                 {"--no-such-option"}}) {
        const testsupport::GameRun run = scratch.RunProgram(LEVELCHECK_BINARY, args);
        // Exit code 2 keeps a bad command line apart from 1, which the tests above expect when a
        // level or replay fails.
        EXPECT_EQ(run.exitCode, 2) << args.front() << ": " << run.output;
        EXPECT_NE(run.output.find("usage: levelcheck"), std::string::npos) << run.output;
    }
}

}  // namespace
