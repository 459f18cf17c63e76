/*
 * Carries log lines from the Debug calls to their readers and renders colour markup for a
 * terminal. A line goes to the current Runtime's log, which stores it if capture is on and then
 * passes it to each sink; with no Runtime it goes to stderr. The rendering functions stand apart
 * from that path: they work on text alone and either turn tags into ANSI codes or strip them.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Runtime.h"

namespace engine {

void LogSystem::Write(LogType type, std::string_view text) {
    LogLine line{type, clock ? clock() : 0.0, std::string(text)};
    if (captureEnabled_) {
        if (captured_.size() >= kCaptureLimit) {
            // Drops the older half in one go, so the costly shift of the vector is rare instead of
            // happening on each new line. At a limit of 1000, 500 lines would go and dropped_
            // would grow by 500.
            const size_t drop = captured_.size() / 2;
            captured_.erase(captured_.begin(), captured_.begin() + static_cast<std::ptrdiff_t>(drop));
            dropped_ += drop;
        }
        captured_.push_back(line);
    }
    // Copy: a sink may add or remove sinks.
    auto sinks = sinks_;
    // Works on the list as it was when the line arrived: a sink added meanwhile first hears the
    // next line, and one removed meanwhile still gets this one.
    for (const auto& entry : sinks)
        entry.sink(line);
}

int LogSystem::AddSink(Sink sink) {
    int id = nextId_++;
    sinks_.push_back({id, std::move(sink)});
    return id;
}

void LogSystem::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const SinkEntry& e) { return e.id == id; });
}

// Searches captured lines only, so text logged while capture was off or already dropped is not
// found.
bool LogSystem::Contains(std::string_view fragment) const {
    for (const auto& line : captured_)
        if (line.text.find(fragment) != std::string::npos) return true;
    return false;
}

// Counts lines, not occurrences: a line holding the fragment twice adds one.
int LogSystem::Count(std::string_view fragment) const {
    int n = 0;
    for (const auto& line : captured_)
        if (line.text.find(fragment) != std::string::npos) ++n;
    return n;
}

static void WriteLine(LogType type, std::string_view text) {
    if (Runtime* rt = Runtime::CurrentOrNull()) {
        rt->log().Write(type, text);
        return;
    }
    // The precision argument is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void Debug::Log(std::string_view text) {
    WriteLine(LogType::Log, text);
}
void Debug::LogWarning(std::string_view text) {
    WriteLine(LogType::Warning, text);
}
void Debug::LogError(std::string_view text) {
    WriteLine(LogType::Error, text);
}

namespace detail {
void LogException(std::string_view what, const char* message) {
    Debug::LogError("Exception in " + std::string(what) + ": " + message);
}
}  // namespace detail

namespace {

// ANSI colour for a colour name or #RRGGBB value of a <color=...> tag.
std::string AnsiForColor(std::string_view value) {
    struct Named {
        const char* name;
        int r, g, b;
    };
    static const Named kNamed[] = {
        {"red", 255, 0, 0},       {"green", 0, 200, 0},     {"blue", 80, 120, 255},   {"yellow", 255, 220, 0},
        {"cyan", 0, 220, 220},    {"magenta", 255, 0, 255}, {"white", 255, 255, 255}, {"black", 0, 0, 0},
        {"orange", 255, 165, 0},  {"lime", 0, 255, 0},      {"grey", 160, 160, 160},  {"gray", 160, 160, 160},
        {"purple", 160, 80, 255}, {"aqua", 0, 255, 255},    {"brown", 165, 42, 42},   {"olive", 128, 128, 0},
    };
    // A negative r means that no colour was recognised; it stays so after an unknown name or a
    // failed parse.
    int r = -1, g = 0, b = 0;
    if (!value.empty() && value[0] == '#' && value.size() >= 7) {
        unsigned rr, gg, bb;
        // Reads exactly six digits, so anything after them is ignored: #FF8000 gives 255, 128, 0.
        if (std::sscanf(std::string(value.substr(1, 6)).c_str(), "%2x%2x%2x", &rr, &gg, &bb) == 3) {
            r = static_cast<int>(rr);
            g = static_cast<int>(gg);
            b = static_cast<int>(bb);
        }
    } else {
        for (const auto& n : kNamed) {
            if (value == n.name) {
                r = n.r;
                g = n.g;
                b = n.b;
            }
        }
    }
    if (r < 0) return "";
    char buf[32];
    std::snprintf(buf, sizeof buf, "\x1b[38;2;%d;%d;%dm", r, g, b);
    return buf;
}

}  // namespace

// Each check can only veto colour. An empty NO_COLOR counts as unset.
bool TerminalWantsColour(bool isTerminal) {
    if (!isTerminal) return false;
    if (const char* noColor = std::getenv("NO_COLOR"); noColor && *noColor) return false;
    if (const char* term = std::getenv("TERM"); term && std::string_view(term) == "dumb") return false;
    return true;
}

std::string RenderLogForTerminal(std::string_view text, bool ansi) {
    std::string out;
    out.reserve(text.size());
    std::vector<std::string> colourStack;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool handled = true;
                if (tag.rfind("color=", 0) == 0) {
                    std::string_view value = tag.substr(6);
                    if (!value.empty() && (value.front() == '"' || value.front() == '\''))
                        value.remove_prefix(1);
                    if (!value.empty() && (value.back() == '"' || value.back() == '\''))
                        value.remove_suffix(1);
                    std::string code = ansi ? AnsiForColor(value) : "";
                    // An unknown colour is pushed too, as an empty code, so that its closing tag
                    // pops its own entry and not that of the enclosing colour.
                    colourStack.push_back(code);
                    out += code;
                } else if (tag == "/color") {
                    if (!colourStack.empty()) colourStack.pop_back();
                    if (ansi) {
                        out += "\x1b[0m";
                        // The reset ends all colour, so the enclosing one has to be sent again:
                        // with blue nested in red, closing blue emits the reset and then red.
                        if (!colourStack.empty()) out += colourStack.back();
                    }
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
                    if (ansi) out += tag == "b" ? "\x1b[1m" : tag == "i" ? "\x1b[3m" : "\x1b[22;23m";
                } else {
                    // Unknown tags are ordinary text. Only the '<' is copied below before scanning
                    // goes on, so "<T>" comes out unchanged.
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    // Keeps a colour left open in the text from running on into later terminal output.
    if (ansi && !colourStack.empty()) out += "\x1b[0m";
    return out;
}

}  // namespace engine
