// The playtest report as the studio gets it: the level replays and a few scripted sessions played
// by the real game (catgetaway-sessions), their analytics logs made into a report, and the page
// opened in headless Chromium. Each chart must be drawn, with bars wherever its numbers have any,
// and the numbers the browser shows in the tables must be the SQL's; the SQL's counts must be the
// logs' own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/SqlDatabase.h"
#include "engine/render/Bitmap.h"
#include "support/GameProcess.h"

namespace tooltest {
namespace {

namespace fs = std::filesystem;
using testsupport::GameRun;

std::optional<fs::path> OnPath(const std::vector<std::string>& names) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        for (const std::string& name : names)
            if (!dir.empty() && access((fs::path(dir) / name).c_str(), X_OK) == 0)
                return fs::path(dir) / name;
    return std::nullopt;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The cells of a table of the page as the browser holds it: one map of data-column to text per row.
std::vector<std::map<std::string, std::string>> TableCells(const std::string& dom, const std::string& id) {
    std::vector<std::map<std::string, std::string>> rows;
    const size_t start = dom.find("<table id=\"" + id + "\"");
    if (start == std::string::npos) return rows;
    const size_t end = dom.find("</table>", start);
    const std::string table = dom.substr(start, end - start);
    for (size_t tr = table.find("<tr>"); tr != std::string::npos; tr = table.find("<tr>", tr + 1)) {
        std::map<std::string, std::string> row;
        const size_t trEnd = table.find("</tr>", tr);
        const std::string mark = "<td data-column=\"";
        for (size_t td = table.find(mark, tr); td != std::string::npos && td < trEnd;
             td = table.find(mark, td + 1)) {
            const size_t nameEnd = table.find('"', td + mark.size());
            const size_t open = table.find('>', nameEnd) + 1;
            row[table.substr(td + mark.size(), nameEnd - td - mark.size())] =
                table.substr(open, table.find("</td>", open) - open);
        }
        if (!row.empty()) rows.push_back(row);
    }
    return rows;
}

// "42.5 %" is 0.425, "12 s" is 12, "0.0012" is 0.0012.
double ShownNumber(const std::string& text) {
    const double number = std::stod(text);
    return text.ends_with("%") ? number / 100 : number;
}

// Per level, from the logs themselves: starts, wins and losses.
struct Tally {
    int starts = 0, wins = 0, losses = 0;
};
std::map<std::string, Tally> TallyLogs(const fs::path& folder) {
    std::map<std::string, Tally> tally;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".jsonl") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            if (!event.is_object() || !event.contains("name")) continue;
            const std::string name = event["name"];
            if (name != "level_start" && name != "level_end") continue;
            Tally& t = tally[event["params"]["level_name"].get<std::string>()];
            if (name == "level_start") ++t.starts;
            if (name == "level_end") ++(event["params"]["result"].get<int>() > 0 ? t.wins : t.losses);
        }
    }
    return tally;
}

// Pixels of a screenshot that are drawn on (not the white page) and that are saturated (bars).
struct Ink {
    size_t drawn = 0, coloured = 0;
};
Ink InkOf(const engine::Bitmap& image) {
    Ink ink;
    for (const engine::Color32& p : image.pixels) {
        const int high = std::max({p.r, p.g, p.b}), low = std::min({p.r, p.g, p.b});
        if (low < 225) ++ink.drawn;
        if (high - low > 60) ++ink.coloured;
    }
    return ink;
}

class PlaytestReportBrowserTest : public ::testing::Test {
protected:
    GameRun Tool(const char* binary, std::vector<std::string> args) {
        return scratch_.RunProgram(binary, args);
    }

    // Chromium with a fresh profile and nothing that reaches the network.
    GameRun Chromium(const fs::path& chromium, std::vector<std::string> args) {
        std::vector<std::string> all = {
            "--headless",
            "--disable-gpu",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--hide-scrollbars",
            "--user-data-dir=" + (scratch_.root() / ("profile" + std::to_string(++profiles_))).string()};
        if (geteuid() == 0) all.push_back("--no-sandbox");
        all.insert(all.end(), args.begin(), args.end());
        return scratch_.RunProgram(chromium.string(), all);
    }

    testsupport::GameProcess scratch_;
    int profiles_ = 0;
};

