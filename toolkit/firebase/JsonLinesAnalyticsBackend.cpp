/*
 * Turns each event and user property into one JSON object and appends it to a text file, after
 * checking it against the service's rules. The checks come first and do not depend on the file, so
 * warnings reach the engine log even when the file could not be opened. Events are judged on their
 * own, while properties go through one rules object that remembers the names of this run. All
 * records end in WriteLine, which stops writing after the first failure. Keys keep the order in
 * which they are set, so "t" leads every line.
 */
#include "toolkit/firebase/JsonLinesAnalyticsBackend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/app/CommandLine.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/PlayerPrefs.h"

namespace OrbToolKit {
namespace {

engine::FlagSpec AnalyticsLogFlag() {
    engine::FlagSpec flag(JsonLinesAnalyticsBackend::kFlag, "FILE",
                          "append every analytics event and user property as one JSON line to FILE");
    flag.outputFile = true;
    return flag;
}

// The initializer exists for its side effect: it registers the flag while the program's globals
// are set up, and nothing reads the result, hence maybe_unused.
[[maybe_unused]] const bool kFlagRegistered = engine::RegisterFlag(AnalyticsLogFlag());

// The visitor has one overload per type, so integers stay integers and texts stay texts in the
// file. A new alternative in ParamValue needs its own overload here, or it may be converted
// silently or fail to compile.
nlohmann::ordered_json ToJson(const ParamValue& value) {
    struct Json {
        nlohmann::ordered_json operator()(int32_t v) const { return v; }
        nlohmann::ordered_json operator()(int64_t v) const { return v; }
        nlohmann::ordered_json operator()(double v) const { return v; }
        nlohmann::ordered_json operator()(const std::string& v) const { return v; }
    };
    return std::visit(Json{}, value);
}

nlohmann::ordered_json ToJson(const ParamMap& params) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [param, value] : params)
        object[param] = ToJson(value);
    return object;
}

// Each finding is also a warning in the engine log.
nlohmann::ordered_json Warnings(const std::vector<AnalyticsServiceFinding>& findings) {
    // The text is built twice on purpose: the JSON entry keeps the code in its own field, while
    // the log line has it appended, as in " (error 4)". A finding without a code gets no "code"
    // key at all.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const AnalyticsServiceFinding& finding : findings) {
        nlohmann::ordered_json warning;
        std::string text = "Analytics log: " + finding.text;
        if (finding.code) {
            warning["code"] = static_cast<int32_t>(*finding.code);
            text += " (error " + std::to_string(static_cast<int32_t>(*finding.code)) + ")";
        }
        warning["text"] = finding.text;
        engine::Debug::LogWarning(text);
        list.push_back(std::move(warning));
    }
    return list;
}

// An indent of -1 keeps the object on one line, and line breaks inside texts are escaped, so one
// record is one line of the file. Non-ASCII characters are written as they are.
std::string Dump(const nlohmann::ordered_json& json) {
    // Texts that are not valid UTF-8 are written with replacement characters instead of failing.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Gives 0 when no Runtime exists, so that a line can still be written then.
double RealClock() {
    return engine::Runtime::CurrentOrNull() ? engine::Time::unscaledTimeAsDouble() : 0.0;
}

}  // namespace

JsonLinesAnalyticsBackend::JsonLinesAnalyticsBackend(std::filesystem::path file) : file_(std::move(file)) {
    // Folders are made only inside the data folder (a settings path such as "logs/events.jsonl");
    // a path given on the command line must name a folder that exists.
    if (engine::Runtime* runtime = engine::Runtime::CurrentOrNull(); runtime && file_.has_parent_path()) {
        // The comparison works on the path text alone. With data folder /data, /data/logs gives
        // "logs" and is created; /tmp gives "../tmp" and is left alone. An empty result means that
        // no relative path exists.
        const std::filesystem::path inside = file_.parent_path().lexically_relative(runtime->dataDir());
        // With the error code a failed creation does not throw; the Open below then reports the
        // problem.
        std::error_code ec;
        if (!inside.empty() && *inside.begin() != "..")
            std::filesystem::create_directories(file_.parent_path(), ec);
    }
    std::string error;
    if (!out_.Open(file_, engine::OutputFile::Mode::Append, error)) {
        engine::Debug::LogError("Analytics log: " + error + "; analytics events will not be written to it");
        if (engine::Runtime* runtime = engine::Runtime::CurrentOrNull())
            runtime->NoteOutputFailure("the analytics log cannot be written: " + error);
    }
}

