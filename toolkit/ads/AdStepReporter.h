#pragma once
// AdStepReporter: what the ad manager tells the rest of the toolkit about each full-screen ad step
// it republishes:
//   - analytics: the ad event "<kind>_<action>" (ad_inter_closed, ad_reward_receive, ...) with the
//     step's record;
//   - level tracking: the current level's counts of shown interstitials, rewarded videos and
//     app-open ads (an ad counts once it is on screen) and the revenue earned during the level;
//   - the run report (--report): under "ads.<format>", the counts of requests, loads, shows,
//     closes and rewards of each full-screen format.
// The manager owns it; it lives as long as the manager.

#include <map>

#include "engine/core/Event.h"
#include "toolkit/ads/AdEnums.h"
#include "toolkit/ads/AdRecords.h"

namespace OrbToolKit {

class AdStepReporter {
public:
    struct Counts {
        int requests = 0;
        int loads = 0;
        int shows = 0;
        int closes = 0;
        int rewards = 0;
    };

    AdStepReporter();
    ~AdStepReporter();
    AdStepReporter(const AdStepReporter&) = delete;
    AdStepReporter& operator=(const AdStepReporter&) = delete;

    // One step of a full-screen format, with its placement already stamped.
    void Report(SupportedAdTypes format, const AdEventData& data);

    Counts CountsOf(SupportedAdTypes format) const;

private:
    void WriteRunReport() const;

    std::map<SupportedAdTypes, Counts> counts_;
    engine::EventToken reportToken_ = 0;
};

}  // namespace OrbToolKit
