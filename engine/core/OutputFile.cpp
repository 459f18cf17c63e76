/*
 * Checks output paths and writes regular files straight through a POSIX file descriptor.
 * CheckWritable looks at the path first, and Open repeats the file-type test on the descriptor it
 * got, because the path can change between the two. Write then loops until the kernel has taken
 * all the bytes. WriteWhole runs the same Open and Write on a temporary file and renames it over
 * the target only after both succeed.
 */
#include "engine/core/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Callers have already ruled out a regular file, so what falls through to the last line is
// reported as a device.
std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "a device";
}

std::string NotRegular(const std::filesystem::path& path, mode_t mode) {
    return path.string() + " is not a regular file (it is " + KindOf(mode) + ")";
}

// A bare name such as "report.json" has no parent path, so "." stands in and the folder checks
// look at the working directory.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// write may take only part of the data: if 4 of 10 bytes go through, the view shrinks to the last
// 6 and the loop goes on. Bytes written before a failure stay in the file.
bool WriteAll(int fd, std::string_view text, std::string& error) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so EIO supplies the message.
            error = std::strerror(n < 0 ? errno : EIO);
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool OutputFile::CheckWritable(const std::filesystem::path& path, std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            error = NotRegular(path, info.st_mode);
            return false;
        }
        if (::access(path.c_str(), W_OK) != 0) {
            error = "cannot write " + path.string() + " (" + std::strerror(errno) + ")";
            return false;
        }
        return true;
    }
    const std::filesystem::path folder = FolderOf(path);
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        error = "cannot write " + path.string() + ": the folder " + folder.string() + " does not exist";
        return false;
    }
    if (::access(folder.c_str(), W_OK) != 0) {
        error = "cannot create " + path.string() + " (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

bool OutputFile::WriteWhole(const std::filesystem::path& path, std::string_view text, std::string& error) {
    // The target itself must be checked, since rename needs only folder permission and would
    // replace a read-only file or a device.
    if (!CheckWritable(path, error)) return false;
    static std::atomic<int> counter{0};
    std::filesystem::path temporary = path;
    // The process id separates running processes and the counter separates calls within one,
    // giving "report.json.tmp-321-0", then "-1".
    temporary += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    OutputFile out;
    std::string why;
    if (!out.Open(temporary, Mode::Replace, why) || !out.Write(text)) {
        error = "cannot write " + path.string() + " (" + (why.empty() ? out.error() : why) + ")";
        ::unlink(temporary.c_str());
        return false;
    }
    ::close(out.fd_);
    // Keeps the destructor from closing the same number again, which may by then belong to another
    // file.
    out.fd_ = -1;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot write " + path.string() + " (" + std::strerror(errno) + ")";
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::Open(const std::filesystem::path& path, Mode mode, std::string& error) {
    // Reopening drops the previous file and its kept error, and a failed Open leaves the object
    // closed.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_ = path;
    error_.clear();
    if (!CheckWritable(path, error)) return false;
    // Non-blocking, so that a FIFO put there since the check fails at once instead of waiting for a
    // reader; anything but a regular file is then refused below.
    const int flags =
        O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (mode == Mode::Replace ? O_TRUNC : O_APPEND);
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        error = "cannot open " + path.string() + " (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = NotRegular(path, info.st_mode);
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    return true;
}

bool OutputFile::Write(std::string_view text) {
    if (fd_ < 0 || !error_.empty()) return false;
    return WriteAll(fd_, text, error_);
}

}  // namespace engine
