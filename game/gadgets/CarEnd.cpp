/*
 * Runs the win at the car as a chain of callbacks. The cat's touch starts it, and each later step
 * hangs on the completion of a door swing or a tween, so stopping one of those ends the chain
 * there. The steps look the cat up again through CatMovement::instance instead of passing a
 * pointer along, because time goes by between them.
 */
#include "game/gadgets/CarEnd.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCall.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/cat/CatController.h"
#include "game/cat/CatMovement.h"
#include "game/cat/CatSounds.h"
#include "game/cat/CatTriggers.h"
#include "game/gadgets/DoorSwing.h"
#include "game/gadgets/LevelGoal.h"
#include "game/level/ManagerUI.h"
#include "game/settings/SoundController.h"

namespace game {

using engine::Vector3;

void CarEnd::Start() {
    engine::Tweens::LocalMoveY(transform(), kBobHeight, kBobDuration)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void CarEnd::OnTriggerEnter(engine::Collider* other) {
    // This branch asks nothing about the state of the level, so a checker is destroyed even after
    // a win or a loss.
    if (HasTag(other, kWinCheckerTag)) {
        engine::Object::Destroy(other->gameObject());
        return;
    }
    // CatMayWin also keeps the sequence single: it turns false once isWin is set, so a second
    // touch during the boarding starts nothing.
    if (HasTag(other, kCatTag) && CatMayWin()) StartWinSequence();
}

void CarEnd::StartWinSequence() {
    // Set before the animation begins, so the other goal is refused from this moment and not only
    // once the popup shows.
    ManagerUI::isWin = true;
    CatMovement* cat = CatMovement::instance.Get();
    if (!cat) return;
    cat->DisableController();
    if (const engine::Transform* target = catTargetPosition.Get()) {
        // The aim point takes the cat's own height, so the cat turns without tilting: with the cat
        // at height 0 and the target at (3, 1, 8), it looks at (3, 0, 8).
        const Vector3 at = target->position();
        engine::Transform* body = cat->transform();
        engine::Tweens::LookAt(body, Vector3(at.x, body->position().y, at.z), kCatTurnDuration)
            .SetEase(engine::Ease::Linear);
    }
    if (CatController* controller = cat->catController.Get())
        if (engine::Animator* animator = controller->catAnimator.Get())
            animator->Play(animationNameJumpStart);
    SoundController::PlayEffect(CatSounds::kCarReached);

    // Boarding waits for the doors, not for the cat's turn. Both last 0.3 s, so changing one
    // duration alone puts the two out of step.
    OnDoorOpen(engine::WeakCall(this, &CarEnd::BoardCat));
}

void CarEnd::BoardCat() {
    CatMovement* cat = CatMovement::instance.Get();
    if (!cat) return;
    engine::Transform* body = cat->transform();
    // Without a target the cat stays where it is, and the sequence keeps its timing.
    const engine::Transform* target = catTargetPosition.Get();
    if (!target)
        engine::Debug::LogWarning("CarEnd on '" + name() +
                                  "': catTargetPosition is not set, so the cat boards where it stands");
    // Once the cat is in: the doors close, then the car drives off.
    engine::Tweens::Move(body, target ? target->position() : body->position(), kCatBoardDuration)
        .OnComplete(engine::WeakCall(this, &CarEnd::OnDoorClose, engine::WeakCall(this, &CarEnd::DriveOff)));
}

void CarEnd::DriveOff() {
    // Nothing in this sequence parents the cat to the car, so a cat left active would stay behind
    // in view when the car moves.
    if (CatMovement* cat = CatMovement::instance.Get()) cat->gameObject()->SetActive(false);
    engine::Transform* car = transform();
    const engine::Transform* target = carTargetPosition.Get();
    if (!target)
        engine::Debug::LogWarning("CarEnd on '" + name() +
                                  "': carTargetPosition is not set, so the car drives nowhere");
    // The completion captures nothing and finds the level UI when it runs, so it holds no pointer
    // that could go stale during the drive.
    engine::Tweens::Move(car, target ? target->position() : car->position(), kDriveOffDuration)
        .SetEase(engine::Ease::InCirc)
        .OnComplete([] {
            if (ManagerUI* ui = ManagerUI::instance.Get()) ui->ShowPopupWin();
        });
    actionMoveStarted.Invoke();
}

void CarEnd::OnDoorOpen(std::function<void()> completion) {
    // Between the closed and open angles only x changes, from 90 to -60 for door1 and from -90 to
    // 60 for door2, so the leaves swing 150 degrees in opposite directions.
    SwingDoors({door1.Get(), door2.Get()}, kDoor1Open, kDoor2Open, DoorTurn::Quaternion,
               std::move(completion));
}

void CarEnd::OnDoorClose(std::function<void()> completion) {
    SwingDoors({door1.Get(), door2.Get()}, kDoor1Closed, kDoor2Closed, DoorTurn::Quaternion,
               std::move(completion));
}

ENGINE_REGISTER_COMPONENT(CarEnd) {
    r.Field("door1", &CarEnd::door1)
        .Field("door2", &CarEnd::door2)
        .Field("catTargetPosition", &CarEnd::catTargetPosition)
        .Field("carTargetPosition", &CarEnd::carTargetPosition)
        .Field("actionMoveStarted", &CarEnd::actionMoveStarted);
}

}  // namespace game
