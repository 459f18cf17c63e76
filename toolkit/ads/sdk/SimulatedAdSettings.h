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
//
// The native ads' contents and the consent SDK have records of their own, named by a prefix:
//     native.headline=Cat Cafe     the headline of every native ad
//     consent.region=EEA           the user must be asked for consent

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
    // Banners only: seconds between the automatic refreshes of a banner on screen (0: none), and
    // how long a collapsible banner stays expanded in a headless run before it collapses itself
    // (in a window the player collapses it).
    float refresh = 60;
    float collapseAfter = 5;
};

// What every native ad of the network shows. Images are texture names (assets/textures).
struct SimulatedNativeContent {
    std::string headline = "Test ad: Purrfect Puzzle Park";
    std::string body = "Slide, stack and solve 300 cosy cat puzzles.";
    std::string advertiser = "Simulated Network";
    std::string callToAction = "Install";
    std::string store = "Google Play";
    std::string price = "Free";
    double starRating = 4.5;
    std::string icon = "SimulatedNativeIcon";
    std::string image = "SimulatedNativeImage";
    std::string adChoices = "SimulatedAdChoices";
};

// Where the simulated user lives: in the EEA a consent form is required until they answer one;
// elsewhere consent is not required.
enum class SimulatedConsentRegion { EEA, other };
ENGINE_ENUM(SimulatedConsentRegion, EEA, other)
// How a step of the consent SDK answers: normally, with an error, never; for the form also none
// (the SDK has no form to offer).
enum class SimulatedConsentStep { normal, error, never, none };
ENGINE_ENUM(SimulatedConsentStep, normal, error, never, none)
// What the simulated user answers a consent form in a headless run (wait: they never do).
enum class SimulatedConsentAnswer { consent, doNotConsent, wait };
ENGINE_ENUM(SimulatedConsentAnswer, consent, doNotConsent, wait)

struct SimulatedConsentSettings {
    SimulatedConsentRegion region = SimulatedConsentRegion::other;
    // Seconds of the real clock before the information update and a form load answer.
    float latency = 0.5f;
    SimulatedConsentStep update = SimulatedConsentStep::normal;
    SimulatedConsentStep form = SimulatedConsentStep::normal;
    SimulatedConsentAnswer answer = SimulatedConsentAnswer::consent;
    // Seconds a headless run shows the form before the user answers.
    float answerAfter = 3;
    SimulatedThread thread = SimulatedThread::main;
};

struct SimulatedAdNetworkSettings {
    // The mediation source the network names in its response info.
    std::string adSourceName = "Simulated Network";
    std::vector<SimulatedFormatSettings> formats;
    SimulatedNativeContent native;
    SimulatedConsentSettings consent;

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
