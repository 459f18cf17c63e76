#include "PlaytestData.h"

#include <cerrno>
#include <fstream>
#include <istream>
#include <limits>
#include <system_error>
#include <vector>

#include "EmbeddedSql.h"

namespace report {

namespace {

bool Run(engine::SqlDatabase& db, const char* file, std::string& error) {
    if (db.Exec(EmbeddedSql(file), error)) return true;
    error = std::string(file) + ": " + error;
    return false;
}

// The next line of `in` without its end, into `line`; false at the end of the file. A line longer
// than kMaxLineBytes is read to its end but comes back as kMaxLineBytes + 1 bytes of it, so a file
// of one endless line costs no more memory than a long line.
bool ReadBoundedLine(std::istream& in, std::string& line, std::vector<char>& buffer) {
    buffer.resize(PlaytestData::kMaxLineBytes + 2);
    in.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize read = in.gcount();
    if (in.fail() && !in.eof() && read == static_cast<std::streamsize>(buffer.size()) - 1) {
        // Longer than the buffer: the rest of the line is skipped.
        in.clear();
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        line.assign(buffer.data(), PlaytestData::kMaxLineBytes + 1);
        return true;
    }
    // Nothing taken, not even a line's end: the end of the file, or a failed read (the caller asks).
    if (read == 0) return false;
    // The count includes the line's end when there was one.
    const size_t length = static_cast<size_t>(read) - (in.eof() ? 0 : 1);
    line.assign(buffer.data(), length);
    return true;
}

}  // namespace

std::unique_ptr<PlaytestData> PlaytestData::Create(std::string& error) {
    std::unique_ptr<engine::SqlDatabase> db = engine::SqlDatabase::Open(":memory:", error);
    if (!db) return nullptr;
    if (!Run(*db, "load.sql", error)) return nullptr;
    return std::unique_ptr<PlaytestData>(new PlaytestData(std::move(db)));
}

bool PlaytestData::Load(const std::vector<std::filesystem::path>& logs, const Progress& progress,
                        std::string& error) {
    auto addFile = db_->Prepare("INSERT INTO log_files (file_id, path) VALUES (?1, ?2)", error);
    auto addLine = db_->Prepare("INSERT INTO log_lines (file_id, line_no, doc) VALUES (?1, ?2, ?3)", error);
    if (!addFile || !addLine) return false;
    if (!db_->Exec("BEGIN", error)) return false;
    for (size_t i = 0; i < logs.size(); ++i) {
        const std::filesystem::path& log = logs[i];
        std::ifstream in(log, std::ios::binary);
        if (!in) {
            error = "cannot read " + log.string() + ": " + std::generic_category().message(errno);
            return false;
        }
        const int64_t fileId = static_cast<int64_t>(i + 1);
        if (!addFile->Run({fileId, log.string()}, error)) return false;
        int64_t lineNo = 0;
        std::vector<char> buffer;
        for (std::string line; ReadBoundedLine(in, line, buffer);) {
            ++lineNo;
            if (line.size() > kMaxLineBytes) {
                ++skippedLines_;
                continue;
            }
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.find_first_not_of(" \t") == std::string::npos) continue;
            if (!addLine->Run({fileId, lineNo, std::move(line)}, error)) return false;
            ++lines_;
        }
        if (in.bad()) {
            error = "reading " + log.string() + " failed";
            return false;
        }
        if (progress) progress(i + 1, logs.size(), lines_);
    }
    return db_->Exec("COMMIT", error);
}

std::optional<engine::SqlRows> PlaytestData::Ask(const char* file, std::string& error) {
    std::optional<engine::SqlRows> rows = db_->Query(EmbeddedSql(file), {}, error);
    if (!rows) error = std::string(file) + ": " + error;
    return rows;
}

std::optional<PlaytestAnswers> PlaytestData::Answer(std::string& error) {
    if (!Run(*db_, "model.sql", error)) return std::nullopt;
    PlaytestAnswers answers;
    const std::pair<const char*, engine::SqlRows*> questions[] = {
        {"overview.sql", &answers.overview},   {"levels.sql", &answers.levels},
        {"retention.sql", &answers.retention}, {"service.sql", &answers.service},
        {"bad_lines.sql", &answers.badLines},
    };
    for (const auto& [file, rows] : questions) {
        std::optional<engine::SqlRows> answer = Ask(file, error);
        if (!answer) return std::nullopt;
        *rows = std::move(*answer);
    }
    return answers;
}

bool PlaytestData::SaveTo(const std::filesystem::path& file, std::string& error) {
    // Written beside the file and moved into place, so a reader never sees half of it.
    const std::filesystem::path partial = file.string() + ".partial";
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    if (!db_->Query("VACUUM INTO ?1", {partial.string()}, error)) {
        error = "cannot write " + partial.string() + ": " + error;
        return false;
    }
    std::filesystem::rename(partial, file, ec);
    if (!ec) return true;
    error = "cannot move " + partial.string() + " to " + file.string() + ": " + ec.message();
    std::filesystem::remove(partial, ec);
    return false;
}

}  // namespace report
