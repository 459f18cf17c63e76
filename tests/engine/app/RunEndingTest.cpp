// How a run of the real program ends when something is wrong: files it cannot write (checked
// before it starts, and write errors while it runs), Ctrl-C and SIGTERM, and a start-up that
// cannot go on. Each ends with the documented status, says why last, and writes its report.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/ChildProcess.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using testsupport::GameProcess;
using testsupport::GameRun;

nlohmann::json ReadReport(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// The last line the program wrote.
std::string LastLine(const std::string& output) {
    std::string text = output;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    const size_t start = text.rfind('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

TEST(RunEndingTest, FilesTheRunCannotWriteAreRefusedBeforeItStarts) {
    GameProcess game;
    const fs::path missing = game.root() / "no" / "such" / "folder";
    fs::create_directories(game.root() / "a-folder");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        // Renamed over, the device would have become a regular file.
        {{"--report", "/dev/null"}, "--report: /dev/null is not a regular file (it is a device)"},
        {{"--log", "/dev/full"}, "--log: /dev/full is not a regular file (it is a device)"},
        {{"--log", (game.root() / "a-folder").string()}, "is not a regular file (it is a folder)"},
        {{"--report", (missing / "report.json").string()},
         "the folder " + missing.string() + " does not exist"},
        {{"--analytics-log", (missing / "events.jsonl").string()},
         "--analytics-log: cannot write " + (missing / "events.jsonl").string()},
        {{"--record-input", (missing / "input.json").string()}, "--record-input: cannot write"},
        {{"--assets", missing.string()}, "--assets: " + missing.string() + " is not a folder"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--frames", "5", "--data-dir", game.dataDir().string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        GameRun run = game.Run(args, false);
        EXPECT_EQ(run.exitCode, 2) << c.args[0] << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Init Main Controller"), std::string::npos)
            << "the run started: " << run.output;
    }
    EXPECT_FALSE(fs::exists(game.root() / "no")) << "a folder was made for a mistyped path";
    struct stat info {};
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// A file-size limit makes writes fail the way a full disk does, on a regular file. One block is less
// than the start-up's log lines. The limit is the program's alone: its output goes through a pipe
// to a file without one, followed by its exit status.
TEST(RunEndingTest, ALogThatCannotBeWrittenDuringTheRunIsSaidAndFailsIt) {
    GameProcess game;
    const fs::path log = game.root() / "run.txt";
    GameRun run = game.RunProgram(
        "/bin/sh", {"-c", "{ (ulimit -f 1 && exec \"$0\" \"$@\") 2>&1; echo \"exit status $?\"; } | cat",
                    CATGETAWAY_BINARY, "--headless", "--seconds", "12", "--data-dir", game.dataDir().string(),
                    "--log", log.string()});
    EXPECT_EQ(LastLine(run.output), "exit status 1") << run.output;
    EXPECT_NE(run.output.find("catgetaway: writing the log file " + log.string() + " failed: File too large"),
              std::string::npos)
        << run.output;
}

// Starts the program, waits until its log shows it running, sends `signal` and waits for it.
struct SignalledRun {
    int status = 0;
    std::string log;
};

// `windowed`: the window's loop, on SDL's offscreen driver (which needs no display).
SignalledRun RunUntilSignalled(GameProcess& game, int signal, const fs::path& report, bool windowed) {
    const fs::path log = game.root() / ("signal" + std::to_string(signal) + ".log");
    const std::string data = game.dataDir().string();
    std::vector<std::string> argv{CATGETAWAY_BINARY, "--data-dir", data,           "--log",
                                  log.string(),      "--report",   report.string()};
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    const std::string saved = sanitizerOptions ? sanitizerOptions : "";
    if (windowed) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // In the sanitizer pass: the GL and sound drivers keep memory to the end, which is theirs
        // (see scripts/test).
        if (sanitizerOptions) setenv("ASAN_OPTIONS", (saved + ":detect_leaks=0").c_str(), 1);
        argv.insert(argv.end(), {"--screen", "90x160"});
    } else {
        argv.push_back("--headless");
    }
    const pid_t child = engine::StartChildProcess(argv, "/dev/null");
    unsetenv("SDL_VIDEODRIVER");
    if (sanitizerOptions) setenv("ASAN_OPTIONS", saved.c_str(), 1);
    SignalledRun result;
    if (child < 0) return result;
    // A run without a limit goes at the speed of a real one; the first frame logs this line.
    for (int i = 0; i < 1000; ++i) {
        std::ifstream in(log);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("Init Main Controller") != std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, signal);
    waitpid(child, &result.status, 0);
    std::ifstream in(log);
    result.log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
}

TEST(RunEndingTest, CtrlCAndSigtermEndTheRunAsClosingTheWindowDoes) {
    for (const auto& [signal, windowed] : {std::pair{SIGINT, false}, std::pair{SIGTERM, false},
                                           std::pair{SIGINT, true}, std::pair{SIGTERM, true}}) {
        SCOPED_TRACE(std::string(windowed ? "windowed, " : "headless, ") +
                     (signal == SIGINT ? "SIGINT" : "SIGTERM"));
        GameProcess game;
        const fs::path report = game.root() / "report.json";
        const SignalledRun run = RunUntilSignalled(game, signal, report, windowed);
        ASSERT_TRUE(WIFEXITED(run.status)) << "killed by the signal instead of ending the run";
        EXPECT_EQ(WEXITSTATUS(run.status), 128 + signal);
        const nlohmann::json json = ReadReport(report);
        ASSERT_FALSE(json.is_discarded()) << "no report";
        EXPECT_EQ(json["exitCode"], 128 + signal);
        // The toolkit saves its user-activity record when it hears the app quit.
        GameRun saved = game.Prefs({"get", "OrbFirebaseUserActive"});
        EXPECT_EQ(saved.exitCode, 0) << saved.output << run.log;
        EXPECT_NE(saved.output.find("\"UserActiveSession\":1"), std::string::npos) << saved.output;
    }
}

TEST(RunEndingTest, AStartUpThatCannotGoOnEndsWithStatusOneAndItsMessageLast) {
    GameProcess game;
    const fs::path assets = game.root() / "assets";
    fs::copy(fs::path(CATGETAWAY_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    const fs::path noSettings = game.root() / "assets-without-settings";
    fs::copy(assets, noSettings, fs::copy_options::recursive);
    fs::remove(noSettings / "settings" / "FirebaseSettingsData.json");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string says;
    };
    const Case cases[] = {
        {"an empty level list", {"--set", "level_config=[]"}, "No level to load: the level list is empty"},
        {"a list that is not JSON", {"--set", "level_config=Level1,Level2"}, "No level to load"},
        {"a number too large in the list", {"--set", "level_config=[1e400]"}, "No level to load"},
        {"a level that does not load",
         {"--set", "level_config=[\"Nowhere\"]"},
         "The level scene 'Nowhere' (level 1 of level_config) could not be loaded"},
        {"no toolkit settings",
         {"--assets", noSettings.string()},
         "without the settings asset \"FirebaseSettingsData\" (" +
             (noSettings / "settings" / "FirebaseSettingsData.json").string() + ")"},
    };
    for (const Case& c : cases) {
        const fs::path report = game.root() / "report.json";
        fs::remove(report);
        std::vector<std::string> args{
            "--headless", "--seconds",    "30", "--data-dir", game.dataDir().string(),
            "--report",   report.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        GameRun run = game.Run(args);
        EXPECT_EQ(run.exitCode, 1) << c.what << "\n" << run.output;
        const std::string last = LastLine(run.output);
        EXPECT_EQ(last.rfind("catgetaway: cannot start: ", 0), 0u) << c.what << ": " << last;
        EXPECT_NE(last.find(c.says), std::string::npos) << c.what << ": " << last;
        const nlohmann::json json = ReadReport(report);
        EXPECT_EQ(json["exitCode"], 1) << c.what;
        // It stops when the trouble is found, not when --seconds runs out.
        EXPECT_LT(json["realTime"].get<double>(), 12.0) << c.what;
    }
}

TEST(RunEndingTest, ARunThatCannotStartWritesItsReport) {
    GameProcess game;
    const fs::path report = game.root() / "report.json";
    GameRun run = game.Run({"--headless", "--frames", "5", "--scene", "Nowhere", "--data-dir",
                            game.dataDir().string(), "--report", report.string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(ReadReport(report)["exitCode"], 1);
}

TEST(RunEndingTest, TheLogFileIsPlainText) {
    GameProcess game;
    GameRun run = game.Run({"--headless", "--seconds", "3", "--data-dir", game.dataDir().string()});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(run.First("Firebase Initialized: True")) << run.Dump();
    for (const testsupport::LogEntry& line : run.log)
        EXPECT_EQ(line.text.find("<color"), std::string::npos) << line.text;
}

}  // namespace