TEST_F(PlaytestReportBrowserTest, TheReportOfReplaysAndScriptedSessionsShowsEveryChartAndTheSqlsNumbers) {
    const std::optional<fs::path> chromium = OnPath({"chromium", "chromium-browser"});
    ASSERT_TRUE(chromium) << "Chromium is not on PATH; scripts/setup installs it";
    const fs::path logs = scratch_.root() / "logs";
    const fs::path out = scratch_.root() / "report";
    const std::vector<std::string> game = {"--game",   CATGETAWAY_BINARY,
                                           "--assets", (fs::path(CATGETAWAY_SOURCE_DIR) / "assets").string(),
                                           "--jobs",   "2"};
    auto with = [&game](std::vector<std::string> args) {
        args.insert(args.end(), game.begin(), game.end());
        return args;
    };
    GameRun run = Tool(CATGETAWAY_SESSIONS_BINARY, with({"--out", (logs / "replays").string(), "--replays"}));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    run = Tool(CATGETAWAY_SESSIONS_BINARY,
               with({"--out", (logs / "players").string(), "--players", "4", "--seed", "3"}));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    run = Tool(CATGETAWAY_REPORT_BINARY,
               {"--out", out.string(), (logs / "replays").string(), (logs / "players").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The SQL's answers, from the report's own database and the query files of the source tree.
    std::string error;
    auto db = engine::SqlDatabase::Open(out / "report.sqlite", error);
    ASSERT_TRUE(db) << error;
    auto ask = [&](const std::string& file) {
        const std::optional<engine::SqlRows> rows = db->Query(
            ReadText(fs::path(CATGETAWAY_SOURCE_DIR) / "tools/catgetaway-report/sql" / file), {}, error);
        EXPECT_TRUE(rows) << file << ": " << error;
        return rows.value_or(engine::SqlRows{});
    };
    const engine::SqlRows levels = ask("levels.sql");
    const engine::SqlRows retention = ask("retention.sql");
    ASSERT_FALSE(levels.rows.empty());

    // The SQL counts what the logs hold; every replay's level is there.
    const std::map<std::string, Tally> tally = TallyLogs(logs);
    ASSERT_EQ(levels.rows.size(), tally.size());
    for (const auto& row : levels.rows) {
        const std::string level = engine::SqlValueText(row[*levels.Column("level")]);
        ASSERT_TRUE(tally.count(level)) << level;
        EXPECT_EQ(engine::SqlValueNumber(row[*levels.Column("starts")]), tally.at(level).starts) << level;
        EXPECT_EQ(engine::SqlValueNumber(row[*levels.Column("wins")]), tally.at(level).wins) << level;
        EXPECT_EQ(engine::SqlValueNumber(row[*levels.Column("losses")]), tally.at(level).losses) << level;
    }

    // The page as the browser built it: each shown number is the SQL's, to the shown precision.
    run = Chromium(*chromium, {"--dump-dom", "file://" + (out / "report.html").string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const auto& [id, rows] :
         {std::pair{"levels-table", &levels}, std::pair{"retention-table", &retention}}) {
        const auto shown = TableCells(run.output, id);
        ASSERT_EQ(shown.size(), rows->rows.size()) << id;
        for (size_t r = 0; r < shown.size(); ++r) {
            for (const auto& [column, text] : shown[r]) {
                SCOPED_TRACE(std::string(id) + " row " + std::to_string(r) + " " + column + " shows " + text);
                const std::optional<size_t> c = rows->Column(column);
                ASSERT_TRUE(c);
                const engine::SqlValue& value = rows->rows[r][*c];
                if (std::holds_alternative<std::string>(value)) {
                    EXPECT_EQ(text, engine::SqlValueText(value));
                } else if (std::holds_alternative<std::monostate>(value)) {
                    EXPECT_EQ(text, "—");
                } else {
                    const double tolerance = column == "revenue" ? 5e-5 : text.ends_with("%") ? 5e-4 : 0.05;
                    EXPECT_NEAR(ShownNumber(text), engine::SqlValueNumber(value), tolerance);
                }
            }
        }
    }

    // Each chart alone (its id as the page's fragment): drawn, and with bars where it has numbers.
    auto any = [](const engine::SqlRows& rows, const std::vector<std::string>& columns) {
        for (const auto& row : rows.rows)
            for (const std::string& column : columns)
                if (engine::SqlValueNumber(row[*rows.Column(column)]) > 0) return true;
        return false;
    };
    const std::vector<std::pair<std::string, bool>> charts = {
        {"chart-funnel", any(levels, {"starts"})},
        {"chart-win-rate", any(levels, {"win_rate"})},
        {"chart-play-time", any(levels, {"play_time_max"})},
        {"chart-stops", any(levels, {"stopped_playing", "stopped_after_loss", "stopped_after_win"})},
        {"chart-ads", any(levels, {"interstitials", "rewarded", "app_open"})},
        {"chart-revenue", any(levels, {"revenue"})},
        {"chart-retention", any(retention, {"retention"})},
    };
    for (const auto& [id, hasNumbers] : charts) {
        SCOPED_TRACE(id);
        const fs::path shot = scratch_.root() / (id + ".png");
        run = Chromium(*chromium, {"--window-size=940,380", "--screenshot=" + shot.string(),
                                   "file://" + (out / "report.html").string() + "#" + id});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::optional<engine::Bitmap> image = engine::ReadImageFile(shot, error);
        ASSERT_TRUE(image) << error;
        const Ink ink = InkOf(*image);
        // Axes, grid and labels cover well over a thousand pixels of a drawn chart.
        EXPECT_GT(ink.drawn, 2000u);
        if (hasNumbers) EXPECT_GT(ink.coloured, 300u) << "the chart's numbers show no bars";
    }
    EXPECT_TRUE(any(levels, {"starts"}) && any(retention, {"retention"}));
}

}  // namespace
}  // namespace tooltest
