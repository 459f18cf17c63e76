// catgetaway-report: the studio's playtest report from the game's analytics logs, without an
// analytics backend. Each log (--analytics-log of a run, or several runs appended) is read into
// SQLite, the report's plain SQL queries answer where players get stuck and what the ads earn, and
// DIR receives:
//   report.html   one self-contained page: overview, SVG charts, the tables
//   levels.csv    per level: starts, wins, losses, win rate, play time, where runs stop, ads, revenue
//   report.sqlite the loaded logs and the model, for questions of your own
// A folder among the logs stands for the *.jsonl files in it. Exit status 0 when the report is
// written, 1 when a log cannot be read or the report cannot be written, 2 for a bad command line.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "catgetaway-report/PlaytestData.h"
#include "catgetaway-report/ReportPage.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: catgetaway-report --out DIR LOG...\n"
    "  reads the analytics logs (JSON lines of catgetaway --analytics-log; a folder stands for its\n"
    "  *.jsonl files) and writes DIR/report.html, DIR/levels.csv and DIR/report.sqlite\n";

int UsageError(const std::string& message) {
    std::cerr << "catgetaway-report: " << message << "\n" << kUsage;
    return 2;
}

int Failure(const std::string& message) {
    std::cerr << "catgetaway-report: " << message << "\n";
    return 1;
}

// The logs named on the command line, folders opened up; false with `error` for a name that is
// neither a file nor a folder.
bool CollectLogs(const std::vector<std::string>& args, std::vector<fs::path>& logs, std::string& error) {
    for (const std::string& arg : args) {
        const fs::path path(arg);
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            std::vector<fs::path> inside;
            for (const fs::directory_entry& entry : fs::directory_iterator(path, ec))
                if (entry.path().extension() == ".jsonl" && entry.is_regular_file(ec))
                    inside.push_back(entry.path());
            if (ec) {
                error = "cannot list " + arg + ": " + ec.message();
                return false;
            }
            std::sort(inside.begin(), inside.end());
            logs.insert(logs.end(), inside.begin(), inside.end());
        } else if (fs::is_regular_file(path, ec)) {
            logs.push_back(path);
        } else {
            error = "no log at " + arg + (fs::exists(path, ec) ? " (not a file or a folder)" : "");
            return false;
        }
    }
    return true;
}

// Written beside the file and moved into place, so a reader never sees half of it.
bool WriteFile(const fs::path& file, const std::string& text, std::string& error) {
    const fs::path partial = file.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            error = "cannot write " + partial.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(partial, file, ec);
    if (!ec) return true;
    error = "cannot move " + partial.string() + " to " + file.string() + ": " + ec.message();
    fs::remove(partial, ec);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--out") {
            if (i + 1 >= argc) return UsageError("--out needs a folder");
            outDir = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option '" + arg + "'");
        } else {
            names.push_back(arg);
        }
    }
    if (outDir.empty()) return UsageError("--out DIR is missing");
    if (names.empty()) return UsageError("no logs given");

    std::string error;
    std::vector<fs::path> logs;
    if (!CollectLogs(names, logs, error)) return Failure(error);
    if (logs.empty()) return Failure("the folders given hold no .jsonl log");

    std::unique_ptr<report::PlaytestData> data = report::PlaytestData::Create(error);
    if (!data) return Failure(error);
    // One line, rewritten in place on a terminal; elsewhere only the summary below.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    const auto progress = [terminal](size_t done, size_t total, size_t lines) {
        if (terminal) std::fprintf(stderr, "\rreading logs: %zu of %zu (%zu lines)", done, total, lines);
    };
    if (!data->Load(logs, progress, error)) {
        if (terminal) std::fputc('\n', stderr);
        return Failure(error);
    }
    if (terminal) std::fputc('\n', stderr);
    std::fprintf(stderr, "read %zu logs, %zu lines\n", logs.size(), data->lines());
    if (data->skippedLines() > 0)
        std::fprintf(stderr, "catgetaway-report: warning: %zu lines longer than %zu bytes were left out\n",
                     data->skippedLines(), report::PlaytestData::kMaxLineBytes);

    std::optional<report::PlaytestAnswers> answers = data->Answer(error);
    if (!answers) return Failure(error);
    if (!answers->badLines.rows.empty()) {
        const auto& first = answers->badLines.rows.front();
        std::cerr << "catgetaway-report: warning: " << answers->badLines.rows.size()
                  << " lines are not JSON objects and were left out (the first: "
                  << engine::SqlValueText(first[0]) << ":" << engine::SqlValueText(first[1]) << ")\n";
    }

    const fs::path dir(outDir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return Failure("cannot make " + dir.string() + ": " + ec.message());
    if (!WriteFile(dir / "levels.csv", report::LevelsCsv(answers->levels), error) ||
        !WriteFile(dir / "report.html", report::ReportHtml(*answers), error) ||
        !data->SaveTo(dir / "report.sqlite", error))
        return Failure(error);
    std::cout << "wrote " << (dir / "report.html").string() << ", " << (dir / "levels.csv").string()
              << " and " << (dir / "report.sqlite").string() << "\n";
    return 0;
}
