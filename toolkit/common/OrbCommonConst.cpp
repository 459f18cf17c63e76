/*
 * Holds the toolkit-wide switches and links and registers a reset for each, so that a switch set
 * in one Runtime is off again in the next.
 */
#include "toolkit/common/OrbCommonConst.h"

#include "engine/core/StaticRegistry.h"

namespace OrbToolKit {

bool OrbCommonConst::EnableProductBuild = false;
bool OrbCommonConst::DisableAllDebugMode = false;
bool OrbCommonConst::DisableAllDebugLog = false;
bool OrbCommonConst::DisableInGameDebug = false;
std::string OrbCommonConst::PolicyLink;
std::string OrbCommonConst::TermOfService;
std::string OrbCommonConst::PackageNameIOS;

// A new static needs its own line here as well as its definition, or its value would survive into
// the next Runtime.
ENGINE_RESET_STATIC(OrbCommonConst::EnableProductBuild, false);
ENGINE_RESET_STATIC(OrbCommonConst::DisableAllDebugMode, false);
ENGINE_RESET_STATIC(OrbCommonConst::DisableAllDebugLog, false);
ENGINE_RESET_STATIC(OrbCommonConst::DisableInGameDebug, false);
ENGINE_RESET_STATIC(OrbCommonConst::PolicyLink, std::string());
ENGINE_RESET_STATIC(OrbCommonConst::TermOfService, std::string());
ENGINE_RESET_STATIC(OrbCommonConst::PackageNameIOS, std::string());

}  // namespace OrbToolKit
