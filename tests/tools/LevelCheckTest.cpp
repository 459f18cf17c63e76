// The level checker: every shipped scene and prefab loads, and a broken one is named with what is
// wrong and fails the check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

// Runs the levelcheck program as a separate process and judges it by its exit code and the lines
// it prints. One test points it at the source tree's own assets and expects exit code 0. The
// others build an asset folder under the scratch root of a GameProcess, break something in it
// before the run, and expect exit code 1 with the fault spelled out.
TEST(LevelCheckTest, EveryShippedSceneAndPrefabLoads) {
    testsupport::GameProcess scratch;
    testsupport::GameRun run = scratch.RunProgram(
        LEVELCHECK_BINARY, {"--assets", (fs::path(CATGETAWAY_SOURCE_DIR) / "assets").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("FAIL"), std::string::npos) << run.output;
    // A run that looked at nothing would also exit with 0 and print no FAIL, so one known scene,
    // one prefab and two settings must be reported by name.
    EXPECT_NE(run.output.find("ok    scene Loading"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ok    prefab Cat"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ok    settings RateGameData"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ok    settings Layers"), std::string::npos) << run.output;
}

// Settings are what the game reads first, and the prefabs they name are loaded only when used: a
// missing rate popup passed the check and failed in a player's game.
TEST(LevelCheckTest, BrokenSettingsAndThePrefabsTheyNameFailTheCheck) {
    testsupport::GameProcess scratch;
    const fs::path assets = scratch.root() / "assets";
    // The damage is done to a copy, so the source tree stays whole for the other tests.
    fs::copy(fs::path(CATGETAWAY_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    // The settings still name this prefab, so the fault must be reported against RateGameData, not
    // only as a missing file.
    fs::remove(assets / "prefabs" / "RatePopup.json");
    // Opening the stream empties the copied file, and the temporary closes at the end of the
    // statement, so the new text is on disk before the program starts.
    std::ofstream(assets / "settings" / "CommonSettingsData.json")
        << R"({"type": "CommonSettings", "fields": {"IntervalCheckConection": 30}})";
    testsupport::GameRun run = scratch.RunProgram(LEVELCHECK_BINARY, {"--assets", assets.string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(
        run.output.find("FAIL  settings RateGameData: the prefab 'RatePopup' it names would not load: " +
                        (assets / "prefabs" / "RatePopup.json").string() + ": file not found"),
        std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("FAIL  settings CommonSettingsData: " +
                              (assets / "settings" / "CommonSettingsData.json").string() +
                              ": field 'IntervalCheckConection': no such field"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("2 asset(s) would not load"), std::string::npos) << run.output;

    // A second, minimal asset folder beside the first, so the faults above cannot show up in its
    // run.
    const fs::path small = scratch.root() / "small";
    fs::create_directories(small / "settings");
    fs::create_directories(small / "scenes");
    std::ofstream(small / "settings" / "Build.json") << R"({"scenes": ["Floor"]})";
    std::ofstream(small / "scenes" / "Floor.json") << R"({"objects": [{"name": "Floor"}]})";
    // 1e400 is well-formed as text but beyond the largest double, about 1.8e308, so the parser
    // refuses it as an overflow.
    std::ofstream(small / "settings" / "Layers.json") << R"({"layers": {"8": 1e400}})";
    run = scratch.RunProgram(LEVELCHECK_BINARY, {"--assets", small.string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(
        run.output.find("FAIL  settings Layers: Layers: " + (small / "settings" / "Layers.json").string() +
                        ": not valid JSON (number overflow parsing '1e400')"),
        std::string::npos)
        << run.output;
}

TEST(LevelCheckTest, ABrokenSceneIsNamedWithItsFaultAndFailsTheCheck) {
    testsupport::GameProcess scratch;
    const fs::path assets = scratch.root() / "assets";
    fs::create_directories(assets / "settings");
    fs::create_directories(assets / "scenes");
    std::ofstream(assets / "settings" / "Build.json") << R"({"scenes": ["Good", "Bad"]})";
    std::ofstream(assets / "scenes" / "Good.json") << R"({"objects": [{"name": "Floor"}]})";
    std::ofstream(assets / "scenes" / "Bad.json")
        << R"({"objects": [{"name": "Guard", "components": [{"type": "NoSuchComponent"}]}]})";
    testsupport::GameRun run = scratch.RunProgram(LEVELCHECK_BINARY, {"--assets", assets.string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // A broken scene must not stop or taint the report of a good one.
    EXPECT_NE(run.output.find("ok    scene Good"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("FAIL  scene Bad"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("NoSuchComponent"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("1 asset(s) would not load"), std::string::npos) << run.output;
}

}  // namespace
