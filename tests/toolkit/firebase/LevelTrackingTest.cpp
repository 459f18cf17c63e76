// Level tracking: the level_start and level_end maps, play time, the per-level first-time flags
// and their keys, optional resource parameters, and the ends without a matching start.

#include "FirebaseTestSupport.h"
#include "engine/platform/PlayerPrefs.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"
#include "toolkit/firebase/OrbLevelTracking.h"

namespace firebasetest {
namespace {

using OrbToolKit::LevelTrackingMode;
using OrbToolKit::LevelTrackingResult;
using OrbToolKit::OrbLevelTracking;
using OrbToolKit::ParamMap;
using OrbToolKit::ParamValue;

class LevelTrackingTest : public FirebaseFixture {
protected:
    // The base constructor has already started the Runtime; this step initializes the toolkit and
    // attaches the recorder. A failed ASSERT here keeps the test body from running with a null
    // tracker. The pointer is fetched once, so a test that calls Restart would have to fetch it
    // again.
    void SetUp() override {
        InitializeAndComplete();
        tracking = OrbLevelTracking::Instance();
        ASSERT_NE(tracking, nullptr);
    }
    // Needs at least one recorded event, because back() on an empty vector is undefined. The
    // reference may dangle once another event is recorded, as the vector can move its elements.
    const RecordingBackend::Event& Last() { return recorder_->events.back(); }
    // A missing parameter is noted as a failure and replaced by a default value, so the test goes
    // on without following a null pointer.
    ParamValue Param(const std::string& name) {
        const ParamValue* value = Last().params.Find(name);
        EXPECT_NE(value, nullptr) << name << " missing from " << Last().name;
        return value ? *value : ParamValue{};
    }
    // One complete round without resources: -1 for both amounts leaves the resource parameters
    // out.
    void Play(int level, LevelTrackingResult result, double seconds = 1.0) {
        tracking->LogLevelStart(level, LevelTrackingMode::normal, -1, -1);
        RunFor(seconds);
        tracking->LogLevelEnd(result);
    }

