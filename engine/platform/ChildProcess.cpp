/*
 * Launches a program with its output sent to a file; RunChildProcess adds the wait that reaps the
 * child, which a direct caller of StartChildProcess must do itself.
 */
#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace engine {

int StartChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& outputFile) {
    if (argv.empty()) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Runs after the open, because descriptor 2 has to copy the file just placed on 1; sharing one
    // offset keeps the two streams from overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    // These pointers borrow the strings in argv, which outlive the spawn.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

int RunChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& outputFile) {
    const pid_t pid = StartChildProcess(argv, outputFile);
    if (pid < 0) return -1;
    int status = 0;
    // A signal handled by this process can interrupt the wait, so EINTR tries again.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace engine
