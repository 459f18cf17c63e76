#pragma once
// The playtest's analytics logs in a SQLite database, and the answers of the report's queries.
// Loading copies every line as it was read (load.sql); the model (model.sql) and the questions
// (levels.sql, retention.sql, ...) are plain SQL over those lines, compiled into the tool.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/SqlDatabase.h"

namespace report {

// Said while the logs are read: files done of all, lines so far.
using Progress = std::function<void(size_t filesDone, size_t filesTotal, size_t lines)>;

struct PlaytestAnswers {
    engine::SqlRows overview;   // one row
    engine::SqlRows levels;     // one row per level: levels.csv
    engine::SqlRows retention;  // one row per active day
    engine::SqlRows service;    // what a real service would not keep as sent
    engine::SqlRows badLines;   // lines that are not a JSON object
};

class PlaytestData {
public:
    // Lines longer than this are not read (a log line is a few hundred bytes).
    static constexpr size_t kMaxLineBytes = 1 << 20;

    // An empty database in memory; null with `error` when SQLite cannot make one.
    static std::unique_ptr<PlaytestData> Create(std::string& error);

    // Reads every log into the database, in the given order. False with `error` naming the file
    // when one cannot be read; a line too long to be a log line is counted in `skippedLines`.
    bool Load(const std::vector<std::filesystem::path>& logs, const Progress& progress, std::string& error);
    // Builds the model and asks every question.
    std::optional<PlaytestAnswers> Answer(std::string& error);
    // A copy of the whole database, for the studio's own questions.
    bool SaveTo(const std::filesystem::path& file, std::string& error);

    size_t lines() const { return lines_; }
    size_t skippedLines() const { return skippedLines_; }

private:
    explicit PlaytestData(std::unique_ptr<engine::SqlDatabase> db) : db_(std::move(db)) {}
    std::optional<engine::SqlRows> Ask(const char* file, std::string& error);

    std::unique_ptr<engine::SqlDatabase> db_;
    size_t lines_ = 0;
    size_t skippedLines_ = 0;
};

}  // namespace report
