/*
 * Starts programs as child processes and gathers what each run leaves behind into a GameRun. All
 * files lie in one scratch folder per object, numbered by run, so several runs can share the data
 * folder without overwriting each other's output. Run adds the log option and hands over to
 * RunProgram, which does the launching, and Prefs is a thin layer over Run.
 */
#include "support/GameProcess.h"

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <sstream>

#include "engine/platform/ChildProcess.h"

namespace testsupport {

namespace fs = std::filesystem;

// Returns a copy of the earliest matching entry, so the result outlives the run.
std::optional<LogEntry> GameRun::First(const std::string& fragment) const {
    for (const LogEntry& e : log)
        if (e.text.find(fragment) != std::string::npos) return e;
    return std::nullopt;
}

// Counts matching lines, not occurrences: a line holding the fragment twice adds one.
int GameRun::Count(const std::string& fragment) const {
    int n = 0;
    for (const LogEntry& e : log)
        if (e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

std::string GameRun::Dump() const {
    std::ostringstream out;
    out << "exit " << exitCode << "\n--- output ---\n" << output << "--- log ---\n";
    for (const LogEntry& e : log)
        out << "  [" << e.time << "] " << e.text << "\n";
    return out.str();
}

std::vector<LogEntry> ReadLogFile(const fs::path& file) {
    std::vector<LogEntry> entries;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // "[   12.345] text"
        const size_t close = line.find("] ");
        // Lines without a time stamp are skipped, such as the later lines of a message that spans
        // several.
        if (line.empty() || line[0] != '[' || close == std::string::npos) continue;
        // For "[   12.345] text" the bracket is found at 10, so the nine characters from 1 hold
        // the time, whose leading spaces stod skips, and the text starts at 12.
        entries.push_back({std::stod(line.substr(1, close - 1)), line.substr(close + 2)});
    }
    return entries;
}

// The process id separates test processes running side by side, and the counter separates objects
// within one process.
GameProcess::GameProcess() {
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("catgetaway-process-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A folder left by an earlier process with the same id would otherwise leak old data into this
    // test.
    fs::remove_all(root_);
    fs::create_directories(root_);
}

GameProcess::~GameProcess() {
    std::error_code ignored;
    // The overload with an error code reports failure without throwing, which a destructor must
    // not do.
    fs::remove_all(root_, ignored);
}

namespace {
std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

GameRun GameProcess::Run(const std::vector<std::string>& args, bool withLog) {
    // RunProgram numbers this run's files; the log file takes the same number.
    const fs::path logFile = root_ / ("run" + std::to_string(runs_ + 1) + ".log");
    std::vector<std::string> all = args;
    if (withLog) {
        all.push_back("--log");
        all.push_back(logFile.string());
    }
    GameRun run = RunProgram(CATGETAWAY_BINARY, all);
    if (withLog) run.log = ReadLogFile(logFile);
    return run;
}

GameRun GameProcess::RunProgram(const std::string& binary, const std::vector<std::string>& args) {
    const fs::path outFile = root_ / ("run" + std::to_string(++runs_) + ".out");
    std::vector<std::string> argv{binary};
    argv.insert(argv.end(), args.begin(), args.end());
    GameRun run;
    run.exitCode = engine::RunChildProcess(argv, outFile);
    run.output = ReadWhole(outFile);
    return run;
}

std::vector<std::string> GameProcess::HeadlessArgs(double seconds,
                                                   const std::vector<std::string>& more) const {
    // to_string writes six decimals, so 2.5 seconds is passed as "2.500000".
    std::vector<std::string> args{"--headless", "--seconds", std::to_string(seconds), "--data-dir",
                                  dataDir().string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

GameRun GameProcess::Prefs(const std::vector<std::string>& args) {
    std::vector<std::string> all{"prefs", "--data-dir", dataDir().string()};
    all.insert(all.end(), args.begin(), args.end());
    return Run(all, false);
}

}  // namespace testsupport
