#pragma once
// A file a run writes for whoever asked for it (--log, --report, --analytics-log, a recording).
//
// Only a regular file is ever written: a device, a FIFO or a folder at the path is refused, so a
// report is never renamed over /dev/null and a write never blocks on a FIFO nobody reads. A
// missing folder is not created: a mistyped path is an error, not a new folder somewhere. Each
// Write goes to the file at once (nothing is buffered, so a killed run keeps what it wrote), and
// the first failure (a full disk, a file-size limit) is kept so the run can say so at its end.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class OutputFile {
public:
    enum class Mode { Replace, Append };

    // Whether `path` could be written as a regular file, without creating or changing anything:
    // the path is a regular file that may be written, or nothing yet in a folder that exists and
    // may be written. False with `error` naming the path and what is wrong.
    static bool CheckWritable(const std::filesystem::path& path, std::string& error);

    // Writes `text` as the whole of `path`, through a temporary file in the same folder renamed
    // into place, so a reader never sees half of it. Refuses what CheckWritable refuses.
    static bool WriteWhole(const std::filesystem::path& path, std::string_view text, std::string& error);

    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens `path` for writing (emptied, or appended to). False with `error` naming the path.
    bool Open(const std::filesystem::path& path, Mode mode, std::string& error);
    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }

    // Writes all of `text`. False when the file cannot take it; the first such failure is kept in
    // error() and later writes are not tried.
    bool Write(std::string_view text);
    // The first failed write ("No space left on device"), empty while every write has succeeded.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::filesystem::path path_;
    std::string error_;
};

}  // namespace engine
