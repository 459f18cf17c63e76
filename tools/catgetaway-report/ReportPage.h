#pragma once
// The report's two files from the answers: levels.csv (the levels query as it stands) and
// report.html (one page, its style and SVG charts inside it). Each chart is a <figure> with an id
// ("chart-funnel", ...): the page's address with "#chart-funnel" shows that chart alone over the
// page. Every table cell holding a query's value names its column (data-column="win_rate").

#include <string>

#include "PlaytestData.h"

namespace report {

// The ids of the page's charts, in page order.
inline constexpr const char* kChartIds[] = {"chart-funnel",   "chart-win-rate", "chart-play-time",
                                            "chart-stops",    "chart-ads",      "chart-revenue",
                                            "chart-retention"};

std::string LevelsCsv(const engine::SqlRows& levels);
std::string ReportHtml(const PlaytestAnswers& answers);

}  // namespace report
