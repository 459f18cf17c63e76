/*
 * Forwards static calls to the one RateGameManager, fetching it anew each time and testing it for
 * null, so no pointer is held here between calls. Callbacks are moved along; when there is no
 * manager they are dropped without being called.
 */
#include "toolkit/rate/APIRateGame.h"

namespace OrbToolKit {

void APIRateGame::ShowRatePopup(RateGameManager::ClosedCallback popupClosed) {
    ShowRatePopup(std::move(popupClosed), 0);
}

void APIRateGame::ShowRatePopup(RateGameManager::ClosedCallback popupClosed, int level) {
    if (RateGameManager* manager = RateGameManager::Instance())
        manager->ShowRatePopup(std::move(popupClosed), level);
}

// No level can be given, so the conditions are tested at level 0. With useLevelCount on, a spacing
// of 3, a first level of 5 and a last level of 0, neither 5 <= 0 nor 0 + 3 <= 0 holds, and nothing
// shows.
void APIRateGame::ShowRatePopupWithCallback(RateGameManager::ClosedWithParamsCallback popupClosed) {
    if (RateGameManager* manager = RateGameManager::Instance())
        manager->ShowRatePopupWithCallback(std::move(popupClosed), 0);
}

void APIRateGame::ShowNativeRatedWithCondition(int level) {
    if (RateGameManager* manager = RateGameManager::Instance()) manager->ShowRateNative(level);
}

void APIRateGame::ForceShowRatePopup(RateGameManager::ClosedCallback popupClosed) {
    if (RateGameManager* manager = RateGameManager::Instance())
        manager->ForceShowRatePopup(std::move(popupClosed));
}

void APIRateGame::ForceShowRatePopupWithCallback(RateGameManager::ClosedWithParamsCallback popupClosed) {
    if (RateGameManager* manager = RateGameManager::Instance())
        manager->ForceShowRatePopupWithCallback(std::move(popupClosed));
}

bool APIRateGame::CanShowRate(int level) {
    RateGameManager* manager = RateGameManager::Instance();
    return manager && manager->CanShowRate(level);
}

}  // namespace OrbToolKit
