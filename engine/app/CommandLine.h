#pragma once
// The catgetaway command line. Other layers add their own flags (the toolkit's --analytics-log)
// with RegisterFlag from a static initialiser; their values reach them through
// RuntimeOptions::flags.

#include <filesystem>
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
    bool help = false;
};

struct ParseResult {
    bool ok = true;
    std::string error;  // what was wrong, for the usage message
};

// Parses the options of a game run (not a subcommand). `args` excludes the program name.
ParseResult ParseCommandLine(const std::vector<std::string>& args, AppOptions& out);
std::string UsageText();

// The default data folder: $XDG_DATA_HOME/cat-getaway, else ~/.local/share/cat-getaway.
std::filesystem::path DefaultDataDir();

struct FlagSpec {
    std::string name;      // "--analytics-log"
    std::string argument;  // "FILE", or empty for a switch
    std::string help;
};
// Returns true so that it can initialise a namespace-scope constant.
bool RegisterFlag(FlagSpec flag);

}  // namespace engine
