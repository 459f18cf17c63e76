/*
 * Builds each chart as a string of SVG markup with no state kept between calls. Both ToSvg
 * overloads go the same way: find the largest value, turn it into an Axis, write the opening tag
 * and the frame, then append the marks and the closing tag. SVG paints in document order, so
 * whatever is appended later lies over what came before; the grid must therefore precede the bars
 * and boxes. Values become heights only through Axis::Y, and labels and tooltips both use
 * FormatValue, so they read alike.
 */
#include "SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace report {

namespace {

// The drawing: the plot area sits between the legend above and the category labels below.
constexpr double kWidth = 880;
constexpr double kHeight = 300;
constexpr double kLeft = 64;
constexpr double kRight = kWidth - 16;
constexpr double kTop = 40;
// SVG's y grows downwards, so the bottom edge (252) is a larger number than the top (40). The plot
// area is 800 wide and 212 high.
constexpr double kBottom = kHeight - 48;
constexpr const char* kInk = "#2b2f36";
constexpr const char* kGrid = "#e3e6ea";

std::string Number(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out = text;
    // Zeros are cut only behind a decimal point; without this test "10" printed with no decimals
    // would become "1".
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0')
            out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    // A small negative such as -0.04 at one decimal prints as "-0.0" and is cut to "-0", so the
    // sign is dropped here.
    return out == "-0" ? "0" : out;
}

// Coordinates with one decimal: enough for a screen, short in the file.
std::string Px(double value) {
    return Number(value, 1);
}

// A round step that cuts `span` into about five parts (1, 2 or 5 times a power of ten).
double NiceStep(double span, bool wholeNumbers) {
    // The logarithm below needs a span above zero.
    if (span <= 0) return 1;
    const double raw = span / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double step = power;
    // For a span of 7, raw is 1.4 and power 1, so factor 1 is too small and the step becomes 2.
    // The factor 10 catches a raw step above 5 times the power.
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= raw) break;
    }
    // Counts get no fractional grid lines: a span of 1 gives a step of 0.2, which rounds to 0 and
    // is lifted to 1.
    return wholeNumbers ? std::max(1.0, std::round(step)) : step;
}

// The value scale, running from 0 at kBottom to max at kTop. Y does not clamp, so a value outside
// 0 to max lands outside the plot area.
struct Axis {
    double max = 1;
    double step = 1;
    double Y(double value) const { return kBottom - (kBottom - kTop) * (max > 0 ? value / max : 0); }
};

Axis MakeAxis(double dataMax, std::optional<double> fixedMax, ValueKind kind) {
    Axis axis;
    const bool whole = kind == ValueKind::Count;
    // A fixed maximum is kept exactly, even if the step does not divide it; the top grid line then
    // falls below the upper edge.
    if (fixedMax) {
        axis.max = *fixedMax;
        axis.step = NiceStep(axis.max, whole);
        return axis;
    }
    axis.step = NiceStep(dataMax > 0 ? dataMax : 1, whole);
    // Rounds the top up to a whole number of steps: a largest count of 7 with step 2 gives 8. With
    // no data above zero the axis is still one step high.
    axis.max = std::max(axis.step, std::ceil(dataMax / axis.step) * axis.step);
    return axis;
}

std::string Open(const std::string& title) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" width=\"" + Px(kWidth) +
           "\" height=\"" + Px(kHeight) + "\" viewBox=\"0 0 " + Px(kWidth) + " " + Px(kHeight) +
           "\" role=\"img\">\n<title>" + EscapeXml(title) + "</title>\n";
}

std::string Text(double x, double y, const std::string& text, const std::string& anchor, int size = 12,
                 const std::string& extra = "") {
    return "<text x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" text-anchor=\"" + anchor + "\" font-size=\"" +
           std::to_string(size) + "\" fill=\"" + kInk + "\"" + extra + ">" + EscapeXml(text) + "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2, const std::string& stroke, double width = 1) {
    return "<line x1=\"" + Px(x1) + "\" y1=\"" + Px(y1) + "\" x2=\"" + Px(x2) + "\" y2=\"" + Px(y2) +
           "\" stroke=\"" + stroke + "\" stroke-width=\"" + Px(width) + "\"/>\n";
}

