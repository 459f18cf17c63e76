/*
 * Runs a check in a forked child and brings its verdict back as text through a pipe.
 */
#include "support/ChildCheck.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

std::string RunInChild(const std::function<std::string()>& check) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        close(fds[0]);
        std::string failure = check();
        // An empty report is kept for a child that died before writing, so success needs a word of
        // its own.
        if (failure.empty()) failure = "ok";
        if (write(fds[1], failure.data(), failure.size()) < 0) _exit(2);
        // _exit skips the exit handlers and stdio buffers inherited from the test process.
        _exit(0);
    }
    // While the parent holds a write end, read never reports end of file.
    close(fds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waiting comes after reading: a child blocked on a full pipe would never exit.
    waitpid(child, &status, 0);
    if (report == "ok") return "";
    return report.empty() ? "the child process failed (status " + std::to_string(status) + ")" : report;
}

std::string DropRoot() {
    if (geteuid() != 0) return "";
    // The group goes first, because after setuid the process may no longer change it.
    return setgid(65534) == 0 && setuid(65534) == 0 ? "" : "cannot drop root";
}

std::string LimitFileSize(long bytes) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : "setrlimit failed";
}

}  // namespace testsupport
