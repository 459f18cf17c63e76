/*
 * Checks that the SQLite store behind PlayerPrefs keeps typed values, recovers from damaged or
 * misplaced files, and loses nothing when processes race or are killed. Many tests write through
 * one PrefsDatabase and read through a new one, because a second object can only know what reached
 * the file. What happened around the file is then read from the log and from the names of files
 * set aside. Parameterised suites run one test over several kinds of trouble, and later tests
 * start the game or this test program as child processes to be raced, restricted or killed.
 */
#include "engine/platform/PrefsDatabase.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <thread>

#include "engine/platform/ChildProcess.h"
#include "engine/platform/PlayerPrefs.h"
#include "support/ChildCheck.h"
#include "support/GameProcess.h"
#include "support/RuntimeFixture.h"

// The environment of this process, defined by the C library. WriteUntilKilled copies it for the
// child it spawns.
extern char** environ;

namespace {

using engine::PrefEntry;
using engine::PrefsDatabase;
using engine::PrefType;
namespace fs = std::filesystem;

// Reads the bytes untranslated, so that files can be compared exactly. A file that cannot be
// opened gives an empty string; the killed-game test relies on that while it polls a log that may
// not exist yet.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. MakeTruncatedDatabase depends on that when it writes half of a file
// back over the original.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs `sql` on `file` through a plain SQLite connection (rollback journal, no checks of ours).
void RawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The message is copied and then freed, and the connection closed, before the result is
    // checked, because a failing ASSERT_EQ leaves the function at once. The pointer stays null
    // when the statement succeeds, hence the test.
    const std::string error = message != nullptr ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << error;
}

// Lists what was set aside for this file, recognised by its own name followed by ".damaged-". The
// -wal and -shm companions are left out so that each damaged file counts once. The folder has to
// exist, as directory_iterator throws otherwise.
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

// The save file lies in a "saves" folder below the runtime's data folder. Opening a store creates
// that folder when needed, while tests that place a file there by hand must first call
// create_directories.
class PrefsDatabaseTest : public testsupport::RuntimeFixture {
protected:
    fs::path file() { return runtime().dataDir() / "saves" / "prefs.sqlite"; }

    // Returns copies of the errors logged so far, so a test can call it again later to show that
    // no further error has come.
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
    // A key holds one value of one type. Setting the string took the int away, so reading an int
    // gives the default even though the key exists.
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
    // Deleting a key that was never set is allowed and changes nothing.
    prefs.DeleteKey("never-set");
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_EQ(prefs.GetInt("b"), 2);
    prefs.DeleteAll();
    EXPECT_TRUE(prefs.Entries().empty());
    EXPECT_EQ(prefs.GetString("c", "default"), "default");
    prefs.SetInt("a", 9);  // still usable afterwards
    // The first store is still open here, so the new value must be visible to a second connection
    // as soon as the set has returned, without a save or a close.
    EXPECT_EQ(PrefsDatabase(file()).GetInt("a"), 9);
}

TEST_F(PrefsDatabaseTest, ValuesSurviveInANewDatabaseObjectExactly) {
    // Pasted into a statement, this key would end the string literal and drop the table. It has to
    // come back as ordinary text.
    const std::string hostileKey = "x'); DROP TABLE prefs; --";
    // The length is given because construction from a plain C string would stop at the zero byte:
    // 3 bytes before it, the zero itself and 6 after it make 10.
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
    // NaN is not equal even to itself, so EXPECT_EQ cannot be used here.
    EXPECT_TRUE(std::isnan(prefs.GetFloat("nan")));
    EXPECT_EQ(prefs.GetString("json"),
              R"({"UserActiveSession":3,"LastActiveDateTime":"2024-05-02T00:00:00+07:00"})");
    EXPECT_EQ(prefs.GetString("unicode"), "ねこ 🐈");
    EXPECT_TRUE(prefs.HasKey("empty"));
    // An empty string is a stored value and not a missing key, so the default must not take its
    // place.
    EXPECT_EQ(prefs.GetString("empty", "default"), "");
    EXPECT_EQ(prefs.GetString(binaryText), binaryText);
    EXPECT_EQ(prefs.GetInt(hostileKey), 1);
    EXPECT_EQ(prefs.GetInt(""), 42);
    // One entry for each key set above, counting the empty key and the key with a zero byte in it.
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
    // Eight digits are needed: 0.3333333, one digit shorter, already reads back as a different
    // float.
    EXPECT_EQ(entries[2].value, "0.33333334");
}

