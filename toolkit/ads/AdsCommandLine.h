#pragma once
// The ad layer's command-line flags:
//   --ads-sim KEY=VALUE   a setting of the simulated ad network for this run (repeatable), keyed
//                         by setting and format: fill.Interstitial=0, latency.Rewarded=3, close=never
//   --ads-debug-mode      the ad manager's debug mode: every ad request is answered at once and no
//                         ad shows (rewards are granted); for runs about something other than ads

#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace OrbToolKit::AdsCommandLine {

inline constexpr const char* kSimulatorFlag = "--ads-sim";
inline constexpr const char* kDebugModeFlag = "--ads-debug-mode";

// The --ads-sim values of a run, in command-line order.
std::vector<std::string> SimulatorOverrides(const engine::RuntimeOptions& options);
// Whether the current Runtime's run asked for the ad debug mode.
bool DebugModeRequested();

}  // namespace OrbToolKit::AdsCommandLine
