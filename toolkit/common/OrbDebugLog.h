#pragma once
// The toolkit's debug lines, with colour tags that the terminal log turns into colours. Every
// line is suppressed while OrbCommonConst::DisableAllDebugLog is set (a production build sets it).

#include <string_view>

namespace OrbToolKit {

class OrbDebugLog {
public:
    // "<color=white>msg</color>"
    static void LogDebug(std::string_view msg);
    // "[<color=green>logname</color>] <color=white>msg</color>": a step of a toolkit process.
    static void LogDebugGameProces(std::string_view logname, std::string_view msg);
    // "[<color=yellow>logname</color>] <color=white>msg</color>"
    static void LogDebug(std::string_view logname, std::string_view msg);
    // "[<color=orange>logname</color>] <color=yellow>msg : desc</color>"
    static void LogDebug(std::string_view logname, std::string_view msg, std::string_view desc);
};

}  // namespace OrbToolKit
