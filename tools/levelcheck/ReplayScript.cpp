/*
 * Turns stick segments into JSON text and back. Both directions keep a running frame count,
 * because an event carries its own start time while a segment carries only a length. Writing drops
 * the waits and lets them show as gaps between start times; reading rebuilds them from those gaps,
 * so a wait after the last hold does not survive the round trip.
 */
#include "ReplayScript.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReading.h"

namespace levelcheck {

namespace {

// Trailing zeros go only when there is a decimal point, so "0.500000" becomes "0.5" and "2.000000"
// becomes "2", while "10" keeps its zero.
std::string Number(double value, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

}  // namespace

std::string ReplayText(const std::vector<StickSegment>& script) {
    std::string out = "[\n";
    int frame = 0;
    bool first = true;
    for (size_t i = 0; i < script.size(); ++i) {
        const StickSegment& s = script[i];
        if (!s.release) {
            // Neighbouring holds of one direction are one press.
            int frames = s.frames;
            while (i + 1 < script.size() && script[i + 1].SameInput(s))
                frames += script[++i].frames;
            out += first ? "  " : ",\n  ";
            first = false;
            // A hold of 10 frames from frame 0 is pressed at 0.5 frames and lasts 9.75, so it ends
            // at 10.25, ahead of a next press at 10.5.
            out += "{\"t\": " + Number((frame + 0.5) * kFrame, "%.6f") + ", \"stick\": [" +
                   Number(s.direction.x, "%.6g") + ", " + Number(s.direction.y, "%.6g") +
                   "], \"for\": " + Number((frames - 0.25) * kFrame, "%.6f") + "}";
            frame += frames;
        } else {
            frame += s.frames;
        }
    }
    out += "\n]\n";
    return out;
}

bool WriteReplay(const std::filesystem::path& file, const std::vector<StickSegment>& script,
                 std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << ReplayText(script);
    // Closing flushes the buffer, so the check below also catches a write that fails only then.
    out.close();
    if (!out) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

std::optional<std::vector<StickSegment>> ReadReplay(const std::filesystem::path& file, std::string& error) {
    nlohmann::json json;
    if (!engine::ReadJsonFile(file, json, error)) return std::nullopt;
    if (!json.is_array()) {
        error = file.string() + ": not a JSON list of input events";
        return std::nullopt;
    }
    std::vector<StickSegment> script;
    int frame = 0;
    for (size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& e = json[i];
        if (!e.is_object() || !e.contains("stick") || !e["stick"].is_array() || e["stick"].size() != 2 ||
            !e.value("t", nlohmann::json()).is_number() || !e.value("for", nlohmann::json()).is_number()) {
            error = file.string() + ": event [" + std::to_string(i) +
                    "] is not a \"stick\" event with \"t\" and \"for\"";
            return std::nullopt;
        }
        // Undoes the writer's offsets: 0.5 frames gives start 0, and 9.75 gives 10 frames.
        // Rounding to the nearest absorbs the error of six decimals.
        const int start = static_cast<int>(std::lround(e["t"].get<double>() / kFrame - 0.5));
        const int frames = static_cast<int>(std::lround(e["for"].get<double>() / kFrame + 0.25));
        if (start < frame) {
            error = file.string() + ": event [" + std::to_string(i) + "] starts before the previous one ends";
            return std::nullopt;
        }
        // With 10 frames covered and a start at 14, a wait of 4 fills the gap; back-to-back holds
        // get none.
        if (start > frame) script.push_back({{}, start - frame, true});
        script.push_back({{e["stick"][0].get<float>(), e["stick"][1].get<float>()}, frames, false});
        frame = start + frames;
    }
    return script;
}

}  // namespace levelcheck
