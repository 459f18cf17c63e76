// The playtest report (catgetaway-report) on logs written by hand, whose answers are worked out
// here: the funnel, the play-time quartiles, where runs stop and players were last seen, the ads,
// retention by active day, what a real service would not keep, damaged lines, hostile texts, and
// the command line's errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace tooltest {
namespace {

namespace fs = std::filesystem;
using testsupport::GameProcess;
using testsupport::GameRun;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// levels.csv as rows of named cells (the files here hold no quoted commas).
std::vector<std::map<std::string, std::string>> ReadCsv(const fs::path& file) {
    std::ifstream in(file);
    auto split = [](const std::string& line) {
        std::vector<std::string> cells;
        std::string cell;
        for (char c : line) {
            if (c == ',') {
                cells.push_back(cell);
                cell.clear();
            } else {
                cell += c;
            }
        }
        cells.push_back(cell);
        return cells;
    };
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> header = split(line);
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        const std::vector<std::string> cells = split(line);
        std::map<std::string, std::string>& row = rows.emplace_back();
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i)
            row[header[i]] = cells[i];
    }
    return rows;
}

std::string RunLine(const std::string& install, int session, int day) {
    return R"({"t":0.02,"run":{"install":")" + install + R"(","session":)" + std::to_string(session) +
           R"(,"day":)" + std::to_string(day) + R"(,"firstOpen":)" + (session == 1 ? "true" : "false") +
           R"(,"date":"2026-03-0)" + std::to_string(2 + day) + R"("}})";
}
std::string Start(const std::string& level) {
    return R"({"t":12,"name":"level_start","params":{"level_name":")" + level +
           R"(","level_mode":"normal","is_first_time":"True"}})";
}
// An end with its result, seconds played and extra counters ("inter_show":1, ...).
std::string End(const std::string& level, int result, int playTime, const std::string& extra = "") {
    return R"({"t":30,"name":"level_end","params":{"level_name":")" + level +
           R"(","level_mode":"normal","result":)" + std::to_string(result) +
           R"(,"is_first_time":"True","is_win":0,"play_time":)" + std::to_string(playTime) +
           (extra.empty() ? "" : "," + extra) + "}}";
}

std::string Ad(const std::string& name) {
    return R"({"t":20,"name":")" + name + R"(","params":{"ad_placement":"Level_Completed"}})";
}

class PlaytestReportTest : public ::testing::Test {
protected:
    void WriteLog(const std::string& name, const std::vector<std::string>& lines) {
        fs::create_directories(logs());
        std::ofstream out(logs() / name);
        for (const std::string& line : lines)
            out << line << "\n";
    }
    fs::path logs() const { return scratch_.root() / "logs"; }
    fs::path out() const { return scratch_.root() / "report"; }
    GameRun Report(std::vector<std::string> args) {
        return scratch_.RunProgram(CATGETAWAY_REPORT_BINARY, args);
    }

    // Two installs over two active days, and a log of an older build without run lines.
    void WriteTheLogs() {
        // Ads count for the level their run is at: the last started, or the first one for an ad at
        // start-up.
        WriteLog("a.jsonl",
                 {RunLine("aaaa", 1, 0), Ad("ad_open_open"), Start("level_1"), End("level_1", 0, 10),
                  Ad("ad_inter_open"), Start("level_1"), End("level_1", 1, 20, R"("revenue_in_level":0.25)"),
                  Ad("ad_reward_open"), Start("level_2"), RunLine("aaaa", 2, 1), Start("level_2"),
                  End("level_2", 0, 30)});
        WriteLog("b.jsonl", {RunLine("bbbb", 1, 0), Start("level_1"), Ad("ad_inter_open"),
                             End("level_1", 1, 40, R"("revenue_in_level":0.5)"),
                             R"({"t":40,"name":"level_start","par)"});
        WriteLog(
            "c.jsonl",
            {Start("level_10"), End("level_10", 2, 5), Start("=HYPERLINK(\\\"x\\\")<b>"),
             R"({"t":1,"name":"ad_click","params":{},"warnings":[{"code":2,"text":"event name \"ad_click\" is reserved by the service; the event is ignored"}],"arrives":null})",
             R"({"t":2,"userProperty":"user_id","value":"7","warnings":[{"code":6,"text":"reserved"}],"arrives":false})"});
    }

    GameProcess scratch_;
};

