/*
 * Starts the level on the first joystick press made while the home screen is showing. The
 * subscription lasts from OnEnable to OnDisable, and the press handler logs the start and swaps
 * the home screen for the back button.
 */
#include "game/cat/JoystickLevelStart.h"

#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/ui/Joystick.h"
#include "game/level/ManagerUI.h"
#include "game/startup/UserData.h"
#include "toolkit/firebase/OrbLevelTracking.h"

namespace game {

void JoystickLevelStart::OnEnable() {
    engine::Joystick* stick = GetComponent<engine::Joystick>();
    if (!stick) {
        engine::Debug::LogWarning("JoystickLevelStart on '" + name() +
                                  "': there is no Joystick on the object, so no press starts the level");
        return;
    }
    joystick_ = stick;
    pressToken_ = stick->pressed.Subscribe([](const engine::PointerEventData&) { OnJoystickPressed(); });
}

void JoystickLevelStart::OnDisable() {
    // Uses the stick remembered by OnEnable; the reference is empty when none was found there.
    if (engine::Joystick* stick = joystick_.Get()) stick->pressed.Unsubscribe(pressToken_);
    joystick_ = nullptr;
    pressToken_ = 0;
}

void JoystickLevelStart::OnJoystickPressed() {
    ManagerUI* ui = ManagerUI::instance.Get();
    if (!ui) return;
    engine::GameObject* home = ui->goHomeUI.Get();
    // Hiding the home screen below makes this test fail for later presses, so one start is logged
    // per showing.
    if (!home || !home->activeInHierarchy()) return;
    if (OrbToolKit::OrbLevelTracking* tracking = OrbToolKit::OrbLevelTracking::Instance())
        tracking->LogLevelStart(UserData::levelCount, OrbToolKit::LevelTrackingMode::normal, -1, -1);
    home->SetActive(false);
    if (engine::GameObject* back = ui->btnBack.Get()) back->SetActive(true);
}

ENGINE_REGISTER_COMPONENT(JoystickLevelStart) {}

}  // namespace game
