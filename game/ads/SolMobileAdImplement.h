#pragma once
// SolMobileAdImplement: the game's one point of contact with the ad manager. MainController
// creates it once at start-up (after the remote values are copied) and keeps it for the whole run
// as MainController::instance->adsController(). Every request takes a plain continuation that runs
// exactly once when the ad flow has ended, or at once when no ad is shown.
//
// For now it holds what start-up and the level screens need: construction starts the manager, the
// two opening-ad requests of the loading screen, and the level-end interstitial and rewarded video
// passed straight to the manager. The ad issue adds the game's event hooks (InitAdEvents), the
// interstitial type rules by level and the ad milestone counters.

#include <functional>
#include <string>

namespace game {

class SolMobileAdImplement {
public:
    // Subscribes the game's ad event hooks, then starts the ad manager.
    SolMobileAdImplement();
    SolMobileAdImplement(const SolMobileAdImplement&) = delete;
    SolMobileAdImplement& operator=(const SolMobileAdImplement&) = delete;

    // The opening interstitial: the manager's main interstitial request, no level threshold.
    void ShowInterOnOpenApps(const std::string& position, std::function<void()> actionCallBack);
    // The opening app-open ad of the loading screen.
    void ShowAppOpen(const std::string& position, std::function<void()> actionCompleted);
    // A level-screen interstitial; `actionCallBack` runs once when the flow has ended. The type-1/
    // type-2 level thresholds come with the ad issue: for now every request goes to the manager.
    void ShowInterstitial(const std::string& position, std::function<void()> actionCallBack,
                          bool isInterType1);
    // A rewarded video; `actionCompleted` runs when the manager reports completion (whatever the
    // flag), never when no video is ready.
    void ShowRewardedVideo(const std::string& position, std::function<void()> actionCompleted);

private:
    // Subscribes one handler per manager event the game listens to. None yet.
    void InitAdEvents();
};

}  // namespace game
