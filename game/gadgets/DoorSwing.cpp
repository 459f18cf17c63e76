/*
 * Turns each leaf with a tween of its own and hangs the caller's completion on the second leaf
 * alone, so it runs once per swing and not once per leaf.
 */
#include "game/gadgets/DoorSwing.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Tweens.h"

namespace game {

namespace {

engine::TweenHandle Turn(engine::Transform* leaf, const engine::Vector3& euler, DoorTurn turn) {
    // An opening and a closing tween on the same leaf would otherwise both write its rotation.
    engine::Tweens::Kill(leaf);
    engine::TweenHandle tween =
        turn == DoorTurn::EulerAngles
            ? engine::Tweens::LocalRotate(leaf, euler, kDoorSwingDuration)
            : engine::Tweens::LocalRotateQuaternion(
                  leaf, engine::Quaternion::Euler(euler.x, euler.y, euler.z), kDoorSwingDuration);
    return tween.SetEase(engine::Ease::Linear);
}

}  // namespace

void SwingDoors(DoorLeaves leaves, const engine::Vector3& euler1, const engine::Vector3& euler2,
                DoorTurn turn, std::function<void()> completion) {
    // The handle is dropped because nothing waits for this leaf.
    if (leaves.door1) Turn(leaves.door1, euler1, turn);
    // A missing door2 still takes its time, so whatever waits for the doors goes on.
    engine::TweenHandle second = leaves.door2 ? Turn(leaves.door2, euler2, turn)
                                              : engine::Tweens::Float(0, 1, kDoorSwingDuration, [](float) {});
    // An empty function is not attached, since calling an empty std::function throws.
    if (completion) second.OnComplete(std::move(completion));
}

}  // namespace game
