#pragma once
// The ad unit ids of one ad network. The remote configuration store holds one for AdMob and one
// for AppLovin; it is a settings record too (a JSON object of the six fields).

#include <string>

namespace OrbToolKit {

struct AdKey {
    std::string banner_id;
    std::string interstitial_id;
    std::string rewarded_id;
    std::string app_open_id;
    std::string native_id;
    std::string mrec_id;
};

}  // namespace OrbToolKit
