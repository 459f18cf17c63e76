// The JSON-lines analytics backend: the lines it writes, its warnings about what a real service
// would drop, and that attaching it changes nothing the facade decides.

#include <fstream>
#include <functional>

#include "FirebaseTestSupport.h"
#include "engine/app/CommandLine.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/ChildCheck.h"
#include "toolkit/firebase/JsonLinesAnalyticsBackend.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"
#include "toolkit/firebase/OrbLevelTracking.h"

namespace firebasetest {
namespace {

using nlohmann::ordered_json;
using OrbToolKit::JsonLinesAnalyticsBackend;
using OrbToolKit::ParamMap;

// Keeps the key order of the file, so a dump() comparison also checks the order of keys. A line
// that is not complete JSON makes parse throw and fails the test; a file that cannot be opened
// gives an empty list.
std::vector<ordered_json> ReadLines(const std::filesystem::path& file) {
    std::vector<ordered_json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(ordered_json::parse(line));
    return lines;
}

class JsonLinesBackendTest : public FirebaseFixture {
protected:
    std::filesystem::path File() { return root_ / "events.jsonl"; }
    // Filters the current Runtime's log by type, so ordinary and error lines do not disturb the
    // counts and indexes the tests use.
    std::vector<std::string> Warnings() {
        std::vector<std::string> warnings;
        for (const engine::LogLine& line : log().Captured())
            if (line.type == engine::LogType::Warning) warnings.push_back(line.text);
        return warnings;
    }
};

TEST_F(JsonLinesBackendTest, EachEventAndPropertyIsOneFlushedLineWithTypedValuesInOrder) {
    JsonLinesAnalyticsBackend backend(File());
    // Moves the clock on before the first event, so its "t" has a known value other than zero.
    RunFor(1.5);
    // One value of each kind: text, int, 64-bit integer and double. 5000000000 does not fit in 32
    // bits, so a narrowed value would show in the dump below.
    backend.LogEvent("level_end", ParamMap{{"level_name", "level_3"},
                                           {"result", 1},
                                           {"coins", int64_t{5000000000}},
                                           {"revenue_in_level", 0.25}});
    backend.LogEvent("loading_start", {});
    backend.SetUserProperty("day_count", "day_3");

    // Read while the backend is still open: every line is already on disk.
    const std::vector<ordered_json> lines = ReadLines(File());
    ASSERT_EQ(lines.size(), 3u);
    // Takes "t" from the line itself, so this comparison covers the key order and the other
    // values; the time is checked separately with a tolerance.
    EXPECT_EQ(
        lines[0].dump(),
        ordered_json(
            {{"t", lines[0]["t"]},
             {"name", "level_end"},
             {"params",
              {{"level_name", "level_3"}, {"result", 1}, {"coins", 5000000000}, {"revenue_in_level", 0.25}}}})
            .dump());
    EXPECT_TRUE(lines[0]["t"].is_number_float());
    // The margin of 0.02 is a little more than one default step of 1/60 s, about 0.0167.
    EXPECT_NEAR(lines[0]["t"].get<double>(), 1.5, 0.02);
    EXPECT_TRUE(lines[0]["params"]["result"].is_number_integer());
    EXPECT_TRUE(lines[0]["params"]["revenue_in_level"].is_number_float());
    // An event without parameters still has a "params" key, holding an empty object rather than
    // null.
    EXPECT_EQ(lines[1]["params"], ordered_json::object());
    // Absence is tested with contains because operator[] on a const json requires the key to
    // exist.
    EXPECT_FALSE(lines[1].contains("warnings"));
    EXPECT_EQ(lines[2]["userProperty"], "day_count");
    EXPECT_EQ(lines[2]["value"], "day_3");
    EXPECT_TRUE(Warnings().empty());
}

// Each backend is a temporary that is destroyed before the next one is made, so the second opens a
// file that already holds a line.
TEST_F(JsonLinesBackendTest, AppendsToAnExistingLog) {
    { JsonLinesAnalyticsBackend(File()).LogEvent("first", {}); }
    { JsonLinesAnalyticsBackend(File()).LogEvent("second", {}); }
    const std::vector<ordered_json> lines = ReadLines(File());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["name"], "second");
}

// The rules themselves are tested on their own; here, what a line says about them.
TEST_F(JsonLinesBackendTest, ALineKeepsWhatWasSentAndAddsWhatWouldArrive) {
    JsonLinesAnalyticsBackend backend(File());
    backend.LogEvent("ad_click", ParamMap{{"where", "shop"}});
    // The 101 characters come back below as firebase_error_length, while the text itself is gone
    // from the arriving event.
    backend.LogEvent("level_end", ParamMap{{"level_name", "level_3"}, {"note", std::string(101, 'x')}});
    backend.LogEvent("fine", ParamMap{{"n", 1}});
    backend.SetUserProperty("user_id", "42");
    backend.SetUserProperty("up_level", "level_3");

    const std::vector<ordered_json> lines = ReadLines(File());
    ASSERT_EQ(lines.size(), 5u);
    // Ignored: what was sent, the code, nothing arrives.
    EXPECT_EQ(lines[0]["name"], "ad_click");
    EXPECT_EQ(lines[0]["params"].dump(), R"({"where":"shop"})");
    ASSERT_EQ(lines[0]["warnings"].size(), 1u);
    EXPECT_EQ(lines[0]["warnings"][0]["code"], 2);
    EXPECT_EQ(lines[0]["warnings"][0]["text"],
              "event name \"ad_click\" is reserved by the service; the event is ignored");
    // An ignored event has null here, whereas a dropped user property further down has false. An
    // event that is changed has the whole altered event under the same key.
    EXPECT_TRUE(lines[0]["arrives"].is_null());
    // Changed: the text sent in full, the event as it arrives without it.
    EXPECT_EQ(lines[1]["params"]["note"], std::string(101, 'x'));
    EXPECT_EQ(lines[1]["warnings"][0]["code"], 4);
    EXPECT_EQ(lines[1]["arrives"].dump(),
              R"({"name":"level_end","params":{"level_name":"level_3","firebase_error":4,)"
              R"("firebase_error_value":"note","firebase_error_length":101}})");
    // Fine: no warnings, and it arrives as it stands.
    EXPECT_FALSE(lines[2].contains("warnings"));
    EXPECT_FALSE(lines[2].contains("arrives"));
    EXPECT_EQ(lines[3]["userProperty"], "user_id");
    EXPECT_EQ(lines[3]["value"], "42");
    EXPECT_EQ(lines[3]["warnings"][0]["code"], 6);
    EXPECT_EQ(lines[3]["arrives"], false);
    EXPECT_FALSE(lines[4].contains("warnings"));

    // The same problems as warnings of the engine log, with their codes.
    const std::vector<std::string> warnings = Warnings();
    // Of the five calls, ad_click, the long note and user_id each give one warning, in that order;
    // "fine" and up_level give none.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0],
              "Analytics log: event name \"ad_click\" is reserved by the service; the event is ignored "
              "(error 2)");
    EXPECT_NE(warnings[1].find("(error 4)"), std::string::npos);
    EXPECT_NE(warnings[2].find("(error 6)"), std::string::npos);
}

