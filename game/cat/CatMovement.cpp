/*
 * Steers the cat and switches its abilities on. While control is on, each frame turns the stick
 * into a velocity change and a facing, passes the body's speed to the animator, and lets the
 * finger's press or lift drive the hiding box. Animator calls go through whichever Animator the
 * CatController holds at that moment, so tank mode redirects them by swapping one reference.
 * Delayed work such as boxing the cat, the dead trigger and the tank's shots runs through Invoke
 * and is cancelled by method. isCatched is separate from allowControl and blocks control from
 * being handed back.
 */
#include "game/cat/CatMovement.h"

#include "engine/anim/Animator.h"
#include "engine/app/Input.h"
#include "engine/app/RunReport.h"
#include "engine/assets/Registration.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCall.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Joystick.h"
#include "game/cat/CatController.h"
#include "game/cat/CatParts.h"
#include "game/gadgets/ThroughWall.h"
#include "game/hazards/BreakableWallLocker.h"
#include "game/level/LevelOutcome.h"
#include "game/level/ManagerUI.h"
#include "game/police/PoliceController.h"
#include "game/settings/Vibration.h"
#include "game/skins/CatSkin.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

engine::Ref<CatMovement> CatMovement::instance;
ENGINE_RESET_STATIC(CatMovement::instance, nullptr);

namespace {

// The up vector the cat turns with: any positive up works for a cat that only yaws.
const Vector3 kFacingUp{0, 0.1f, 0};
// Below this squared length the joystick counts as centred and the cat keeps its facing.
constexpr float kCentredStickSqr = 1e-10f;

}  // namespace

void CatMovement::Awake() {
    instance = this;
    if (!catController) catController = GetComponent<CatController>();
    // The token is kept so that OnDestroy can unsubscribe; zero means there is no subscription to
    // drop.
    reportToken_ = engine::Runtime::Current().Get<engine::RunReport>().collecting.Subscribe(
        engine::WeakCall(this, &CatMovement::ReportState));
}

void CatMovement::OnDestroy() {
    if (reportToken_)
        engine::Runtime::Current().Get<engine::RunReport>().collecting.Unsubscribe(reportToken_);
}

void CatMovement::ReportState() const {
    // A cat that wakes later takes over instance, and the earlier one then stays silent instead of
    // overwriting the same report keys.
    if (instance.Get() != this) return;
    const Vector3 p = transform()->position();
    engine::RunReport::Set("cat.position", {p.x, p.y, p.z});
    engine::RunReport::Set("cat.isCatched", isCatched);
}

// Looks the stick up on first need and keeps it. Until ManagerUI has one the result is null, which
// Update treats as a centred stick.
engine::Joystick* CatMovement::Joystick() {
    if (!moveJoystick)
        if (ManagerUI* ui = ManagerUI::instance.Get()) moveJoystick = ui->joystick;
    return moveJoystick.Get();
}

// Reads the controller's Animator afresh on each call, so a swap made by EnableTank takes effect
// at once. Callers skip their work on null.
engine::Animator* CatMovement::CatAnimator() const {
    CatController* controller = catController.Get();
    return controller ? controller->catAnimator.Get() : nullptr;
}

void CatMovement::SetMoveSpeed(float value) {
    if (engine::Animator* animator = CatAnimator()) animator->SetFloat(animationParamMoveSpeed, value);
}

void CatMovement::Update() {
    // With control off MoveSpeed is no longer refreshed, which is why DisableController and
    // OnCatchedCatAnimation write 0 themselves. Touches stop driving the hiding box as well.
    if (!allowControl) return;

    // Joystick axes along the world's axes: horizontal is world right (+X), vertical world forward
    // (+Z). The axes come snapped when the joystick's settings ask for it.
    const engine::Joystick* stick = Joystick();
    const float h = stick ? stick->Horizontal() : 0.0f;
    const float v = stick ? stick->Vertical() : 0.0f;
    // VelocityChange ignores mass, and deltaTime keeps the gain per second independent of the
    // frame rate: full deflection at speed 150 over a 0.02 s frame adds 3 units per second, and at
    // powerSpeed 3.6.
    engine::Rigidbody* body = rb.Get();
    if (body)
        body->AddForce(Vector3(h, 0, v) * speed * engine::Time::deltaTime(),
                       engine::ForceMode::VelocityChange);

    const Vector2 direction = stick ? stick->Direction() : Vector2::zero;
    // A centred stick would put the look target on the cat's own position, leaving no direction to
    // face. The limit applies to the square, so it stands for a deflection of 0.00001.
    if (direction.sqrMagnitude() >= kCentredStickSqr) {
        engine::Transform* self = transform();
        const Vector3 position = self->position();
        // The target keeps the cat's own height, so the cat does not tilt: from (2, 0, 5) a
        // direction of (0.6, 0.8) gives the target (2.6, 0, 5.8).
        self->LookAt(Vector3(position.x + direction.x, position.y, position.z + direction.y), kFacingUp);
    }

    // The magnitude covers all three axes, so vertical motion raises MoveSpeed too.
    if (body) SetMoveSpeed(body->velocity().magnitude());

    if (isUseHiding) UpdateHidingBox();
}