// The tooltip is escaped here, but fill and extra are written as they stand; extra holds whole
// attributes and must begin with a space. Width is at least 0.5 so that a bar in a crowded chart
// stays visible, and height is never negative, which SVG does not allow.
std::string Rect(double x, double y, double w, double h, const std::string& fill, const std::string& tooltip,
                 const std::string& extra = "") {
    return "<rect x=\"" + Px(x) + "\" y=\"" + Px(y) + "\" width=\"" + Px(std::max(w, 0.5)) + "\" height=\"" +
           Px(std::max(h, 0.0)) + "\" fill=\"" + fill + "\"" + extra + "><title>" + EscapeXml(tooltip) +
           "</title></rect>\n";
}

// The value grid, the axes and the category labels (thinned out when they would overlap).
std::string Frame(const Axis& axis, ValueKind kind, const std::vector<std::string>& categories,
                  const std::string& categoryAxis) {
    std::string svg;
    // Repeated adding of a step such as 0.2 can overshoot the maximum by a rounding error; the
    // thousandth of a step lets the top line through all the same.
    for (double v = 0; v <= axis.max + axis.step / 1000; v += axis.step) {
        const double y = axis.Y(v);
        svg += Line(kLeft, y, kRight, y, kGrid);
        svg += Text(kLeft - 6, y + 4, FormatValue(v, kind), "end", 11);
    }
    svg += Line(kLeft, kBottom, kRight, kBottom, kInk);
    const double band = (kRight - kLeft) / static_cast<double>(std::max<size_t>(categories.size(), 1));
    // Each label gets at least 28 units. With 40 categories a band is 20 wide, so every second
    // label is drawn, starting with the first.
    const size_t every = static_cast<size_t>(std::ceil(28.0 / band));
    for (size_t i = 0; i < categories.size(); ++i) {
        if (i % std::max<size_t>(every, 1) != 0) continue;
        svg += Text(kLeft + band * (static_cast<double>(i) + 0.5), kBottom + 16, categories[i], "middle", 11);
    }
    svg += Text((kLeft + kRight) / 2, kHeight - 8, categoryAxis, "middle", 12);
    return svg;
}

std::string Legend(const std::vector<ChartSeries>& series) {
    std::string svg;
    double x = kLeft;
    for (const ChartSeries& s : series) {
        svg += "<rect x=\"" + Px(x) + "\" y=\"12\" width=\"12\" height=\"12\" rx=\"2\" fill=\"" + s.color +
               "\"/>\n";
        svg += Text(x + 18, 22, s.name, "start", 12);
        // The text's width is estimated from its length in bytes, as nothing here can measure it:
        // a name of 8 bytes moves the next entry 90 to the right. Entries stay on one row.
        x += 30 + 7.5 * static_cast<double>(s.name.size());
    }
    return svg;
}

std::string Empty(const std::string& title) {
    return Open(title) +
           Text(kWidth / 2, kHeight / 2, "Nothing to show: no run of the logs has it.", "middle", 14) +
           "</svg>\n";
}

}  // namespace

std::string FormatValue(double value, ValueKind kind) {
    switch (kind) {
        case ValueKind::Count:
            // Count keeps one decimal for values that are not whole, such as averages; 3 still
            // reads "3".
            return Number(value, 1);
        case ValueKind::Share:
            return Number(value * 100, 1) + " %";
        case ValueKind::Seconds:
            return Number(value, 1) + " s";
        case ValueKind::Revenue:
            return Number(value, 4);
    }
    return Number(value, 2);
}

