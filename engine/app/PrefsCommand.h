#pragma once
// `catgetaway prefs ...`: read and change the save data of a data folder, for testers and support.

#include <string>
#include <vector>

namespace engine {

// `args` are the words after "prefs". Returns the process exit status.
int RunPrefsCommand(const std::vector<std::string>& args);

}  // namespace engine
