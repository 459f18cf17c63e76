/*
 * Turns the answers of the report's queries into two strings, the CSV of the levels and the
 * complete HTML page; writing them to disk is left to the caller. Cells are reached by column
 * name, and the chart series, labels and boxes are built with one entry per row, so the same index
 * means the same level or day in each of them. A NULL, or a column the answer lacks, reaches the
 * chart series as an empty optional and the tables as a dash, while the overview's figures fall
 * back to 0.
 */
#include "ReportPage.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "SvgChart.h"

namespace report {

namespace {

using engine::SqlRows;
using engine::SqlValue;

// Colours of the chart series. The results chart and the stops chart share a meaning, navy for
// wins and orange for losses, so changing one of them there without the other would mislead a
// reader who compares the two.
constexpr const char* kNavy = "#1f4e79";
constexpr const char* kOrange = "#e07b28";
constexpr const char* kGrey = "#8b96a5";
constexpr const char* kViolet = "#7b5ea7";
constexpr const char* kGold = "#c99a1c";
constexpr const char* kSteel = "#6c8ebf";

// One column of a query's answer, by name.
class Column {
public:
    // The name is looked up once, here, and not kept. A name the answer does not have leaves
    // index_ empty, which the readers below treat as a column full of NULLs.
    Column(const SqlRows& rows, const std::string& name) : rows_(rows), index_(rows.Column(name)) {}
    // A column renamed in the SQL but not here therefore gives no error, only dashes and empty
    // series. The row is not range-checked, so callers stay below rows.size().
    bool IsNull(size_t row) const {
        return !index_ || std::holds_alternative<std::monostate>(rows_.rows[row][*index_]);
    }
    // Empty rather than 0 for a NULL, so that a chart can tell "no value" from a measured zero.
    std::optional<double> Number(size_t row) const {
        if (IsNull(row)) return std::nullopt;
        return engine::SqlValueNumber(rows_.rows[row][*index_]);
    }
    // A NULL and an empty text both come back as ""; a caller that must tell them apart asks
    // IsNull first, as Table does.
    std::string Text(size_t row) const {
        return IsNull(row) ? "" : engine::SqlValueText(rows_.rows[row][*index_]);
    }

private:
    // A reference, not a copy: the answer has to outlive the Column, so never build one from a
    // temporary SqlRows.
    const SqlRows& rows_;
    std::optional<size_t> index_;
};

// Keeps an empty entry for a NULL instead of skipping it. Dropping one would shift the later
// values onto the labels of other levels.
std::vector<std::optional<double>> Values(const SqlRows& rows, const std::string& column) {
    const Column c(rows, column);
    std::vector<std::optional<double>> values;
    for (size_t i = 0; i < rows.rows.size(); ++i)
        values.push_back(c.Number(i));
    return values;
}

// "level_12" reads as 12 under an axis called "level"; other names stay as they are.
std::vector<std::string> LevelLabels(const SqlRows& levels) {
    const Column level(levels, "level");
    std::vector<std::string> labels;
    for (size_t i = 0; i < levels.rows.size(); ++i) {
        std::string name = level.Text(i);
        // The prefix has six characters, so the size test demands at least one more: "level_"
        // alone stays whole, as does "level_1b", while "level_007" becomes "007" with its zeros
        // kept.
        if (name.size() > 6 && name.starts_with("level_") &&
            std::all_of(name.begin() + 6, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            name = name.substr(6);
        labels.push_back(name);
    }
    return labels;
}

// The caption links to the figure's own id. Following it makes the figure the page's target, and
// the figure:target style then spreads it over the whole window. Caption and note are escaped
// here, but id and svg go in as they are, so id must be a plain name and svg finished markup.
std::string Figure(const std::string& id, const std::string& caption, const std::string& note,
                   const std::string& svg) {
    return "<figure id=\"" + id + "\">\n<figcaption><a href=\"#" + id + "\">" + EscapeXml(caption) + "</a>" +
           (note.empty() ? "" : "<span class=\"note\">" + EscapeXml(note) + "</span>") + "</figcaption>\n" +
           svg + "</figure>\n";
}

struct TableColumn {
    std::string column;  // the query's column
    std::string heading;
    std::optional<ValueKind> kind;  // empty: shown as text
};

// Fills the table row by row in the query's order, showing just the listed columns under their own
// headings. The id goes in unescaped, like that of a figure.
std::string Table(const std::string& id, const SqlRows& rows, const std::vector<TableColumn>& columns) {
    std::string html = "<table id=\"" + id + "\">\n<thead><tr>";
    for (const TableColumn& c : columns)
        html += "<th>" + EscapeXml(c.heading) + "</th>";
    html += "</tr></thead>\n<tbody>\n";
    for (size_t r = 0; r < rows.rows.size(); ++r) {
        html += "<tr>";
        for (const TableColumn& c : columns) {
            const Column column(rows, c.column);
            std::string text = "—";
            // The NULL test comes first because Number is dereferenced without another check. A
            // column with a kind must hold numbers; text columns pass nullopt.
            if (!column.IsNull(r)) text = c.kind ? FormatValue(*column.Number(r), *c.kind) : column.Text(r);
            // data-column carries the query's name for the cell, whatever the heading says, and
            // class "n" gives formatted numbers the right-aligned style.
            html += "<td data-column=\"" + EscapeXml(c.column) + "\"" + (c.kind ? " class=\"n\"" : "") + ">" +
                    EscapeXml(text) + "</td>";
        }
        html += "</tr>\n";
    }
    // An empty answer still gets one body row, spanning the full width: with five columns, a
    // single cell with colspan 5 reading "none".
    if (rows.rows.empty())
        html += "<tr><td colspan=\"" + std::to_string(columns.size()) + "\">none</td></tr>\n";
    return html + "</tbody>\n</table>\n";
}

// Takes a value that is already formatted and escapes both texts, so neither may contain markup.
std::string Card(const std::string& label, const std::string& value) {
    return "<div class=\"card\"><div class=\"value\">" + EscapeXml(value) + "</div><div class=\"label\">" +
           EscapeXml(label) + "</div></div>\n";
}

// Embedded in the page so that it needs no second file. The class names are those written by Card,
// Figure, Table and ReportHtml; rename them in both places.
constexpr const char* kStyle = R"css(
body { font-family: "DejaVu Sans", Verdana, sans-serif; color: #2b2f36; background: #f6f7f9; margin: 0; }
main { max-width: 920px; margin: 0 auto; padding: 24px 20px 48px; }
h1 { font-size: 26px; margin: 0 0 4px; }
h2 { font-size: 18px; margin: 32px 0 8px; }
p.lead { margin: 0 0 16px; color: #59606b; }
.cards { display: flex; flex-wrap: wrap; gap: 10px; margin: 16px 0 8px; }
.card { background: #fff; border-radius: 8px; padding: 10px 14px; min-width: 96px; box-shadow: 0 1px 2px #0002; }
.card .value { font-size: 20px; font-weight: bold; }
.card .label { font-size: 12px; color: #59606b; }
figure { background: #fff; border-radius: 8px; margin: 16px 0; padding: 12px 20px; box-shadow: 0 1px 2px #0002; }
figcaption { font-weight: bold; margin-bottom: 4px; }
figcaption a { color: inherit; text-decoration: none; }
figcaption .note { font-weight: normal; color: #59606b; margin-left: 10px; font-size: 13px; }
figure:target { position: fixed; inset: 0; margin: 0; border-radius: 0; box-shadow: none; z-index: 1; overflow: auto; }
svg.chart { display: block; max-width: 100%; height: auto; }
table { border-collapse: collapse; background: #fff; font-size: 12px; width: 100%; box-shadow: 0 1px 2px #0002; }
th, td { padding: 4px 6px; border-bottom: 1px solid #e3e6ea; text-align: left; }
th { background: #eef1f4; font-weight: bold; }
td.n { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
.wide { overflow-x: auto; }
footer { margin-top: 32px; font-size: 12px; color: #59606b; }
)css";

}  // namespace

// Writes a header line and then each row with all the columns the query returned, in its order, so
// a column added to levels.sql appears here without a change to this function.
std::string LevelsCsv(const SqlRows& levels) {
    // Formats one cell. The leading apostrophe goes only to values stored as text: a numeric -5
    // stays -5, while the text "-5" becomes "'-5".
    auto field = [](const SqlValue& value) {
        std::string text = engine::SqlValueText(value);
        // A text a spreadsheet would take for a formula is kept as text.
        if (std::holds_alternative<std::string>(value) && !text.empty() &&
            std::string("=+-@\t\r").find(text.front()) != std::string::npos)
            text = "'" + text;
        // Quotes are added only where a comma, quote or line break would otherwise split the cell,
        // and inner quotes are doubled: a"b,c becomes "a""b,c". This comes after the apostrophe,
        // so that the apostrophe ends up inside the quotes.
        if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
        std::string quoted = "\"";
        for (char c : text)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        return quoted + "\"";
    };
    std::string csv;
    // Column names are wrapped as SqlValue to go through the same quoting as the data.
    for (size_t i = 0; i < levels.columns.size(); ++i)
        csv += (i ? "," : "") + field(SqlValue(levels.columns[i]));
    csv += "\n";
    for (const auto& row : levels.rows) {
        for (size_t i = 0; i < row.size(); ++i)
            csv += (i ? "," : "") + field(row[i]);
        csv += "\n";
    }
    return csv;
}

// Builds the page from top to bottom by appending to one string: head and lead, cards, level
// charts and table, retention, the service table, rejected lines, footer.
std::string ReportHtml(const PlaytestAnswers& answers) {
    const SqlRows& levels = answers.levels;
    const SqlRows& overview = answers.overview;
    // An empty overview, a missing column and a NULL all give 0, so the cards and the lead always
    // have a number to print.
    auto count = [&](const std::string& column) {
        const Column c(overview, column);
        return overview.rows.empty() ? 0.0 : c.Number(0).value_or(0);
    };
    auto text = [&](const std::string& column) {
        return overview.rows.empty() ? std::string() : Column(overview, column).Text(0);
    };
    const std::vector<std::string> labels = LevelLabels(levels);

    // The utf-8 declaration matters because the page contains dashes and ellipses outside ASCII.
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Cat Getaway playtest report</title>\n<style>" +
        std::string(kStyle) + "</style>\n</head>\n<body>\n<main>\n<h1>Cat Getaway playtest report</h1>\n";
    // A playtest of a single day prints its date once; with no date at all, the "played" part of
    // the lead is dropped.
    std::string dates = text("first_date");
    if (!dates.empty() && text("last_date") != dates) dates += " to " + text("last_date");
    html += "<p class=\"lead\">" +
            EscapeXml(FormatValue(count("logs"), ValueKind::Count) + " analytics logs, " +
                      FormatValue(count("runs"), ValueKind::Count) + " runs of " +
                      FormatValue(count("installs"), ValueKind::Count) + " installs" +
                      (dates.empty() ? std::string() : ", played " + dates)) +
            ".</p>\n";

    // Only attempts that ended count, so the rate ignores starts that were neither won nor lost:
    // 30 wins and 10 losses give 30 / 40 = 0.75. With no ended attempt the card shows a dash
    // instead of dividing by zero.
    const double ends = count("wins") + count("losses");
    html += "<div class=\"cards\">\n" +
            Card("level starts", FormatValue(count("level_starts"), ValueKind::Count)) +
            Card("wins", FormatValue(count("wins"), ValueKind::Count)) +
            Card("losses", FormatValue(count("losses"), ValueKind::Count)) +
            Card("win rate", ends > 0 ? FormatValue(count("wins") / ends, ValueKind::Share) : "—") +
            Card("ad revenue", FormatValue(count("revenue"), ValueKind::Revenue)) +
            Card("runs without a level", FormatValue(count("runs_without_level"), ValueKind::Count)) +
            Card("events a real service would not keep as sent",
                 FormatValue(count("events_not_as_sent"), ValueKind::Count)) +
            "</div>\n";

    html += "<h2>Levels</h2>\n";
    // The designated initializers here and below must follow the order in which BarChart declares
    // its members; C++ rejects any other order.
    html += Figure("chart-funnel", "Starts, wins and losses by level", "",
                   ToSvg(BarChart{.title = "Starts, wins and losses by level",
                                  .categoryAxis = "level",
                                  .categories = labels,
                                  .series = {{"starts", kGrey, Values(levels, "starts")},
                                             {"wins", kNavy, Values(levels, "wins")},
                                             {"losses", kOrange, Values(levels, "losses")}}}));
    // The rate is a share from 0 to 1, hence the Share format and an axis maximum of 1.0.
    html += Figure("chart-win-rate", "Win rate by level", "wins of the attempts that ended",
                   ToSvg(BarChart{.title = "Win rate by level",
                                  .categoryAxis = "level",
                                  .categories = labels,
                                  .series = {{"win rate", kNavy, Values(levels, "win_rate")}},
                                  .kind = ValueKind::Share,
                                  .stacked = false,
                                  .axisMax = 1.0}));
    std::vector<std::optional<BoxStats>> boxes;
    {
        const Column median(levels, "play_time_median"), p25(levels, "play_time_p25"),
            p75(levels, "play_time_p75"), min(levels, "play_time_min"), max(levels, "play_time_max");
        for (size_t i = 0; i < levels.rows.size(); ++i) {
            // A level without a median gets an empty box, which keeps boxes in step with labels.
            // For the others all five numbers are dereferenced unchecked, which relies on
            // levels.sql filling the five play time columns together.
            if (median.IsNull(i)) {
                boxes.emplace_back();
                continue;
            }
            // BoxStats is filled by position: minimum, lower quartile, median, upper quartile,
            // maximum. The columns above are declared in another order, so take care when editing
            // either list.
            boxes.push_back(
                BoxStats{*min.Number(i), *p25.Number(i), *median.Number(i), *p75.Number(i), *max.Number(i)});
        }
    }
    html += Figure("chart-play-time", "Play time of an attempt by level",
                   "median (white line), middle half (box), quickest to slowest",
                   ToSvg(BoxChart{.title = "Play time of an attempt by level",
                                  .categoryAxis = "level",
                                  .categories = labels,
                                  .boxes = boxes,
                                  .color = kSteel}));
    // Runs that never started a level belong to no bar, so the note reports them instead, and only
    // when there are some.
    const double beforeAnyLevel = count("runs_without_level");
    // Stacked, because the three series split one total: a bar's full height is the number of runs
    // whose last level this was.
    html += Figure("chart-stops", "Where runs stop",
                   "the last level of each run" +
                       (beforeAnyLevel > 0
                            ? "; " + FormatValue(beforeAnyLevel, ValueKind::Count) + " runs started no level"
                            : std::string()),
                   ToSvg(BarChart{.title = "Where runs stop",
                                  .categoryAxis = "level",
                                  .categories = labels,
                                  .series = {{"while playing", kGrey, Values(levels, "stopped_playing")},
                                             {"after a loss", kOrange, Values(levels, "stopped_after_loss")},
                                             {"after a win", kNavy, Values(levels, "stopped_after_win")}},
                                  .kind = ValueKind::Count,
                                  .stacked = true}));
    // Navy and orange tell ad formats apart here, not wins from losses.
    html += Figure("chart-ads", "Full-screen ads by level", "each for the level its run was at",
                   ToSvg(BarChart{.title = "Full-screen ads by level",
                                  .categoryAxis = "level",
                                  .categories = labels,
                                  .series = {{"interstitial", kNavy, Values(levels, "interstitials")},
                                             {"rewarded", kOrange, Values(levels, "rewarded")},
                                             {"app open", kViolet, Values(levels, "app_open")}}}));
    html += Figure("chart-revenue", "Ad revenue by level",
                   "earned during the attempts, as the level tracking counted it",
                   ToSvg(BarChart{.title = "Ad revenue by level",
                                  .categoryAxis = "level",
                                  .categories = labels,
                                  .series = {{"revenue", kGold, Values(levels, "revenue")}},
                                  .kind = ValueKind::Revenue}));
    // Eighteen columns can outgrow the page's 920 pixels, so the wrapper lets this table scroll
    // sideways by itself. The level is shown as text with its full name, unlike the shortened
    // chart labels.
    html += "<div class=\"wide\">\n" +
            Table("levels-table", levels,
                  {{"level", "level", std::nullopt},
                   {"starts", "starts", ValueKind::Count},
                   {"wins", "wins", ValueKind::Count},
                   {"losses", "losses", ValueKind::Count},
                   {"win_rate", "win rate", ValueKind::Share},
                   {"play_time_median", "median time", ValueKind::Seconds},
                   {"play_time_p25", "quarter", ValueKind::Seconds},
                   {"play_time_p75", "three quarters", ValueKind::Seconds},
                   {"play_time_min", "quickest", ValueKind::Seconds},
                   {"play_time_max", "slowest", ValueKind::Seconds},
                   {"stopped_playing", "stopped playing", ValueKind::Count},
                   {"stopped_after_loss", "stopped after a loss", ValueKind::Count},
                   {"stopped_after_win", "stopped after a win", ValueKind::Count},
                   {"installs_last_seen", "installs last seen here", ValueKind::Count},
                   {"interstitials", "interstitials", ValueKind::Count},
                   {"rewarded", "rewarded", ValueKind::Count},
                   {"app_open", "app open", ValueKind::Count},
                   {"revenue", "revenue", ValueKind::Revenue}}) +
            "</div>\n";

    const SqlRows& retention = answers.retention;
    std::vector<std::string> days;
    // The days are read as text for the axis labels, while the table below formats the same column
    // as a count.
    const Column day(retention, "day");
    for (size_t i = 0; i < retention.rows.size(); ++i)
        days.push_back(day.Text(i));
    html += "<h2>Retention</h2>\n";
    html += Figure("chart-retention", "Retention by active day",
                   "installs of the install day playing on their n-th later day",
                   ToSvg(BarChart{.title = "Retention by active day",
                                  .categoryAxis = "active day",
                                  .categories = days,
                                  .series = {{"retention", kNavy, Values(retention, "retention")}},
                                  .kind = ValueKind::Share,
                                  .stacked = false,
                                  .axisMax = 1.0}));
    html += Table("retention-table", retention,
                  {{"day", "active day", ValueKind::Count},
                   {"installs", "installs", ValueKind::Count},
                   {"runs", "runs", ValueKind::Count},
                   {"retention", "retention", ValueKind::Share}});

    html += "<h2>What a real analytics service would not keep as sent</h2>\n";
    // When the query finds nothing, the heading stays and Table prints its "none" row.
    html += Table("service-table", answers.service,
                  {{"sent", "event or property", std::nullopt},
                   {"code", "error code", ValueKind::Count},
                   {"outcome", "outcome", std::nullopt},
                   {"lines", "lines", ValueKind::Count},
                   {"example", "what", std::nullopt}});

    // The paragraph is left out entirely when each line could be read as a JSON object.
    if (!answers.badLines.rows.empty()) {
        const Column path(answers.badLines, "path"), line(answers.badLines, "line_no");
        html += "<p>" + std::to_string(answers.badLines.rows.size()) +
                " lines are not JSON objects and were left out: ";
        // At most ten places are listed, though the sentence gives the full count: 23 rejected
        // lines show ten and end in an ellipsis, exactly ten show all and end in a full stop.
        const size_t shown = std::min<size_t>(answers.badLines.rows.size(), 10);
        for (size_t i = 0; i < shown; ++i)
            html += (i ? ", " : "") + EscapeXml(path.Text(i) + ":" + line.Text(i));
        html += shown < answers.badLines.rows.size() ? ", …</p>\n" : ".</p>\n";
    }
    // The footer names report.sqlite, the file the tool's main saves into the same folder; keep
    // the two names equal.
    html +=
        "<footer>Made by catgetaway-report. The numbers come from the SQL of tools/catgetaway-report/sql; "
        "report.sqlite beside this page holds the logs for questions of your own.</footer>\n";
    return html + "</main>\n</body>\n</html>\n";
}

}  // namespace report