TEST_F(PlaytestReportTest, LevelsAreCountedTimedAndOrderedByTheirNumber) {
    WriteTheLogs();
    const GameRun run = Report({"--out", out().string(), logs().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("read 3 logs, 22 lines"), std::string::npos) << run.output;

    const auto rows = ReadCsv(out() / "levels.csv");
    ASSERT_EQ(rows.size(), 4u) << ReadText(out() / "levels.csv");
    // Numbers first, by value (10 after 2), names after them.
    EXPECT_EQ(rows[0].at("level"), "level_1");
    EXPECT_EQ(rows[1].at("level"), "level_2");
    EXPECT_EQ(rows[2].at("level"), "level_10");

    struct Expected {
        const char* column;
        std::string level1, level2, level10;
    };
    const std::vector<Expected> expected = {
        {"starts", "3", "2", "1"},
        {"wins", "2", "0", "1"},  // a star result counts as a win
        {"losses", "1", "1", "0"},
        {"win_rate", "0.6667", "0", "1"},
        // Times 10, 20, 40: median 20, nearest-rank quartiles 10 and 40.
        {"play_time_median", "20", "30", "5"},
        {"play_time_p25", "10", "30", "5"},
        {"play_time_p75", "40", "30", "5"},
        {"play_time_min", "10", "30", "5"},
        {"play_time_max", "40", "30", "5"},
        // a's first run stopped while playing level 2, its second after losing level 2, b's after
        // winning level 1; c stopped on the hostile level.
        {"stopped_playing", "0", "1", "0"},
        {"stopped_after_loss", "0", "1", "0"},
        {"stopped_after_win", "1", "0", "0"},
        {"installs_last_seen", "1", "1", "0"},
        {"interstitials", "2", "0", "0"},
        {"rewarded", "1", "0", "0"},
        {"app_open", "1", "0", "0"},
        {"revenue", "0.75", "0", "0"},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(rows[0].at(e.column), e.level1) << e.column;
        EXPECT_EQ(rows[1].at(e.column), e.level2) << e.column;
        EXPECT_EQ(rows[2].at(e.column), e.level10) << e.column;
    }
    // An odd count's median is its middle value; an even count's the mean of its two middle ones.
    WriteLog("d.jsonl", {RunLine("dddd", 1, 0), Start("level_2"), End("level_2", 0, 31)});
    ASSERT_EQ(Report({"--out", out().string(), logs().string()}).exitCode, 0);
    EXPECT_EQ(ReadCsv(out() / "levels.csv")[1].at("play_time_median"), "30.5");
}

TEST_F(PlaytestReportTest, RetentionCountsTheInstallDaysCohortByActiveDay) {
    WriteTheLogs();
    ASSERT_EQ(Report({"--out", out().string(), logs().string()}).exitCode, 0);
    const std::string html = ReadText(out() / "report.html");
    // The log without run lines has no install day: it is in no cohort.
    const std::string table = html.substr(html.find("<table id=\"retention-table\">"));
    EXPECT_NE(
        table.find("<td data-column=\"day\" class=\"n\">0</td><td data-column=\"installs\" class=\"n\">2</td>"
                   "<td data-column=\"runs\" class=\"n\">2</td><td data-column=\"retention\" class=\"n\">100 "
                   "%</td>"),
        std::string::npos)
        << table.substr(0, 800);
    EXPECT_NE(
        table.find("<td data-column=\"day\" class=\"n\">1</td><td data-column=\"installs\" class=\"n\">1</td>"
                   "<td data-column=\"runs\" class=\"n\">1</td><td data-column=\"retention\" class=\"n\">50 "
                   "%</td>"),
        std::string::npos)
        << table.substr(0, 800);
    EXPECT_NE(html.find("3 analytics logs, 4 runs of 3 installs, played 2026-03-02 to 2026-03-03."),
              std::string::npos);
}

TEST_F(PlaytestReportTest, DroppedEventsDamagedLinesAndHostileTextsAreShownSafely) {
    WriteTheLogs();
    const GameRun run = Report({"--out", out().string(), logs().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The half-written line is left out and named.
    EXPECT_NE(run.output.find("warning: 1 lines are not JSON objects and were left out (the first: " +
                              (logs() / "b.jsonl").string() + ":5)"),
              std::string::npos)
        << run.output;
    const std::string html = ReadText(out() / "report.html");
    EXPECT_NE(html.find((logs() / "b.jsonl").string() + ":5"), std::string::npos);
    const std::string service = html.substr(html.find("<table id=\"service-table\">"));
    EXPECT_NE(service.find("<td data-column=\"sent\">ad_click</td><td data-column=\"code\" class=\"n\">2</td>"
                           "<td data-column=\"outcome\">ignored</td>"),
              std::string::npos)
        << service.substr(0, 600);
    EXPECT_NE(service.find("user property user_id"), std::string::npos);

    // A level name from a log is text on the page and in the spreadsheet, never markup or a formula.
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("=HYPERLINK(&quot;x&quot;)&lt;b&gt;"), std::string::npos);
    const std::string csv = ReadText(out() / "levels.csv");
    EXPECT_NE(csv.find("\"'=HYPERLINK(\"\"x\"\")<b>\","), std::string::npos) << csv;
    // A line too long to be a log line is left out and counted, and the lines after it still count.
    WriteLog("e.jsonl", {std::string(3 << 20, 'x'), Start("level_1")});
    const GameRun again = Report({"--out", out().string(), logs().string()});
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("warning: 1 lines longer than 1048576 bytes were left out"), std::string::npos)
        << again.output;
    EXPECT_EQ(ReadCsv(out() / "levels.csv")[0].at("starts"), "4");
    // The loaded database is kept for the studio's own questions.
    EXPECT_TRUE(fs::is_regular_file(out() / "report.sqlite"));
}

TEST_F(PlaytestReportTest, TheCommandLineSaysWhatIsWrong) {
    WriteTheLogs();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{logs().string()}, 2, "--out DIR is missing"},
        {{"--out", out().string()}, 2, "no logs given"},
        {{"--out"}, 2, "--out needs a folder"},
        {{"--out", out().string(), "--verbose", logs().string()}, 2, "unknown option '--verbose'"},
        {{"--out", out().string(), (logs() / "missing.jsonl").string()},
         1,
         "no log at " + (logs() / "missing.jsonl").string()},
        {{"--out", out().string(), scratch_.root().string()}, 1, "the folders given hold no .jsonl log"},
    };
    for (const Case& c : cases) {
        const GameRun run = Report(c.args);
        EXPECT_EQ(run.exitCode, c.status) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(out() / "report.html")) << "nothing is written when the command fails";
    }
    EXPECT_EQ(Report({"--help"}).exitCode, 0);
}

}  // namespace
}  // namespace tooltest
