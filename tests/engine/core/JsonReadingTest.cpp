// The bounded reading of outside JSON and the excerpts messages quote.
#include "engine/core/JsonReading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using engine::JsonExcerpt;
using nlohmann::json;

// Checks the text that JsonExcerpt quotes in messages, and the limits under which ParseJson and
// ReadTextFile accept input. An excerpt has a byte limit, 60 unless another is given, and a cut
// one spends three of those bytes on the dots. The two readers return false with a message on
// refused input and leave the output as it was.
TEST(JsonReadingTest, ExcerptIsTheWholeTextUpToItsLengthThenCut) {
    EXPECT_EQ(JsonExcerpt(json::parse(R"({"b": [1, 2.5, "x"], "a": null})")),
              R"({"a":null,"b":[1,2.5,"x"]})");
    // 58 letters and two quotes make exactly 60 bytes, which still fits; one letter more makes 61,
    // so 57 bytes are kept (the quote and 56 letters) and the dots follow.
    EXPECT_EQ(JsonExcerpt(json(std::string(58, 'a'))), "\"" + std::string(58, 'a') + "\"");
    EXPECT_EQ(JsonExcerpt(json(std::string(59, 'a'))), "\"" + std::string(56, 'a') + "...");
    EXPECT_EQ(JsonExcerpt(json("tab\there")), R"("tab\there")");
    // A cut never splits a character.
    EXPECT_EQ(JsonExcerpt(json(std::string(54, 'a') + "ééé")), "\"" + std::string(54, 'a') + "é...");

    // Deep and long values cost an excerpt, not the value.
    json deep = json::array();
    // Moving the value into its new outer array avoids copying the whole nest at each of the
    // 100000 levels.
    for (int i = 0; i < 100000; ++i)
        deep = json::array({std::move(deep)});
    EXPECT_EQ(JsonExcerpt(deep), std::string(57, '[') + "...");
    // With a limit of 10, seven bytes are kept: the quote and six letters of the 10 MiB text.
    EXPECT_EQ(JsonExcerpt(json(std::string(10u << 20, 'x')), 10), "\"xxxxxx...");
}

TEST(JsonReadingTest, ParsingStaysWithinItsLimitsAndNamesWhere) {
    struct Case {
        std::string text;
        engine::JsonLimits limits;
        std::string says;
    };
    engine::JsonLimits shallow;
    // The object is level 1 and the array in it level 2; on the second line, column 3 opens level
    // 3 and column 4 the refused level 4.
    shallow.maxDepth = 3;
    engine::JsonLimits small;
    small.maxBytes = 10;
    engine::JsonLimits shortTexts;
    shortTexts.maxStringBytes = 4;
    const Case cases[] = {
        {"[1e400]", {}, "not valid JSON (number overflow parsing '1e400')"},
        {"{\"a\": [1,\n  [[2]]]}", shallow,
         "nested too deep: arrays and objects inside each other beyond 3 levels at line 2, column 4"},
        // Brackets inside texts are not nesting.
        {"[1, 2, 3, 4, 5]", small, "too long: 15 bytes, more than the 10 bytes that is read"},
        {"[\"abcd\", \"abcde\"]", shortTexts,
         "a text value too long: more than 4 bytes at line 1, column 10"},
        {"[1,,2]", {}, "not valid JSON (parse error at line 1, column 4"},
        {"\"\xff\"", {}, "not valid JSON (parse error"},
    };
    for (const Case& c : cases) {
        // A marker value, so that a refused parse that cleared or partly filled the output would
        // show.
        json out = "untouched";
        std::string error;
        EXPECT_FALSE(engine::ParseJson(c.text, out, error, c.limits)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(out, "untouched");
    }
    json out;
    std::string error;
    // Real nesting is two levels, within the limit of 3; counting the brackets inside the texts
    // would go over it.
    EXPECT_TRUE(engine::ParseJson("[\"[[[[[[\", {\"k\": \"]]]]\"}]", out, error, shallow)) << error;
}

TEST(JsonReadingTest, OnlyRegularFilesAreReadAndNeverBeyondTheLimit) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("catgetaway-jsonread-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path fifo = folder / "fifo.json";
    // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang the
    // test instead of failing it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path big = folder / "big.json";
    // The temporary stream closes at the end of the statement, so all 2002 bytes are on disk
    // before the file is read.
    std::ofstream(big) << std::string(2000, ' ') << "[]";

    struct Case {
        fs::path file;
        size_t maxBytes;
        std::string says;
    };
    const Case cases[] = {
        {fifo, 1000, "it is a FIFO, not a regular file"},
        {"/dev/zero", 1000, "it is a device, not a regular file"},
        {folder, 1000, "it is a folder, not a file"},
        {folder / "missing.json", 1000, "file not found"},
        {big, 1000, "too long: 2.0 KB, more than the 1000 bytes that is read"},
    };
    for (const Case& c : cases) {
        std::string text = "untouched", error;
        EXPECT_FALSE(engine::ReadTextFile(c.file, c.maxBytes, text, error)) << c.file;
        EXPECT_EQ(error, c.says);
        EXPECT_EQ(text, "untouched");
    }
    std::string text, error;
    // The same file passes once the limit exceeds its size, so the refusal above came from the
    // limit and not from the content.
    EXPECT_TRUE(engine::ReadTextFile(big, 4000, text, error)) << error;
    EXPECT_EQ(text.size(), 2002u);
    fs::remove_all(folder);
}

}  // namespace
