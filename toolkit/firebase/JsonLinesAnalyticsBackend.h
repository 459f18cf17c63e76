#pragma once
// An analytics backend that appends what the facade sends to a file, one JSON object per line,
// so that the studio can read exactly what a real analytics service would receive:
//     {"t": 12.35, "name": "level_start", "params": {"level_name": "level_3", "is_first_time": "True"}}
//     {"t": 12.35, "userProperty": "day_count", "value": "day_3"}
// "t" is the real clock in seconds. Parameter values keep their types (numbers or texts) and the
// map's order. Each line is flushed as it is written, so a run that is killed keeps what it logged.
//
// A real service silently drops or changes what breaks its rules (AnalyticsServiceRules), so each
// event and property is checked on its way: every problem is a warning in the engine log (always,
// whatever the toolkit's debug switch says) and, with the service's error code, in the line's
// "warnings"; such a line also says what would arrive ("arrives": the event as the service keeps
// it, null when it ignores the event; false for an ignored property). A line without warnings
// arrives as it stands:
//     {"t": 40.1, "name": "ad_click", "params": {}, "warnings": [{"code": 2, "text": "..."}], "arrives":
//     null}
//
// Each run starts with a line of its own, written when the bootstrap attaches the backend: what a
// real service learns of every session by itself (the install, the session's number, the active
// day, whether it is the first open, the local date), so that a report can tell runs and players
// apart:
//     {"t": 0.02, "run": {"install": "3f0c...", "session": 3, "day": 1, "firstOpen": false, "date":
//     "2024-05-02"}}
// The install id is a random one of the analytics log's own, kept in the player prefs
// ("OrbAnalyticsInstallId"): no device id reaches the log.
//
// Switched on by the --analytics-log FILE flag, or by FirebaseSettings::analyticsLogFile.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/OutputFile.h"
#include "toolkit/firebase/AnalyticsServiceRules.h"
#include "toolkit/firebase/FirebaseSettings.h"
#include "toolkit/firebase/IAnalyticsBackend.h"
#include "toolkit/firebase/UserActiveData.h"

namespace OrbToolKit {

class JsonLinesAnalyticsBackend : public IAnalyticsBackend {
public:
    // The command-line flag that names the file.
    static constexpr const char* kFlag = "--analytics-log";

    // Opens `file` for appending (a regular file only; its folder is created only inside the data
    // folder). When that fails an error line names the file; events are then still checked (and
    // warned about) but not written. A write that fails is said once, and the run fails at its end.
    explicit JsonLinesAnalyticsBackend(std::filesystem::path file);

    // The player prefs key of the install id.
    static constexpr const char* kInstallIdKey = "OrbAnalyticsInstallId";

    // The run's first line; `activity` is the record as this start counted it.
    void WriteRun(const UserActiveData& activity, bool firstOpen, const engine::DateTime& today);

    void LogEvent(const std::string& name, const ParamMap& params) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    const std::filesystem::path& file() const { return file_; }
    bool isOpen() const { return out_.isOpen(); }

    // The file this run should log to: the flag's value (relative to the working folder), else the
    // settings' analyticsLogFile (relative to the data folder), else nothing.
    static std::optional<std::filesystem::path> ConfiguredFile(const FirebaseSettings& settings);

    // This install's id in the log: 32 hexadecimal digits, made at the first call and kept in the
    // player prefs.
    static std::string InstallId();

private:
    void WriteLine(const std::string& line);

    std::filesystem::path file_;
    engine::OutputFile out_;
    AnalyticsServiceRules rules_;  // remembers the run's distinct user properties
};

}  // namespace OrbToolKit
