// The game's command line: options parsed into the run's settings, and bad options refused.
#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"

using namespace engine;

namespace {

// Nothing reads the constant: initialising it runs the registration during static initialisation,
// before the tests start, so the parser and the usage text already know the flag.
[[maybe_unused]] const bool kTestFlag =
    RegisterFlag({"--test-only-flag", "FILE", "a flag registered by a test"});

TEST(CommandLineTest, OptionsReachTheRunSettings) {
    AppOptions o;
    ParseResult r = ParseCommandLine({"--headless",
                                      "--seconds",
                                      "15",
                                      "--frames",
                                      "90",
                                      "--frame-time",
                                      "0.02",
                                      "--data-dir",
                                      "/tmp/d",
                                      "--assets",
                                      "/tmp/a",
                                      "--scene",
                                      "Level3",
                                      "--log",
                                      "run.log",
                                      "--set",
                                      "level_config=[\"Level3\",\"Level1\"]",
                                      "--set",
                                      "use_popup_age=true",
                                      "--offline",
                                      "--screen",
                                      "1920x1080",
                                      "--seed",
                                      "7",
                                      "--wall-clock",
                                      "2026-12-24T10:00:00",
                                      "--test-only-flag",
                                      "x.jsonl"},
                                     o);
    // Stops the test on a refused command line, because the checks below dereference seconds,
    // frames and wallClock, which hold a value only if their options were taken in.
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(o.headlessRequested);
    EXPECT_DOUBLE_EQ(*o.seconds, 15);
    EXPECT_EQ(*o.frames, 90);
    EXPECT_DOUBLE_EQ(o.runtime.frameTime, 0.02);
    EXPECT_EQ(o.runtime.dataDir, "/tmp/d");
    EXPECT_EQ(o.runtime.assetsDir, "/tmp/a");
    EXPECT_EQ(o.firstScene, "Level3");
    EXPECT_EQ(o.runtime.logFile, "run.log");
    // --set may be given more than once, and the pairs keep their command line order. The size is
    // asserted first because the next lines index into the list. Values stay text: the JSON list
    // keeps its quotes and brackets, and true is the string "true".
    ASSERT_EQ(o.runtime.settings.size(), 2u);
    EXPECT_EQ(o.runtime.settings[0].first, "level_config");
    EXPECT_EQ(o.runtime.settings[0].second, "[\"Level3\",\"Level1\"]");
    EXPECT_EQ(o.runtime.settings[1].second, "true");
    // --offline gives the same result as --network offline, which NetworkModes checks.
    EXPECT_EQ(o.network, RuntimeOptions::Network::Offline);
    EXPECT_EQ(o.runtime.screenWidth, 1920);
    EXPECT_EQ(o.runtime.screenHeight, 1080);
    EXPECT_EQ(o.runtime.randomSeed, 7u);
    EXPECT_EQ(*o.wallClock, "2026-12-24T10:00:00");
    // A registered flag has no field of its own: its value is stored in a map under the full name,
    // dashes included.
    EXPECT_EQ(o.runtime.flags.at("--test-only-flag"), "x.jsonl");
}

TEST(CommandLineTest, NetworkModes) {
    for (const auto& [word, mode] : {std::pair{"real", RuntimeOptions::Network::Real},
                                     std::pair{"online", RuntimeOptions::Network::Online},
                                     std::pair{"offline", RuntimeOptions::Network::Offline}}) {
        // Fresh options for each word, so the mode can only come from this parse and not from the
        // one before.
        AppOptions o;
        ASSERT_TRUE(ParseCommandLine({"--network", word}, o).ok) << word;
        EXPECT_EQ(o.network, mode) << word;
    }
    AppOptions o;
    EXPECT_FALSE(o.network) << "unset: each loop takes its own default";
    // The error has to quote the word as typed and list the accepted ones, so the user can correct
    // it without the usage text.
    const ParseResult bad = ParseCommandLine({"--network", "wifi"}, o);
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("'wifi' is not real, online or offline"), std::string::npos) << bad.error;
}

