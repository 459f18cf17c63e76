#pragma once
// Entry point of the catgetaway executable: parses the command line, runs the headless or
// windowed loop, or a subcommand, and returns the process exit status.

namespace engine {

int RunMain(int argc, char** argv);

}  // namespace engine
