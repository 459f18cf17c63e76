#pragma once
// The catgetaway command line. Other layers add their own flags (the toolkit's --analytics-log)
// with RegisterFlag from a static initialiser; their values reach them through
// RuntimeOptions::flags.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

struct AppOptions {
    RuntimeOptions runtime;
    bool headlessRequested = false;
    std::optional<double> seconds;  // stop once the real clock reaches this (not the scaled game clock)
    std::optional<int> frames;      // stop after this many frames
    std::string firstScene;         // empty: build index 0
    std::filesystem::path inputScript;
    std::filesystem::path recordInput;
    std::filesystem::path reportFile;
    std::filesystem::path screenshot;      // PNG of the last frame
    std::optional<std::string> wallClock;  // ISO 8601 local time the simulated clock starts at
    // --network (or --offline); unset: Online for a headless run, Real for a windowed one.
    std::optional<RuntimeOptions::Network> network;
    bool help = false;
};

struct ParseResult {
    bool ok = true;
    std::string error;  // what was wrong, for the usage message
};

// Parses the options of a game run (not a subcommand). `args` excludes the program name.
ParseResult ParseCommandLine(const std::vector<std::string>& args, AppOptions& out);
std::string UsageText();

// Every file the run will write, with the option that names it ("--report", path): the engine's
// own and the registered flags marked as output files.
std::vector<std::pair<std::string, std::filesystem::path>> OutputFiles(const AppOptions& options);

// The default data folder: $XDG_DATA_HOME/cat-getaway, else ~/.local/share/cat-getaway.
std::filesystem::path DefaultDataDir();

struct FlagSpec {
    FlagSpec(std::string name, std::string argument, std::string help, bool repeatable = false,
             std::function<std::string(const std::string&)> check = {})
        : name(std::move(name)),
          argument(std::move(argument)),
          help(std::move(help)),
          repeatable(repeatable),
          check(std::move(check)) {}

    std::string name;      // "--analytics-log"
    std::string argument;  // "FILE", or empty for a switch
    std::string help;
    // May be given more than once: every value goes to RuntimeOptions::repeatedFlags.
    bool repeatable = false;
    // Checks a value while the command line is read: empty when it is fine, else what is wrong
    // (the program then prints it with the usage and exits with status 2).
    std::function<std::string(const std::string&)> check;
    // The argument names a file the run writes (checked before the run starts).
    bool outputFile = false;
};
// Returns true so that it can initialise a namespace-scope constant.
bool RegisterFlag(FlagSpec flag);

}  // namespace engine