TEST(CommandLineTest, PlainNumbersAreReadExactly) {
    AppOptions o;
    // These values sit on the edge of what is accepted: a frame time of 1 is the longest allowed,
    // since 2 is refused in the next test, and 0 is a valid frame count although negative counts
    // are refused.
    ASSERT_TRUE(
        ParseCommandLine({"--seconds", "1.5", "--frame-time", "1", "--frames", "0", "--seed", "-1"}, o).ok);
    EXPECT_DOUBLE_EQ(*o.seconds, 1.5);
    EXPECT_DOUBLE_EQ(o.runtime.frameTime, 1.0);
    EXPECT_EQ(*o.frames, 0);
    // A seed of -1 wraps round to 2^64 - 1 instead of being refused, unlike --frames, where -3 is
    // an error.
    EXPECT_EQ(o.runtime.randomSeed, UINT64_MAX);
}

TEST(CommandLineTest, BadOptionsAreRefusedWithAReason) {
    // The reason is a part of the expected message, so a row fixes the words that matter and
    // leaves the rest of the sentence free.
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // Syntax and range are told apart. A 1 followed by 400 zeros does not fit in a double and
    // counts as no number, while 10000000000 is well formed and is refused for exceeding the
    // 1000000000 second limit. Among the sizes, "0x100" has the right form but a width of 0.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seconds"}, "--seconds needs"},
        {{"--seconds", "soon"}, "'soon' is not a number"},
        // Each of these used to be read as a number: a run for ever, or fifteen seconds for 1,5.
        {{"--seconds", "NaN"}, "'NaN' is not a number of seconds"},
        {{"--seconds", "Infinity"}, "'Infinity' is not a number of seconds"},
        {{"--seconds", "1,5"}, "'1,5' is not a number of seconds"},
        {{"--seconds", "1e3"}, "'1e3' is not a number of seconds"},
        {{"--seconds", " 5"}, "' 5' is not a number of seconds"},
        {{"--seconds", "-1"}, "'-1' is not a number of seconds"},
        {{"--seconds", ".5"}, "'.5' is not a number of seconds"},
        {{"--seconds", "1" + std::string(400, '0')}, "is not a number of seconds"},
        {{"--seconds", "10000000000"}, "more than the 1000000000 seconds a run may last"},
        {{"--frame-time", "NaN"}, "'NaN' is not a number of seconds"},
        {{"--frame-time", "Infinity"}, "'Infinity' is not a number of seconds"},
        {{"--frame-time", "0"}, "--frame-time must be above 0"},
        {{"--frame-time", "2"}, "longer than the 1 second a frame may last"},
        {{"--frames", "-3"}, "'-3' is not a frame count"},
        {{"--frames", "1.5"}, "'1.5' is not a frame count"},
        {{"--frames", "+3"}, "'+3' is not a frame count"},
        {{"--frames", "99999999999"}, "'99999999999' is not a frame count"},
        {{"--seed", "7x"}, "'7x' is not a whole number"},
        {{"--seed", " 7"}, "' 7' is not a whole number"},
        {{"--screen", "1080by1920"}, "not WIDTHxHEIGHT"},
        {{"--screen", "0x100"}, "not WIDTHxHEIGHT"},
        {{"--screen", "100000x100"}, "not WIDTHxHEIGHT"},
        {{"--set", "novalue"}, "is not KEY=VALUE"},
        {{"--set", "=x"}, "is not KEY=VALUE"},
        {{"--test-only-flag"}, "--test-only-flag needs FILE"},
    };
    for (const Case& c : cases) {
        AppOptions o;
        ParseResult r = ParseCommandLine(c.args, o);
        // The first argument labels the failure, so each row needs at least one argument.
        EXPECT_FALSE(r.ok) << c.args[0];
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
    }
}

TEST(CommandLineTest, UsageListsRegisteredFlags) {
    // The flag is listed as its name, a space and the value placeholder, just as they were passed
    // to RegisterFlag at the top.
    EXPECT_NE(UsageText().find("--test-only-flag FILE"), std::string::npos);
    EXPECT_NE(UsageText().find("catgetaway prefs"), std::string::npos);
}

}  // namespace
