#pragma once
// The simulated ad network's behaviour: the settings asset "SimulatedAdNetwork"
// (assets/settings/SimulatedAdNetwork.json), one record per format, and the run's overrides from
// the command line (--ads-sim KEY=VALUE) or a test.
//
// Keys are the fields of a format's record; "key.Format" changes one format, a plain "key" every
// format:
//     fill.Interstitial=0      no interstitial fills
//     latency.Rewarded=3       rewarded loads answer after 3 s
//     close=never              no ad ever reports its close (the ad still leaves the screen)

#include <string>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "toolkit/ads/sdk/MobileAdsSdk.h"

namespace OrbToolKit::MobileAds {

// How an ad that is shown reports: normally; never (the network forgets the report); twice.
enum class SimulatedReport { normal, never, twice };
ENGINE_ENUM(SimulatedReport, normal, never, twice)
// When a rewarded video grants its reward: when its countdown ends (normal), only after its close
// report, or never.
enum class SimulatedReward { normal, afterClose, never };
ENGINE_ENUM(SimulatedReward, normal, afterClose, never)
// Which thread the network calls back on.
enum class SimulatedThread { main, worker };
ENGINE_ENUM(SimulatedThread, main, worker)

struct SimulatedFormatSettings {
    AdFormat format = AdFormat::Interstitial;
    // Share of loads that fill, 0 to 1.
    float fill = 1;
    // Seconds of the real clock before a load answers.
    float latency = 1;
    // The error code of a load that does not fill.
    int error = 3;
    // Seconds an ad stays on screen (its countdown).
    float duration = 5;
    // Revenue of one impression, in micros of `currency`.
    int revenue = 10000;
    std::string currency = "USD";
    // 0: shows work; any other value: every show fails with that error code.
    int showError = 0;
    // How a shown ad reports its opening: never means the show is swallowed (nothing appears,
    // nothing is reported); twice repeats the report.
    SimulatedReport open = SimulatedReport::normal;
    // How it reports its close: never means the ad leaves the screen without saying so.
    SimulatedReport close = SimulatedReport::normal;
    SimulatedReward reward = SimulatedReward::normal;
    SimulatedThread thread = SimulatedThread::main;
};

struct SimulatedAdNetworkSettings {
    // The mediation source the network names in its response info.
    std::string adSourceName = "Simulated Network";
    std::vector<SimulatedFormatSettings> formats;

    // The record of a format (added with the defaults if the asset has none).
    SimulatedFormatSettings& For(AdFormat format);
    // Applies "key=value" or "key.Format=value". Empty when applied, else what is wrong with it.
    std::string Apply(const std::string& assignment);
    // Checks an assignment without applying it (for the command line).
    static std::string Check(const std::string& assignment);
    // The keys and formats an assignment may name, for messages and --help.
    static std::string KeyList();
};

}  // namespace OrbToolKit::MobileAds
