#pragma once
// The level around the cat for the cat's tests, on a fresh headless Runtime: the level UI's
// controller (ManagerUI) with the groups the cat touches (home group, back button, lose and trail
// popups) and the "Dynamic Joystick" prefab under a screen canvas. The joystick is driven the way
// the keyboard drives it (SetVirtualInput); the first finger through the engine's InputSystem.

#include "engine/core/Core.h"
#include "engine/math/Vector2.h"
#include "support/RuntimeFixture.h"

namespace engine {
class InputSystem;
class Joystick;
}  // namespace engine

namespace game {
class ManagerUI;
}

namespace cattest {

class LevelUiFixture : public testsupport::RuntimeFixture {
protected:
    LevelUiFixture();

    // Holds the joystick toward `direction` (length 1 = full deflection); zero releases it.
    void Stick(engine::Vector2 direction);
    // The first finger going down / up at the next frame, away from the joystick's ring.
    void FingerDown();
    void FingerUp();

    game::ManagerUI* ui = nullptr;
    engine::Joystick* joystick = nullptr;
    engine::GameObject* home = nullptr;
    engine::GameObject* back = nullptr;
    engine::GameObject* popupLose = nullptr;
    engine::GameObject* popupUnlockTrail = nullptr;

private:
    engine::InputSystem& input();
};

}  // namespace cattest
