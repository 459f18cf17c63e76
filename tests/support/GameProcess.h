#pragma once
// Runs the real catgetaway executable from a test, in a scratch folder of its own, and reads what
// it wrote: exit status, terminal output, the --log file.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct LogEntry {
    double time = 0;   // the real clock of the run, seconds
    std::string text;  // the exact line
};

struct GameRun {
    int exitCode = -1;   // -1 when the program did not exit normally
    std::string output;  // stdout and stderr together
    std::vector<LogEntry> log;

    std::optional<LogEntry> First(const std::string& fragment) const;
    int Count(const std::string& fragment) const;
    // The whole log, for failure messages.
    std::string Dump() const;
};

class GameProcess {
public:
    // Creates a scratch folder, removed with the object.
    GameProcess();
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The data folder the runs share unless a test passes its own --data-dir.
    std::filesystem::path dataDir() const { return root_ / "data"; }

    // Runs `catgetaway <args>` with a --log file (unless `withLog` is false). No shell is
    // involved in building the arguments: each element is one argument.
    GameRun Run(const std::vector<std::string>& args, bool withLog = true);
    // The arguments of a headless run of `seconds` on dataDir(), followed by `more`: what every
    // flow test's run starts with.
    std::vector<std::string> HeadlessArgs(double seconds, const std::vector<std::string>& more = {}) const;
    // `catgetaway prefs --data-dir <dataDir> <args>`.
    GameRun Prefs(const std::vector<std::string>& args);
    // Another of the project's programs (a tool), with its output captured and no log file.
    GameRun RunProgram(const std::string& binary, const std::vector<std::string>& args);

private:
    std::filesystem::path root_;
    int runs_ = 0;
};

std::vector<LogEntry> ReadLogFile(const std::filesystem::path& file);

}  // namespace testsupport