void CatMovement::UpdateHidingBox() {
    // The cat can be caught only while the finger is down: lifted, it vanishes into its box.
    if (engine::Input::GetMouseButtonDown(0)) {
        PoliceController::availableToCatch = true;
        ShowCatOutOfBox();
        // A lift schedules HideCat 0.3 s ahead. If the finger returns after 0.2 s, the pending
        // call would otherwise hide the model 0.1 s later, while the cat can be caught.
        CancelInvoke(&CatMovement::HideCat);
    }
    // A press and a lift within one frame run both blocks in this order, so the cat ends up boxed
    // and cannot be caught.
    if (engine::Input::GetMouseButtonUp(0)) {
        PoliceController::availableToCatch = false;
        Invoke(&CatMovement::HideCat, kHideInBoxDelay);
        // The box has to be active before its trigger is set, because a hidden Animator ignores
        // triggers.
        CatParts::SetActive(CatParts::HidingBox(*this), true);
        if (engine::Animator* box = CatParts::HidingBoxAnimator(*this))
            box->SetTrigger(CatParts::kBoxHiddenToIdle);
    }
}

void CatMovement::ShowCatOutOfBox() {
    CatParts::SetActive(CatParts::Model(*this), true);
    CatParts::SetActive(CatParts::HidingBox(*this), false);
    // The box is hidden by now, so its Animator ignores the trigger; shown again, it restarts folded.
    if (engine::Animator* box = CatParts::HidingBoxAnimator(*this))
        box->SetTrigger(CatParts::kBoxIdleToHidden);
}

void CatMovement::SetAllowToControl(bool isAllow) {
    // The early return also skips the tank restart below, so a caught cat does not resume
    // shooting.
    if (isAllow && isCatched) return;
    allowControl = isAllow;
    if (goTank && goTank->activeSelf()) StartTankShooting(kTankShotAfterControlBack);
}

// Leaves isCatched alone: control can be given back later unless the caller sets that flag too, as
// OnHitByBullet does.
void CatMovement::DisableController() {
    allowControl = false;
    SetMoveSpeed(0);
    CancelInvoke(&CatMovement::TankShoot);
}

// MoveSpeed is not touched here; OnCatchedCatAnimation zeroes it when the guard's clip gets that
// far.
void CatMovement::OnCatched() {
    allowControl = false;
    isCatched = true;
    if (goTank && goTank->activeSelf()) {
        CancelInvoke(&CatMovement::TankShoot);
        CatParts::SetActive(goTrail.Get(), false);
        CatParts::SetActive(goShootingCannon.Get(), false);
        for (engine::GameObject* shell : engine::GameObject::FindGameObjectsWithTag("CatBullet"))
            engine::Object::Destroy(shell);
    }
}

void CatMovement::OnCatchedCatAnimation() {
    if (CatController* controller = catController.Get()) controller->OnCatched();
    SetMoveSpeed(0);
}

void CatMovement::OnHitByBullet() {
    // Tested before anything changes, so a won level notes no shot and the cat keeps its state.
    if (ManagerUI::isWin) return;
    isCatched = true;
    LevelOutcome::NoteShot();
    if (isUseHiding) {
        // The box hides the cat from the guards' sight; a shot brings it back into view first.
        gameObject()->SetLayer(engine::LayerMask::NameToLayer("Cat"));
        ShowCatOutOfBox();
    }
    // Stopping the tank's shots before HitByBullet plays keeps a later Shoot state from replacing
    // it.
    DisableController();
    if (CatController* controller = catController.Get()) controller->PlayAnimationHitByBullet();
    PlayAnimationDeadWithDelay();
    Vibration::VibratePeek();
}

void CatMovement::PlayAnimationDeadWithDelay() {
    Invoke(&CatMovement::PlayAnimationDead, kDeadAnimationDelay);
}

void CatMovement::PlayAnimationDead() {
    if (engine::Animator* animator = CatAnimator()) animator->SetTrigger(animationTriggerDead);
}

void CatMovement::OnEnableFoodPower() {
    // The target scale is absolute, so a second food does not grow the cat beyond 1.125.
    engine::Tweens::Scale(transform(), Vector3(kFoodScale, kFoodScale, kFoodScale), kFoodScaleDuration)
        .SetEase(engine::Ease::Linear);
    BreakableWallLocker::HideAll();
    CatParts::SetActive(goFoodActiveFX.Get(), true);
}

// Returns false, with nothing changed, when there is no ManagerUI or no trail on offer, so a
// caller can tell whether the boost was given.
bool CatMovement::StartTrailBoost() {
    ManagerUI* ui = ManagerUI::instance.Get();
    if (!ui || ui->trailTryOutId == -1) return false;
    isTrailAte = true;
    CatParts::SetActive(goTrail.Get(), true);
    // Assigned rather than added, so repeated boosts stay at 180.
    speed = powerSpeed;
    if (CatSkin* skin = gameObject()->GetComponentInChildren<CatSkin>(true))
        skin->ActiveRandomTrail(ui->trailTryOutId);
    return true;
}