TEST_F(JsonLinesBackendTest, TheDistinctPropertyLimitCountsPerRun) {
    {
        // The inner scope ends the first backend before the next one opens the same file. The
        // names run from prop0 to prop25, which is 26 distinct ones.
        JsonLinesAnalyticsBackend backend(File());
        for (int i = 0; i < 26; ++i)
            backend.SetUserProperty("prop" + std::to_string(i), "a");
    }
    JsonLinesAnalyticsBackend nextRun(File());
    // The same name that was refused as the 26th is the first one for this backend, so it passes:
    // the count is not carried over through the file.
    nextRun.SetUserProperty("prop25", "a");
    const std::vector<ordered_json> lines = ReadLines(File());
    ASSERT_EQ(lines.size(), 27u);
    // Index 24 is prop24, the 25th name and the last one accepted; index 25 is prop25, the first
    // one over the limit.
    EXPECT_FALSE(lines[24].contains("arrives"));
    EXPECT_EQ(lines[25]["arrives"], false);
    // This warning carries text without a code, unlike the three coded ones in the test above.
    EXPECT_FALSE(lines[25]["warnings"][0].contains("code"));
    EXPECT_FALSE(lines[26].contains("warnings"));
}

TEST_F(JsonLinesBackendTest, AnUnwritableFileIsReportedAndNothingFails) {
    struct Case {
        const char* what;
        std::filesystem::path file;
        std::function<void()> make;
        std::string says;
    };
    // Each case pairs a path with the step that spoils it and the reason expected in the log. The
    // reasons differ, so a message left by an earlier case cannot satisfy a later one.
    const Case cases[] = {
        {"a folder where the file should be", File(), [&] { std::filesystem::create_directories(File()); },
         File().string() + " is not a regular file (it is a folder)"},
        {"a device", "/dev/full", [] {}, "/dev/full is not a regular file (it is a device)"},
        // Outside the data folder a mistyped folder is not made for it.
        {"a folder that does not exist", root_ / "no" / "such" / "events.jsonl", [] {},
         "the folder " + (root_ / "no" / "such").string() + " does not exist"},
    };
    for (const Case& c : cases) {
        // The obstacle has to be in place before the constructor runs, because isOpen is checked
        // directly after it.
        c.make();
        JsonLinesAnalyticsBackend backend(c.file);
        EXPECT_FALSE(backend.isOpen()) << c.what;
        EXPECT_TRUE(log().Contains("Analytics log: ")) << c.what;
        EXPECT_TRUE(log().Contains(c.says)) << c.what;
        // Calls on a backend that did not open must do no harm, so callers need not check isOpen
        // first.
        backend.LogEvent("still_fine", {});
        backend.SetUserProperty("day_count", "day_1");
    }
    EXPECT_FALSE(std::filesystem::exists(root_ / "no"));
    // The three cases share one Runtime, which notes one failure for each.
    EXPECT_EQ(runtime().outputFailures().size(), 3u);
}

