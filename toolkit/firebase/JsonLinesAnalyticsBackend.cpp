#include "toolkit/firebase/JsonLinesAnalyticsBackend.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/app/CommandLine.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace OrbToolKit {
namespace {

[[maybe_unused]] const bool kFlagRegistered =
    engine::RegisterFlag({JsonLinesAnalyticsBackend::kFlag, "FILE",
                          "append every analytics event and user property as one JSON line to FILE"});

// Characters, not bytes: a UTF-8 continuation byte does not start a character.
size_t CharacterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsWellFormedName(const std::string& name) {
    if (name.empty() || !IsAsciiLetter(name.front())) return false;
    for (char c : name)
        if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

// The problems of one name, described as `what` ("event name \"x\"", ...).
void CheckName(const std::string& what, const std::string& name, std::vector<std::string>& warnings) {
    const size_t length = CharacterCount(name);
    if (length > JsonLinesAnalyticsBackend::kMaxNameLength)
        warnings.push_back(what + " is longer than " +
                           std::to_string(JsonLinesAnalyticsBackend::kMaxNameLength) + " characters (" +
                           std::to_string(length) + ")");
    if (!IsWellFormedName(name))
        warnings.push_back(what + " must start with a letter and hold only letters, digits and underscores");
}

nlohmann::ordered_json ToJson(const ParamValue& value) {
    struct Json {
        nlohmann::ordered_json operator()(int32_t v) const { return v; }
        nlohmann::ordered_json operator()(int64_t v) const { return v; }
        nlohmann::ordered_json operator()(double v) const { return v; }
        nlohmann::ordered_json operator()(const std::string& v) const { return v; }
    };
    return std::visit(Json{}, value);
}

std::string Dump(const nlohmann::ordered_json& json) {
    // Texts that are not valid UTF-8 are written with replacement characters instead of failing.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

double RealClock() {
    return engine::Runtime::CurrentOrNull() ? engine::Time::unscaledTimeAsDouble() : 0.0;
}

}  // namespace

JsonLinesAnalyticsBackend::JsonLinesAnalyticsBackend(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    errno = 0;
    out_.open(file_, std::ios::out | std::ios::app);
    if (!out_.is_open()) {
        engine::Debug::LogError("Analytics log: cannot open " + file_.string() + " for appending" +
                                (errno ? std::string(": ") + std::strerror(errno) : std::string()) +
                                "; analytics events will not be written to it");
    }
}

std::vector<std::string> JsonLinesAnalyticsBackend::CheckEvent(const std::string& name,
                                                               const ParamMap& params) {
    std::vector<std::string> warnings;
    CheckName("event name \"" + name + "\"", name, warnings);
    if (params.size() > kMaxParameters)
        warnings.push_back("event \"" + name + "\" has " + std::to_string(params.size()) +
                           " parameters (at most " + std::to_string(kMaxParameters) + ")");
    for (const auto& [param, value] : params) {
        CheckName("event \"" + name + "\": parameter name \"" + param + "\"", param, warnings);
        if (const auto* text = std::get_if<std::string>(&value)) {
            const size_t length = CharacterCount(*text);
            if (length > kMaxTextLength)
                warnings.push_back("event \"" + name + "\": the text of parameter \"" + param +
                                   "\" is longer than " + std::to_string(kMaxTextLength) + " characters (" +
                                   std::to_string(length) + ")");
        }
    }
    return warnings;
}

void JsonLinesAnalyticsBackend::LogEvent(const std::string& name, const ParamMap& params) {
    const std::vector<std::string> warnings = CheckEvent(name, params);
    for (const std::string& warning : warnings)
        engine::Debug::LogWarning("Analytics log: " + warning);

    nlohmann::ordered_json line;
    line["t"] = RealClock();
    line["name"] = name;
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [param, value] : params)
        object[param] = ToJson(value);
    line["params"] = std::move(object);
    if (!warnings.empty()) line["warnings"] = warnings;
    WriteLine(Dump(line));
}

void JsonLinesAnalyticsBackend::SetUserProperty(const std::string& name, const std::string& value) {
    nlohmann::ordered_json line;
    line["t"] = RealClock();
    line["userProperty"] = name;
    line["value"] = value;
    WriteLine(Dump(line));
}

void JsonLinesAnalyticsBackend::WriteLine(const std::string& line) {
    if (!out_.is_open() || writeFailed_) return;
    out_ << line << '\n';
    out_.flush();
    if (!out_) {
        // Said once: a full disk would otherwise repeat it for every event.
        writeFailed_ = true;
        engine::Debug::LogError("Analytics log: writing to " + file_.string() +
                                " failed; later analytics events will not be written to it");
    }
}

std::optional<std::filesystem::path> JsonLinesAnalyticsBackend::ConfiguredFile(
    const FirebaseSettings& settings) {
    engine::Runtime& runtime = engine::Runtime::Current();
    const auto& flags = runtime.options().flags;
    if (auto it = flags.find(kFlag); it != flags.end() && !it->second.empty())
        return std::filesystem::path(it->second);
    if (settings.analyticsLogFile.empty()) return std::nullopt;
    const std::filesystem::path file(settings.analyticsLogFile);
    return file.is_absolute() ? file : runtime.dataDir() / file;
}

}  // namespace OrbToolKit
