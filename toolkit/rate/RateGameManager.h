#pragma once
// RateGameManager: decides from the persisted counters and the display conditions whether the rate
// prompt may appear, and shows it on a fresh canvas above every other one.
//
// It lives on the persistent object "RateGame", created at the first use of Instance() (which
// counts the app session) and kept until the Runtime ends. Its settings come from the settings
// asset "RateGameData", read once; without it every show request does nothing.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "toolkit/rate/DisplayConditions.h"
#include "toolkit/rate/RateGameData.h"
#include "toolkit/rate/RateOptions.h"

namespace OrbToolKit {

class RateGameManager : public engine::Component {
public:
    using ClosedCallback = std::function<void()>;
    using ClosedWithParamsCallback = std::function<void(RateOptions result, const std::string& message)>;

    static engine::Ref<RateGameManager> instance;

    // The manager, created with its object on first access. The pointer is valid for the current
    // call; it is null only while the Runtime shuts down (nothing is created then).
    static RateGameManager* Instance();

    // The working copy of the settings' conditions, taken when the settings are first read.
    OrbToolKit::DisplayConditions DisplayConditions;
    // Called (then cleared) when a popup reports that it closed.
    ClosedCallback PopupClosed;
    ClosedWithParamsCallback PopupClosedWithParams;

    // The settings, loaded on the first call; null when "RateGameData" is missing or malformed.
    // The record belongs to Resources and lives as long as the Runtime.
    const RateGameData* rateGameSettings();

    // Shows the prompt when CanShowRate(level) passes.
    void ShowRatePopup(ClosedCallback popupClosed, int level);
    void ShowRatePopupWithCallback(ClosedWithParamsCallback popupClosed, int level);
    // Shows the prompt whatever the conditions say (the settings screen's rate button).
    void ForceShowRatePopup(ClosedCallback popupClosed);
    void ForceShowRatePopupWithCallback(ClosedWithParamsCallback popupClosed);
    // Not rated yet, the session condition and the level condition, in that order. Passing the
    // level condition records `level` as the last level shown, also for a mere query.
    bool CanShowRate(int level);
    // The platform's review request, once the player has rated; empty in this build.
    void ShowRateNative(int level);
    // Puts the configured prompt on screen: the platform request (empty) or the game's popup on a
    // new canvas in the active scene.
    void DisplayPopup();

    // For a popup to report back.
    void RatePopupWasClosed(RateOptions result, const std::string& message);
    void NeverShowPopup();
    // The app's store page.
    void OpenUrl();

    void Awake() override;

private:
    bool IsSessionCountReached() const;
    bool IsLevelCountReached(int level) const;
    void DisplayLocalPopup(const RateGameData& settings);
    void RequestNativeReview();

    bool settingsRead_ = false;
    std::shared_ptr<const RateGameData> settings_;
};

}  // namespace OrbToolKit