void CatMovement::OnEnableVideoTrailSpeed() {
    if (!StartTrailBoost()) return;
    // Needs no null check: StartTrailBoost returns true only after finding this instance.
    ManagerUI::instance->UnlockTryTrail();
}

void CatMovement::OnEnableTryTrailSpeed() {
    StartTrailBoost();
}

void CatMovement::OnEnableThrough() {
    // The walls are looked up at the moment of the call, so one created later is not opened.
    for (ThroughWall* wall : engine::FindObjectsOfType<ThroughWall>())
        wall->EnableThroughWall();
}

void CatMovement::EnableTank() {
    for (const engine::Ref<engine::GameObject>& skin : objSkins)
        CatParts::SetActive(skin.Get(), false);
    if (engine::GameObject* tank = goTank.Get()) {
        tank->SetActive(true);
        if (engine::Animator* tankAnimator = tank->GetComponent<engine::Animator>()) {
            // From here on MoveSpeed, isDead and Shoot reach the tank's Animator instead of the
            // model's.
            if (CatController* controller = catController.Get()) controller->catAnimator = tankAnimator;
        } else {
            engine::Debug::LogWarning("CatMovement on '" + name() + "': the tank '" + tank->name() +
                                      "' has no Animator, so it cannot shoot");
        }
    } else {
        engine::Debug::LogWarning("CatMovement on '" + name() +
                                  "': goTank is not set, so tank mode has no tank");
    }
    CatParts::SetActive(goShootingCannon.Get(), true);
    CatParts::SetActive(CatParts::TankHiddenBody(*this), false);
    StartTankShooting(kTankFirstShot);
}

void CatMovement::StartTankShooting(float firstShotDelay) {
    // One shooting rhythm at a time, however often tank mode or control is given again.
    CancelInvoke(&CatMovement::TankShoot);
    // Tank mode starting at 0 s shoots at 1.5, 2.0 and 2.5 s. If control comes back at 1.8 s, the
    // old rhythm is dropped and the shots go on at 2.3 and 2.8 s.
    InvokeRepeating(&CatMovement::TankShoot, firstShotDelay, kTankShotInterval);
}

void CatMovement::TankShoot() {
    if (engine::Animator* animator = CatAnimator()) animator->Play(animationNameTankShoot);
}

// Sets only the flag; the box first appears when Update sees the finger lifted.
void CatMovement::EnableUseHiddingBox() {
    isUseHiding = true;
}

void CatMovement::HideHiddingBox() {
    CatParts::SetActive(CatParts::HidingBox(*this), false);
}

void CatMovement::HideCat() {
    CatParts::SetActive(CatParts::Model(*this), false);
}

// The strings are keys that data refers to, so a renamed C++ member must keep its old string here.
ENGINE_REGISTER_COMPONENT(CatMovement) {
    r.Field("catController", &CatMovement::catController)
        .Field("moveJoystick", &CatMovement::moveJoystick)
        .Field("goTank", &CatMovement::goTank)
        .Field("goShootingCannon", &CatMovement::goShootingCannon)
        .Field("goFoodActiveFX", &CatMovement::goFoodActiveFX)
        .Field("rb", &CatMovement::rb)
        .Field("goTrail", &CatMovement::goTrail)
        .Field("speed", &CatMovement::speed)
        .Field("allowControl", &CatMovement::allowControl)
        .Field("isCatched", &CatMovement::isCatched)
        .Field("isUseHiding", &CatMovement::isUseHiding)
        .Field("isTrailAte", &CatMovement::isTrailAte)
        .Field("objSkins", &CatMovement::objSkins)
        .Method("DisableController", &CatMovement::DisableController)
        .Method("OnCatched", &CatMovement::OnCatched)
        .Method("OnCatchedCatAnimation", &CatMovement::OnCatchedCatAnimation)
        .Method("OnHitByBullet", &CatMovement::OnHitByBullet)
        .Method("PlayAnimationDeadWithDelay", &CatMovement::PlayAnimationDeadWithDelay)
        .Method("PlayAnimationDead", &CatMovement::PlayAnimationDead)
        .Method("OnEnableFoodPower", &CatMovement::OnEnableFoodPower)
        .Method("OnEnableVideoTrailSpeed", &CatMovement::OnEnableVideoTrailSpeed)
        .Method("OnEnableTryTrailSpeed", &CatMovement::OnEnableTryTrailSpeed)
        .Method("OnEnableThrough", &CatMovement::OnEnableThrough)
        .Method("EnableTank", &CatMovement::EnableTank)
        .Method("TankShoot", &CatMovement::TankShoot)
        .Method("EnableUseHiddingBox", &CatMovement::EnableUseHiddingBox)
        .Method("HideHiddingBox", &CatMovement::HideHiddingBox)
        .Method("HideCat", &CatMovement::HideCat)
        .Method("SetIsCatched", &CatMovement::SetIsCatched);
}

}  // namespace game
