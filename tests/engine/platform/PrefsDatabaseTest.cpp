#include "engine/platform/PrefsDatabase.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "engine/platform/PlayerPrefs.h"
#include "support/RuntimeFixture.h"

extern char** environ;

namespace {

using engine::PrefEntry;
using engine::PrefsDatabase;
using engine::PrefType;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::vector<fs::path> DamagedCopies(const fs::path& file) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(file.filename().string() + ".damaged-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

class PrefsDatabaseTest : public testsupport::RuntimeFixture {
protected:
    fs::path file() { return runtime().dataDir() / "saves" / "prefs.sqlite"; }

    std::vector<engine::LogLine> Errors() {
        std::vector<engine::LogLine> errors;
        for (const auto& line : log().Captured()) {
            if (line.type == engine::LogType::Error) errors.push_back(line);
        }
        return errors;
    }
};

TEST_F(PrefsDatabaseTest, EachKeyHoldsOneTypeAndOtherTypesReadAsTheDefault) {
    PrefsDatabase prefs(file());
    prefs.SetInt("level", 7);
    prefs.SetFloat("volume", 0.25f);
    prefs.SetString("name", "Tom");

    EXPECT_EQ(prefs.GetInt("level"), 7);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.25f);
    EXPECT_EQ(prefs.GetString("name"), "Tom");
    // Read as another type: the default, as the engine the game was written for does.
    EXPECT_EQ(prefs.GetFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("level", "none"), "none");
    EXPECT_EQ(prefs.GetInt("volume", 3), 3);
    EXPECT_EQ(prefs.GetInt("name", 4), 4);
    // Missing keys, with and without an explicit default.
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetFloat("missing"), 0.0f);
    EXPECT_EQ(prefs.GetString("missing"), "");
    EXPECT_EQ(prefs.GetInt("missing", 1), 1);
    EXPECT_FALSE(prefs.HasKey("missing"));
    EXPECT_TRUE(prefs.HasKey("volume"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PrefsDatabaseTest, SettingAnotherTypeReplacesValueAndType) {
    PrefsDatabase prefs(file());
    prefs.SetInt("key", 5);
    prefs.SetString("key", "five");
    EXPECT_EQ(prefs.GetInt("key", -1), -1);
    EXPECT_EQ(prefs.GetString("key"), "five");
    prefs.SetFloat("key", 5.5f);
    EXPECT_EQ(prefs.GetString("key", "gone"), "gone");
    EXPECT_EQ(prefs.GetFloat("key"), 5.5f);

    const std::vector<PrefEntry> entries = prefs.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].type, PrefType::Float);
    EXPECT_EQ(entries[0].value, "5.5");
}

TEST_F(PrefsDatabaseTest, DeleteKeyAndDeleteAll) {
    PrefsDatabase prefs(file());
    prefs.SetInt("a", 1);
    prefs.SetInt("b", 2);
    prefs.SetString("c", "3");
    prefs.DeleteKey("a");
    prefs.DeleteKey("never-set");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("b"), 2);
    prefs.DeleteAll();
    EXPECT_TRUE(prefs.Entries().empty());
    EXPECT_EQ(prefs.GetString("c", "default"), "default");
    prefs.SetInt("a", 9);  // still usable afterwards
    EXPECT_EQ(PrefsDatabase(file()).GetInt("a"), 9);
}

TEST_F(PrefsDatabaseTest, ValuesSurviveInANewDatabaseObjectExactly) {
    const std::string hostileKey = "x'); DROP TABLE prefs; --";
    const std::string binaryText = std::string("nul\0inside", 10);
    {
        PrefsDatabase prefs(file());
        prefs.SetInt("min", INT_MIN);
        prefs.SetInt("max", INT_MAX);
        prefs.SetFloat("tenth", 0.1f);
        prefs.SetFloat("negative", -1.0e-30f);
        prefs.SetFloat("infinite", INFINITY);
        prefs.SetFloat("nan", NAN);
        prefs.SetString("json",
                        R"({"UserActiveSession":3,"LastActiveDateTime":"2024-05-02T00:00:00+07:00"})");
        prefs.SetString("unicode", "ねこ 🐈");
        prefs.SetString("empty", "");
        prefs.SetString(binaryText, binaryText);
        prefs.SetInt(hostileKey, 1);
        prefs.SetInt("", 42);
    }
    PrefsDatabase prefs(file());
    EXPECT_EQ(prefs.GetInt("min"), INT_MIN);
    EXPECT_EQ(prefs.GetInt("max"), INT_MAX);
    EXPECT_EQ(prefs.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(prefs.GetFloat("negative"), -1.0e-30f);
    EXPECT_EQ(prefs.GetFloat("infinite"), INFINITY);
    EXPECT_TRUE(std::isnan(prefs.GetFloat("nan")));
    EXPECT_EQ(prefs.GetString("json"),
              R"({"UserActiveSession":3,"LastActiveDateTime":"2024-05-02T00:00:00+07:00"})");
    EXPECT_EQ(prefs.GetString("unicode"), "ねこ 🐈");
    EXPECT_TRUE(prefs.HasKey("empty"));
    EXPECT_EQ(prefs.GetString("empty", "default"), "");
    EXPECT_EQ(prefs.GetString(binaryText), binaryText);
    EXPECT_EQ(prefs.GetInt(hostileKey), 1);
    EXPECT_EQ(prefs.GetInt(""), 42);
    EXPECT_EQ(prefs.Entries().size(), 12u);
    EXPECT_TRUE(prefs.isPersistent());
}

TEST_F(PrefsDatabaseTest, EntriesAreSortedAndWrittenAsText) {
    PrefsDatabase prefs(file());
    prefs.SetString("b", "bee");
    prefs.SetFloat("c", 1.0f / 3.0f);
    prefs.SetInt("a", -12);
    const std::vector<PrefEntry> entries = prefs.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].type, PrefType::Int);
    EXPECT_EQ(entries[0].value, "-12");
    EXPECT_EQ(entries[1].value, "bee");
    EXPECT_EQ(engine::PrefTypeName(entries[1].type), "string");
    // Shortest text that reads back as the same float.
    EXPECT_EQ(std::stof(entries[2].value), 1.0f / 3.0f);
    EXPECT_EQ(entries[2].value, "0.33333334");
}

