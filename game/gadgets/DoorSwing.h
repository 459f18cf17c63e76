#pragma once
// Shared by the level door (DoorOpenChecker) and the getaway car's doors (CarEnd): two leaves turned
// to their local rotations over 0.3 s, linearly, after whatever they were doing is stopped.

#include <functional>

#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

enum class DoorTurn {
    // Each Euler angle turns the short way (a level door swinging on its hinge).
    EulerAngles,
    // The shortest turn to the rotation the angles make (the car's doors).
    Quaternion,
};

struct DoorLeaves {
    engine::Transform* door1;
    engine::Transform* door2;
};

// Kills both leaves' tweens and turns them to `euler1` / `euler2` (local Euler angles). `completion`,
// when set, runs when door2 has turned (0.3 s later also when there is no door2; not at all when
// door2's turn is stopped).
void SwingDoors(DoorLeaves leaves, const engine::Vector3& euler1, const engine::Vector3& euler2,
                DoorTurn turn, std::function<void()> completion = {});

inline constexpr float kDoorSwingDuration = 0.3f;

}  // namespace game
