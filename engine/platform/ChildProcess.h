#pragma once
// Runs another program and waits for it: the studio's tools drive the game this way (and the tests
// run the real executable). No shell is involved: each element of `argv` is one argument, so no
// text can change what runs.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Runs `argv` (argv[0] is the program's path) with standard output and standard error going to
// `outputFile` (created or emptied), and returns its exit status: -1 when it could not be started
// or did not exit normally (a signal).
int RunChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& outputFile);

// The same without waiting: the child's process id (waitpid it), or -1 when it could not be started.
int StartChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& outputFile);

}  // namespace engine