// Each damaged file: how to make it next to a path.
struct Damage {
    const char* name;
    std::function<void(const fs::path&)> make;
};

void MakeTruncatedDatabase(const fs::path& file) {
    {
        PrefsDatabase prefs(file);
        for (int i = 0; i < 400; ++i)
            prefs.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    }  // closing checkpoints the journal into the file
    const std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 64u * 1024u);
    WriteFile(file, bytes.substr(0, bytes.size() / 2));
}

class PrefsDamageTest : public PrefsDatabaseTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefsDamageTest, DamagedFileIsMovedAsideReportedOnceAndAFreshStoreWorks) {
    fs::create_directories(file().parent_path());
    GetParam().make(file());
    const std::string damagedBytes = ReadFile(file());

    PrefsDatabase prefs(file());

    const std::vector<fs::path> copies = DamagedCopies(file());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), damagedBytes) << "the damaged file must be kept as it was";
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find(file().string()), std::string::npos) << errors[0].text;
    EXPECT_NE(errors[0].text.find(copies[0].string()), std::string::npos) << errors[0].text;

    EXPECT_TRUE(prefs.isPersistent());
    EXPECT_TRUE(prefs.Entries().empty());
    prefs.SetInt("level", 3);
    EXPECT_EQ(PrefsDatabase(file()).GetInt("level"), 3);
    EXPECT_EQ(Errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsDamageTest,
    ::testing::Values(Damage{"Garbage",
                             [](const fs::path& f) {
                                 std::string bytes;
                                 for (int i = 0; i < 5000; ++i)
                                     bytes += static_cast<char>((i * 7919) % 251);
                                 WriteFile(f, bytes);
                             }},
                      Damage{"TextFile", [](const fs::path& f) { WriteFile(f, "level=3\nsound=1\n"); }},
                      Damage{"TruncatedDatabase", MakeTruncatedDatabase},
                      Damage{"HeaderOnly",
                             [](const fs::path& f) {
                                 MakeTruncatedDatabase(f);
                                 WriteFile(f, ReadFile(f).substr(0, 60));
                             }},
                      Damage{"ForeignSchema",
                             [](const fs::path& f) {
                                 // A real SQLite file made by someone else: our file with its marker scrubbed
                                 // reads as a foreign database.
                                 { PrefsDatabase(f).SetInt("x", 1); }
                                 std::string bytes = ReadFile(f);
                                 bytes[68] = bytes[69] = bytes[70] = bytes[71] = 0;  // application id
                                 WriteFile(f, bytes);
                             }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(PrefsDatabaseTest, SecondDamageInTheSameSecondGetsItsOwnName) {
    fs::create_directories(file().parent_path());
    WriteFile(file(), "first damaged file, long enough to not look like an empty database...");
    { PrefsDatabase prefs(file()); }
    WriteFile(file(), "second damaged file, long enough to not look like an empty database..");
    { PrefsDatabase prefs(file()); }
    const std::vector<fs::path> copies = DamagedCopies(file());
    ASSERT_EQ(copies.size(), 2u);
    std::set<std::string> contents{ReadFile(copies[0]), ReadFile(copies[1])};
    EXPECT_EQ(contents.size(), 2u) << "neither damaged file may overwrite the other";
}

TEST_F(PrefsDatabaseTest, JournalOfADamagedFileGoesAsideWithIt) {
    fs::create_directories(file().parent_path());
    WriteFile(file(), std::string(4096, 'x'));
    const std::string journal = "journal bytes that belong to the damaged file";
    WriteFile(file().string() + "-wal", journal);

    PrefsDatabase prefs(file());
    const std::vector<fs::path> copies = DamagedCopies(file());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0].string() + "-wal"), journal);
    prefs.SetInt("level", 2);
    EXPECT_EQ(PrefsDatabase(file()).GetInt("level"), 2);
}

