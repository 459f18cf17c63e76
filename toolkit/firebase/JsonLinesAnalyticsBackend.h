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
// Switched on by the --analytics-log FILE flag, or by FirebaseSettings::analyticsLogFile.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "toolkit/firebase/AnalyticsServiceRules.h"
#include "toolkit/firebase/FirebaseSettings.h"
#include "toolkit/firebase/IAnalyticsBackend.h"

namespace OrbToolKit {

class JsonLinesAnalyticsBackend : public IAnalyticsBackend {
public:
    // The command-line flag that names the file.
    static constexpr const char* kFlag = "--analytics-log";

    // Opens `file` for appending, creating its folder. When that fails an error line names the
    // file; events are then still checked (and warned about) but not written.
    explicit JsonLinesAnalyticsBackend(std::filesystem::path file);

    void LogEvent(const std::string& name, const ParamMap& params) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    const std::filesystem::path& file() const { return file_; }
    bool isOpen() const { return out_.is_open(); }

    // The file this run should log to: the flag's value (relative to the working folder), else the
    // settings' analyticsLogFile (relative to the data folder), else nothing.
    static std::optional<std::filesystem::path> ConfiguredFile(const FirebaseSettings& settings);

private:
    void WriteLine(const std::string& line);

    std::filesystem::path file_;
    std::ofstream out_;
    AnalyticsServiceRules rules_;  // remembers the run's distinct user properties
    bool writeFailed_ = false;
};

}  // namespace OrbToolKit
