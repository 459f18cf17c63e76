// The run report: the scene, the clocks and the fields components reported, nested at dots.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/RunReport.h"
#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

// The tests put values into a live runtime's report under dotted keys and compare the JSON that
// BuildRunReport nests from them. Values arrive as strings in the runtime's reportFields() or as
// typed JSON through RunReport::Set, and both end up under "fields". RunReport::Get reads one key
// back by its flat dotted name. Both ways of reading first let subscribers of the collecting event
// report, so a value can be fetched at the moment it is asked for.
class RunReportTest : public testsupport::RuntimeFixture {};

TEST_F(RunReportTest, TheReportHoldsTheSceneTheClocksAndTheReportedFields) {
    SceneManager::RegisterSceneBuilder(
        "Level3", [] { GameObject::Create("Cat"); }, 4);
    SceneManager::LoadScene("Level3");
    // Set before the run so that every frame is scaled: 2.0 real seconds at 0.5 give 1.0 second of
    // game time.
    Time::SetTimeScale(0.5f);
    RunFor(2.0);
    runtime().reportFields()["ads.shown"] = "2";
    runtime().reportFields()["level.name"] = "3";
    RunReport::Set("level.isWin", true);
    RunReport::Set("level.stars", 3);
    RunReport::Set("ads.shown", 2);  // a value wins over the string of the same key
    RunReport::Set("catches", nlohmann::json::array({1.5, 2.5}));

    const nlohmann::json report = BuildRunReport(runtime());
    EXPECT_EQ(report["scene"], (nlohmann::json{{"name", "Level3"}, {"buildIndex", 4}}));
    // 120 frames in 2.0 seconds: the runtime steps at 60 frames a second.
    EXPECT_EQ(report["frames"], 120);
    EXPECT_NEAR(report["realTime"].get<double>(), 2.0, 1e-9);
    EXPECT_NEAR(report["gameTime"].get<double>(), 1.0, 1e-9);
    EXPECT_EQ(report["exitCode"], 0);
    // "level.name" was only given as a string, so it stays "3" and is not turned into a number.
    EXPECT_EQ(report["fields"], nlohmann::json::parse(R"({
        "ads": {"shown": 2}, "level": {"name": "3", "isWin": true, "stars": 3}, "catches": [1.5, 2.5]})"));
    EXPECT_EQ(RunReport::Get("level.isWin"), true);
    EXPECT_TRUE(RunReport::Get("missing").is_null());
}

TEST_F(RunReportTest, SubscribersReportTheirStateWhenTheReportIsRead) {
    int state = 1;
    RunReport& report = runtime().Get<RunReport>();
    // The lambda holds state by reference, so each read reports its current number. It must be
    // unsubscribed before state goes out of scope, as the fixture's runtime outlives the test
    // body.
    EventToken token = report.collecting.Subscribe([&] { RunReport::Set("probe.state", state); });
    state = 7;
    EXPECT_EQ(RunReport::Get("probe.state"), 7) << "read now, not when it last changed";
    state = 9;
    EXPECT_EQ(BuildRunReport(runtime())["fields"]["probe"]["state"], 9);
    report.collecting.Unsubscribe(token);
    state = 11;
    EXPECT_EQ(RunReport::Get("probe.state"), 9) << "a subscriber that left keeps its last value";
}

TEST_F(RunReportTest, KeysThatCannotNestAreKeptWhole) {
    RunReport::Set("level", "7");
    RunReport::Set("level.isWin", true);  // "level" is a plain value
    RunReport::Set("a.b", 1);
    // Set after "a.b" on purpose: the result depends on the sorted keys, not on the order of the
    // calls.
    RunReport::Set("a", 2);  // keys nest in sorted order: "a" comes first
    // The two dots leave an empty part between them, which cannot name a level.
    RunReport::Set("odd..key", 3);
    RunReport::Set("x.y", 4);
    const nlohmann::json fields = BuildRunReport(runtime())["fields"];
    EXPECT_EQ(fields, nlohmann::json::parse(R"({
        "level": "7", "level.isWin": true, "a": 2, "a.b": 1, "odd..key": 3, "x": {"y": 4}})"));
}

TEST_F(RunReportTest, WriteRunReportWritesTheFileOrSaysWhyNot) {
    RunReport::Set("level.isWin", false);
    Step();
    const auto file = runtime().dataDir() / "report.json";
    std::string error;
    ASSERT_TRUE(WriteRunReport(file, runtime(), error)) << error;
    std::ifstream in(file);
    // No frame runs between the write and this second build, so the clocks and frame count still
    // match.
    EXPECT_EQ(nlohmann::json::parse(in), BuildRunReport(runtime()));
    // A leftover working file would be named "report.json." plus a suffix. The trailing dot in the
    // search keeps report.json itself from matching.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find("report.json."), std::string::npos) << entry.path();

    const auto nowhere = runtime().dataDir() / "missing" / "report.json";
    EXPECT_FALSE(WriteRunReport(nowhere, runtime(), error));
    EXPECT_EQ(error, "cannot write " + nowhere.string() + ": the folder " + nowhere.parent_path().string() +
                         " does not exist");
}

}  // namespace
