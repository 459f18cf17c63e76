/*
 * Drives a guard through chained tweens instead of a per-frame update: Start picks one of three
 * behaviours, and a finished turn or walk starts the next. Walking and facing points share
 * currentPointIndex and AdvanceAlongChain, but each keeps its own direction field. When the field
 * of view reports a target, OnCatchCat ends the patrol, turns the guard to the cat and schedules
 * the lose popup. A shot or electrized guard loses its tweens, its view and its colliders. Turns
 * are tweens on the Transform and walks on the Rigidbody, so either can be killed alone.
 */
#include "game/police/PoliceController.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/app/RunReport.h"
#include "engine/assets/Registration.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/StringFormat.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCall.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyTweens.h"
#include "engine/tween/Tweens.h"
#include "game/cat/CatMovement.h"
#include "game/level/LevelOutcome.h"
#include "game/level/ManagerUI.h"
#include "game/police/PoliceWaypoints.h"
#include "game/settings/SoundController.h"
#include "game/vision/FieldOfView.h"

namespace game {

using engine::Debug;
using engine::Ease;
using engine::Ref;
using engine::Vector3;
namespace Tweens = engine::Tweens;

// One flag shared by all guards: while it is false, OnCatchCat returns early for each of them.
ENGINE_RESET_STATIC(PoliceController::availableToCatch, true);

namespace {

constexpr const char* kBulletCanPassTag = "BulletCanPass";
// A guard's body spins down quickly when something knocks it.
constexpr float kAngularDrag = 1.0f;

// The model is expected at child 0 of child 0. A guard without either level, or without an
// Animator there, yields null.
engine::Animator* ModelAnimator(const engine::Component& guard) {
    engine::Transform* child = guard.transform()->childCount() > 0 ? guard.transform()->GetChild(0) : nullptr;
    engine::Transform* model = child && child->childCount() > 0 ? child->GetChild(0) : nullptr;
    return model ? model->gameObject()->GetComponent<engine::Animator>() : nullptr;
}

}  // namespace

// ---- set-up ------------------------------------------------------------------------------------

void PoliceController::Start() {
    // The animator and body from the data are replaced only when the lookup finds one, so
    // references set in the level survive a failed lookup.
    if (engine::Animator* model = ModelAnimator(*this)) animator = model;
    if (auto* body = GetComponent<engine::Rigidbody>()) rb = body;
    if (engine::Rigidbody* body = rb.Get()) body->SetAngularDrag(kAngularDrag);
    capsule_ = GetComponent<engine::CapsuleCollider>();
    // Runs after the lookups so that its warnings describe what the guard really ended up with.
    CheckSetUp();

    if (FieldOfView* eye = fieldOfView.Get()) {
        eye->actionFindTarget = engine::WeakCall(this, &PoliceController::OnCatchCat);
    }

    switch (actionType) {
        case PoliceActionType::lookToPoints:
            SetUpLookToPoints();
            break;
        case PoliceActionType::lookAround:
            StartLookingAround();
            break;
        case PoliceActionType::move:
            SetUpMove();
            break;
    }
}

void PoliceController::SetUpLookToPoints() {
    if (rotateDirection == -1) {
        // Walking the reversed list forwards faces the points in reverse order.
        std::reverse(listPoints.begin(), listPoints.end());
        // Four points A B C D become D C B A. A yoyo guard then starts at index 0, facing D, and
        // the other move types at index 3, facing A.
        currentPointIndex = moveType == PoliceMoveType::yoyo ? 0 : static_cast<int>(listPoints.size()) - 1;
        if (HasWaypoint(currentPointIndex)) transform()->LookAt(WaypointPosition(currentPointIndex));
    } else {
        if (HasWaypoint(currentPointIndex)) transform()->LookAt(WaypointPosition(currentPointIndex));
        // The guard already faces the starting point, so the first tween turns to the one after
        // it.
        ++currentPointIndex;
    }
    StartLookingToPoint(false);
}

// Places the guard on its starting waypoint at once and faces it to the next: with index 0 it
// stands on point 0 and looks at point 1.
void PoliceController::SetUpMove() {
    if (HasWaypoint(currentPointIndex)) transform()->SetPosition(WaypointPosition(currentPointIndex));
    ++currentPointIndex;
    if (HasWaypoint(currentPointIndex)) transform()->LookAt(WaypointPosition(currentPointIndex));
    // A speed of zero means a standing guard, and it must not reach GetMoveDuration, which divides
    // by the speed.
    if (moveSpeed != 0) {
        StartMoving(false);
    } else {
        SetState(kStateIdle);
    }
}

// Only reports set-up problems and changes nothing; the methods that use these references check
// them again.
void PoliceController::CheckSetUp() const {
    const std::string who = "PoliceController on '" + name() + "': ";
    if (!fieldOfView) Debug::LogWarning(who + "fieldOfView is not set, so this guard never sees the cat");
    if (!animator)
        Debug::LogWarning(who + "no Animator on child 0 / child 0, so this guard does not animate");
    if (!capsule_) Debug::LogWarning(who + "no CapsuleCollider on the guard's object");
    // Turning in full circles uses no waypoints, so the remaining checks do not apply.
    if (actionType == PoliceActionType::lookAround) return;
    if (listPoints.empty()) {
        Debug::LogWarning(who + "listPoints is empty, so this guard stays where it is (actionType " +
                          std::string(engine::EnumName(actionType)) + ")");
    }
    for (size_t k = 0; k < listPoints.size(); ++k) {
        if (!listPoints[k])
            Debug::LogWarning(who + "listPoints[" + engine::FormatInt(static_cast<int>(k)) +
                              "] is not set; the guard stops when it reaches it");
    }
    if (actionType == PoliceActionType::move && moveSpeed != 0 && !rb)
        Debug::LogWarning(who + "no Rigidbody, so this guard cannot walk its waypoints");
    if (actionType == PoliceActionType::move && moveSpeed < 0)
        Debug::LogWarning(who + "moveSpeed " + engine::FormatFloat(moveSpeed) +
                          " is negative; this guard stands still");
}

// ---- walking -----------------------------------------------------------------------------------

void PoliceController::StartMoving(bool hasDelay) {
    SetState(kStateIdle);
    if (moveSpeed < 0 || !rb) return;
    if (!HasWaypoint(currentPointIndex)) {
        // An empty list or an unset waypoint was reported at start; a chain the walk steps off is
        // reported here.
        const int count = static_cast<int>(listPoints.size());
        if (count > 0 && (currentPointIndex < 0 || currentPointIndex >= count))
            Debug::LogWarning("PoliceController on '" + name() + "': waypoint " +
                              engine::FormatInt(currentPointIndex) + " is outside its chain of " +
                              engine::FormatInt(count) + ", so this guard stops walking");
        return;
    }
    const Vector3 next = WaypointPosition(currentPointIndex);
    // Only legs after the first wait moveDelay. The pause is passed to WalkTo and falls between
    // the turn and the walk, while rotateDelay comes before the turn on each leg.
    const float pause = hasDelay ? moveDelay : 0.0f;
    Tweens::LookAt(transform(), next, kWalkTurnDuration)
        .SetDelay(rotateDelay)
        .SetEase(Ease::Linear)
        .OnComplete(engine::WeakCall(this, &PoliceController::WalkTo, next, pause));
}

// Runs when the turn ends, so the body is looked up again and the distance measured from where it
// stands now.
void PoliceController::WalkTo(const Vector3& next, float pause) {
    engine::Rigidbody* body = rb.Get();
    if (!body) return;
    const float duration = GetMoveDuration(Vector3::Distance(body->position(), next));
    Ref<PoliceController> self(this);
    Tweens::Move(body, next, duration)
        .SetDelay(pause)
        .SetEase(Ease::Linear)
        .OnStart(engine::WeakCall(this, &PoliceController::SetState, kStateMove))
        .OnComplete([self] {
            PoliceController* guard = self.Get();
            // A catch stops the walk only when the turn to the cat begins; a waypoint reached
            // before that ends the patrol there instead of starting the next leg.
            if (!guard || guard->isCatched) return;
            // Passing stepDirection by reference lets a change of direction at the chain's end
            // carry over to the next leg.
            guard->AdvanceAlongChain(guard->stepDirection);
            guard->StartMoving(true);
        });
}

// Gives each leg the same speed whatever its length: 6 units at speed 2 take 3 seconds. The speed
// must be above zero; SetUpMove filters out zero and StartMoving negative values.
float PoliceController::GetMoveDuration(float distance) const {
    return distance / moveSpeed;
}

// ---- turning -----------------------------------------------------------------------------------

void PoliceController::StartLookingAround() {
    // The rotation is relative and may go beyond 360 degrees, so it makes a whole circle; a
    // shortest-way turn to the same heading would not move at all.
    engine::TweenHandle turn =
        Tweens::LocalRotate(transform(), Vector3(0, static_cast<float>(rotateDirection) * 360.0f, 0),
                            rotateDuration, engine::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(Ease::Linear);
    // An incremental guard keeps one endlessly looping tween. The other move types finish a
    // circle, flip the sign and start again, so +360 is followed by -360.
    if (moveType == PoliceMoveType::incremental) {
        turn.SetLoops(-1, engine::LoopType::Restart);
        return;
    }
    Ref<PoliceController> self(this);
    turn.OnComplete([self] {
        PoliceController* guard = self.Get();
        if (!guard) return;
        guard->rotateDirection = -guard->rotateDirection;
        guard->StartLookingAround();
    });
}

void PoliceController::StartLookingToPoint(bool hasDelay) {
    // The cycle ends quietly when it steps off the chain (a one-point chain faces its point and
    // stays so); level data that leaves a waypoint unset was reported at start.
    if (!HasWaypoint(currentPointIndex)) return;
    const Vector3 target = WaypointPosition(currentPointIndex);
    const int count = static_cast<int>(listPoints.size());
    float pause = rotateDelay;
    // With this option on, the pause is dropped for turns that do not leave an end of the chain,
    // so the guard sweeps through the middle points without stopping.
    if (applyRotateDelayForFirstAndLastOnly &&
        !TurnsAwayFromChainEnd({currentPointIndex, rotateDirection}, count))
        pause = 0;
    Ref<PoliceController> self(this);
    // The duration is shared out over the points: 4 seconds and 4 points give 1 second per turn.
    // The waypoint check above rules out a count of zero.
    Tweens::LookAt(transform(), target, rotateDuration / static_cast<float>(count))
        .SetDelay(hasDelay ? pause : 0.0f)
        .SetEase(Ease::Linear)
        .OnComplete([self] {
            PoliceController* guard = self.Get();
            if (!guard) return;
            guard->AdvanceAlongChain(guard->rotateDirection);
            guard->StartLookingToPoint(true);
        });
}

// Writes back both the new index and the caller's direction. The index may lie off the chain, so
// callers test it with HasWaypoint before using it.
void PoliceController::AdvanceAlongChain(int& direction) {
    const WaypointStep next =
        AdvanceWaypoint(moveType, {currentPointIndex, direction}, static_cast<int>(listPoints.size()));
    currentPointIndex = next.index;
    direction = next.direction;
}

// ---- catching ----------------------------------------------------------------------------------

void PoliceController::OnCatchCat() {
    if (isCatched || ManagerUI::isWin || !availableToCatch) return;
    CatMovement* cat = CatMovement::instance.Get();
    if (!cat || cat->isCatched) return;
    FieldOfView* eye = fieldOfView.Get();
    if (!eye || !eye->FindVisibleTargets()) return;

    // Set before the rest because a walk leg may still complete before the turn to the cat begins,
    // and its callback reads this flag.
    isCatched = true;
    // The turns stop at once; the walk goes on until the turn to the cat begins.
    Tweens::Kill(transform());
    // Must follow the Kill above, which would otherwise remove this new turn as well.
    TurnToCatch(cat->transform()->position());
    if (engine::CapsuleCollider* capsule = capsule_.Get()) capsule->SetEnabled(false);
    cat->OnCatched();
    LevelOutcome::NoteCaught(name());
    Invoke(&PoliceController::OnLose, kLosePopupDelay);
    // The run report (--report) says who caught the cat and when, for headless runs of a level.
    engine::RunReport::Set("police.catchedBy", name());
    engine::RunReport::Set("police.catchTime", engine::Time::time());
}

void PoliceController::TurnToCatch(const Vector3& catPosition) {
    // The target keeps the guard's own height, so it turns about the vertical axis only: a guard
    // at y 0 and a cat at y 1 give a target at y 0, without tilting.
    const Vector3 target(catPosition.x, transform()->position().y, catPosition.z);
    Ref<PoliceController> self(this);
    Tweens::LookAt(transform(), target, kCatchTurnDuration)
        .SetDelay(kCatchTurnDelay)
        .SetEase(Ease::Linear)
        .OnStart([self] {
            if (PoliceController* guard = self.Get()) Tweens::Kill(guard->rb);
        })
        .OnComplete(engine::WeakCall(this, &PoliceController::SetState, kStateCatch));
}

void PoliceController::OnLose() {
    if (ManagerUI* ui = ManagerUI::Instance()) ui->ShowPopupLose();
}

// ---- out of action -----------------------------------------------------------------------------

void PoliceController::OnGetShot() {
    SetState(kStateGetShot);
    SetupDieState();
}

void PoliceController::OnElectrized() {
    SetState(kStateElectrized);
    SetupDieState();
    SoundController::PlayEffect(kSoundElectrized);
    if (engine::GameObject* effect = goElectric.Get()) effect->SetActive(true);
}

// Shared ending for shot and electrized guards. It stops walking and turning, then switches off
// the catch volume, the view and the capsule so that the guard no longer takes part in catching.
void PoliceController::SetupDieState() {
    Tweens::Kill(rb);
    Tweens::Kill(transform());
    if (engine::GameObject* volume = goCatCatchCollider.Get()) volume->SetActive(false);
    if (FieldOfView* eye = fieldOfView.Get()) eye->gameObject()->SetActive(false);
    if (engine::Rigidbody* body = rb.Get())
        body->SetConstraints(body->constraints() | engine::RigidbodyConstraints::FreezeRotation);
    if (engine::CapsuleCollider* capsule = capsule_.Get()) capsule->SetEnabled(false);
    gameObject()->SetTag(kBulletCanPassTag);
}

// ---- helpers -----------------------------------------------------------------------------------

void PoliceController::SetState(int state) {
    if (engine::Animator* model = animator.Get()) model->SetInteger(animationStateName, state);
}

// False for an index off either end, such as -1 or 4 in a list of 4, and for an entry left unset.
bool PoliceController::HasWaypoint(int index) const {
    return index >= 0 && index < static_cast<int>(listPoints.size()) &&
           listPoints[static_cast<size_t>(index)];
}

// Does no checking itself: call it only after HasWaypoint returned true for the same index.
Vector3 PoliceController::WaypointPosition(int index) const {
    return listPoints[static_cast<size_t>(index)]->position();
}

// Level data can set currentPointIndex and both directions, so a guard may start partway along its
// chain. capsule_ is not registered because Start fetches it.
ENGINE_REGISTER_COMPONENT(PoliceController) {
    r.Field("moveType", &PoliceController::moveType)
        .Field("actionType", &PoliceController::actionType)
        .Field("fieldOfView", &PoliceController::fieldOfView)
        .Field("goCatCatchCollider", &PoliceController::goCatCatchCollider)
        .Field("goElectric", &PoliceController::goElectric)
        .Field("listPoints", &PoliceController::listPoints)
        .Field("animator", &PoliceController::animator)
        .Field("rb", &PoliceController::rb)
        .Field("moveSpeed", &PoliceController::moveSpeed)
        .Field("moveDelay", &PoliceController::moveDelay)
        .Field("rotateDuration", &PoliceController::rotateDuration)
        .Field("rotateDelay", &PoliceController::rotateDelay)
        .Field("rotateDirection", &PoliceController::rotateDirection)
        .Field("applyRotateDelayForFirstAndLastOnly", &PoliceController::applyRotateDelayForFirstAndLastOnly)
        .Field("currentPointIndex", &PoliceController::currentPointIndex)
        .Field("stepDirection", &PoliceController::stepDirection)
        .Field("isCatched", &PoliceController::isCatched)
        .Method("OnCatchCat", &PoliceController::OnCatchCat)
        .Method("OnGetShot", &PoliceController::OnGetShot)
        .Method("OnElectrized", &PoliceController::OnElectrized)
        .Method("SetupDieState", &PoliceController::SetupDieState)
        .Method("OnLose", &PoliceController::OnLose);
}

}  // namespace game
