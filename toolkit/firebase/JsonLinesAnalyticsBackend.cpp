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

void JsonLinesAnalyticsBackend::LogEvent(const std::string& name, const ParamMap& params) {
    const AnalyticsEventVerdict verdict = AnalyticsServiceRules::CheckEvent(name, params);
    nlohmann::ordered_json line;
    line["t"] = RealClock();
    line["name"] = name;
    line["params"] = ToJson(params);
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
