#pragma once
// APIRateGame: the game's entry to the rate prompt. Every call goes to RateGameManager::Instance()
// (creating the manager on first use) and does nothing, or answers false, while the Runtime shuts
// down.

#include "toolkit/rate/RateGameManager.h"

namespace OrbToolKit {

class APIRateGame {
public:
    // The prompt, if the conditions allow it at `level` (level 0 when not given).
    static void ShowRatePopup(RateGameManager::ClosedCallback popupClosed);
    static void ShowRatePopup(RateGameManager::ClosedCallback popupClosed, int level);
    static void ShowRatePopupWithCallback(RateGameManager::ClosedWithParamsCallback popupClosed);
    // The platform's review request after a rating (shows nothing in this build).
    static void ShowNativeRatedWithCondition(int level);
    // The prompt whatever the conditions say.
    static void ForceShowRatePopup(RateGameManager::ClosedCallback popupClosed);
    static void ForceShowRatePopupWithCallback(RateGameManager::ClosedWithParamsCallback popupClosed);
    // Whether the prompt may show at `level`; passing records the level (see RateGameManager).
    static bool CanShowRate(int level);
};

}  // namespace OrbToolKit
