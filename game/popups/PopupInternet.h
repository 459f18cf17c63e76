#pragma once
// PopupInternet: blocks play while the device is offline, from the level `level_start_check_internet`
// on. It sits in the level UI (the ManagerUI prefab) and polls every frame: once the first level has
// started (MainController::isLoadingDone) and the internet watchdog says there is no connection
// (OrbCommon::IsInternetAvailability), at a level at or above the threshold, it shows its offline
// message. The message covers the screen and takes the pointer; the level's joystick is switched
// off as well, so neither a finger nor the keyboard moves the cat under it.
//
// The retry button hides the message, shows a spinner, waits 4 s of real time and asks the watchdog
// again: with a connection the popup goes and play goes on, else the message comes back. The
// popup reads only the watchdog's last verdict; the watchdog keeps testing in the background.
//
// The Refs point into the popup's own tree.

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class PopupInternet : public engine::Component {
public:
    // Real-clock seconds the retry waits before asking the watchdog again.
    static constexpr float kRecheckSeconds = 4.0f;

    // The popup is up (the message or the spinner).
    bool isCheckingInternet = false;
    // A retry is waiting its 4 s.
    bool isChecking = false;
    engine::Ref<engine::GameObject> contentPopup;
    engine::Ref<engine::GameObject> contentLoading;
    engine::Ref<engine::Button> btnOk;

    void Awake() override;
    void Update() override;
    // The retry button.
    void OnRetry();

private:
    engine::Coroutine Recheck();
    // Switches the current level's joystick off (true) or on again.
    static void BlockPlay(bool blocked);
};

}  // namespace game
