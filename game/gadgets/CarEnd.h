#pragma once
// CarEnd: the getaway car, where a level is won. While it waits it bobs (its local y to 0.05 and
// back, 0.125 s each way, for ever). When the cat touches it, and the level may still be won (see
// LevelGoal.h), the level is won at once (ManagerUI::isWin) and the boarding sequence runs:
//
//   0.0 s  the cat loses control, turns to face catTargetPosition (0.3 s), plays "Jump_Start",
//          sound 2; the doors open (0.3 s)
//   0.3 s  the cat moves into the car, to catTargetPosition (0.3 s, the default easing)
//   0.6 s  the doors close (0.3 s)
//   0.9 s  the cat is hidden, actionMoveStarted is raised, the car drives to carTargetPosition
//          (0.5 s, circular ease-in)
//   1.4 s  ManagerUI::ShowPopupWin
//
// A body tagged "WinChecker" that touches the car is destroyed, and nothing else happens.

#include <functional>
#include <string_view>

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

class CarEnd : public engine::Component {
public:
    engine::Ref<engine::Transform> door1;
    engine::Ref<engine::Transform> door2;
    // Where the cat jumps in.
    engine::Ref<engine::Transform> catTargetPosition;
    // Where the car drives off to.
    engine::Ref<engine::Transform> carTargetPosition;
    // Raised when the car starts to drive off.
    engine::PersistentEvent actionMoveStarted;

    static constexpr std::string_view kWinCheckerTag = "WinChecker";
    static constexpr std::string_view animationNameJumpStart = "Jump_Start";
    static constexpr float kBobHeight = 0.05f;
    static constexpr float kBobDuration = 0.125f;
    static constexpr float kCatTurnDuration = 0.3f;
    static constexpr float kCatBoardDuration = 0.3f;
    static constexpr float kDriveOffDuration = 0.5f;
    // Local Euler angles of the doors, open and closed.
    static constexpr engine::Vector3 kDoor1Open{-60, 0, -88.876f};
    static constexpr engine::Vector3 kDoor2Open{60, 0, 91.124f};
    static constexpr engine::Vector3 kDoor1Closed{90, 0, -88.876f};
    static constexpr engine::Vector3 kDoor2Closed{-90, 0, 91.124f};

    // The idle bob.
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // The doors' swings (0.3 s, linear); `completion`, when set, runs once door2 has turned.
    void OnDoorOpen(std::function<void()> completion = {});
    void OnDoorClose(std::function<void()> completion = {});

private:
    void StartWinSequence();
    // Steps of the boarding sequence, each started by the one before.
    void BoardCat();
    void DriveOff();
};

}  // namespace game
