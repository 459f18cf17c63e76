#pragma once
// When the rate prompt may appear, and what it asks. A plain record: the settings asset
// RateGameData holds one, and RateGameManager keeps its own copy of it for the run.

#include <string>

#include "toolkit/rate/RateType.h"

namespace OrbToolKit {

struct DisplayConditions {
    // Session condition: at least `minSessiosnCount` app sessions counted by the prompt.
    bool useSessionsCount = false;
    int minSessiosnCount = 0;  // data key: spelled as the data spells it
    // Level condition: first at `firstLevelShowRate`, then every `numberLevelBetweenShowRate`
    // levels after the level it last passed at.
    bool useLevelCount = false;
    int firstLevelShowRate = 0;
    int numberLevelBetweenShowRate = 0;
    // Reserved for the platform review request that follows a rating.
    int levelShowNativeRateAfterRatedSend = 0;
    std::string mainText = "What do you think about this game?";
    // Star threshold for sending a rating; the game's popup does not use it.
    int minStarsToSend = 4;
    RateType rateType = RateType::RateLocal;
};

}  // namespace OrbToolKit
