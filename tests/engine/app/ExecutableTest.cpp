// The executable's contract with the studio's tools: exit statuses, messages, the prefs command,
// the report file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using testsupport::GameProcess;
using testsupport::GameRun;

TEST(ExecutableTest, UnknownOptionPrintsUsageAndExitsTwo) {
    GameProcess game;
    GameRun run = game.Run({"--frobnicate"}, false);
    // Status 2 stands for a command line that was refused; a run that was accepted but cannot
    // start ends with 1, as the scene test below shows.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("unknown option '--frobnicate'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("usage: catgetaway"), std::string::npos) << run.output;
}

TEST(ExecutableTest, BadWallClockIsRefused) {
    GameProcess game;
    // The single frame bounds the run, so the test would still end if the time were accepted.
    GameRun run = game.Run({"--wall-clock", "next tuesday", "--frames", "1"}, false);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("'next tuesday' is not a local time"), std::string::npos) << run.output;
}

TEST(ExecutableTest, FirstSceneThatCannotLoadEndsWithStatusOneAndSaysWhy) {
    GameProcess game;
    // A tiny assets folder whose only scene names a component field that does not exist.
    const fs::path assets = game.root() / "assets";
    // An ofstream does not create missing folders, so both must exist before the files are
    // written.
    fs::create_directories(assets / "settings");
    fs::create_directories(assets / "scenes");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the game starts and reads it.
    std::ofstream(assets / "settings" / "Build.json") << R"({"scenes": ["Broken"]})";
    // The spelling of fieldOfVeiw has to stay wrong, as it is the unknown field the error must
    // name. Lamp is nested under Stage so that the message has to give the whole object path and
    // not just the last name.
    std::ofstream(assets / "scenes" / "Broken.json")
        << R"({"objects": [{"name": "Stage", "children": [{"name": "Lamp", "components": [
               {"type": "Camera", "fields": {"fieldOfVeiw": 60}}]}]}]})";
    GameRun run = game.Run(
        {"--headless", "--frames", "5", "--assets", assets.string(), "--data-dir", game.dataDir().string()});
    EXPECT_EQ(run.exitCode, 1) << run.Dump();
    const size_t at = run.output.find("catgetaway: cannot start:");
    ASSERT_NE(at, std::string::npos) << run.output;
    // Cuts off everything logged before the start-up error, so the file, the object path and the
    // field count only when they appear from that message on.
    const std::string message = run.output.substr(at);
    EXPECT_NE(message.find("Broken.json"), std::string::npos) << message;
    EXPECT_NE(message.find("Stage/Lamp"), std::string::npos) << message;
    EXPECT_NE(message.find("fieldOfVeiw"), std::string::npos) << message;

    // The same assets folder with a first scene that its Build.json does not list: the failure has
    // the same status, and the output names the scene that was asked for.
    GameRun missing = game.Run({"--headless", "--frames", "5", "--assets", assets.string(), "--scene",
                                "Nowhere", "--data-dir", game.dataDir().string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("Nowhere"), std::string::npos) << missing.output;
}

TEST(ExecutableTest, AShortHeadlessRunExitsZeroAndReports) {
    GameProcess game;
    const fs::path report = game.root() / "report.json";
    GameRun run = game.Run(
        {"--headless", "--frames", "30", "--data-dir", game.dataDir().string(), "--report", report.string()});
    ASSERT_EQ(run.exitCode, 0) << run.Dump();
    EXPECT_TRUE(run.First("Init Main Controller")) << run.Dump();
    std::ifstream in(report);
    // The last argument turns parse exceptions off, so a missing or truncated report gives a
    // discarded value that the next line catches, instead of an exception.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    EXPECT_EQ(json["frames"], 30) << json.dump();
    // No --scene was passed, so this is the scene the game starts in by itself and is still in at
    // frame 30.
    EXPECT_EQ(json["scene"]["name"], "Loading") << json.dump();
}