TEST_F(JsonLinesBackendTest, AWriteThatFailsIsSaidOnceAndFailsTheRun) {
    // The lambda reports through its return value: an empty string means success, and other text
    // appears in the EXPECT_EQ message as the reason.
    EXPECT_EQ(testsupport::RunInChild([&]() -> std::string {
                  if (std::string failure = testsupport::LimitFileSize(200); !failure.empty()) return failure;
                  JsonLinesAnalyticsBackend backend(File());
                  // A line takes about 65 bytes, so the 200 byte limit is passed by the fourth
                  // event. The events after it check that a continuing failure is not reported
                  // again.
                  for (int i = 0; i < 10; ++i)
                      backend.LogEvent("level_start", ParamMap{{"level_name", "level_" + std::to_string(i)}});
                  const std::string what =
                      "writing the analytics log " + File().string() + " failed: File too large";
                  // Compares the whole list, so a second entry or a different one fails as well.
                  // The log line is counted separately because noting a failure and logging it are
                  // two effects.
                  if (runtime().outputFailures() != std::vector<std::string>{what})
                      return std::to_string(runtime().outputFailures().size()) + " failures noted";
                  if (log().Count(what) != 1) return "the error line is not there once";
                  return "";
              }),
              "");
}

TEST_F(JsonLinesBackendTest, TheSettingSwitchesItOnInsideTheDataFolder) {
    // The relative path is resolved against the data folder, and the "analytics" subfolder is made
    // for it.
    SetSettingsFields({{"analyticsLogFile", "analytics/events.jsonl"}});
    // The constructor has already started a Runtime; a new one is needed to be sure the changed
    // settings are read.
    Restart();
    Initialize();
    EXPECT_TRUE(std::filesystem::exists(dataDir_ / "analytics/events.jsonl"));
    EXPECT_TRUE(log().Contains("Analytics log: appending events to " +
                               (dataDir_ / "analytics/events.jsonl").string()));
}

