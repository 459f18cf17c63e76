#pragma once
// Charts of the playtest report as inline SVG: bars (side by side or stacked) and box plots over
// categories (levels, days). Every text from the logs is escaped; the markup needs no script and
// no file beside it. Each bar and box carries a <title> with its value, shown on hover.

#include <optional>
#include <string>
#include <vector>

namespace report {

// How the values of a chart read.
enum class ValueKind { Count, Share, Seconds, Revenue };

// "3", "42 %", "12.5 s", "0.0123".
std::string FormatValue(double value, ValueKind kind);

struct ChartSeries {
    std::string name;
    std::string color;                          // a CSS colour, "#1f4e79"
    std::vector<std::optional<double>> values;  // one per category; empty: no bar
};

struct BarChart {
    std::string title;         // read by screen readers; the page shows its own caption
    std::string categoryAxis;  // "level", "active day"
    std::vector<std::string> categories;
    std::vector<ChartSeries> series;
    ValueKind kind = ValueKind::Count;
    bool stacked = false;
    std::optional<double> axisMax;  // e.g. 1 for shares; otherwise from the data
};

struct BoxStats {
    double min = 0, p25 = 0, median = 0, p75 = 0, max = 0;
};

struct BoxChart {
    std::string title;
    std::string categoryAxis;
    std::vector<std::string> categories;
    std::vector<std::optional<BoxStats>> boxes;  // one per category
    std::string color;
    ValueKind kind = ValueKind::Seconds;
};

std::string ToSvg(const BarChart& chart);
std::string ToSvg(const BoxChart& chart);

// Text made safe inside HTML and SVG elements and attributes.
std::string EscapeXml(const std::string& text);

}  // namespace report
