#pragma once
// CatMovement: the player's cat, one physics body steered by the level's joystick. Each frame it
// turns the joystick into a velocity change and a facing, feeds the animator's "MoveSpeed", and
// runs the hiding box. It carries the cat's state flags (controllable, caught, hiding box, trail
// eaten) and the abilities that pickups and gadgets switch on: food, trail speed boosts, walking
// through walls, tank mode with automatic shooting, and the hiding box. Ability flags only switch
// on; nothing switches them off within a level.
//
// One cat per level: `instance` is the cat of the current level scene (the guards, bullets and
// gadgets reach it there). The object's children are laid out as CatParts.h says.
//
// Control: controllable at the start -> off for a moment (portal, jump pad, which give it back with
// SetAllowToControl(true)) -> off for good once caught, shot or electrocuted (isCatched), or won.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
class Animator;
class Joystick;
}  // namespace engine

namespace game {

class CatController;

class CatMovement : public engine::Component {
public:
    // The current level's cat, set when the component is created.
    static engine::Ref<CatMovement> instance;

    // The animation side on the same object (found at creation when not set).
    engine::Ref<CatController> catController;
    // Input: the level UI's joystick, taken from ManagerUI when the cat first steers without one (a
    // cat placed in the level scene wakes before the level start spawns the joystick).
    engine::Ref<engine::Joystick> moveJoystick;
    // Tank mode: the body (with the tank's Animator) and the cannon.
    engine::Ref<engine::GameObject> goTank;
    engine::Ref<engine::GameObject> goShootingCannon;
    // Optional effect shown while the food power is on.
    engine::Ref<engine::GameObject> goFoodActiveFX;
    engine::Ref<engine::Rigidbody> rb;
    // Root of the trail effect.
    engine::Ref<engine::GameObject> goTrail;
    // Velocity gain per second of full joystick deflection.
    float speed = 150;
    static constexpr float powerSpeed = 180;
    bool allowControl = true;
    // Caught, shot or electrocuted; never cleared within a level.
    bool isCatched = false;  // data key: spelled as the data spells it
    bool isUseHiding = false;
    // A try-out trail has been picked up (the end-of-level trail offer reads it).
    bool isTrailAte = false;
    // Skin objects hidden when tank mode starts.
    std::vector<engine::Ref<engine::GameObject>> objSkins;

    static constexpr std::string_view animationParamMoveSpeed = "MoveSpeed";
    static constexpr std::string_view animationTriggerDead = "isDead";
    static constexpr std::string_view animationNameTankShoot = "Shoot";
    static constexpr float kFoodScale = 1.125f;
    static constexpr float kFoodScaleDuration = 0.3f;
    static constexpr float kDeadAnimationDelay = 0.5f;
    static constexpr float kHideInBoxDelay = 0.3f;
    static constexpr float kTankFirstShot = 1.5f;
    static constexpr float kTankShotAfterControlBack = 0.5f;
    static constexpr float kTankShotInterval = 0.5f;

    // Becomes the level's cat, and gives the run report where it is whenever the report is read.
    void Awake() override;
    void OnDestroy() override;
    // Steering, facing, "MoveSpeed" and the hiding box, while control is on.
    void Update() override;

    // Gives control back (isAllow) or takes it away. Giving it back to a caught cat does nothing.
    // In tank mode the shooting starts again: first shot 0.5 s later, then every 0.5 s.
    void SetAllowToControl(bool isAllow);
    // Control off, "MoveSpeed" 0, the tank's shooting stopped.
    void DisableController();
    // A guard caught the cat: control off for good; in tank mode the shooting stops, the trail and
    // the cannon hide and every live "CatBullet" is destroyed.
    void OnCatched();
    // The guard's catch clip reached the cat: CatController::OnCatched, "MoveSpeed" 0.
    void OnCatchedCatAnimation();
    // A bullet hit the cat (ignored once the level is won): out of the hiding box if it was in one,
    // control off for good, "HitByBullet", "isDead" 0.5 s later, a short vibration.
    void OnHitByBullet();
    // Sets the "isDead" trigger 0.5 s from now.
    void PlayAnimationDeadWithDelay();
    void PlayAnimationDead();
    // Food: the cat grows to 1.125 over 0.3 s, the breakable-wall lockers hide, the food effect shows.
    void OnEnableFoodPower();
    // The try-out trail after its rewarded video: the trail boost, then the trail is unlocked for
    // good. Nothing when no trail is offered in this level (ManagerUI::trailTryOutId -1).
    void OnEnableVideoTrailSpeed();
    // The same boost for a try-out without a video (nothing is unlocked).
    void OnEnableTryTrailSpeed();
    // Every pass-through wall of the scene lets the cat through from now on.
    void OnEnableThrough();
    // Tank mode: skins and body hidden, tank and cannon shown, the tank's Animator takes over, and
    // the tank shoots after 1.5 s and then every 0.5 s.
    void EnableTank();
    // One shot: the tank's "Shoot" state, whose animation event fires the shell.
    void TankShoot();
    void EnableUseHiddingBox();
    void HideHiddingBox();
    // Hides the cat model (child 0): the cat is in its box.
    void HideCat();
    bool IsCatched() const { return isCatched; }
    void SetIsCatched() { isCatched = true; }

private:
    engine::Joystick* Joystick();
    engine::Animator* CatAnimator() const;
    void SetMoveSpeed(float value);
    // The hiding box, driven by the first touch of this frame.
    void UpdateHidingBox();
    // Out of the box: model shown, box hidden, the box's "IdleToHidden".
    void ShowCatOutOfBox();
    // Speed 180, trail shown, the skin's try-out trail; the shared part of both trail pickups.
    bool StartTrailBoost();
    void StartTankShooting(float firstShotDelay);
    // "cat.position" and "cat.isCatched" in the run report, for the level's cat.
    void ReportState() const;

    engine::EventToken reportToken_ = 0;
};

}  // namespace game