std::string EscapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the ampersands it adds are not escaped again. Calling it on text
    // already escaped would do that: "&lt;" would become "&amp;lt;".
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string ToSvg(const BarChart& chart) {
    if (chart.categories.empty() || chart.series.empty()) return Empty(chart.title);
    const size_t n = chart.categories.size();
    double dataMax = 0;
    for (size_t i = 0; i < n; ++i) {
        double sum = 0;
        for (const ChartSeries& s : chart.series) {
            // A series may have fewer values than there are categories; what is missing counts as
            // 0 for the scale.
            const double v = i < s.values.size() ? s.values[i].value_or(0) : 0;
            sum += v;
            dataMax = std::max(dataMax, v);
        }
        // A stack is as high as its sum. Values 3 and 4 need an axis up to 8 when stacked, but
        // only up to 4 side by side.
        if (chart.stacked) dataMax = std::max(dataMax, sum);
    }
    const Axis axis = MakeAxis(dataMax, chart.axisMax, chart.kind);

    std::string svg = Open(chart.title) + Frame(axis, chart.kind, chart.categories, chart.categoryAxis);
    if (chart.series.size() > 1) svg += Legend(chart.series);
    const double band = (kRight - kLeft) / static_cast<double>(n);
    const double group = band * 0.8;
    // With 10 categories and 2 series, a band is 80, the group 64 and each bar's slot 32. The
    // first group starts at 72, leaving 8 free on either side.
    const double barWidth = chart.stacked ? group : group / static_cast<double>(chart.series.size());
    for (size_t i = 0; i < n; ++i) {
        const double left = kLeft + band * static_cast<double>(i) + (band - group) / 2;
        double base = 0;
        for (size_t k = 0; k < chart.series.size(); ++k) {
            const ChartSeries& s = chart.series[k];
            // A missing value draws nothing, but its slot stays empty when bars stand side by
            // side, because x follows the series index.
            if (i >= s.values.size() || !s.values[i]) continue;
            // Keeps a single bar inside the plot when axisMax is below its value or the value is
            // negative. The tooltip still gives the value unclamped.
            const double v = std::clamp(*s.values[i], 0.0, axis.max);
            const double x = chart.stacked ? left : left + barWidth * static_cast<double>(k);
            const double top = axis.Y(base + v);
            const std::string tip = chart.categoryAxis + " " + chart.categories[i] + ", " + s.name + ": " +
                                    FormatValue(*s.values[i], chart.kind);
            svg += Rect(x, top, barWidth - (chart.stacked ? 0 : 1), axis.Y(base) - top, s.color, tip);
            // The next series starts where this one ended, so the first series is at the bottom of
            // the stack.
            if (chart.stacked) base += v;
        }
    }
    return svg + "</svg>\n";
}

std::string ToSvg(const BoxChart& chart) {
    double dataMax = 0;
    bool any = false;
    for (const auto& box : chart.boxes)
        if (box) {
            dataMax = std::max(dataMax, box->max);
            any = true;
        }
    if (chart.categories.empty() || !any) return Empty(chart.title);
    const Axis axis = MakeAxis(dataMax, std::nullopt, chart.kind);
    std::string svg = Open(chart.title) + Frame(axis, chart.kind, chart.categories, chart.categoryAxis);
    const double band = (kRight - kLeft) / static_cast<double>(chart.categories.size());
    // Half the band, but at most 36, so that a chart of few categories does not get very wide
    // boxes.
    const double width = std::min(36.0, band * 0.5);
    for (size_t i = 0; i < chart.categories.size() && i < chart.boxes.size(); ++i) {
        if (!chart.boxes[i]) continue;
        const BoxStats& b = *chart.boxes[i];
        const double centre = kLeft + band * (static_cast<double>(i) + 0.5);
        const std::string tip =
            chart.categoryAxis + " " + chart.categories[i] + ": median " + FormatValue(b.median, chart.kind) +
            ", middle half " + FormatValue(b.p25, chart.kind) + " to " + FormatValue(b.p75, chart.kind) +
            ", all " + FormatValue(b.min, chart.kind) + " to " + FormatValue(b.max, chart.kind);
        // The whisker runs the full range and is drawn first; the box then covers its middle part,
        // and the median line goes on top of both.
        svg += Line(centre, axis.Y(b.max), centre, axis.Y(b.min), kInk);
        svg += Line(centre - width / 4, axis.Y(b.max), centre + width / 4, axis.Y(b.max), kInk);
        svg += Line(centre - width / 4, axis.Y(b.min), centre + width / 4, axis.Y(b.min), kInk);
        // A box of no height (every attempt took as long) still shows as a line.
        const double top = axis.Y(b.p75);
        // p75 is the upper edge because larger values have smaller y; the height reaches down to
        // p25.
        svg += Rect(centre - width / 2, top, width, std::max(axis.Y(b.p25) - top, 2.0), chart.color, tip,
                    " stroke=\"" + std::string(kInk) + "\" stroke-width=\"1\"");
        svg +=
            Line(centre - width / 2, axis.Y(b.median), centre + width / 2, axis.Y(b.median), "#ffffff", 2.5);
    }
    return svg + "</svg>\n";
}

}  // namespace report
