#pragma once
// Reading JSON that comes from outside the program (assets, input scripts, configuration values,
// saved records) and quoting it in messages.
//
// Every text is bounded before the JSON library sees it: its size, how deep arrays and objects
// nest, and how long one string may be. Beyond those the parsers and everything that walks a value
// (copies, messages) would recurse without limit or hold a whole file in a message. Every failure
// the JSON library reports (malformed text, a number too large for a double, bad UTF-8) comes back
// as an error text; none escapes as an exception.
//
// Messages quote values with JsonExcerpt, which writes at most a short excerpt and never
// serialises the whole value first, so quoting a value nested 100,000 deep or 10 MB long costs no
// more than quoting a small one.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct JsonLimits {
    size_t maxBytes = 8u << 20;        // the whole text
    int maxDepth = 100;                // arrays and objects inside each other
    size_t maxStringBytes = 1u << 20;  // one string value or key
};

// Parses `text` into `out`. False when the text is not JSON or exceeds `limits`, with `error`
// saying which and where, as a phrase to follow a name: "not valid JSON (parse error at line 3,
// column 5: ...)", "not valid JSON (number overflow parsing '1e400')", "nested too deep: arrays and
// objects inside each other beyond 100 levels at line 1, column 101", "a text value too long: ...",
// "too long: 10.0 MB, more than the 8.0 MB that is read". `out` is then left unchanged.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error, const JsonLimits& limits = {});

// Reads the whole of `file`, which must be a regular file (never a FIFO, a device or a folder,
// whose reads could block or never end) of at most `maxBytes`. False with `error` saying what is
// wrong ("file not found", "it is a FIFO, not a regular file", "too long: ..."), without naming
// the file (callers put the name in front).
bool ReadTextFile(const std::filesystem::path& file, size_t maxBytes, std::string& text, std::string& error);

// ReadTextFile, then ParseJson within `limits` (maxBytes bounds the file).
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error,
                  const JsonLimits& limits = {});

// The JSON text of `value` for a message: whole when it is at most `maxChars` long, else its
// first maxChars - 3 characters and "...".
std::string JsonExcerpt(const nlohmann::json& value, size_t maxChars = 60);

// The same for a text that may not be JSON at all (a configuration value quoted as given), cut at
// a character boundary.
std::string TextExcerpt(std::string_view text, size_t maxChars = 60);

// "12 bytes", "3.5 KB", "10.0 MB".
std::string ByteCount(size_t bytes);

}  // namespace engine
