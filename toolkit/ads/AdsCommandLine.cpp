/*
 * Registers the ad layer's two command-line flags and reads them back from the options of a run.
 */
#include "toolkit/ads/AdsCommandLine.h"

#include "engine/app/CommandLine.h"
#include "engine/core/Core.h"
#include "toolkit/ads/sdk/SimulatedAdSettings.h"

namespace OrbToolKit::AdsCommandLine {

namespace {
// The initialiser does the registering; nothing reads the constant, hence maybe_unused. The lambda
// hands a value to Check.
[[maybe_unused]] const bool kSimulatorFlagRegistered = engine::RegisterFlag(
    {kSimulatorFlag, "KEY=VALUE",
     "a simulated ad network setting for this run (repeatable), e.g. fill.Interstitial=0, "
     "latency.Rewarded=3, close=never",
     true, [](const std::string& value) { return MobileAds::SimulatedAdNetworkSettings::Check(value); }});
[[maybe_unused]] const bool kDebugModeFlagRegistered = engine::RegisterFlag(
    {kDebugModeFlag, "", "answer every ad request at once, showing no ad (rewards are granted)"});
}  // namespace

std::vector<std::string> SimulatorOverrides(const engine::RuntimeOptions& options) {
    // An absent flag gives an empty list.
    auto it = options.repeatedFlags.find(kSimulatorFlag);
    return it == options.repeatedFlags.end() ? std::vector<std::string>{} : it->second;
}

bool DebugModeRequested() {
    const engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    // Presence alone turns the mode on; without a Runtime the answer is false.
    return runtime && runtime->options().flags.count(kDebugModeFlag) > 0;
}

}  // namespace OrbToolKit::AdsCommandLine