std::string JsonLinesAnalyticsBackend::InstallId() {
    std::string id = engine::PlayerPrefs::GetString(kInstallIdKey);
    // A stored id is reused only if it has exactly 32 lowercase hexadecimal digits. An absent,
    // shortened or edited one is replaced by a new id, and the install then counts as a new one in
    // reports.
    if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) return id;
    std::random_device device;
    id.clear();
    // Four words of eight digits make the 32. The zero padding matters: 0x2a must become
    // "0000002a", or the id would be too short to pass the test above on the next call. The ninth
    // char holds the terminator.
    for (int i = 0; i < 4; ++i) {
        char word[9];
        std::snprintf(word, sizeof word, "%08x", static_cast<unsigned>(device()));
        id += word;
    }
    engine::PlayerPrefs::SetString(kInstallIdKey, id);
    return id;
}

void JsonLinesAnalyticsBackend::WriteRun(const UserActiveData& activity, bool firstOpen,
                                         const engine::DateTime& today) {
    nlohmann::ordered_json line;
    line["t"] = RealClock();
    // A braced list of pairs that each begin with a text becomes a JSON object. The first 10
    // characters of an ISO 8601 time are its date, as in "2024-05-02".
    line["run"] = {{"install", InstallId()},
                   {"session", activity.UserActiveSession},
                   {"day", activity.UserActiveDay},
                   {"firstOpen", firstOpen},
                   {"date", today.ToIso8601().substr(0, 10)}};
    WriteLine(Dump(line));
}

void JsonLinesAnalyticsBackend::LogEvent(const std::string& name, const ParamMap& params) {
    const AnalyticsEventVerdict verdict = AnalyticsServiceRules::CheckEvent(name, params);
    nlohmann::ordered_json line;
    line["t"] = RealClock();
    line["name"] = name;
    line["params"] = ToJson(params);
    // A rule-abiding event carries neither key. Otherwise "params" above still shows what was
    // sent, and "arrives" shows what is left of it, or null if the event is ignored.
    if (!verdict.findings.empty()) {
        line["warnings"] = Warnings(verdict.findings);
        line["arrives"] = verdict.arrives
                              ? nlohmann::ordered_json{{"name", verdict.arrives->name},
                                                       {"params", ToJson(verdict.arrives->params)}}
                              : nlohmann::ordered_json(nullptr);
    }
    WriteLine(Dump(line));
}

void JsonLinesAnalyticsBackend::SetUserProperty(const std::string& name, const std::string& value) {
    // This call changes rules_, which counts distinct names, so it must run once for each property
    // sent, whether or not the line can be written.
    const AnalyticsPropertyVerdict verdict = rules_.CheckUserProperty(name, value);
    nlohmann::ordered_json line;
    line["t"] = RealClock();
    line["userProperty"] = name;
    line["value"] = value;
    if (!verdict.findings.empty()) {
        line["warnings"] = Warnings(verdict.findings);
        line["arrives"] = verdict.arrives;
    }
    WriteLine(Dump(line));
}

void JsonLinesAnalyticsBackend::WriteLine(const std::string& line) {
    // A failed open was already reported by the constructor, and a failed write leaves an error
    // text in out_, so both cases drop the line quietly.
    if (!out_.isOpen() || !out_.error().empty()) return;
    if (!out_.Write(line + '\n')) {
        // Said once: a full disk would otherwise repeat it for every event.
        const std::string what = "writing the analytics log " + file_.string() + " failed: " + out_.error();
        engine::Debug::LogError("Analytics log: " + what +
                                "; later analytics events will not be written to it");
        if (engine::Runtime* runtime = engine::Runtime::CurrentOrNull()) runtime->NoteOutputFailure(what);
    }
}

std::optional<std::filesystem::path> JsonLinesAnalyticsBackend::ConfiguredFile(
    const FirebaseSettings& settings) {
    engine::Runtime& runtime = engine::Runtime::Current();
    const auto& flags = runtime.options().flags;
    // A flag given with an empty value counts as not given, and the settings decide.
    if (auto it = flags.find(kFlag); it != flags.end() && !it->second.empty())
        return std::filesystem::path(it->second);
    if (settings.analyticsLogFile.empty()) return std::nullopt;
    const std::filesystem::path file(settings.analyticsLogFile);
    return file.is_absolute() ? file : runtime.dataDir() / file;
}

}  // namespace OrbToolKit
