#include "engine/core/JsonReading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// Library messages can quote a whole token ("last read: '...'"), which may be megabytes long.
constexpr size_t kLongestLibraryMessage = 200;

std::string TooLong(size_t bytes, size_t maxBytes) {
    return "too long: " + ByteCount(bytes) + (bytes > maxBytes + 1 ? "" : " or more") + ", more than the " +
           ByteCount(maxBytes) + " that is read";
}

std::string Location(size_t line, size_t column) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Walks the text once, outside the parser, and finds where it exceeds the limits: nesting and
// string length are what would make the parser and everything that later walks the value
// (copying, destroying, quoting) go on without bound. Malformed text is left to the parser.
bool CheckShape(std::string_view text, const JsonLimits& limits, std::string& error) {
    size_t line = 1, column = 0;
    int depth = 0;
    bool inString = false, escaped = false;
    size_t stringBytes = 0, stringLine = 0, stringColumn = 0;
    for (const char c : text) {
        if (c == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
                continue;
            }
            if (++stringBytes > limits.maxStringBytes) {
                error = "a text value too long: more than " + ByteCount(limits.maxStringBytes) + " at " +
                        Location(stringLine, stringColumn);
                return false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                stringBytes = 0;
                stringLine = line;
                stringColumn = column;
                break;
            case '[':
            case '{':
                if (++depth > limits.maxDepth) {
                    error = "nested too deep: arrays and objects inside each other beyond " +
                            std::to_string(limits.maxDepth) + " levels at " + Location(line, column);
                    return false;
                }
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return true;
}

void AppendString(std::string_view text, std::string& out, size_t limit) {
    // Only what can still show is escaped; a character cut in half becomes U+FFFD and is cut off
    // with the rest anyway.
    const size_t room = limit >= out.size() ? limit - out.size() + 2 : 0;
    const nlohmann::json part = std::string(text.substr(0, room));
    out += part.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Writes `value` as JSON until `out` is longer than `limit`. Each level writes a character before
// it goes deeper, so the recursion is as deep as the excerpt is long at most.
void AppendExcerpt(const nlohmann::json& value, std::string& out, size_t limit) {
    if (out.size() > limit) return;
    if (value.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
            if (!first) out += ',';
            first = false;
            AppendString(it.key(), out, limit);
            out += ':';
            AppendExcerpt(it.value(), out, limit);
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
            if (!first) out += ',';
            first = false;
            AppendExcerpt(*it, out, limit);
        }
        out += ']';
    } else if (value.is_string()) {
        AppendString(value.get_ref<const std::string&>(), out, limit);
    } else {
        out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

}  // namespace

std::string ByteCount(size_t bytes) {
    char text[32];
    if (bytes < 1024) {
        std::snprintf(text, sizeof text, "%zu bytes", bytes);
    } else if (bytes < (1u << 20)) {
        std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1024.0);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    }
    return text;
}

bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        error = TooLong(text.size(), limits.maxBytes);
        return false;
    }
    if (!CheckShape(text, limits, error)) return false;
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::exception& e) {
        // what() starts with the library's "[json.exception.parse_error.101] " tag; the rest
        // ("parse error at line 3, column 5: ...", "number overflow parsing '1e400'") is what a
        // person editing the text needs.
        std::string what = e.what();
        if (const size_t tag = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && tag != std::string::npos)
            what = what.substr(tag + 2);
        error = "not valid JSON (" + TextExcerpt(what, kLongestLibraryMessage) + ")";
        return false;
    }
}

bool ReadTextFile(const std::filesystem::path& file, size_t maxBytes, std::string& text, std::string& error) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error =
            errno == ENOENT ? "file not found" : std::string("cannot open it (") + std::strerror(errno) + ")";
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) {
        error = std::string("cannot read it (") + std::strerror(errno) + ")";
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode)    ? "it is a folder, not a file"
                : S_ISFIFO(info.st_mode) ? "it is a FIFO, not a regular file"
                                         : "it is a device, not a regular file";
        ok = false;
    } else if (static_cast<size_t>(info.st_size) > maxBytes) {
        error = TooLong(static_cast<size_t>(info.st_size), maxBytes);
        ok = false;
    }
    std::string content;
    if (ok) {
        content.reserve(static_cast<size_t>(info.st_size));
        char buffer[64 * 1024];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = std::string("cannot read it (") + std::strerror(errno) + ")";
                ok = false;
                break;
            }
            if (n == 0) break;
            content.append(buffer, static_cast<size_t>(n));
            if (content.size() > maxBytes) {
                error = TooLong(content.size(), maxBytes);
                ok = false;
                break;
            }
        }
    }
    ::close(fd);
    if (ok) text = std::move(content);
    return ok;
}

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error,
                  const JsonLimits& limits) {
    std::string text;
    if (!ReadTextFile(file, limits.maxBytes, text, error)) return false;
    return ParseJson(text, out, error, limits);
}

std::string JsonExcerpt(const nlohmann::json& value, size_t maxChars) {
    std::string text;
    AppendExcerpt(value, text, maxChars);
    return TextExcerpt(text, maxChars);
}

std::string TextExcerpt(std::string_view text, size_t maxChars) {
    if (text.size() <= maxChars) return std::string(text);
    size_t end = maxChars >= 3 ? maxChars - 3 : 0;
    // Back to the start of a UTF-8 character, so the excerpt stays valid text.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + "...";
}

}  // namespace engine
