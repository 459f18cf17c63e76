#pragma once
// RateGameData: the rate prompt's settings asset, assets/settings/RateGameData.json. Resources owns
// the loaded record; it lives as long as the Runtime.

#include "toolkit/rate/DeferredPrefab.h"
#include "toolkit/rate/DisplayConditions.h"

namespace OrbToolKit {

struct RateGameData {
    // The empty overlay canvas each prompt is shown on.
    DeferredPrefab ratePopupCanvas;
    // The popup placed on that canvas (the game's stars popup).
    DeferredPrefab popupObject;
    OrbToolKit::DisplayConditions displayConditions;
};

}  // namespace OrbToolKit