// Two starts of one install, a day apart, logging to one file: each run opens with its line.
TEST_F(JsonLinesBackendTest, EachRunStartsWithTheInstallItsSessionAndItsDay) {
    // The flag stays in options across the restarts below, so the three runs append to the same
    // file.
    options.flags[JsonLinesAnalyticsBackend::kFlag] = File().string();
    Restart();
    Initialize("2024-05-02T10:00:00+07:00");
    // Logged directly after Initialize with no RunFor in between, and still expected as the second
    // line of the file.
    OrbToolKit::OrbAnalytics::Instance()->LoadingStart();
    // The data folder is unchanged, so the second run finds the same install id and counts itself
    // as session 2.
    Restart();
    // Only 23 hours after the first start, yet the run line must say day 1: the day follows the
    // calendar date and not full periods of 24 hours.
    Initialize("2024-05-03T09:00:00+07:00");

    const std::vector<ordered_json> lines = ReadLines(File());
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_TRUE(lines[0].contains("run"));
    const ordered_json& first = lines[0]["run"];
    const std::string install = first["install"];
    EXPECT_EQ(install.size(), 32u);
    // Together with the length check this fixes the id as 32 lowercase hexadecimal digits.
    EXPECT_EQ(install.find_first_not_of("0123456789abcdef"), std::string::npos) << install;
    EXPECT_EQ(
        first.dump(),
        ordered_json(
            {{"install", install}, {"session", 1}, {"day", 0}, {"firstOpen", true}, {"date", "2024-05-02"}})
            .dump());
    EXPECT_EQ(lines[1]["name"], "loading_start");
    EXPECT_EQ(
        lines[2]["run"].dump(),
        ordered_json(
            {{"install", install}, {"session", 2}, {"day", 1}, {"firstOpen", false}, {"date", "2024-05-03"}})
            .dump());

    // Another install has another id.
    options.dataDir = root_ / "another-install";
    // The data folder is new but the log file is not, so this start appends a fourth line with an
    // id of its own.
    Restart();
    Initialize();
    const std::vector<ordered_json> more = ReadLines(File());
    ASSERT_EQ(more.size(), 4u);
    EXPECT_NE(more[3]["run"]["install"], install);
}

// Needs no Runtime, hence a plain TEST. It ties the spelling on the command line to the kFlag key
// that the other tests set directly.
TEST(AnalyticsLogFlagTest, TheCommandLineKnowsTheFlag) {
    engine::AppOptions options;
    ASSERT_TRUE(engine::ParseCommandLine({"--analytics-log", "events.jsonl"}, options).ok);
    EXPECT_EQ(options.runtime.flags[JsonLinesAnalyticsBackend::kFlag], "events.jsonl");
    EXPECT_NE(engine::UsageText().find("--analytics-log FILE"), std::string::npos);
}

