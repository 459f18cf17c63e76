#pragma once
// Guards on a fresh headless Runtime with the shipped assets: guards made from the "Police" prefab,
// waypoints as bare objects, and a stand-in cat (the cat's component on a small sphere of the
// "Cat" layer, held still by a kinematic body). A bare level controller (ManagerUI) with a lose
// popup shows when a catch opens the popup; the lose popup opens at once (no interstitial first).

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Core.h"
#include "engine/core/LayerMask.h"
#include "engine/math/Vector3.h"
#include "game/police/PoliceController.h"
#include "game/vision/FieldOfView.h"
#include "support/RuntimeFixture.h"

namespace game {
class CatMovement;
class ManagerUI;
}  // namespace game

namespace policetest {

class PoliceFixture : public testsupport::RuntimeFixture {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    PoliceFixture();

    // A guard from the prefab at `position` facing +Z, with its action, chain type and waypoints
    // (world positions). Its Start runs with the next frame.
    game::PoliceController* Guard(game::PoliceActionType action, game::PoliceMoveType moveType,
                                  std::initializer_list<engine::Vector3> points,
                                  const engine::Vector3& position = {});
    // The stand-in cat at `position` (its sphere centre).
    game::CatMovement* Cat(const engine::Vector3& position);
    // A static wall on the "Wall" layer.
    engine::GameObject* Wall(const engine::Vector3& center, const engine::Vector3& size);

    // Runs frames of 1/60 s until the game clock has moved on by `seconds`.
    void Run(double seconds);
    // Runs frames until `done` holds or `limit` seconds have passed; the game time it took.
    template <class Pred>
    double RunUntil(Pred done, double limit = 30) {
        const double start = engine::Time::time();
        while (!done() && engine::Time::time() - start < limit)
            Step(kFrame);
        return engine::Time::time() - start;
    }

    static int State(const game::PoliceController& guard);
    static float Yaw(const game::PoliceController& guard);
    static bool Shown(const engine::Ref<engine::GameObject>& object);
    // Whether the capsule on the guard's body is enabled.
    static bool CapsuleEnabled(const game::PoliceController& guard);
    int WarningsContaining(const std::string& fragment);

    game::ManagerUI* ui = nullptr;
    engine::GameObject* popupLose = nullptr;
};

}  // namespace policetest