TEST(ExecutableTest, PrefsCommandReadsAndWritesTheSaveData) {
    GameProcess game;
    // The commands share one data folder and build on each other, so their order matters: keyLevel
    // is 12 until the float 2.5 replaces it, then becomes 3, and is deleted near the end.
    EXPECT_EQ(game.Prefs({"set", "keyLevel", "int", "12"}).exitCode, 0);
    EXPECT_EQ(game.Prefs({"set", "level_config", "string", R"(["Level1","Level2"])"}).exitCode, 0);
    EXPECT_EQ(game.Prefs({"set", "time_show_load_item_trail", "float", "1.5"}).exitCode, 0);

    GameRun get = game.Prefs({"get", "keyLevel"});
    EXPECT_EQ(get.exitCode, 0);
    // get prints the bare value and a newline, ready for a script to capture; list prints key,
    // type and value separated by tabs.
    EXPECT_EQ(get.output, "12\n");
    EXPECT_EQ(game.Prefs({"get", "level_config"}).output, "[\"Level1\",\"Level2\"]\n");

    GameRun list = game.Prefs({"list"});
    EXPECT_NE(list.output.find("keyLevel\tint\t12"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("time_show_load_item_trail\tfloat\t1.5"), std::string::npos) << list.output;

    struct Refusal {
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    };
    // Status 2 means the command itself is wrong (a bad value, type or command name, or none at
    // all), and 1 means a well-formed command found no such key.
    const Refusal refusals[] = {
        {{"set", "keyLevel", "int", "twelve"}, 2, "'twelve' is not an int"},
        {{"set", "keyLevel", "bool", "1"}, 2, "type must be int, float or string"},
        {{"get", "noSuchKey"}, 1, "no key 'noSuchKey'"},
        {{"frobnicate"}, 2, "unknown command"},
        {{}, 2, "missing command"},
    };
    for (const Refusal& r : refusals) {
        GameRun run = game.Prefs(r.args);
        EXPECT_EQ(run.exitCode, r.exitCode) << run.output;
        EXPECT_NE(run.output.find(r.says), std::string::npos) << run.output;
    }
    EXPECT_EQ(game.Prefs({"get", "keyLevel"}).output, "12\n") << "a refused set changes nothing";

    // Stored as asked, but a type the game does not read the key as is worth a warning.
    GameRun mistyped = game.Prefs({"set", "keyLevel", "float", "2.5"});
    EXPECT_EQ(mistyped.exitCode, 0) << mistyped.output;
    EXPECT_NE(
        mistyped.output.find("warning: the game reads 'keyLevel' as an int, so it will not see this float"),
        std::string::npos)
        << mistyped.output;
    // The float took the place of the int stored under the same key, so the warning did not stop
    // the write.
    EXPECT_EQ(game.Prefs({"get", "keyLevel"}).output, "2.5\n");
    // None of these may warn: the types are the ones the game reads, and someToolsOwnKey is a key
    // it does not know. The first entry spells out its type because the element type of the list
    // is deduced from it; bare braces alone would not compile.
    for (const std::vector<std::string>& fine : {std::vector<std::string>{"set", "keyLevel", "int", "3"},
                                                 {"set", "keySound", "int", "0"},
                                                 {"set", "OrbFirebaseUserActive", "string", "{}"},
                                                 {"set", "NrOfSessions", "int", "4"},
                                                 {"set", "someToolsOwnKey", "float", "1"}}) {
        GameRun run = game.Prefs(fine);
        EXPECT_EQ(run.exitCode, 0) << fine[1];
        EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
    }
    // As an int this key passed without a warning in the loop above, so it is the type that
    // triggers it and not the key.
    GameRun toolkitKey = game.Prefs({"set", "NrOfSessions", "string", "four"});
    EXPECT_NE(toolkitKey.output.find("the game reads 'NrOfSessions' as an int"), std::string::npos)
        << toolkitKey.output;

    EXPECT_EQ(game.Prefs({"delete", "keyLevel"}).exitCode, 0);
    EXPECT_EQ(game.Prefs({"get", "keyLevel"}).exitCode, 1);
    EXPECT_EQ(game.Prefs({"reset"}).exitCode, 0);
    // Other keys, such as level_config, were still stored before the reset, so an empty list shows
    // that it clears more than the key deleted above.
    EXPECT_EQ(game.Prefs({"list"}).output, "");
}

// A FIFO at the save file's name would block an open for ever: the command says what is there and
// fails instead of listing nothing as if the save data were empty.
TEST(ExecutableTest, PrefsCommandOnSomethingThatIsNotAFileSaysSoAndFails) {
    GameProcess game;
    // mkfifo does not create parent folders, so the data folder has to exist first.
    fs::create_directories(game.dataDir());
    const fs::path fifo = game.dataDir() / "prefs.sqlite";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const char* command : {"list", "get"}) {
        std::vector<std::string> args{command};
        // get without a key would be a usage error, which would hide the failure this test is
        // after.
        if (std::string(command) == "get") args.push_back("keyLevel");
        GameRun run = game.Prefs(args);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(fifo.string() + " is not a regular file (it is a FIFO)"), std::string::npos)
            << run.output;
    }
    // A failing command must leave what it found in place, neither deleting it nor putting a new
    // database there.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

}  // namespace
