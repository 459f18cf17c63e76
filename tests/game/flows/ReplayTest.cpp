// Every recorded replay of assets/replays, played by the real program from its level's own start
// (`catgetaway --headless --scene <scene> --input <replay>`): a "<scene>-win.json" must win the
// level and a "<scene>-lose.json" must lose it, as the run report says. A gameplay change that
// breaks a level fails here. New levels only add their two files; every level of the build list
// must have both.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace flowtest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Seconds the run goes on after the replay's last input: the car's boarding sequence, a catch's
// lose popup and any ad in between fit in it.
constexpr double kSettleSeconds = 6;

fs::path AssetsDir() {
    return fs::path(CATGETAWAY_SOURCE_DIR) / "assets";
}

struct Replay {
    std::string file;   // "Level3-win.json"
    std::string scene;  // "Level3"
    bool win = false;
};

void PrintTo(const Replay& r, std::ostream* os) {
    *os << r.file;
}

// "<scene>-win.json" / "<scene>-lose.json"; nullopt-like (empty scene) for any other name.
Replay Parse(const std::string& file) {
    Replay r{file, "", false};
    for (const auto& [suffix, win] :
         {std::pair<std::string, bool>{"-win.json", true}, {"-lose.json", false}}) {
        if (file.size() > suffix.size() &&
            file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0) {
            r.scene = file.substr(0, file.size() - suffix.size());
            r.win = win;
        }
    }
    return r;
}

std::vector<std::string> ReplayFiles() {
    std::vector<std::string> files;
    const fs::path dir = AssetsDir() / "replays";
    if (fs::is_directory(dir))
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Replay> Replays() {
    std::vector<Replay> replays;
    for (const std::string& file : ReplayFiles())
        replays.push_back(Parse(file));
    return replays;
}

// The level scenes of the build list (index 0 is the loading scene).
std::vector<std::string> BuildLevels() {
    std::ifstream in(AssetsDir() / "settings" / "Build.json");
    const json build = json::parse(in, nullptr, false);
    std::vector<std::string> levels;
    if (!build.is_object() || !build.contains("scenes")) return levels;
    for (size_t i = 1; i < build["scenes"].size(); ++i)
        levels.push_back(build["scenes"][i].get<std::string>());
    return levels;
}

// When the replay's last input ends, in seconds of its clock.
double ScriptEnd(const json& script) {
    double end = 0;
    for (const json& event : script) {
        double t = event.value("t", 0.0);
        t += event.value("for", 0.0);
        if (event.contains("drag")) t += event["drag"].value("duration", 0.0);
        end = std::max(end, t);
    }
    return end;
}

class ReplayTest : public ::testing::TestWithParam<Replay> {};

TEST_P(ReplayTest, EndsTheLevelAsItsNameSays) {
    const Replay& replay = GetParam();
    ASSERT_FALSE(replay.scene.empty())
        << replay.file << " is named neither <scene>-win.json nor <scene>-lose.json";
    const fs::path file = AssetsDir() / "replays" / replay.file;
    std::ifstream in(file);
    const json script = json::parse(in, nullptr, false);
    ASSERT_TRUE(script.is_array()) << replay.file << " is not a JSON list of input events";

    testsupport::GameProcess game;
    const fs::path report = game.root() / "report.json";
    const double seconds = ScriptEnd(script) + kSettleSeconds;
    const testsupport::GameRun run = game.Run(
        {"--headless", "--scene", replay.scene, "--input", file.string(), "--seconds",
         std::to_string(seconds), "--data-dir", game.dataDir().string(), "--report", report.string()});
    ASSERT_EQ(run.exitCode, 0) << run.Dump();

    std::ifstream reportIn(report);
    const json fields = json::parse(reportIn, nullptr, false).value("fields", json::object());
    ASSERT_TRUE(fields.contains("level")) << run.Dump();
    const json& level = fields["level"];
    const std::string where = "the cat ended at " + fields["cat"].value("position", json::array()).dump();
    EXPECT_EQ(level.value("scene", ""), replay.scene);
    EXPECT_EQ(level.value("isWin", !replay.win), replay.win) << where;
    EXPECT_EQ(level.value("isLose", replay.win), !replay.win) << where;
    EXPECT_EQ(fields["cat"].value("isCatched", replay.win), !replay.win) << where;
}

INSTANTIATE_TEST_SUITE_P(Replays, ReplayTest, ::testing::ValuesIn(Replays()), [](const auto& info) {
    std::string name = info.param.file.substr(0, info.param.file.size() - 5);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

TEST(ReplayCoverageTest, EveryLevelOfTheBuildListHasAWinningAndALosingReplay) {
    const std::vector<std::string> files = ReplayFiles();
    const std::set<std::string> present(files.begin(), files.end());
    const std::vector<std::string> levels = BuildLevels();
    ASSERT_FALSE(levels.empty());
    for (const std::string& level : levels) {
        EXPECT_TRUE(present.count(level + "-win.json"))
            << level << " has no assets/replays/" << level << "-win.json";
        EXPECT_TRUE(present.count(level + "-lose.json"))
            << level << " has no assets/replays/" << level << "-lose.json";
    }
    for (const std::string& file : files)
        EXPECT_TRUE(fs::exists(AssetsDir() / "scenes" / (Parse(file).scene + ".json")))
            << file << " names no scene of assets/scenes";
}

}  // namespace
}  // namespace flowtest