// The same play through, once with a recorder and once with the JSON-lines backend from the
// command line: the same events reach the backend and the same flags are written.
class AttachedBackendTest : public FirebaseFixture {
protected:
    // Fetches both singletons on each call, so it can run again after a Restart. The repeated
    // funnel step and the level that is lost and then won bring up choices that depend on earlier
    // calls.
    static void PlayThrough() {
        OrbToolKit::OrbAnalytics& analytics = *OrbToolKit::OrbAnalytics::Instance();
        OrbToolKit::OrbLevelTracking& tracking = *OrbToolKit::OrbLevelTracking::Instance();
        analytics.FunnelUser("shop");
        analytics.FunnelUser("shop");
        tracking.LogLevelStart(1, OrbToolKit::LevelTrackingMode::normal, -1, -1);
        tracking.LogLevelEnd(OrbToolKit::LevelTrackingResult::lose);
        // An amount of 0 counts as a resource in use, so this round also sends resource
        // parameters, unlike the first.
        tracking.LogLevelStart(1, OrbToolKit::LevelTrackingMode::normal, 0, -1);
        tracking.LogLevelEnd(OrbToolKit::LevelTrackingResult::win);
        analytics.CampaignLevelComplete(1);
        analytics.CampaignLevelComplete(2);
        analytics.CampaignSession();
        analytics.SetPropertyUserActive();
        analytics.SetPropertyLevel(2);
        analytics.LogEvent("Shop_use_cat", {{"cat_id", "skin1"}, {"level_name", "2"}});
    }
    // Entries are compared by index later. An install id left in would be an extra entry in the
    // second run and shift the pairs after it.
    std::vector<engine::PrefEntry> Prefs() {
        std::vector<engine::PrefEntry> entries;
        for (const engine::PrefEntry& e : engine::PlayerPrefs::Entries())
            // The backend's own install id is not a decision of the facade.
            if (e.key != "OrbFirebaseUserActive" && e.key != JsonLinesAnalyticsBackend::kInstallIdKey)
                entries.push_back(e);
        return entries;
    }
};

TEST_F(AttachedBackendTest, TheFacadeDecidesTheSameWithTheBackendAttached) {
    RecordingBackend& recorder = InitializeAndComplete();
    PlayThrough();
    // Read before the Restart below, after which PlayerPrefs belongs to the other data folder.
    const std::vector<engine::PrefEntry> recordedPrefs = Prefs();
    // A copy, since recorder is a reference to an object the fixture owns and may replace.
    const RecordingBackend recorded = recorder;

    // A second install (fresh data folder) with the backend switched on from the command line.
    const std::filesystem::path file = root_ / "cli-events.jsonl";
    options.dataDir = root_ / "second-install";
    options.flags[JsonLinesAnalyticsBackend::kFlag] = file.string();
    Restart();
    // InitializeAndComplete would attach a recorder through SetBackend, so its first two steps,
    // Initialize and the wait of 2.1 s, are repeated here without it.
    Initialize();
    RunFor(2.1);
    PlayThrough();

    const std::vector<engine::PrefEntry> loggedPrefs = Prefs();
    // The sizes must match before the loop, which uses one index for both lists.
    ASSERT_EQ(loggedPrefs.size(), recordedPrefs.size());
    for (size_t i = 0; i < loggedPrefs.size(); ++i) {
        EXPECT_EQ(loggedPrefs[i].key, recordedPrefs[i].key);
        EXPECT_EQ(loggedPrefs[i].value, recordedPrefs[i].value) << loggedPrefs[i].key;
    }

    const std::vector<ordered_json> lines = ReadLines(file);
    std::vector<ordered_json> events;
    std::vector<std::pair<std::string, std::string>> properties;
    for (const ordered_json& line : lines) {
        // Sorts the lines into the two lists a recorder keeps. The run line has no counterpart
        // there and is left out.
        if (line.contains("userProperty")) {
            properties.emplace_back(line["userProperty"], line["value"]);
        } else if (!line.contains("run")) {
            events.push_back(line);
        }
    }
    EXPECT_EQ(properties, recorded.userProperties);
    ASSERT_EQ(events.size(), recorded.events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i]["name"], recorded.events[i].name);
        ordered_json params = ordered_json::object();
        // visit converts the type the variant really holds, so an integer 1 stays "1" and a double
        // 0.0 stays "0.0". The dump comparison then catches a changed type or order as well as a
        // changed value.
        for (const auto& [name, value] : recorded.events[i].params)
            params[name] = std::visit([](const auto& v) { return ordered_json(v); }, value);
        EXPECT_EQ(events[i]["params"].dump(), params.dump()) << recorded.events[i].name;
    }
}

}  // namespace
}  // namespace firebasetest