    OrbLevelTracking* tracking = nullptr;
};

// The complete level_end map for a normal level with no resources and with its counters untouched.
// is_first_time is the text "True" or "False", while is_win is the number 1 or 0.
ParamMap EndMap(std::string level, int result, std::string firstTime, int isWin, int playTime) {
    return {
        {"level_name", level},    {"level_mode", "normal"}, {"result", result}, {"is_first_time", firstTime},
        {"is_win", isWin},        {"play_time", playTime},  {"inter_show", 0},  {"video_reward", 0},
        {"banner_show", 0},       {"native_show", 0},       {"mrec_show", 0},   {"aoa_show", 0},
        {"revenue_in_level", 0.0}};
}

TEST_F(LevelTrackingTest, AFirstWinThenAReplayOfTheSameLevel) {
    tracking->LogLevelStart(5, LevelTrackingMode::normal, -1, -1);
    ASSERT_EQ(recorder_->Names(), std::vector<std::string>{"level_start"});
    EXPECT_EQ(Last().params,
              (ParamMap{{"level_name", "level_5"}, {"level_mode", "normal"}, {"is_first_time", "True"}}));

    RunFor(42.7);
    tracking->LogLevelEnd(LevelTrackingResult::win);
    ASSERT_EQ(recorder_->Names().back(), "level_end");
    // 42.7 seconds are reported as 42: play_time drops the fraction, where rounding would give 43.
    EXPECT_EQ(Last().params, EndMap("level_5", 1, "True", 1, 42));

    // The three keys are the level name followed directly by a suffix. They hold the state that
    // makes the replay below differ from the first round.
    for (const char* key : {"level_5FirstTimeStart", "level_5FirstTimeEnd", "level_5result"})
        EXPECT_EQ(engine::PlayerPrefs::GetInt(key, 0), 1) << key;

    tracking->LogLevelStart(5, LevelTrackingMode::normal, -1, -1);
    EXPECT_EQ(Param("is_first_time"), ParamValue("False"));
    RunFor(3.5);
    tracking->LogLevelEnd(LevelTrackingResult::win);
    // The result is still 1 for a win, but is_win is 0 because it marks the first win of a level
    // and level_5result is already stored. The 3.5 seconds become 3.
    EXPECT_EQ(Last().params, EndMap("level_5", 1, "False", 0, 3));
}

TEST_F(LevelTrackingTest, ALossTakesTheEndFlagButNotTheWin) {
    Play(6, LevelTrackingResult::lose);
    EXPECT_EQ(Param("is_win"), ParamValue(0));
    EXPECT_EQ(Param("result"), ParamValue(0));
    // A loss stores no result key, which leaves the first win open for the next round.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("level_6result"));

    Play(6, LevelTrackingResult::win);
    // The loss has already used up the first end, so this round reports "False" although it is the
    // first win.
    EXPECT_EQ(Param("is_first_time"), ParamValue("False"));
    EXPECT_EQ(Param("is_win"), ParamValue(1));
}

TEST_F(LevelTrackingTest, ResourceParametersOnlyForResourcesTheLevelUses) {
    struct ResourceCase {
        int amount;
        int amountType2;
        std::vector<std::string> startNames;
        std::vector<std::string> endResourceNames;
    };
    // -1 leaves a resource out, while 0 keeps it in, so a level that starts with nothing still
    // reports its resource. The two resources are switched independently of each other.
    const std::vector<ResourceCase> cases = {
        {-1, -1, {"level_name", "level_mode", "is_first_time"}, {}},
        {0,
         -1,
         {"level_name", "level_mode", "resource_amount", "is_first_time"},
         {"resource_amount", "resource_in", "resource_out"}},
        {-1,
         3,
         {"level_name", "level_mode", "resource_amount_type_2", "is_first_time"},
         {"resource_amount_type_2", "resource_in_type_2", "resource_out_type_2"}},
        {2,
         3,
         {"level_name", "level_mode", "resource_amount", "resource_amount_type_2", "is_first_time"},
         {"resource_amount", "resource_in", "resource_out", "resource_amount_type_2", "resource_in_type_2",
          "resource_out_type_2"}},
    };
    int level = 100;
    for (const ResourceCase& c : cases) {
        // Each case plays a level of its own, 101 to 104, so the cases share no stored flags.
        tracking->LogLevelStart(++level, LevelTrackingMode::challenge, c.amount, c.amountType2);
        std::vector<std::string> names;
        for (const auto& [name, value] : Last().params)
            names.push_back(name);
        EXPECT_EQ(names, c.startNames) << c.amount << "/" << c.amountType2;
        EXPECT_EQ(Param("level_mode"), ParamValue("challenge"));

        tracking->LogLevelEnd(LevelTrackingResult::three_star);
        names.clear();
        for (const auto& [name, value] : Last().params)
            names.push_back(name);
        // Rebuilds the expected order: the resource names stand between level_mode and result,
        // with those of the first resource before those of the second.
        std::vector<std::string> expected = {"level_name", "level_mode"};
        expected.insert(expected.end(), c.endResourceNames.begin(), c.endResourceNames.end());
        for (const char* rest :
             {"result", "is_first_time", "is_win", "play_time", "inter_show", "video_reward", "banner_show",
              "native_show", "mrec_show", "aoa_show", "revenue_in_level"})
            expected.push_back(rest);
        EXPECT_EQ(names, expected) << c.amount << "/" << c.amountType2;
        // Of the results tested here lose is 0, win is 1 and three_star is 4, so the number is
        // more than a won or lost flag.
        EXPECT_EQ(Param("result"), ParamValue(4));
    }
}

TEST_F(LevelTrackingTest, CountersSetDuringTheLevelAreReported) {
    tracking->LogLevelStart(9, LevelTrackingMode::normal, 10, -1);
    tracking->SetResourceIn(4);
    tracking->SetResourceOut(2);
    tracking->SetInterShow(2);
    tracking->SetVideoReward(1);
    tracking->SetAoaShow(1);
    tracking->SetRevenueInLevel(0.0125);
    tracking->LogLevelEnd(LevelTrackingResult::win);
    // The amount stays at the 10 given to LogLevelStart; the 4 in and 2 out are reported beside it
    // and not added up to 12.
    EXPECT_EQ(Param("resource_amount"), ParamValue(10));
    EXPECT_EQ(Param("resource_in"), ParamValue(4));
    EXPECT_EQ(Param("resource_out"), ParamValue(2));
    EXPECT_EQ(Param("inter_show"), ParamValue(2));
    EXPECT_EQ(Param("video_reward"), ParamValue(1));
    EXPECT_EQ(Param("aoa_show"), ParamValue(1));
    EXPECT_EQ(Param("revenue_in_level"), ParamValue(0.0125));
}

TEST_F(LevelTrackingTest, ASecondEndReportsAnEmptyRecordTimedFromTheOldStart) {
    tracking->LogLevelStart(3, LevelTrackingMode::normal, -1, -1);
    RunFor(2.2);
    tracking->LogLevelEnd(LevelTrackingResult::win);
    RunFor(3.0);
    tracking->LogLevelEnd(LevelTrackingResult::lose);
    // The first end empties the record, so the second has no level name or mode to report, yet it
    // is still sent.
    EXPECT_EQ(Param("level_name"), ParamValue(""));
    EXPECT_EQ(Param("level_mode"), ParamValue(""));
    EXPECT_EQ(Param("result"), ParamValue(0));
    // The start time outlives the emptied record: 2.2 + 3.0 = 5.2 seconds since the start,
    // reported as 5.
    EXPECT_EQ(Param("play_time"), ParamValue(5));
}

TEST_F(LevelTrackingTest, AnEndBeforeAnyStartReportsNothing) {
    // Unlike a second end, an end with no start at all sends no event and leaves a log line
    // instead.
    tracking->LogLevelEnd(LevelTrackingResult::win);
    EXPECT_TRUE(recorder_->events.empty());
    EXPECT_TRUE(log().Contains("LogLevelEnd(win) before any LogLevelStart"));
    // The tracker still works afterwards.
    Play(1, LevelTrackingResult::win);
    EXPECT_EQ(recorder_->Names(), (std::vector<std::string>{"level_start", "level_end"}));
}

TEST_F(LevelTrackingTest, WithAnalyticsOffNoFlagIsTakenSoALaterRunStillSeesTheFirstTime) {
    OrbToolKit::OrbAnalytics::Instance()->EnableAnalytics = false;
    // The number of stored entries is taken before the round; an equal number afterwards shows
    // that no new flag key was written.
    const auto entries = engine::PlayerPrefs::Entries().size();
    Play(12, LevelTrackingResult::win);
    EXPECT_TRUE(recorder_->events.empty());
    EXPECT_EQ(engine::PlayerPrefs::Entries().size(), entries);

    OrbToolKit::OrbAnalytics::Instance()->EnableAnalytics = true;
    Play(12, LevelTrackingResult::win);
    // The two events come from the second round alone. Their "True" values and the is_win of 1
    // show that the silent round used up neither the first start, the first end nor the first win.
    ASSERT_EQ(recorder_->events.size(), 2u);
    EXPECT_EQ(*recorder_->events[0].params.Find("is_first_time"), ParamValue("True"));
    EXPECT_EQ(*recorder_->events[1].params.Find("is_first_time"), ParamValue("True"));
    EXPECT_EQ(*recorder_->events[1].params.Find("is_win"), ParamValue(1));
}

TEST_F(LevelTrackingTest, DebugLinesRepeatTheEventName) {
    // Marks the end of the log so far, so lines written during setup stay out of the comparison.
    const size_t from = log().Captured().size();
    Play(2, LevelTrackingResult::win);
    const std::string success = "<color=white>Send Firebase Success!!!</color>";
    // Compares the complete list, so an additional log line during the round, including its one
    // second of play, fails the test.
    EXPECT_EQ(LinesSince(from),
              (std::vector<std::string>{
                  "[<color=yellow>level_start</color>] <color=white>level_start</color>", success,
                  "[<color=yellow>level_end</color>] <color=white>level_end</color>", success}));
}

}  // namespace
}  // namespace firebasetest
