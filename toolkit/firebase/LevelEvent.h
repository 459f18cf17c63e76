#pragma once
// The record of the level being played, opened at its start and reported at both ends by
// OrbLevelTracking. A new record has empty texts, zeros and false.

#include <cstdint>
#include <string>

namespace OrbToolKit {

struct LevelEvent {
    std::string levelName;  // "level_" + the level number
    std::string levelMode;  // a LevelTrackingMode name
    // Amounts of the two resource kinds at start; -1 when the level does not use that kind.
    int32_t resourceAmount = 0;
    int32_t resourceAmountType2 = 0;
    bool isFirstTimeStart = false;
    bool isFirstTimeEnd = false;
    int32_t resourceIn = 0;
    int32_t resourceOut = 0;
    int32_t resourceInType2 = 0;
    int32_t resourceOutType2 = 0;
    int32_t result = 0;    // a LevelTrackingResult value
    int32_t isWin = 0;     // 0 or 1
    int32_t playTime = 0;  // whole seconds
    int32_t interShow = 0;
    int32_t videoReward = 0;
    int32_t bannerShow = 0;
    int32_t nativeShow = 0;
    int32_t mrecShow = 0;
    int32_t aoaShow = 0;
    double revenueInLevel = 0;
};

}  // namespace OrbToolKit
