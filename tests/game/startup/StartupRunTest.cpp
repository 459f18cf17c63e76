// The real program from launch to the first level: the order and timing of the start-up chain,
// the user-activity counters across runs, and --set overrides of the start-up values.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct LogEntry {
    double time;
    std::string text;
};

// One folder per test for the data, the logs and the program's output.
class StartupRunTest : public ::testing::Test {
protected:
    StartupRunTest() {
        static std::atomic<int> counter{0};
        root_ = fs::temp_directory_path() /
                ("catgetaway-startup-run-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~StartupRunTest() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path DataDir() const { return root_ / "data"; }

    static std::string Quote(const std::string& arg) {
        std::string out = "'";
        for (char c : arg)
            out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }

    // Runs the game headless for 15 s on the test's data folder; returns the exit status and
    // reads the log file into `entries`.
    int RunGame(const std::vector<std::string>& extra, std::vector<LogEntry>& entries) {
        const fs::path logFile = root_ / ("run" + std::to_string(++runs_) + ".log");
        std::string command = Quote(CATGETAWAY_BINARY) + " --headless --seconds 15 --log " + Quote(logFile) +
                              " --data-dir " + Quote(DataDir());
        for (const std::string& arg : extra)
            command += " " + Quote(arg);
        command += " >" + Quote(root_ / "out.txt") + " 2>&1";
        const int status = std::system(command.c_str());
        entries = ReadLog(logFile);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static std::vector<LogEntry> ReadLog(const fs::path& file) {
        std::vector<LogEntry> entries;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            // "[   12.345] text"
            const size_t close = line.find("] ");
            if (line.empty() || line[0] != '[' || close == std::string::npos) continue;
            entries.push_back({std::stod(line.substr(1, close - 1)), line.substr(close + 2)});
        }
        return entries;
    }

    // The saved user-activity record, read with the program's own prefs command.
    nlohmann::json UserActive() {
        const fs::path out = root_ / "prefs.txt";
        const std::string command = Quote(CATGETAWAY_BINARY) + " prefs --data-dir " + Quote(DataDir()) +
                                    " get OrbFirebaseUserActive >" + Quote(out);
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(out);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return nlohmann::json::parse(text, nullptr, false);
    }

    static std::optional<LogEntry> First(const std::vector<LogEntry>& entries, const std::string& fragment) {
        for (const LogEntry& e : entries)
            if (e.text.find(fragment) != std::string::npos) return e;
        return std::nullopt;
    }

    static std::string Dump(const std::vector<LogEntry>& entries) {
        std::string out;
        for (const LogEntry& e : entries)
            out += "  [" + std::to_string(e.time) + "] " + e.text + "\n";
        return out;
    }

private:
    fs::path root_;
    int runs_ = 0;
};

TEST_F(StartupRunTest, ChainRunsInOrderWithItsWaits) {
    std::vector<LogEntry> log;
    ASSERT_EQ(RunGame({"--wall-clock", "2026-03-02T10:00:00"}, log), 0) << Dump(log);

    const auto init = First(log, "Init Main Controller");
    const auto bootstrap = First(log, "Firebase Initialized: True");
    const auto fetchDone = First(log, "Fetch Done");
    const auto copy = First(log, "====> time_show_load_item_trail a:1");
    const auto ads = First(log, "======> Start Init Ads");
    const auto loadingEnd = First(log, "loading_end");
    const auto level = First(log, "[Scene] Level1 activated (build index 1)");
    ASSERT_TRUE(init && bootstrap && fetchDone && copy && ads && loadingEnd && level) << Dump(log);

    EXPECT_LT(init->time, 0.1);
    EXPECT_NEAR(bootstrap->time, init->time + 2.0, 0.05);
    EXPECT_NEAR(fetchDone->time, bootstrap->time, 1e-9) << "the bootstrap's lines come in one frame";
    EXPECT_NEAR(copy->time, bootstrap->time + 1.0, 0.05);
    EXPECT_NEAR(ads->time, copy->time, 1e-9);
    EXPECT_NEAR(level->time, copy->time + 8.0, 0.05);
    EXPECT_NEAR(loadingEnd->time, level->time, 1e-9);
    EXPECT_EQ(First(log, "[Scene] Level")->text, level->text) << "no other level before the first";
}

TEST_F(StartupRunTest, LaterRunsCountSessionsAndDays) {
    std::vector<LogEntry> log;
    ASSERT_EQ(RunGame({"--wall-clock", "2026-03-02T10:00:00"}, log), 0) << Dump(log);
    nlohmann::json record = UserActive();
    EXPECT_EQ(record["UserActiveSession"], 1) << record.dump();
    EXPECT_EQ(record["UserActiveDay"], 0) << record.dump();

    ASSERT_EQ(RunGame({"--wall-clock", "2026-03-02T18:30:00"}, log), 0) << Dump(log);
    record = UserActive();
    EXPECT_EQ(record["UserActiveSession"], 2) << record.dump();
    EXPECT_EQ(record["UserActiveDay"], 0) << record.dump();

    ASSERT_EQ(RunGame({"--wall-clock", "2026-03-09T09:00:00"}, log), 0) << Dump(log);
    record = UserActive();
    EXPECT_EQ(record["UserActiveSession"], 3) << record.dump();
    EXPECT_EQ(record["UserActiveDay"], 1) << "a week later is one more active day: " << record.dump();
    EXPECT_TRUE(First(log, "[Scene] Level1 activated")) << Dump(log);
}

TEST_F(StartupRunTest, SetOverridesTheLevelList) {
    std::vector<LogEntry> log;
    ASSERT_EQ(RunGame({"--set", R"(level_config=["Level3","Level1"])"}, log), 0) << Dump(log);
    const auto level = First(log, "[Scene] Level");
    ASSERT_TRUE(level) << Dump(log);
    EXPECT_EQ(level->text, "[Scene] Level3 activated (build index 3)");
}

TEST_F(StartupRunTest, AgeGatePassesThroughThePlaceholder) {
    std::vector<LogEntry> log;
    ASSERT_EQ(RunGame({"--set", "use_popup_age=true"}, log), 0) << Dump(log);
    const auto popup = First(log, "Age popup is not built yet");
    const auto level = First(log, "[Scene] Level1 activated (build index 1)");
    ASSERT_TRUE(popup && level) << Dump(log);
    EXPECT_NEAR(popup->time, level->time, 1e-9);
}

}  // namespace