// Each damaged file: how to make it next to a path.
struct Damage {
    // Also used as the last part of the test's name, where gtest accepts only letters, digits and
    // underscores.
    const char* name;
    // Receives the path of the save file, whose folder already exists, and leaves the damaged file
    // there.
    std::function<void(const fs::path&)> make;
};

// gtest finds this overload through the argument's type and prints the name, where it would
// otherwise dump the object's bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

// Cuts a real database in half, so that the start still looks right while pages it refers to are
// missing. 400 strings of 300 bytes are 120,000 bytes, which is sure to pass the 64 KiB checked
// below.
void MakeTruncatedDatabase(const fs::path& file) {
    {
        PrefsDatabase prefs(file);
        for (int i = 0; i < 400; ++i)
            prefs.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
    }  // closing checkpoints the journal into the file
    const std::string bytes = ReadFile(file);
    // A small file here would mean that the values were still in the journal, and halving it would
    // not test what is intended.
    ASSERT_GT(bytes.size(), 64u * 1024u);
    WriteFile(file, bytes.substr(0, bytes.size() / 2));
}

class PrefsDamageTest : public PrefsDatabaseTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefsDamageTest, DamagedFileIsMovedAsideReportedOnceAndAFreshStoreWorks) {
    fs::create_directories(file().parent_path());
    // Some of these functions open a store of their own. They must not log an error doing so,
    // because the count of one error below covers them too.
    GetParam().make(file());
    // Read before the store opens the path, as afterwards a fresh file stands there and the
    // damaged one has another name.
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
    // Still the one error from the first opening: the second store found a healthy file and had
    // nothing to report.
    EXPECT_EQ(Errors().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsDamageTest,
    ::testing::Values(Damage{"Garbage",
                             [](const fs::path& f) {
                                 // Repeatable bytes that look random: i * 7919 modulo 251 runs 0,
                                 // 138, 25 and so on, never above 250. The file therefore does not
                                 // begin with the text that marks a SQLite database.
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
                                 // The header of a SQLite file is 100 bytes long, so with 60 bytes
                                 // not even that is complete.
                                 WriteFile(f, ReadFile(f).substr(0, 60));
                             }},
                      Damage{"OurMarkWrongSchema",
                             [](const fs::path& f) {
                                 // Our application id and version on a table the store cannot write to
                                 // (no key to update by): the check must refuse it before anything,
                                 // even the journal mode, is written.
                                 RawExec(f,
                                         "CREATE TABLE prefs(key TEXT, type TEXT, value);"
                                         "INSERT INTO prefs VALUES('keyLevel', 'int', 4);"
                                         "PRAGMA application_id = 1128755302; PRAGMA user_version = 1;");
                             }},
                      Damage{"ForeignSchema",
                             [](const fs::path& f) {
                                 // A real SQLite file made by someone else: our file with its marker scrubbed
                                 // reads as a foreign database.
                                 { PrefsDatabase(f).SetInt("x", 1); }
                                 // The store above is a temporary that closes at the end of its
                                 // statement, so the bytes read here are the finished database.
                                 std::string bytes = ReadFile(f);
                                 // SQLite keeps the application id in the four header bytes from
                                 // offset 68. Nothing else is changed, so the file stays a
                                 // readable database that merely lacks the store's mark.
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
    // The set drops equal contents, so 2 elements mean that both texts have survived, each in its
    // own file.
    std::set<std::string> contents{ReadFile(copies[0]), ReadFile(copies[1])};
    EXPECT_EQ(contents.size(), 2u) << "neither damaged file may overwrite the other";
}

TEST_F(PrefsDatabaseTest, JournalOfADamagedFileGoesAsideWithIt) {
    fs::create_directories(file().parent_path());
    WriteFile(file(), std::string(4096, 'x'));
    const std::string journal = "journal bytes that belong to the damaged file";
    // The -wal name is where SQLite looks for the journal of the save file. Left in place, these
    // bytes would lie beside the fresh file as if they were its own.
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
    // One error covers both the unusable folder and the move to memory; the two sets made since
    // then must not add more.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find(unusable.parent_path().string()), std::string::npos) << errors[0].text;
    EXPECT_NE(errors[0].text.find("memory"), std::string::npos) << errors[0].text;
}

TEST_F(PrefsDatabaseTest, FacadeUsesPrefsFileInTheDataFolderAcrossRuntimes) {
    // A folder of its own, apart from the one the fixture's runtime uses, so that only the two
    // runs below have written to it.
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

// Something that is not a file of ours where the save file or its journals belong.
struct StrayThing {
    // Becomes part of the test's name, so the same limits on characters apply as for Damage.
    const char* name;
    const char* suffix;  // "" for the save file itself, else its companion ("-wal", "-journal")
    std::function<void(const fs::path&)> make;
};

void PrintTo(const StrayThing& thing, std::ostream* out) {
    *out << thing.name;
}

void MakeFifo(const fs::path& path) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
}

void MakeFolder(const fs::path& path) {
    // Creating the inner folder creates path as well and leaves it non-empty, so a simple remove
    // would fail on it.
    fs::create_directories(path / "inside");
}

void MakeGarbage(const fs::path& path) {
    // Adding 1 keeps the bytes between 1 and 250, so the file holds no zero byte anywhere.
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += static_cast<char>(1 + (i * 7919) % 250);
    WriteFile(path, bytes);
}

class PrefsNotAFileTest : public PrefsDatabaseTest, public ::testing::WithParamInterface<StrayThing> {};

// A FIFO would block the open for ever, a folder cannot hold a database: neither is touched, the
// store says what it found and keeps the run's values in memory.
TEST_P(PrefsNotAFileTest, IsReportedAndLeftAloneAndValuesLiveInMemory) {
    fs::create_directories(file().parent_path());
    GetParam().make(file());
    // symlink_status looks at the name without opening the thing or following a link, so it cannot
    // block on the FIFO.
    const fs::file_type before = fs::symlink_status(file()).type();

    PrefsDatabase prefs(file());

    EXPECT_FALSE(prefs.isPersistent());
    prefs.SetInt("keyLevel", 5);
    EXPECT_EQ(prefs.GetInt("keyLevel"), 5);
    EXPECT_EQ(fs::symlink_status(file()).type(), before);
    EXPECT_TRUE(DamagedCopies(file()).empty());
    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find(file().string() + " is not a regular file"), std::string::npos)
        << errors[0].text;
}

INSTANTIATE_TEST_SUITE_P(Things, PrefsNotAFileTest,
                         ::testing::Values(StrayThing{"Fifo", "", MakeFifo},
                                           StrayThing{"Folder", "", MakeFolder}),
                         [](const ::testing::TestParamInfo<StrayThing>& info) {
                             return std::string(info.param.name);
                         });

class PrefsStrayCompanionTest : public PrefsDatabaseTest, public ::testing::WithParamInterface<StrayThing> {
protected:
    // The store closes on return. SQLite then removes its own -wal and -shm files, which frees
    // those names for the stray thing.
    void MakeHealthyFile() {
        PrefsDatabase prefs(file());
        prefs.SetInt("keyLevel", 7);
        prefs.SetString("name", "Tom");
    }
    // Everything set aside next to the save file that is not a damaged copy of it.
    std::vector<fs::path> StrayCopies() {
        // Matches any name with ".stray-" in it, whichever companion it came from, so a second
        // thing set aside by mistake would show in the count.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(file().parent_path()))
            if (entry.path().filename().string().find(".stray-") != std::string::npos)
                found.push_back(entry.path());
        return found;
    }
};

// A journal the save file does not use (it keeps a write-ahead log) or a folder where a journal
// belongs is not damage of the save file: the values load, the stray thing is kept under another
// name, and saving goes on.
TEST_P(PrefsStrayCompanionTest, HealthyFileLoadsAndTheStrayThingIsSetAside) {
    MakeHealthyFile();
    const std::string healthyBytes = ReadFile(file());
    const fs::path companion = file().string() + GetParam().suffix;
    GetParam().make(companion);
    // Noted now because opening the store renames the thing. A folder has no text to read, so for
    // a folder only its kind is compared afterwards.
    const bool wasFolder = fs::is_directory(companion);
    const std::string strayBytes = wasFolder ? "" : ReadFile(companion);

    {
        PrefsDatabase prefs(file());
        EXPECT_TRUE(DamagedCopies(file()).empty()) << "a healthy save file was set aside";
        EXPECT_EQ(prefs.GetInt("keyLevel"), 7);
        EXPECT_EQ(prefs.GetString("name"), "Tom");
        EXPECT_TRUE(prefs.isPersistent());
        prefs.SetInt("keyLevel", 8);
    }
    // Read by a new store after the first one has closed: 8 proves that the change reached the
    // file, while 7 would mean it had stayed in memory.
    EXPECT_EQ(PrefsDatabase(file()).GetInt("keyLevel"), 8);
    EXPECT_TRUE(Errors().empty());
    int warnings = 0;
    for (const auto& line : log().Captured()) {
        if (line.type != engine::LogType::Warning) continue;
        ++warnings;
        EXPECT_NE(line.text.find(companion.string()), std::string::npos) << line.text;
    }
    // One warning in all, although the file was opened again after the stray thing was found: once
    // moved away, it is not met a second time.
    EXPECT_EQ(warnings, 1);
    const std::vector<fs::path> strays = StrayCopies();
    ASSERT_EQ(strays.size(), 1u);
    EXPECT_EQ(fs::is_directory(strays[0]), wasFolder);
    if (!wasFolder) EXPECT_EQ(ReadFile(strays[0]), strayBytes);
    // Only the 100-byte SQLite header is compared, because the pages behind it hold the value that
    // was changed from 7 to 8.
    EXPECT_EQ(ReadFile(file()).substr(0, 100), healthyBytes.substr(0, 100));
}

INSTANTIATE_TEST_SUITE_P(Companions, PrefsStrayCompanionTest,
                         ::testing::Values(StrayThing{"GarbageJournal", "-journal", MakeGarbage},
                                           StrayThing{"FolderAtJournal", "-journal", MakeFolder},
                                           StrayThing{"FolderAtWal", "-wal", MakeFolder},
                                           StrayThing{"FolderAtShm", "-shm", MakeFolder}),
                         [](const ::testing::TestParamInfo<StrayThing>& info) {
                             return std::string(info.param.name);
                         });

// Runs `check` in a child process without root's power to write anywhere, so that a folder's
// permissions hold for it; returns what the child reported (empty when every check held).
std::string RunUnprivileged(const std::function<std::string()>& check) {
    // Giving up root cannot be undone in the same process, so it happens in a child and the
    // remaining tests keep their rights. If it fails, its message is returned and check does not
    // run.
    return testsupport::RunInChild([&] {
        const std::string failure = testsupport::DropRoot();
        return failure.empty() ? check() : failure;
    });
}

TEST_F(PrefsDatabaseTest, ReadOnlyFolderLoadsItsValuesAndSaysChangesStayInMemory) {
    const fs::path folder = fs::temp_directory_path() / ("catgetaway-readonly-" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path saved = folder / "prefs.sqlite";
    {
        PrefsDatabase prefs(saved);
        prefs.SetInt("keyLevel", 6);
        prefs.SetString("name", "Tom");
    }
    const std::string bytes = ReadFile(saved);
    fs::permissions(saved, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder keeps its execute permission, without which the file inside could not even be
    // opened for reading. What it loses is write permission, so no journal can be created beside
    // the save file.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    // A gtest failure recorded in the child would be lost with that process. The checks therefore
    // stop at the first problem and return it as text, which the parent compares with the empty
    // string.
    const std::string failure = RunUnprivileged([&]() -> std::string {
        PrefsDatabase prefs(saved);
        if (prefs.GetInt("keyLevel") != 6)
            return "keyLevel reads " + std::to_string(prefs.GetInt("keyLevel"));
        if (prefs.GetString("name") != "Tom") return "name reads '" + prefs.GetString("name") + "'";
        if (prefs.isPersistent()) return "the store claims to save into a read-only folder";
        prefs.SetInt("keyLevel", 7);
        if (prefs.GetInt("keyLevel") != 7) return "a set is not kept in memory";
        const auto errors = Errors();
        if (errors.size() != 1) return std::to_string(errors.size()) + " error lines";
        if (errors[0].text.find("read-only") == std::string::npos ||
            errors[0].text.find(folder.string()) == std::string::npos)
            return "the message does not say the folder is read-only: " + errors[0].text;
        return "";
    });

    // Write permission has to come back before the clean-up, since files cannot be removed from a
    // folder that is not writable.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(ReadFile(saved), bytes) << "the save file changed";
    EXPECT_TRUE(DamagedCopies(saved).empty());
    fs::remove_all(folder);
}

TEST_F(PrefsDatabaseTest, FileBusyInAnotherConnectionLoadsItsValuesAndSaysSo) {
    {
        PrefsDatabase prefs(file());
        prefs.SetInt("keyLevel", 9);
    }
    // Another program holding the file in exclusive mode keeps every other connection out.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &holder), SQLITE_OK);
    // The locking mode alone takes no lock until the file is next used. BEGIN EXCLUSIVE takes it
    // now, before the store tries to open the file.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        PrefsDatabase prefs(file());
        // The holder keeps its lock throughout this block, so the value has to be loaded without
        // waiting for the lock to be released.
        EXPECT_EQ(prefs.GetInt("keyLevel"), 9);
        EXPECT_FALSE(prefs.isPersistent());
        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].text.find("in use by another program"), std::string::npos) << errors[0].text;
    }
    // The lock is released before the last check, which opens the file in the normal way and must
    // find the same value.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(DamagedCopies(file()).empty());
    EXPECT_EQ(PrefsDatabase(file()).GetInt("keyLevel"), 9);
}

// Records the schema's CHECK would have kept out, written by hand or by another program: each is
// named in a warning and skipped, and the rest of the file loads.
TEST_F(PrefsDatabaseTest, RecordsThatCannotBeReadAreSkippedWithAWarningEach) {
    { PrefsDatabase(file()).SetInt("keyLevel", 3); }
    RawExec(file(),
            "PRAGMA ignore_check_constraints = ON;"
            "INSERT INTO prefs VALUES('unknownType', 'bool', 1);"
            "INSERT INTO prefs VALUES('textAsInt', 'int', 'three');"
            "INSERT INTO prefs VALUES('hugeInt', 'int', 1099511627776);"
            "INSERT INTO prefs VALUES('textAsFloat', 'float', 'half');"
            "INSERT INTO prefs VALUES('blobAsString', 'string', x'00ff');");
    PrefsDatabase prefs(file());
    EXPECT_EQ(prefs.GetInt("keyLevel"), 3);
    EXPECT_TRUE(prefs.isPersistent());
    EXPECT_TRUE(DamagedCopies(file()).empty());
    for (const char* key : {"unknownType", "textAsInt", "hugeInt", "textAsFloat", "blobAsString"}) {
        EXPECT_FALSE(prefs.HasKey(key)) << key;
        EXPECT_EQ(log().Count(std::string("'") + key + "'"), 1) << key;
    }
    EXPECT_EQ(prefs.Entries().size(), 1u);
    int warnings = 0;
    for (const auto& line : log().Captured()) {
        if (line.type != engine::LogType::Warning) continue;
        ++warnings;
        EXPECT_NE(line.text.find(file().string()), std::string::npos) << line.text;
    }
    EXPECT_EQ(warnings, 5);
}

// Several first starts at once on one new data folder (a player double-clicking, or parallel
// scripts): every one of them stores its value in the one file.
TEST(PrefsConcurrentStart, EveryFirstStartStoresItsValue) {
    constexpr int kProcesses = 20;
    // A race need not show itself in a single attempt, so it is run three times, each time on a
    // folder that does not exist yet.
    for (int round = 0; round < 3; ++round) {
        const fs::path folder = fs::temp_directory_path() /
                                ("catgetaway-race-" + std::to_string(getpid()) + "-" + std::to_string(round));
        fs::remove_all(folder);
        std::vector<pid_t> children;
        for (int i = 0; i < kProcesses; ++i) {
            // The output goes beside the folder and not into it, because the folder must not exist
            // beforehand: creating it is part of the race.
            const pid_t child =
                engine::StartChildProcess({CATGETAWAY_BINARY, "prefs", "--data-dir", folder.string(), "set",
                                           "key" + std::to_string(i), "int", std::to_string(i)},
                                          folder.string() + "-out" + std::to_string(i));
            // A negative process id means that the child could not be started.
            ASSERT_GE(child, 0);
            children.push_back(child);
        }
        for (int i = 0; i < kProcesses; ++i) {
            int status = 0;
            // Every child is waited for before the file is opened below, so the check sees the
            // final state. The exit status means something only for a child that ended by itself,
            // which is why WIFEXITED is tested first.
            waitpid(children[i], &status, 0);
            const std::string out = folder.string() + "-out" + std::to_string(i);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "prefs set key" << i << " failed: " << ReadFile(out);
            fs::remove(out);
        }
        engine::Runtime runtime;
        PrefsDatabase prefs(folder / "prefs.sqlite");
        // The default of -1 is a value no child stores; with 0 as the default, a lost key0 would
        // go unnoticed.
        for (int i = 0; i < kProcesses; ++i)
            EXPECT_EQ(prefs.GetInt("key" + std::to_string(i), -1), i)
                << "round " << round << ": key" << i << " lost";
        EXPECT_TRUE(DamagedCopies(folder / "prefs.sqlite").empty());
        fs::remove_all(folder);
    }
}

// Twenty first starts of the real game at once on one new data folder: each one saves into the one
// file (none keeps its values in memory, none sets a file aside).
TEST(PrefsConcurrentStart, EveryGameStartedAtOnceSavesIntoTheOneFile) {
    constexpr int kGames = 20;
    const fs::path folder = fs::temp_directory_path() / ("catgetaway-games-" + std::to_string(getpid()));
    fs::remove_all(folder);
    // This folder exists beforehand because it takes the games' output files. The "data" folder
    // inside it does not, so the games still compete to create it.
    fs::create_directories(folder);
    std::vector<pid_t> children;
    for (int i = 0; i < kGames; ++i) {
        const pid_t child = engine::StartChildProcess(
            {CATGETAWAY_BINARY, "--headless", "--seconds", "4", "--data-dir", (folder / "data").string()},
            (folder / ("game" + std::to_string(i) + ".out")).string());
        ASSERT_GE(child, 0);
        children.push_back(child);
    }
    for (int i = 0; i < kGames; ++i) {
        int status = 0;
        waitpid(children[i], &status, 0);
        const std::string out = ReadFile(folder / ("game" + std::to_string(i) + ".out"));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
        // A game that kept its values in memory or set a file aside would say so under this
        // prefix.
        EXPECT_EQ(out.find("PlayerPrefs:"), std::string::npos) << "game " << i << ": " << out;
    }
    engine::Runtime runtime;
    PrefsDatabase prefs(folder / "data" / "prefs.sqlite");
    // The start-up copy of the configuration (at 3 s) and the user-activity record (at the end).
    EXPECT_TRUE(prefs.HasKey("level_start_replay"));
    EXPECT_TRUE(prefs.HasKey("level_config"));
    EXPECT_TRUE(prefs.HasKey("OrbFirebaseUserActive"));
    EXPECT_TRUE(DamagedCopies(folder / "data" / "prefs.sqlite").empty());
    fs::remove_all(folder);
}

// The real game killed twenty times at different moments of a level it wins, on one data folder:
// the save file is never damaged, and nothing a round saved is missing in the next (the level
// count only ever grows, by at most the one win a round plays).
TEST(PrefsKilledGame, TwentyKillsDuringPlayLoseNothingSaved) {
    const fs::path folder = fs::temp_directory_path() / ("catgetaway-killed-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string replay = (fs::path(CATGETAWAY_SOURCE_DIR) / "assets/replays/Level1-win.json").string();
    // Matches the default of 1 that GetInt returns below while no win has been saved.
    int count = 1;
    for (int round = 0; round < 20; ++round) {
        const fs::path log = folder / ("round" + std::to_string(round) + ".log");
        const pid_t child = engine::StartChildProcess(
            {CATGETAWAY_BINARY, "--headless", "--seconds", "30", "--scene", "Level1", "--input", replay,
             "--data-dir", (folder / "data").string(), "--log", log.string()},
            "/dev/null");
        ASSERT_GE(child, 0);
        // Even rounds kill after 2 + round * 4 ms, from 2 ms in round 0 to 74 ms in round 18. Odd
        // rounds wait for the win to appear in the log and then for 1 to 19 ms more, so the kills
        // are spread over the moments in which the counters are saved.
        if (round % 2 == 0) {
            // Somewhere in start-up or play.
            std::this_thread::sleep_for(std::chrono::milliseconds(2 + round * 4));
        } else {
            // Around the win, when the level counters are written.
            for (int i = 0; i < 2000 && ReadFile(log).find(" won at ") == std::string::npos; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Also reached when 2000 polls have gone by without a win in the log; the game is then
            // killed all the same and the round is still checked.
            std::this_thread::sleep_for(std::chrono::milliseconds(round));
        }
        // SIGKILL cannot be caught, so the game has no chance to close the database or finish a
        // write.
        kill(child, SIGKILL);
        int status = 0;
        // The process has to be gone before the store is opened below; until then it could still
        // hold locks on the file.
        waitpid(child, &status, 0);

        engine::Runtime runtime;
        PrefsDatabase prefs(folder / "data" / "prefs.sqlite");
        for (const auto& line : runtime.log().Captured())
            EXPECT_NE(line.type, engine::LogType::Error) << "round " << round << ": " << line.text;
        EXPECT_TRUE(DamagedCopies(folder / "data" / "prefs.sqlite").empty()) << "round " << round;
        // A kill before the win was saved leaves the count unchanged, and one after it adds 1.
        // With a count of 5, only 5 or 6 pass. The value read becomes the lower bound of the next
        // round, so a win that vanishes later is caught too.
        const int now = prefs.GetInt("levelCount", 1);
        EXPECT_GE(now, count) << "round " << round << " lost a saved win";
        EXPECT_LE(now, count + 1) << "round " << round;
        count = now;
    }
    fs::remove_all(folder);
}

// The real game on a data folder it may not write to (a save copied from elsewhere, a locked-down
// account): it starts at the level the save file holds, says once that changes stay in memory, and
// leaves the file as it was.
TEST(PrefsReadOnlyGame, StartsAtTheSavedLevelAndLeavesTheFileAlone) {
    const fs::path folder =
        fs::temp_directory_path() / ("catgetaway-readonly-game-" + std::to_string(getpid()));
    fs::remove_all(folder);
    const fs::path data = folder / "data";
    const fs::path saved = data / "prefs.sqlite";
    fs::create_directories(data);
    {
        engine::Runtime runtime;
        // The store is a temporary and closes at the end of the statement, so the bytes read below
        // are the finished file.
        PrefsDatabase(saved).SetInt("keyLevel", 3);
    }
    const std::string bytes = ReadFile(saved);
    fs::permissions(saved, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The game's output goes where the unprivileged run may write.
    const fs::path out = folder / "out";
    fs::create_directories(out);
    // Open to everyone, because after giving up root the game may no longer be the folder's owner.
    fs::permissions(out, fs::perms::all);

    // The game is started from a child that has already given up root, so it inherits the reduced
    // rights. Started straight from a test running as root, it could write to the folder whatever
    // its permissions say.
    const std::string failure = testsupport::RunInChild([&]() -> std::string {
        const std::string dropped = testsupport::DropRoot();
        if (!dropped.empty()) return dropped;
        // The level comes after the loading bar and the opening ad, about 15 s in.
        const pid_t child = engine::StartChildProcess(
            {CATGETAWAY_BINARY, "--headless", "--seconds", "20", "--data-dir", data.string()},
            (out / "game.out").string());
        if (child < 0) return "the game did not start";
        int status = 0;
        waitpid(child, &status, 0);
        const std::string output = ReadFile(out / "game.out");
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return "the game ended with status " + std::to_string(status) + ":\n" + output;
        if (output.find("[Scene] Level3 activated") == std::string::npos)
            return "the game did not start at the saved level 3:\n" + output;
        const std::string said =
            "(the data folder " + data.string() + " is read-only); its values are loaded";
        // The second search begins one character after the first hit, so any repetition is found;
        // npos there means that the text occurs exactly once.
        const size_t first = output.find(said);
        if (first == std::string::npos || output.find(said, first + 1) != std::string::npos)
            return "the read-only folder is not said exactly once:\n" + output;
        return "";
    });

    fs::permissions(data, fs::perms::owner_all);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(ReadFile(saved), bytes) << "the save file changed";
    EXPECT_TRUE(DamagedCopies(saved).empty());
    fs::remove_all(folder);
}

// The writer half of the kill test, run in a child process (see below). It sets keys one after
// another and reports each one on the pipe only after the set has returned.
constexpr const char* kWriterDbVariable = "CATGETAWAY_PREFS_WRITER_DB";
constexpr const char* kWriterRoundVariable = "CATGETAWAY_PREFS_WRITER_ROUND";
// The first number after standard input, output and error. WriteUntilKilled moves the pipe's write
// end there before the writer starts.
constexpr int kWriterAckFd = 3;

// The DISABLED_ prefix keeps gtest from running this along with the other tests; WriteUntilKilled
// selects it by name in a new process. The loop has no end of its own, so the writer stops only
// when it is killed or can no longer write to the pipe.
TEST(PrefsWriterProcess, DISABLED_StreamSetsUntilKilled) {
    const char* path = std::getenv(kWriterDbVariable);
    const char* round = std::getenv(kWriterRoundVariable);
    // Without this a plain run of all disabled tests would enter the endless loop with no one to
    // stop it.
    if (path == nullptr || round == nullptr)
        GTEST_SKIP() << "only run by PrefsDatabaseTest.EverySetAcknowledgedBeforeSigkillIsKept";
    PrefsDatabase prefs(path);
    // The round number keeps the keys of all rounds apart in the one file, so that later rounds
    // can check the earlier ones again.
    const std::string prefix = std::string("r") + round + "-";
    for (int i = 0;; ++i) {
        prefs.SetInt(prefix + "int" + std::to_string(i), i);
        prefs.SetString(prefix + "text" + std::to_string(i), "value " + std::to_string(i));
        // One line vouches for both sets of step i and must stay behind them: sent any earlier, a
        // kill in between would look like a lost value. write hands the bytes directly to the
        // kernel, so a line once sent stays in the pipe when the process dies.
        const std::string ack = std::to_string(i) + "\n";
        if (write(kWriterAckFd, ack.data(), ack.size()) != static_cast<ssize_t>(ack.size())) _exit(1);
    }
}

// Starts the writer on `file` for `round`, kills it without warning once it has acknowledged
// `killAfter` sets, and returns every acknowledgement it made.
std::vector<int> WriteUntilKilled(const fs::path& file, int round, int killAfter) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Close the read end first: it may sit on the very number the write end is moved to.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], kWriterAckFd);
    // If the write end already had the number 3, closing it here would close the very descriptor
    // the writer needs.
    if (pipeFds[1] != kWriterAckFd) posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // On Linux this path leads to the running program itself, so the child is this same test
    // binary and contains the writer test.
    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=PrefsWriterProcess.DISABLED_StreamSetsUntilKilled";
    // The filter alone is not enough, as gtest skips tests with the DISABLED_ prefix even when
    // they are named.
    std::string alsoDisabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {program.data(), filter.data(), alsoDisabled.data(), nullptr};
    // The two settings come before the inherited variables, so that a lookup from the front finds
    // them even if the same names were already set.
    std::vector<std::string> environment{std::string(kWriterDbVariable) + "=" + file.string(),
                                         std::string(kWriterRoundVariable) + "=" + std::to_string(round)};
    for (char** e = environ; *e != nullptr; ++e)
        environment.emplace_back(*e);
    // The pointers are collected only once environment is complete, since a growing vector moves
    // its strings and would leave earlier pointers dangling. The list has to end with a null
    // pointer, as argv does.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its own copy of the write end. While any copy is open, read does not
    // report the end of the data, and the loop after the kill would wait for ever.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return {};
    }

    std::string acks;
    char buffer[4096];
    // A pipe carries bytes, not messages, so one read may bring several lines. Counting newlines
    // counts complete acknowledgements however they arrive.
    while (std::count(acks.begin(), acks.end(), '\n') < killAfter) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        // 0 means that the writer closed its end, so it ended before the kill; the WIFSIGNALED
        // check below then reports it.
        if (n <= 0) break;
        acks.append(buffer, static_cast<size_t>(n));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own; status " << status;
    // Acknowledgements still in the pipe were also made before the kill.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        acks.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    std::vector<int> acknowledged;
    // Takes one number per newline and ignores anything after the last one: "0\n1\n2\n" gives 0, 1
    // and 2.
    for (size_t start = 0, end; (end = acks.find('\n', start)) != std::string::npos; start = end + 1)
        acknowledged.push_back(std::stoi(acks.substr(start, end - start)));
    return acknowledged;
}

// Twenty kills at different moments of a stream of sets on one file: after each, every set that
// had returned is there, and the file never needs setting aside.
TEST_F(PrefsDatabaseTest, EverySetAcknowledgedBeforeSigkillIsKept) {
    fs::create_directories(file().parent_path());
    constexpr int kRounds = 20;
    std::vector<std::vector<int>> acknowledged;
    for (int round = 0; round < kRounds; ++round) {
        // The kill comes after 10, 47 and 84 acknowledgements in the first rounds, rises to 306 in
        // round 8 and drops back to 43 in round 9, so it strikes at varied points of the stream.
        acknowledged.push_back(WriteUntilKilled(file(), round, 10 + (round * 37) % 300));
        // The list may be longer than asked for, because the writer goes on until the signal
        // reaches it. Fewer than 10 means that it could not be started or ended early, and then
        // the round would prove nothing.
        ASSERT_GE(acknowledged.back().size(), 10u) << "the writer of round " << round << " stopped early";

        PrefsDatabase prefs(file());
        // All earlier rounds are read again as well, so a kill that destroys older values is
        // caught and not only one that loses the newest.
        for (int r = 0; r <= round; ++r) {
            const std::string prefix = "r" + std::to_string(r) + "-";
            for (int i : acknowledged[r]) {
                ASSERT_EQ(prefs.GetInt(prefix + "int" + std::to_string(i), -1), i)
                    << "acknowledged set " << i << " of round " << r << " lost after kill " << round;
                ASSERT_EQ(prefs.GetString(prefix + "text" + std::to_string(i)), "value " + std::to_string(i));
            }
        }
    }
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(DamagedCopies(file()).empty());
}

}  // namespace