TEST_F(PrefsDatabaseTest, UnusableFolderKeepsValuesInMemoryAndSaysSo) {
    // A data folder below a regular file can never be created.
    WriteFile(runtime().dataDir() / "not-a-folder", "x");
    const fs::path unusable = runtime().dataDir() / "not-a-folder" / "prefs.sqlite";

    PrefsDatabase prefs(unusable);
    EXPECT_FALSE(prefs.isPersistent());
    prefs.SetInt("level", 4);
    prefs.SetString("name", "Tom");
    EXPECT_EQ(prefs.GetInt("level"), 4);
    EXPECT_EQ(prefs.GetString("name"), "Tom");
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find(unusable.parent_path().string()), std::string::npos) << errors[0].text;
    EXPECT_NE(errors[0].text.find("memory"), std::string::npos) << errors[0].text;
}

TEST_F(PrefsDatabaseTest, FacadeUsesPrefsFileInTheDataFolderAcrossRuntimes) {
    const fs::path dataDir = runtime().dataDir() / "player";
    {
        engine::RuntimeOptions options;
        options.dataDir = dataDir;
        engine::Runtime run(options);
        engine::PlayerPrefs::SetInt("keyLevel", 12);
        engine::PlayerPrefs::SetString("keyDateActive", "2024-05-02");
        engine::PlayerPrefs::Save();
    }
    EXPECT_TRUE(fs::exists(dataDir / "prefs.sqlite"));
    engine::RuntimeOptions options;
    options.dataDir = dataDir;
    engine::Runtime run(options);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("keyLevel", 1), 12);
    EXPECT_EQ(engine::PlayerPrefs::GetString("keyDateActive"), "2024-05-02");
    EXPECT_EQ(engine::PlayerPrefs::Entries().size(), 2u);
}

// The writer half of the kill test, run in a child process (see below). It sets keys one after
// another and reports each one on the pipe only after the set has returned.
constexpr const char* kWriterDbVariable = "CATGETAWAY_PREFS_WRITER_DB";
constexpr int kWriterAckFd = 3;

TEST(PrefsWriterProcess, DISABLED_StreamSetsUntilKilled) {
    const char* path = std::getenv(kWriterDbVariable);
    if (path == nullptr)
        GTEST_SKIP() << "only run by PrefsDatabaseTest.EverySetAcknowledgedBeforeSigkillIsKept";
    PrefsDatabase prefs(path);
    for (int i = 0;; ++i) {
        prefs.SetInt("int" + std::to_string(i), i);
        prefs.SetString("text" + std::to_string(i), "value " + std::to_string(i));
        const std::string ack = std::to_string(i) + "\n";
        if (write(kWriterAckFd, ack.data(), ack.size()) != static_cast<ssize_t>(ack.size())) _exit(1);
    }
}

TEST_F(PrefsDatabaseTest, EverySetAcknowledgedBeforeSigkillIsKept) {
    fs::create_directories(file().parent_path());
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Close the read end first: it may sit on the very number the write end is moved to.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], kWriterAckFd);
    if (pipeFds[1] != kWriterAckFd) posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=PrefsWriterProcess.DISABLED_StreamSetsUntilKilled";
    std::string alsoDisabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {program.data(), filter.data(), alsoDisabled.data(), nullptr};
    std::vector<std::string> environment{std::string(kWriterDbVariable) + "=" + file().string()};
    for (char** e = environ; *e != nullptr; ++e)
        environment.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);

    // Let it get well into its stream, then kill it without warning.
    std::string acks;
    char buffer[4096];
    int lines = 0;
    while (lines < 300) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        acks.append(buffer, static_cast<size_t>(n));
        lines = static_cast<int>(std::count(acks.begin(), acks.end(), '\n'));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own; status " << status;
    // Acknowledgements still in the pipe were also made before the kill.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        acks.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    ASSERT_GE(lines, 300) << "the writer stopped early";

    PrefsDatabase prefs(file());
    int acknowledged = 0;
    for (size_t start = 0, end; (end = acks.find('\n', start)) != std::string::npos; start = end + 1) {
        const int i = std::stoi(acks.substr(start, end - start));
        ASSERT_EQ(prefs.GetInt("int" + std::to_string(i), -1), i) << "acknowledged set " << i << " was lost";
        ASSERT_EQ(prefs.GetString("text" + std::to_string(i)), "value " + std::to_string(i));
        ++acknowledged;
    }
    EXPECT_GE(acknowledged, 300);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
