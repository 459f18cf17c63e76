// The popups in the real program, headless, driven by --input scripts: the age gate before the
// first level, asked once per install; the offline popup blocking play; the rate popup at level 3.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

using nlohmann::json;
using testsupport::GameRun;

std::string Script(const std::string& name) {
    return (std::filesystem::path(CATGETAWAY_SOURCE_DIR) / "tests" / "game" / "popups" / "data" / name)
        .string();
}

class PopupRunTest : public ::testing::Test {
protected:
    // A headless run on the test's data folder, on 1 June 2026, with the analytics log and the
    // report. Ad requests are answered at once (--ads-debug-mode), so the scripts' times are those
    // of the popups, not of the opening ad.
    GameRun Play(double seconds, const std::vector<std::string>& extra) {
        std::filesystem::remove(AnalyticsFile());
        std::vector<std::string> args{
            "--headless",      "--ads-debug-mode",       "--seconds",    std::to_string(seconds),
            "--data-dir",      game_.dataDir().string(), "--wall-clock", "2026-06-01T10:00:00",
            "--analytics-log", AnalyticsFile().string(), "--report",     ReportFile().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return game_.Run(args);
    }
    std::string Pref(const std::string& key) {
        GameRun get = game_.Prefs({"get", key});
        return get.exitCode == 0 ? get.output.substr(0, get.output.find('\n')) : "";
    }
    json Report() const {
        std::ifstream in(ReportFile());
        return json::parse(in, nullptr, false);
    }
    // The analytics events called `name`.
    std::vector<json> Events(const std::string& name) const {
        std::vector<json> out;
        std::ifstream in(AnalyticsFile());
        for (std::string line; std::getline(in, line);) {
            const json event = json::parse(line, nullptr, false);
            if (event.is_object() && event.value("name", "") == name) out.push_back(event);
        }
        return out;
    }
    std::filesystem::path AnalyticsFile() const { return game_.root() / "analytics.jsonl"; }
    std::filesystem::path ReportFile() const { return game_.root() / "report.json"; }

    testsupport::GameProcess game_;
};

TEST_F(PopupRunTest, AgeGateAsksBeforeTheFirstLevelAndOnlyOnce) {
    // While it waits for an answer the report says so, and no level has loaded.
    GameRun waiting = Play(12.5, {"--set", "use_popup_age=true"});
    ASSERT_EQ(waiting.exitCode, 0) << waiting.Dump();
    EXPECT_EQ(Report()["scene"]["name"], "Loading");
    EXPECT_EQ(Report()["fields"]["popups"]["age"], true) << Report().dump(2);
    EXPECT_EQ(waiting.Count("[Scene] Level1"), 0);

    // A drag on the picker and a tap on OK: the year is stored and the first level loads.
    GameRun answered = Play(20, {"--set", "use_popup_age=true", "--input", Script("age_drag_submit.json")});
    ASSERT_EQ(answered.exitCode, 0) << answered.Dump();
    const auto submitted = answered.First("PopupAge: submitted, birth year ");
    const auto level = answered.First("[Scene] Level1 activated (build index 1)");
    ASSERT_TRUE(submitted && level) << answered.Dump();
    EXPECT_NEAR(submitted->time, 14.0, 0.05);
    EXPECT_NEAR(level->time, submitted->time, 0.05) << "loading goes on at once";
    EXPECT_EQ(Pref("is_submitted_age"), "1");
    const int year = std::stoi(Pref("user_birth_year"));
    EXPECT_GE(year, 1924);
    EXPECT_LT(year, 2013) << "the drag went down the list, to older years";
    const std::vector<json> ages = Events("user_age");
    ASSERT_EQ(ages.size(), 1u);
    EXPECT_EQ(ages[0]["params"]["age"], std::to_string(2026 - year));
    EXPECT_EQ(ages[0]["params"]["submit_age"], "true");
    EXPECT_EQ(Report()["fields"]["popups"]["age"], false);

    // The next launch does not ask again.
    GameRun again = Play(12, {"--set", "use_popup_age=true", "--input", Script("age_drag_submit.json")});
    ASSERT_EQ(again.exitCode, 0) << again.Dump();
    const auto next = again.First("[Scene] Level1 activated (build index 1)");
    ASSERT_TRUE(next) << again.Dump();
    EXPECT_NEAR(next->time, 11.0, 0.05);
    EXPECT_TRUE(Events("user_age").empty());
    EXPECT_EQ(Pref("user_birth_year"), std::to_string(year));
}

TEST_F(PopupRunTest, AnUnansweredAgeGateClosesItselfAndAsksAgainNextTime) {
    GameRun first = Play(22, {"--set", "use_popup_age=true"});
    ASSERT_EQ(first.exitCode, 0) << first.Dump();
    const auto level = first.First("[Scene] Level1 activated (build index 1)");
    ASSERT_TRUE(level) << first.Dump();
    EXPECT_NEAR(level->time, 21.0, 0.05) << "the bar's 11 s and the gate's 10 s";
    ASSERT_EQ(Events("user_age").size(), 1u);
    EXPECT_EQ(Events("user_age")[0]["params"]["age"], "-1");
    EXPECT_EQ(Events("user_age")[0]["params"]["submit_age"], "false");

    GameRun second = Play(12.5, {"--set", "use_popup_age=true"});
    EXPECT_EQ(Report()["fields"]["popups"]["age"], true) << "nothing was submitted, so it asks again";
}

TEST_F(PopupRunTest, OfflineFromTheThresholdLevelTheOfflinePopupBlocksPlay) {
    // Level 1 with the threshold at 1: the popup covers the level, the stick presses and the retry
    // change nothing while the device stays offline.
    GameRun blocked = Play(29, {"--offline", "--set", "level_start_check_internet=1", "--input",
                                Script("offline_retry_play.json")});
    ASSERT_EQ(blocked.exitCode, 0) << blocked.Dump();
    const auto shown =
        blocked.First("PopupInternet: no internet connection at level 1, play waits until it is back");
    ASSERT_TRUE(shown) << blocked.Dump();
    EXPECT_NEAR(shown->time, 11.5, 0.1) << "when loading is done, half a second into the level";
    const auto retried = blocked.First("PopupInternet: still no internet connection");
    ASSERT_TRUE(retried) << blocked.Dump();
    EXPECT_NEAR(retried->time, 26.0, 0.05) << "the retry at 22 s waits 4 s";
    EXPECT_TRUE(Events("level_start").empty()) << "play never started";
    EXPECT_EQ(Report()["fields"]["popups"]["internet"], true);
    EXPECT_EQ(Report()["fields"]["popups"]["home"], true);

    // With the shipped threshold (level 3) level 1 plays offline: the first press starts it.
    GameRun below = Play(15, {"--offline", "--input", Script("offline_retry_play.json")});
    ASSERT_EQ(below.exitCode, 0) << below.Dump();
    EXPECT_EQ(below.Count("PopupInternet:"), 0);
    ASSERT_EQ(Events("level_start").size(), 1u);
    EXPECT_NEAR(Events("level_start")[0]["t"].get<double>(), 13.0, 0.05);
    EXPECT_EQ(Report()["fields"]["popups"]["internet"], false);
}

TEST_F(PopupRunTest, RatePopupAtLevelThreeRatesOnceAndNeverComesBack) {
    ASSERT_EQ(game_.Prefs({"set", "keyLevel", "int", "3"}).exitCode, 0);
    ASSERT_EQ(game_.Prefs({"set", "levelCount", "int", "3"}).exitCode, 0);

    // The shipped conditions show it first at level 3, as the level starts.
    GameRun shown = Play(11.5, {});
    ASSERT_EQ(shown.exitCode, 0) << shown.Dump();
    EXPECT_EQ(Report()["fields"]["popups"]["rate"], true) << shown.Dump();
    ASSERT_EQ(Events("rate_show").size(), 1u);
    EXPECT_EQ(Events("rate_show")[0]["params"]["rate_position"], "level_start");
    // That showing counted as the level-3 one; forget it, so the next run shows it again.
    ASSERT_EQ(game_.Prefs({"delete", "GetLastLevelShowRate"}).exitCode, 0);

    // Four stars, then OK (tapped twice): the store page opens once and the rating is recorded.
    GameRun rated = Play(14, {"--input", Script("rate_four_stars.json")});
    ASSERT_EQ(rated.exitCode, 0) << rated.Dump();
    EXPECT_EQ(rated.Count("RatePopup: rated 4 stars at level_start, the store page opens"), 1)
        << rated.Dump();
    EXPECT_EQ(rated.Count("Application.OpenURL market://details?id=com.catgetaway.game"), 1) << rated.Dump();
    ASSERT_EQ(Events("rate_submit").size(), 1u);
    EXPECT_EQ(Events("rate_submit")[0]["params"]["rate_star"], "4");
    EXPECT_EQ(Pref("isOrbRated"), "1");
    EXPECT_EQ(Report()["fields"]["popups"]["rate"], false);

    // Five levels later the conditions would ask again; a rated game is not asked.
    ASSERT_EQ(game_.Prefs({"set", "levelCount", "int", "8"}).exitCode, 0);
    GameRun later = Play(12, {});
    ASSERT_EQ(later.exitCode, 0) << later.Dump();
    EXPECT_EQ(later.Count("SHOW LOCAL RATE"), 0);
    EXPECT_TRUE(Events("rate_show").empty());
}

}  // namespace
