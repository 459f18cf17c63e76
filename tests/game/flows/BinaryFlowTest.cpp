// The real program, headless, playing the level-1 script with --input: what a player's run sends
// to analytics (--analytics-log), how the run ends (--report) and the log's lines agree with the
// in-process runs. The script: presses at 12 s (caught), the replay tap at 19.7 s, presses at 21 s
// (caught again), the skip tap at 25 s (on to level 2), presses at 26 s (caught in level 2).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FlowFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/GameProcess.h"

namespace flowtest {
namespace {

using nlohmann::json;
using testsupport::GameRun;

std::vector<json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(json::parse(line, nullptr, false));
    return lines;
}

std::vector<json> Named(const std::vector<json>& lines, const std::string& name) {
    std::vector<json> out;
    for (const json& line : lines)
        if (line.value("name", "") == name) out.push_back(line);
    return out;
}

std::vector<double> Times(const GameRun& run, const std::string& fragment) {
    std::vector<double> times;
    for (const testsupport::LogEntry& entry : run.log)
        if (entry.text.find(fragment) != std::string::npos) times.push_back(entry.time);
    return times;
}

class BinaryFlowTest : public ::testing::Test {
protected:
    GameRun Play(const std::string& script, double seconds, const std::vector<std::string>& extra = {}) {
        // Ad requests are answered at once: the scripts' times are those of the game, not of ads.
        std::vector<std::string> args =
            game_.HeadlessArgs(seconds, {"--ads-debug-mode", "--input", script, "--analytics-log",
                                         AnalyticsFile().string(), "--report", ReportFile().string()});
        args.insert(args.end(), extra.begin(), extra.end());
        return game_.Run(args);
    }
    std::filesystem::path Scratch(const std::string& name) const { return game_.root() / name; }
    std::filesystem::path AnalyticsFile() const { return game_.root() / "analytics.jsonl"; }
    std::filesystem::path ReportFile() const { return game_.root() / "report.json"; }
    json Report() const {
        std::ifstream in(ReportFile());
        return json::parse(in, nullptr, false);
    }

private:
    testsupport::GameProcess game_;
};

TEST_F(BinaryFlowTest, LoseReplayAndSkipInTheRealProgram) {
    const GameRun run = Play(ScriptPath("level1_lose_replay_skip.json"), 31);
    ASSERT_EQ(run.exitCode, 0) << run.Dump();
    const std::vector<json> events = ReadJsonLines(AnalyticsFile());
    ASSERT_FALSE(events.empty());

    // Level starts: level 1 at the first press, level 1 again (no longer the first time) after the
    // replay, then level 2 after the skip.
    const std::vector<json> starts = Named(events, "level_start");
    ASSERT_EQ(starts.size(), 3u) << run.Dump();
    const std::vector<std::pair<std::string, std::string>> expectedStarts{
        {"level_1", "True"}, {"level_1", "False"}, {"level_2", "True"}};
    const double pressTimes[] = {12.0, 21.0, 26.0};
    for (size_t k = 0; k < starts.size(); ++k) {
        EXPECT_EQ(starts[k]["params"]["level_name"], expectedStarts[k].first) << k;
        EXPECT_EQ(starts[k]["params"]["level_mode"], "normal") << k;
        EXPECT_EQ(starts[k]["params"]["is_first_time"], expectedStarts[k].second) << k;
        EXPECT_NEAR(starts[k]["t"].get<double>(), pressTimes[k], 0.03) << k;
    }

    // Three losses, each reported when its popup opened; no completion, one level property.
    const std::vector<json> ends = Named(events, "level_end");
    ASSERT_EQ(ends.size(), 3u) << run.Dump();
    for (const json& end : ends)
        EXPECT_EQ(end["params"]["result"], 0);
    EXPECT_TRUE(Named(events, "campaign_level_complete_1").empty());
    int levelProperties = 0;
    for (const json& line : events)
        if (line.value("userProperty", "") == "up_level") {
            ++levelProperties;
            EXPECT_EQ(line["value"], "level_2");
        }
    EXPECT_EQ(levelProperties, 1);

    // Each catch: the 80 ms vibration about a second after it, the lose popup 2 s after it.
    const std::vector<double> vibrations = Times(run, "[Vibration] 80 ms");
    ASSERT_EQ(vibrations.size(), 3u) << run.Dump();
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(ends[k]["t"].get<double>() - vibrations[k], 2.0 - 1.05, 0.05) << k;

    const std::vector<double> level1 = Times(run, "[Scene] Level1 activated (build index 1)");
    ASSERT_EQ(level1.size(), 2u) << run.Dump();
    EXPECT_NEAR(level1[0], 11.0, 0.05);
    EXPECT_NEAR(level1[1], 19.7, 0.05);
    ASSERT_EQ(Times(run, "[Scene] Level2 activated (build index 2)").size(), 1u) << run.Dump();

    // The report: level 2 lost, counters advanced once, the last catch by level 2's guard.
    const json report = Report();
    ASSERT_TRUE(report.is_object()) << run.Dump();
    const json& fields = report["fields"];
    EXPECT_EQ(fields["level"]["scene"], "Level2");
    EXPECT_EQ(fields["level"]["isLose"], true);
    EXPECT_EQ(fields["popups"]["lose"], true);
    EXPECT_EQ(fields["UserData"]["level"], 2);
    EXPECT_EQ(fields["UserData"]["levelCount"], 2);
    EXPECT_EQ(fields["police"]["catchedBy"], "Police");
    EXPECT_NEAR(ends[2]["t"].get<double>() - fields["police"]["catchTime"].get<double>(), 2.0, 0.03);
}

// Where a control of the shipped level UI is on the default screen: the prefab laid out on a
// Runtime of its own, the control's middle in screen pixels.
engine::Vector2 LevelUiPoint(const std::string& path) {
    engine::Runtime runtime{engine::RuntimeOptions{}};
    engine::GameObject* ui = engine::Instantiate(engine::Resources::LoadPrefab("ManagerUI"));
    runtime.Step(1.0 / 60);
    engine::Transform* control = ui ? ui->transform()->Find(path) : nullptr;
    auto* rect = dynamic_cast<engine::RectTransform*>(control);
    if (!rect) return {-1, -1};
    // The popup shown, and its scale-in played out.
    control->parent()->gameObject()->SetActive(true);
    runtime.RunFor(1.0);
    engine::Canvas::ForceUpdateCanvases();
    const auto corners = rect->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

TEST_F(BinaryFlowTest, WonAtTheCarThenOnToTheNextLevelOfTheListInTheRealProgram) {
    // Level1's shipped replay, from the moment the level activates (11 s), then a tap on the skin
    // bar's continue control once its countdown is over: a fresh install's first win fills the bar.
    constexpr double kLevelActivates = 11.0;
    std::ifstream replayIn(std::filesystem::path(CATGETAWAY_SOURCE_DIR) / "assets" / "replays" /
                           "Level1-win.json");
    json script = json::parse(replayIn, nullptr, false);
    ASSERT_TRUE(script.is_array());
    for (json& event : script)
        event["t"] = event["t"].get<double>() + kLevelActivates;
    const engine::Vector2 next = LevelUiPoint("PopupSkinProgress/BtnNext");
    ASSERT_GE(next.x, 0);
    script.push_back({{"t", 22.0}, {"tap", {next.x, next.y}}});
    const std::filesystem::path scriptFile = Scratch("level1_win.json");
    std::ofstream(scriptFile) << script.dump();

    const GameRun run = Play(scriptFile.string(), 25, {"--set", R"(level_config=["Level1","Level5"])"});
    ASSERT_EQ(run.exitCode, 0) << run.Dump();
    const std::vector<json> events = ReadJsonLines(AnalyticsFile());
    const std::vector<json> ends = Named(events, "level_end");
    ASSERT_EQ(ends.size(), 1u) << run.Dump();
    EXPECT_EQ(ends[0]["params"]["result"], 1);
    EXPECT_EQ(ends[0]["params"]["level_name"], "level_1");
    EXPECT_EQ(Named(events, "campaign_level_complete_1").size(), 1u);
    // The win comes about 1.4 s after the touch, which the boarding sequence takes.
    const double won = ends[0]["t"].get<double>();
    EXPECT_GT(won, 13);
    EXPECT_LT(won, 18);

    const std::vector<double> level5 = Times(run, "[Scene] Level5 activated");
    ASSERT_EQ(level5.size(), 1u) << run.Dump();
    EXPECT_NEAR(level5[0], 22.0, 0.1);
    const json report = Report();
    ASSERT_TRUE(report.is_object()) << run.Dump();
    const json& fields = report["fields"];
    EXPECT_EQ(fields["level"]["scene"], "Level5");
    EXPECT_EQ(fields["level"]["level"], 2);
    EXPECT_EQ(fields["level"]["isWin"], false) << "a new level";
    EXPECT_EQ(fields["UserData"]["level"], 2);
    EXPECT_EQ(fields["UserData"]["levelCount"], 2);
}

}  // namespace
}  // namespace flowtest
