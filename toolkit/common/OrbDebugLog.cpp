/*
 * Builds the coloured debug lines; the overloads differ only in tags and parts, and they all pass
 * through Write, which holds the one check of the log switch.
 */
#include "toolkit/common/OrbDebugLog.h"

#include <string>

#include "engine/core/Debug.h"
#include "toolkit/common/OrbCommonConst.h"

namespace OrbToolKit {

namespace {
void Write(const std::string& line) {
    // The switch is read for each line, so a change takes effect at once. The text has already
    // been built by then, so suppression saves the output but not the formatting.
    if (OrbCommonConst::DisableAllDebugLog) return;
    engine::Debug::Log(line);
}
}  // namespace

void OrbDebugLog::LogDebug(std::string_view msg) {
    Write("<color=white>" + std::string(msg) + "</color>");
}

void OrbDebugLog::LogDebugGameProces(std::string_view logname, std::string_view msg) {
    Write("[<color=green>" + std::string(logname) + "</color>] <color=white>" + std::string(msg) +
          "</color>");
}

void OrbDebugLog::LogDebug(std::string_view logname, std::string_view msg) {
    Write("[<color=yellow>" + std::string(logname) + "</color>] <color=white>" + std::string(msg) +
          "</color>");
}

void OrbDebugLog::LogDebug(std::string_view logname, std::string_view msg, std::string_view desc) {
    Write("[<color=orange>" + std::string(logname) + "</color>] <color=yellow>" + std::string(msg) + " : " +
          std::string(desc) + "</color>");
}

}  // namespace OrbToolKit
