/*
 * Turns the argument list into AppOptions in one pass from left to right that stops at the first
 * mistake. Flags added by other layers sit in one shared list, which the parser, the usage text
 * and the list of output files all read, so registration has to come before any of them runs.
 * Built-in names are matched first, so a registered flag cannot replace one. When an option is
 * repeated the later value replaces the earlier, except for --set and the flags marked repeatable,
 * which keep each value in order.
 */
#include "engine/app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "engine/core/StringFormat.h"

namespace engine {

namespace {

// A run long enough for anything a person or a script means; a typo with more digits is refused.
constexpr double kMostSeconds = 1e9;
// The game clock moves at most 0.25 s a frame, so a longer frame only stretches the real clock.
constexpr double kLongestFrame = 1.0;
constexpr int kLargestScreenSide = 16384;

// Digits with an optional fraction ("15", "1.5"): the way a person writes a length of time. Signs,
// exponents, group separators, white space, "NaN" and "Infinity" are refused: each of them has
// turned a typo into a run that never ends (or "1,5" into fifteen seconds).
std::optional<double> ParsePlainNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    // At least one digit must come before the point, so ".5" is refused while "0.5" passes.
    if (i == 0) return std::nullopt;
    if (i < text.size()) {
        if (text[i] != '.') return std::nullopt;
        const size_t fraction = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        // A point needs digits after it and nothing behind them: for "1.5" fraction is 2 and i
        // ends at 3, the size, but "15." stops with i equal to fraction, and "1.5s" stops short of
        // the end.
        if (i == fraction || i != text.size()) return std::nullopt;
    }
    double value = 0;
    // from_chars ignores the locale, so the point is the decimal separator on every machine. The
    // scan above has settled the form; what can still fail here is the range, as with a number of
    // 400 digits.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Digits only, within int.
std::optional<int> ParsePlainCount(std::string_view text) {
    // from_chars would take a leading minus for an int, so the digit test has to come first to
    // keep "-5" out.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone may still overflow: "2147483648" is one above the largest int and is refused,
    // not clamped.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A whole number, negative ones included (they wrap into the generator's 64-bit seed).
std::optional<uint64_t> ParseSeed(std::string_view text) {
    // The minus is split off because from_chars does not accept one for an unsigned type; a lone
    // "-" leaves no digits and is refused below.
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // The lowest negative seed is -9223372036854775808, the bottom of the signed 64-bit range.
    // Without a minus the whole unsigned range is open, up to 18446744073709551615.
    if (negative && value > static_cast<uint64_t>(INT64_MAX) + 1) return std::nullopt;
    // Two's complement negation in unsigned arithmetic, where wrapping is well defined: "-1" has
    // value 1 and becomes 18446744073709551615, and "-0" wraps back to 0.
    return negative ? ~value + 1 : value;
}

// The list is a local static, built on first use, because RegisterFlag is called from static
// initialisers of other source files, whose order is not fixed. A namespace-scope vector might not
// be constructed yet at that point.
std::vector<FlagSpec>& RegisteredFlags() {
    static std::vector<FlagSpec> flags;
    return flags;
}
}  // namespace

std::vector<std::pair<std::string, std::filesystem::path>> OutputFiles(const AppOptions& options) {
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    const std::pair<const char*, const std::filesystem::path*> own[] = {
        {"--log", &options.runtime.logFile},
        {"--report", &options.reportFile},
        {"--record-input", &options.recordInput},
        {"--screenshot", &options.screenshot},
    };
    // An empty path counts as an option not given, so it adds nothing to check.
    for (const auto& [flag, file] : own)
        if (!file->empty()) files.emplace_back(flag, *file);
    for (const FlagSpec& f : RegisteredFlags()) {
        auto it = options.runtime.flags.find(f.name);
        if (f.outputFile && it != options.runtime.flags.end()) files.emplace_back(f.name, it->second);
    }
    return files;
}

bool RegisterFlag(FlagSpec flag) {
    RegisteredFlags().push_back(std::move(flag));
    return true;
}

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset and falls through to the next choice. With
    // neither variable usable, the last return gives a path relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "cat-getaway";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "cat-getaway";
    return std::filesystem::path("cat-getaway-data");
}

std::string UsageText() {
    std::ostringstream out;
    out << "usage: catgetaway [options]\n"
           "       catgetaway prefs [--data-dir DIR] list | get KEY | set KEY int|float|string VALUE |"
           " delete KEY | reset\n"
           "\n"
           "options:\n"
           "  --headless            run without a window (simulated clock, as fast as possible)\n"
           "  --screenshot FILE     save the last frame as a PNG (headless too: drawn offscreen)\n"
           "  --seconds S           stop after S seconds of the run's clock and exit 0 (S like 15 or 1.5)\n"
           "  --frames N            stop after N frames and exit 0\n"
           "  --frame-time S        length of a frame in seconds (default 1/60)\n"
           "  --data-dir DIR        save data folder (default $XDG_DATA_HOME/cat-getaway)\n"
           "  --assets DIR          assets folder (default: the game's own)\n"
           "  --scene NAME          first scene (default: build index 0)\n"
           "  --log FILE            write every log line to FILE as \"[seconds] text\"\n"
           "  --set KEY=VALUE       override a remote configuration value (repeatable)\n"
           "  --network MODE        real (the machine's network), online (a local stand-in that answers\n"
           "                        like a reachable internet) or offline; default online headless,\n"
           "                        real in a window\n"
           "  --offline             the same as --network offline\n"
           "  --screen WxH          screen size in pixels (default 1080x1920)\n"
           "  --input FILE          play a recorded input script\n"
           "  --record-input FILE   record the input of this run as a script\n"
           "  --report FILE         write a JSON summary of the run at exit\n"
           "  --wall-clock TIME     start the simulated local clock at TIME (2026-12-24T10:00:00)\n"
           "  --seed N              seed of the engine's random generator\n";
    for (const FlagSpec& f : RegisteredFlags()) {
        std::string left = "  " + f.name + (f.argument.empty() ? "" : " " + f.argument);
        // Help text starts after 24 characters, in line with the fixed options above: "
        // --analytics-log FILE" has 22 and gets two spaces. A left part of 24 or more gets a
        // single space, so the two never run together.
        if (left.size() < 24)
            left.resize(24, ' ');
        else
            left += ' ';
        out << left << f.help << "\n";
    }
    out << "  --help                this text\n";
    return out.str();
}

ParseResult ParseCommandLine(const std::vector<std::string>& args, AppOptions& out) {
    // Options read before the mistake stay written in out, so a caller must not use it once ok is
    // false.
    auto fail = [](std::string message) { return ParseResult{false, std::move(message)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as it stands, even one that begins with dashes: "--log
        // --headless" logs to a file named "--headless". Moving i here keeps the loop from reading
        // the value as an option.
        auto value = [&](std::string& into) -> bool {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a mistake further along is still reported in place
            // of the help text.
            out.help = true;
        } else if (a == "--headless") {
            out.headlessRequested = true;
        } else if (a == "--offline") {
            // Shares its field with --network, so the later of the two wins: "--offline --network
            // real" ends as Real.
            out.network = RuntimeOptions::Network::Offline;
        } else if (a == "--network") {
            if (!value(v)) return fail("--network needs real, online or offline");
            if (v == "real") {
                out.network = RuntimeOptions::Network::Real;
            } else if (v == "online") {
                out.network = RuntimeOptions::Network::Online;
            } else if (v == "offline") {
                out.network = RuntimeOptions::Network::Offline;
            } else {
                return fail("--network: '" + v + "' is not real, online or offline");
            }
        } else if (a == "--seconds" || a == "--frame-time") {
            if (!value(v)) return fail(a + " needs a number of seconds");
            auto d = ParsePlainNumber(v);
            if (!d)
                return fail(
                    a + ": '" + v +
                    "' is not a number of seconds (digits with an optional fraction, like 15 or 1.5)");
            if (a == "--seconds") {
                // Zero is accepted, and the run then ends before its first step, because the limit
                // is tested ahead of each one.
                if (*d > kMostSeconds)
                    return fail("--seconds: " + v + " is more than the " + FormatDouble(kMostSeconds) +
                                " seconds a run may last");
                out.seconds = *d;
            } else {
                // The number parser lets zero through, but the windowed loop divides by the frame
                // length.
                if (*d <= 0) return fail("--frame-time must be above 0");
                if (*d > kLongestFrame)
                    return fail("--frame-time: " + v + " is longer than the " + FormatDouble(kLongestFrame) +
                                " second a frame may last");
                out.runtime.frameTime = *d;
            }
        } else if (a == "--frames") {
            if (!value(v)) return fail("--frames needs a count");
            auto n = ParsePlainCount(v);
            if (!n)
                return fail("--frames: '" + v +
                            "' is not a frame count (a whole number from 0 to 2147483647)");
            out.frames = *n;
        } else if (a == "--seed") {
            if (!value(v)) return fail("--seed needs a number");
            auto n = ParseSeed(v);
            if (!n) return fail("--seed: '" + v + "' is not a whole number");
            out.runtime.randomSeed = *n;
        } else if (a == "--data-dir") {
            if (!value(v)) return fail("--data-dir needs a folder");
            out.runtime.dataDir = v;
        } else if (a == "--assets") {
            if (!value(v)) return fail("--assets needs a folder");
            out.runtime.assetsDir = v;
        } else if (a == "--scene") {
            if (!value(v)) return fail("--scene needs a scene name");
            out.firstScene = v;
        } else if (a == "--log") {
            if (!value(v)) return fail("--log needs a file");
            out.runtime.logFile = v;
        } else if (a == "--input") {
            if (!value(v)) return fail("--input needs a file");
            out.inputScript = v;
        } else if (a == "--record-input") {
            if (!value(v)) return fail("--record-input needs a file");
            out.recordInput = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return fail("--screenshot needs a PNG file");
            out.screenshot = v;
        } else if (a == "--report") {
            if (!value(v)) return fail("--report needs a file");
            out.reportFile = v;
        } else if (a == "--wall-clock") {
            if (!value(v)) return fail("--wall-clock needs a local time like 2026-12-24T10:00:00");
            // Kept as text here; RunMain parses it and refuses a bad time with its own message.
            out.wallClock = v;
        } else if (a == "--set") {
            if (!value(v)) return fail("--set needs KEY=VALUE");
            // Splits at the first equals sign, so "a=b=c" sets "a" to "b=c" and "a=" gives an
            // empty value, while "=b" has no key and is refused.
            size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0) return fail("--set: '" + v + "' is not KEY=VALUE");
            out.runtime.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--screen") {
            if (!value(v)) return fail("--screen needs WxH");
            // A second "x" lands in the height text and fails its digit test, so "10x20x30" is
            // refused.
            size_t x = v.find('x');
            auto w =
                x == std::string::npos ? std::nullopt : ParsePlainCount(std::string_view(v).substr(0, x));
            auto h =
                x == std::string::npos ? std::nullopt : ParsePlainCount(std::string_view(v).substr(x + 1));
            if (!w || !h || *w <= 0 || *h <= 0 || *w > kLargestScreenSide || *h > kLargestScreenSide)
                return fail("--screen: '" + v + "' is not WIDTHxHEIGHT (each from 1 to " +
                            std::to_string(kLargestScreenSide) + " pixels)");
            out.runtime.screenWidth = *w;
            out.runtime.screenHeight = *h;
        } else {
            bool known = false;
            // Each name should be registered once: the loop does not stop at a match, so a second
            // entry of the same name would read a further argument.
            for (const FlagSpec& f : RegisteredFlags()) {
                if (a != f.name) continue;
                known = true;
                if (f.argument.empty()) {
                    // A switch has no value of its own, so "1" is stored to make its entry present
                    // in the map.
                    out.runtime.flags[f.name] = "1";
                } else {
                    if (!value(v)) return fail(a + " needs " + f.argument);
                    // An empty std::function throws when called, so flags without a check skip it.
                    // The check runs before the value is stored.
                    if (f.check)
                        if (std::string problem = f.check(v); !problem.empty())
                            return fail(a + ": " + problem);
                    if (f.repeatable) {
                        out.runtime.repeatedFlags[f.name].push_back(v);
                    } else {
                        out.runtime.flags[f.name] = v;
                    }
                }
            }
            // Stray words without dashes end up here too, since there are no positional arguments.
            if (!known) return fail("unknown option '" + a + "'");
        }
    }
    return {};
}

}  // namespace engine
