#pragma once
// An analytics backend that appends what the facade sends to a file, one JSON object per line,
// so that the studio can read exactly what a real analytics service would receive:
//     {"t": 12.35, "name": "level_start", "params": {"level_name": "level_3", "is_first_time": "True"}}
//     {"t": 12.35, "userProperty": "day_count", "value": "day_3"}
// "t" is the real clock in seconds. Parameter values keep their types (numbers or texts) and the
// map's order. Each line is flushed as it is written, so a run that is killed keeps what it logged.
//
// A real service silently drops what breaks its limits, so this backend also checks each event:
// names of events and parameters of at most 40 characters, made of letters, digits and
// underscores and starting with a letter; at most 25 parameters; text values of at most 100
// characters. Every problem is a warning in the engine log (always, whatever the toolkit's debug
// switch says) and in the event's line ("warnings": [...]).
//
// Switched on by the --analytics-log FILE flag, or by FirebaseSettings::analyticsLogFile.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/firebase/FirebaseSettings.h"
#include "toolkit/firebase/IAnalyticsBackend.h"

namespace OrbToolKit {

class JsonLinesAnalyticsBackend : public IAnalyticsBackend {
public:
    // The command-line flag that names the file.
    static constexpr const char* kFlag = "--analytics-log";
    static constexpr size_t kMaxNameLength = 40;
    static constexpr size_t kMaxParameters = 25;
    static constexpr size_t kMaxTextLength = 100;

    // Opens `file` for appending, creating its folder. When that fails an error line names the
    // file; events are then still checked (and warned about) but not written.
    explicit JsonLinesAnalyticsBackend(std::filesystem::path file);

    void LogEvent(const std::string& name, const ParamMap& params) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;

    const std::filesystem::path& file() const { return file_; }
    bool isOpen() const { return out_.is_open(); }

    // What a real service would drop or cut in this event; empty when it fits its limits.
    static std::vector<std::string> CheckEvent(const std::string& name, const ParamMap& params);

    // The file this run should log to: the flag's value (relative to the working folder), else the
    // settings' analyticsLogFile (relative to the data folder), else nothing.
    static std::optional<std::filesystem::path> ConfiguredFile(const FirebaseSettings& settings);

private:
    void WriteLine(const std::string& line);

    std::filesystem::path file_;
    std::ofstream out_;
    bool writeFailed_ = false;
};

}  // namespace OrbToolKit
