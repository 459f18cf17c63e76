#pragma once
// AdStepReporter: what the ad manager tells the rest of the toolkit about each ad step it
// republishes:
//   - analytics: the ad event "<kind>_<action>" (ad_inter_closed, ad_reward_receive,
//     ad_banner_loaded, ...) with the step's record;
//   - level tracking: the current level's counts of shown interstitials, rewarded videos, app-open
//     ads, banners, native ads and MREC (an ad counts once it is on screen) and the revenue earned
//     during the level;
//   - the run report (--report): under "ads.<format>", the counts of requests, loads, shows,
//     closes and rewards of each full-screen format, and of requests, loads, shows and hides of
//     banners, MREC and native ads.
// Full-screen ads count their shows from their "open" steps; banners, MREC and native ads come on
// and off the screen in ways of their own (a banner refreshes while it stays up, a native ad shows
// in a panel), so the manager tells those with Shown and Hidden.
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
        int hides = 0;
    };

    AdStepReporter();
    ~AdStepReporter();
    AdStepReporter(const AdStepReporter&) = delete;
    AdStepReporter& operator=(const AdStepReporter&) = delete;

    // One step of a format, with its placement already stamped.
    void Report(SupportedAdTypes format, const AdEventData& data);
    // A banner, MREC or native ad came on screen, or left it.
    void Shown(SupportedAdTypes format);
    void Hidden(SupportedAdTypes format);

    Counts CountsOf(SupportedAdTypes format) const;

private:
    void WriteRunReport() const;

    std::map<SupportedAdTypes, Counts> counts_;
    engine::EventToken reportToken_ = 0;
};

}  // namespace OrbToolKit
