#pragma once
// Engine log: one line per call, written to every sink of the current Runtime (terminal, the
// --log file, and an in-memory capture tests read). Safe to call with no Runtime: the line then
// goes to stderr only.

#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error };

struct LogLine {
    LogType type = LogType::Log;
    double realTime = 0;  // seconds of the real clock when the line was written
    std::string text;     // the exact text, colour tags included
};

// Where log lines go. Owned by the Runtime; sinks live as long as it does.
class LogSystem {
public:
    using Sink = std::function<void(const LogLine&)>;

    void Write(LogType type, std::string_view text);

    // Sinks are called in the order they were added.
    int AddSink(Sink sink);
    void RemoveSink(int id);

    // In-memory capture, on by default; tests read it. It keeps the most recent lines: once it
    // holds kCaptureLimit lines, the oldest half is dropped (a component that logs every frame
    // must not grow it for the whole run). The reference lives as long as the LogSystem.
    static constexpr size_t kCaptureLimit = 20000;
    const std::vector<LogLine>& Captured() const { return captured_; }
    // Lines dropped from the front of the capture so far.
    size_t DroppedCount() const { return dropped_; }
    void ClearCaptured() { captured_.clear(); }
    void SetCaptureEnabled(bool on) { captureEnabled_ = on; }
    // True when some captured line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    // Number of captured lines that contain `fragment`.
    int Count(std::string_view fragment) const;

    // Set by the Runtime so lines carry the real clock.
    std::function<double()> clock;

private:
    struct SinkEntry {
        int id;
        Sink sink;
    };
    std::vector<SinkEntry> sinks_;
    std::vector<LogLine> captured_;
    size_t dropped_ = 0;
    bool captureEnabled_ = true;
    int nextId_ = 1;
};

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
};

namespace detail {
void LogException(std::string_view what, const char* message);
}  // namespace detail

// Runs `call` and logs anything it throws as one error line, "Exception in <what>: <message>",
// instead of letting it escape: a callback's failure must not break the code that called it (the
// rest of a frame, the other listeners of an event).
template <class F>
void CallLoggingExceptions(std::string_view what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        detail::LogException(what, e.what());
    } catch (...) {
        detail::LogException(what, "unknown exception");
    }
}

// Terminal rendering of a log line: the toolkit's <color=...>…</color> tags become ANSI colours
// when `ansi` is true and are stripped otherwise. <b> and <i> tags are treated the same way.
std::string RenderLogForTerminal(std::string_view text, bool ansi);

// Whether log lines to a stream get colours: only on a terminal (`isTerminal`), and not when the
// user asked for none (NO_COLOR set to anything, or TERM=dumb).
bool TerminalWantsColour(bool isTerminal);

}  // namespace engine
