/*
 * Builds an SVG picture of a level layout as one string, appending elements in painting order, so
 * that later ones cover earlier ones. LevelMapSvg first grows a Frame over the layout's points;
 * the shape helpers then use that Frame to turn world positions into pixels. The legend is
 * gathered while the shapes are drawn and written last, to the right of the map. CatTrail is the
 * part that needs a running level: it plays a script and returns the positions that LevelMapSvg
 * can draw as the cat's way. WriteLevelMap puts the finished text into a file.
 */
#include "LevelMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include "engine/core/Transform.h"
#include "game/cat/CatMovement.h"

namespace levelcheck {

namespace {

using engine::Vector3;

constexpr float kScale = 32;  // pixels per world unit
// In world units, so the border is 1.5 * 32 = 48 pixels on each side of the map.
constexpr float kMargin = 1.5f;
// In pixels, unlike the margin; it is added to the right of the map and does not scale with it.
constexpr float kLegendWidth = 190;

// World bounds of the drawing and the conversion to pixels. SVG's y grows downwards, so z is
// measured back from maxZ to keep north up: with maxZ = 5, z = 5 lands at 48 and z = 3 at 112.
struct Frame {
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    float X(float x) const { return (x - minX + kMargin) * kScale; }
    float Y(float z) const { return (maxZ - z + kMargin) * kScale; }
    float width() const { return (maxX - minX + 2 * kMargin) * kScale; }
    float height() const { return (maxZ - minZ + 2 * kMargin) * kScale; }
};

// One decimal is a tenth of a pixel, or 1/320 of a world unit, and keeps the file short. A longer
// text than the buffer holds is cut off, not written past its end.
std::string F(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// Goes through the input once, character by character, so the ampersands it puts out are not
// escaped again. Object paths and scene names must pass through here before they become part of
// the markup.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// Gives "x,y " pairs for a points attribute; the trailing space is allowed there. Height (p.y) is
// dropped.
std::string Points(const Frame& f, const std::vector<Vector3>& points) {
    std::string out;
    for (const Vector3& p : points)
        out += F(f.X(p.x)) + "," + F(f.Y(p.z)) + " ";
    return out;
}

// `style` goes in as it stands and must be ready-made attributes; only the title is escaped. The
// title element is what a browser shows when the pointer rests on the shape.
std::string Polygon(const Frame& f, const std::vector<Vector3>& points, const std::string& style,
                    const std::string& title = "") {
    std::string out = "<polygon points=\"" + Points(f, points) + "\" " + style + ">";
    if (!title.empty()) out += "<title>" + Escape(title) + "</title>";
    return out + "</polygon>\n";
}

// `r` is in pixels and is not scaled by the frame, so callers that want a size in world units
// multiply by kScale themselves.
std::string Circle(const Frame& f, const Vector3& p, float r, const std::string& style,
                   const std::string& title) {
    return "<circle cx=\"" + F(f.X(p.x)) + "\" cy=\"" + F(f.Y(p.z)) + "\" r=\"" + F(r) + "\" " + style +
           "><title>" + Escape(title) + "</title></circle>\n";
}

std::string Line(const Frame& f, const Vector3& a, const Vector3& b, const std::string& style) {
    return "<line x1=\"" + F(f.X(a.x)) + "\" y1=\"" + F(f.Y(a.z)) + "\" x2=\"" + F(f.X(b.x)) + "\" y2=\"" +
           F(f.Y(b.z)) + "\" " + style + "/>\n";
}

// A dashed shaft with a filled triangle whose tip is exactly at `to`.
std::string Arrow(const Frame& f, const Vector3& from, const Vector3& to, const std::string& colour) {
    const std::string style = "stroke=\"" + colour + "\" stroke-width=\"2.5\" fill=\"none\"";
    std::string out = Line(f, from, to, style + " stroke-dasharray=\"6 4\"");
    Vector3 d = to - from;
    d.y = 0;
    // Seen from above the two ends coincide, so there is no direction to normalize and no head to
    // draw.
    if (d.magnitude() < 1e-3f) return out;
    // The head is 0.45 units long and 0.27 to each side of the shaft. For an arrow along +X ending
    // at x = 3, its back corners are at x = 2.55, z = 0.27 and z = -0.27.
    d = d.normalized() * 0.45f;
    const Vector3 side(-d.z * 0.6f, 0, d.x * 0.6f);
    out += Polygon(f, {to, to - d + side, to - d - side}, "fill=\"" + colour + "\"");
    return out;
}

struct BoxStyle {
    const char* fill;
    const char* stroke;
    const char* label;
};

// The label is also the key of the legend row, so kinds that shared a label would share a row. The
// switch has no default; a value outside the enum falls through to the wall look below.
BoxStyle StyleOf(LayoutBox::Kind kind) {
    switch (kind) {
        case LayoutBox::Kind::Floor:
            return {"#E8E2D8", "#CFC8BC", "floor"};
        case LayoutBox::Kind::Wall:
            return {"#F7F5F0", "#8F897F", "wall"};
        case LayoutBox::Kind::Obstacle:
            return {"#DCD6CC", "#8F897F", "obstacle"};
        case LayoutBox::Kind::ThroughWall:
            return {"#C9E6D3", "#3DBE6A", "wall the cat can learn to pass"};
        case LayoutBox::Kind::BreakableWall:
            return {"#E8C9A8", "#9A6A3C", "breakable wall"};
        case LayoutBox::Kind::Locker:
            return {"#B8A07A", "#6F5A3A", "wall locker (food clears it)"};
        case LayoutBox::Kind::LaserWall:
            return {"#F4C2E6", "#D63AAF", "laser wall"};
        case LayoutBox::Kind::Door:
            return {"#D9C7A7", "#8A6D3F", "door"};
        case LayoutBox::Kind::RailCube:
            return {"#C7CCD6", "#5C6677", "rail cube"};
    }
    return {"#F7F5F0", "#8F897F", "wall"};
}

struct GadgetStyle {
    const char* colour;
    const char* symbol;  // a letter drawn on the marker
};

// Looks the kind up by its exact text, so a new or differently spelled kind is still drawn, as a
// grey "?". An empty symbol means that no letter is drawn on the marker.
GadgetStyle StyleOf(const std::string& kind) {
    static const std::map<std::string, GadgetStyle> styles = {
        {"car", {"#D93A3A", "CAR"}},         {"goal", {"#D93A3A", "GOAL"}},
        {"portal", {"#8E5BD8", "P"}},        {"jump pad", {"#3DBE6A", "J"}},
        {"conveyor", {"#6F7F95", ""}},       {"door", {"#8A6D3F", "D"}},
        {"switch", {"#27C6D9", "S"}},        {"trap", {"#27C6D9", ""}},
        {"laser button", {"#D63AAF", "L"}},  {"gun", {"#444B59", "G"}},
        {"bullet portal", {"#8E5BD8", "B"}}, {"hiding box", {"#E6B422", "H"}},
        {"pass-through", {"#E6B422", "W"}},  {"tank", {"#E6B422", "T"}},
        {"food", {"#E6B422", "F"}},          {"trail", {"#E6B422", "*"}},
        {"squeeze", {"#A7B0BF", ""}}};
    auto it = styles.find(kind);
    return it == styles.end() ? GadgetStyle{"#444B59", "?"} : it->second;
}

// The first point sets all four edges. Starting from the zeros in Frame instead would pull the
// origin into the picture: a level from x = 10 to 20 would get minX = 0. `any` must be carried
// from call to call.
void Extend(Frame& f, bool& any, const Vector3& p) {
    if (!any) {
        f.minX = f.maxX = p.x, f.minZ = f.maxZ = p.z;
        any = true;
    }
    f.minX = std::min(f.minX, p.x), f.maxX = std::max(f.maxX, p.x);
    f.minZ = std::min(f.minZ, p.z), f.maxZ = std::max(f.maxZ, p.z);
}

}  // namespace

std::vector<Vector3> CatTrail(LevelRun& run, const std::vector<StickSegment>& script) {
    std::vector<Vector3> trail;
    // Adds nothing while there is no cat, so an index into the trail is a frame number only if the
    // cat exists throughout.
    const auto note = [&] {
        if (game::CatMovement* cat = game::CatMovement::instance.Get())
            trail.push_back(cat->transform()->position());
    };
    for (const StickSegment& s : script) {
        for (int i = 0; i < s.frames; ++i) {
            // Segments are played one frame at a time to get a position after each. The input
            // stays the same as for the whole segment, because Play keeps the finger down while
            // the direction does not change.
            StickSegment one = s;
            one.frames = 1;
            const bool ended = run.Play(one);
            // Noted before the check, so the frame that ends the level is part of the trail.
            note();
            if (ended) return trail;
        }
    }
    return trail;
}

std::string LevelMapSvg(const LevelLayout& layout, const std::string& scene,
                        const std::vector<Vector3>& trail) {
    // Box corners, guards, gadgets and the cat's start set the bounds. Cones, waypoints, arrow
    // targets and the trail do not widen them.
    Frame f;
    bool any = false;
    for (const LayoutBox& b : layout.boxes)
        for (const Vector3& p : b.outline)
            Extend(f, any, p);
    for (const LayoutGuard& g : layout.guards)
        Extend(f, any, g.position);
    for (const LayoutGadget& g : layout.gadgets)
        Extend(f, any, g.position);
    if (layout.catStart) Extend(f, any, *layout.catStart);
    // An empty layout still needs a frame: one point at the origin gives a map of 96 by 96 pixels,
    // which is margin alone.
    if (!any) Extend(f, any, Vector3::zero);

    const float width = f.width() + kLegendWidth;
    // The minimum height leaves room for the legend beside a small map: rows start at y = 46 and
    // are 18 apart, so the 29th stands at 550.
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + F(width) + "\" height=\"" +
                      F(std::max(f.height(), 560.0f)) +
                      "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    svg += "<title>" + Escape(scene) + " from above (north up)</title>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#2E4A3A\"/>\n";

    // Sorted by label, with one row for each; a later write replaces the colour. Door boxes and
    // door gadgets share "door", and the gadget's colour wins because gadgets come later.
    std::map<std::string, std::string> legend;  // label -> swatch colour
    // Boxes are painted in the layout's order and their fills are opaque, so where two overlap the
    // later one is seen.
    for (const LayoutBox& b : layout.boxes) {
        const BoxStyle s = StyleOf(b.kind);
        const std::vector<Vector3> outline(b.outline.begin(), b.outline.end());
        svg += Polygon(
            f, outline,
            std::string("fill=\"") + s.fill + "\" stroke=\"" + s.stroke + "\" stroke-width=\"1.5\"", b.name);
        legend[s.label] = s.fill;
    }
    // Belts, traps and squeezes lie on the floor; draw them before what stands on it.
    for (const LayoutGadget& g : layout.gadgets) {
        if (!g.outline) continue;
        const GadgetStyle s = StyleOf(g.kind);
        const std::vector<Vector3> outline(g.outline->begin(), g.outline->end());
        // The second gadget loop skips these same three kinds by name, so both lists must change
        // together. One of these without an outline gets neither a shape nor a legend row.
        const bool flat = g.kind == "conveyor" || g.kind == "trap" || g.kind == "squeeze";
        if (!flat) continue;
        std::string style = std::string("fill=\"") + s.colour + "\" fill-opacity=\"" +
                            (g.on ? "0.55" : "0.15") + "\" stroke=\"" + s.colour + "\"";
        if (!g.on) style += " stroke-dasharray=\"4 3\"";
        svg += Polygon(f, outline, style, g.kind + " " + g.name);
        // The arrow is centred on the belt: at x = 5 with a unit facing along +X it runs from 4.2
        // to 5.8.
        if (g.facing)
            svg += Arrow(f, g.position - *g.facing * 0.8f, g.position + *g.facing * 0.8f, "#FFFFFF");
        legend[g.kind] = s.colour;
    }
    for (const LayoutGuard& g : layout.guards) {
        // A polygon needs the apex and at least two more points.
        if (g.cone.size() > 2)
            svg += Polygon(f, g.cone,
                           "fill=\"#F6C945\" fill-opacity=\"0.35\" stroke=\"#C99A12\" stroke-opacity=\"0.8\"",
                           g.name + "'s cone");
        if (!g.waypoints.empty()) {
            // The closing point goes into a copy, so the first waypoint does not get a second
            // marker below.
            std::vector<Vector3> line = g.waypoints;
            if (g.loops) line.push_back(g.waypoints.front());
            const bool walks = g.action == "move";
            svg += "<polyline points=\"" + Points(f, line) +
                   "\" fill=\"none\" stroke=\"#1F2A4D\" stroke-width=\"" + (walks ? "2" : "1") +
                   "\" stroke-dasharray=\"" + (walks ? "8 4" : "2 4") + "\"/>\n";
            for (size_t i = 0; i < g.waypoints.size(); ++i)
                svg +=
                    Circle(f, g.waypoints[i], 4, "fill=\"#FFFFFF\" stroke=\"#1F2A4D\" stroke-width=\"1.5\"",
                           g.name + " waypoint " + std::to_string(i));
        }
        svg += Circle(f, g.position, 0.45f * kScale, "fill=\"#1F2A4D\" stroke=\"#FFFFFF\" stroke-width=\"2\"",
                      g.name + " (" + g.action + ")");
        // The body's radius is 0.45 units, so with a unit forward the line shows 0.25 units beyond
        // the rim.
        svg += Line(f, g.position, g.position + g.forward * 0.7f, "stroke=\"#FFFFFF\" stroke-width=\"3\"");
    }
    // These two rows are added even when the layout has no guards.
    legend["guard, cone, waypoints"] = "#1F2A4D";
    legend["vision cone"] = "#F6C945";
    for (const LayoutGadget& g : layout.gadgets) {
        const GadgetStyle s = StyleOf(g.kind);
        if (g.kind == "conveyor" || g.kind == "trap" || g.kind == "squeeze") continue;
        legend[g.kind] = s.colour;
        if (g.target) svg += Arrow(f, g.position, *g.target, s.colour);
        if (g.kind == "gun" && g.facing) svg += Arrow(f, g.position, g.position + *g.facing * 3.0f, s.colour);
        // A second arrow starts at the target, so the map shows both where the bullet goes and
        // which way it heads from there.
        if (g.kind == "bullet portal" && g.target && g.facing)
            svg += Arrow(f, *g.target, *g.target + *g.facing * 1.5f, s.colour);
        const bool goal = g.kind == "car" || g.kind == "goal";
        // Other kinds get a round marker even if they have an outline, and so does a car, goal or
        // door without one. The off state shows only on the round marker.
        if (g.outline && (goal || g.kind == "door")) {
            const std::vector<Vector3> outline(g.outline->begin(), g.outline->end());
            svg += Polygon(f, outline,
                           std::string("fill=\"") + s.colour + "\" fill-opacity=\"" +
                               (goal ? "0.8" : "0.15") + "\" stroke=\"" + s.colour + "\" stroke-width=\"2\"",
                           g.kind + " " + g.name);
        } else {
            svg += Circle(f, g.position, 0.38f * kScale,
                          std::string("fill=\"") + s.colour + "\" fill-opacity=\"" + (g.on ? "1" : "0.35") +
                              "\" stroke=\"#FFFFFF\" stroke-width=\"1.5\"",
                          g.kind + " " + g.name + (g.on ? "" : " (off)"));
        }
        // SVG places text by its baseline; 4 pixels down brings the 12-pixel letter to about the
        // middle of the marker.
        if (*s.symbol)
            svg += "<text x=\"" + F(f.X(g.position.x)) + "\" y=\"" + F(f.Y(g.position.z) + 4) +
                   "\" text-anchor=\"middle\" fill=\"#FFFFFF\" font-weight=\"bold\">" + s.symbol +
                   "</text>\n";
    }
    // A line needs two points; a shorter trail adds no legend row either.
    if (trail.size() > 1) {
        svg += "<polyline points=\"" + Points(f, trail) +
               "\" fill=\"none\" stroke=\"#F28C28\" stroke-width=\"3\" stroke-linejoin=\"round\" "
               "stroke-opacity=\"0.9\"/>\n";
        legend["the cat's way (winning replay)"] = "#F28C28";
    }
    if (layout.catStart) {
        svg += Circle(f, *layout.catStart, 0.4f * kScale,
                      "fill=\"#F28C28\" stroke=\"#FFFFFF\" stroke-width=\"2.5\"", "the cat's start");
        legend["cat start"] = "#F28C28";
    }

    // y is the text's baseline. Each swatch runs from 10 pixels above it to 2 below, which lines
    // it up with its label.
    float y = 24;
    const float x = f.width() + 10;
    svg += "<text x=\"" + F(x) + "\" y=\"" + F(y) +
           "\" fill=\"#FFFFFF\" font-weight=\"bold\" font-size=\"15\">" + Escape(scene) + "</text>\n";
    y += 22;
    for (const auto& [label, colour] : legend) {
        svg += "<rect x=\"" + F(x) + "\" y=\"" + F(y - 10) + "\" width=\"14\" height=\"12\" fill=\"" +
               colour + "\" stroke=\"#FFFFFF\" stroke-width=\"0.5\"/>\n";
        svg += "<text x=\"" + F(x + 20) + "\" y=\"" + F(y) + "\" fill=\"#FFFFFF\">" + Escape(label) +
               "</text>\n";
        y += 18;
    }
    svg += "</svg>\n";
    return svg;
}

bool WriteLevelMap(const LevelLayout& layout, const std::string& scene, const std::vector<Vector3>& trail,
                   const std::filesystem::path& file, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << LevelMapSvg(layout, scene, trail);
    out.close();
    // Checked after close, because buffered text may only reach the disk then. A failed open,
    // write or close all leave the stream in a failed state, so this one test covers them.
    if (!out) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace levelcheck
