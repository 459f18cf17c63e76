// The level checker: every shipped scene and prefab loads, and a broken one is named with what is
// wrong and fails the check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

TEST(LevelCheckTest, EveryShippedSceneAndPrefabLoads) {
    testsupport::GameProcess scratch;
    testsupport::GameRun run = scratch.RunProgram(
        LEVELCHECK_BINARY, {"--assets", (fs::path(CATGETAWAY_SOURCE_DIR) / "assets").string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("FAIL"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ok    scene Loading"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ok    prefab Cat"), std::string::npos) << run.output;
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
    EXPECT_NE(run.output.find("ok    scene Good"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("FAIL  scene Bad"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("NoSuchComponent"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("1 asset(s) would not load"), std::string::npos) << run.output;
}

}  // namespace
