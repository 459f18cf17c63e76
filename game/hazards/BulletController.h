#pragma once
// BulletController: a bullet (from a gun, or the cat's tank shell when tagged "CatBullet"). It flies
// along its forward at movementSpeed and lives until its first contact that is not ignored. What a
// contact does, in this order:
//   1. nothing once the cat is caught, or when the other body is tagged "BulletCanPass";
//   2. a "BulletPortal": the bullet jumps to the portal's exit (rotation included) and cannot hit
//      anything for 0.1 s (ActiveBullet then gives it back its trigger, trail and glow); stop;
//   3. the cat: a tank shell leaves it alone (stop); any other bullet shoots it and goes on;
//   4. the impact effect at the bullet, and the bullet is destroyed (at the end of the frame);
//   5. a guard ("Police") is shot;
//   6. a piece of a breakable wall ("BreakableWallBlock"), once per bullet: the wall (the piece's
//      parent's parent) breaks, and every body with a collider within _radius gets an explosion
//      force of _force from the bullet;
//   7. a "PushableObject" is pushed away from the bullet with forcePushableObject.
// Anything else (a wall, the floor) only ends the bullet, with its impact effect.
//
// The bullet needs a rigid body (kinematic) for its trigger to meet static walls.

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider;
class TrailRenderer;
}  // namespace engine

namespace game {

class BulletController : public engine::Component {
public:
    engine::Prefab goPrefabDestroyFX;
    // The bullet's trigger.
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::TrailRenderer> trail;
    // The bullet's glow.
    engine::Ref<engine::GameObject> goFxBullet;
    // This bullet has already broken a wall (it explodes once).
    bool isExplosed = false;  // data key: spelled as the data spells it
    // Units per second.
    float movementSpeed = 4;
    // Explosion at a breakable wall.
    float _radius = 3;
    float _force = 60;
    // Push on a pushable body.
    float forcePushableObject = 800;

    static constexpr float kPortalBlindTime = 0.1f;
    static constexpr float kTrailTime = 0.5f;

    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;

    // The end of a portal jump's blind time: trigger on, trail back (0.5 s), glow shown.
    void ActiveBullet();
    // Hides every breakable-wall locker of the scene (nothing in the game calls it).
    void OnEnableFoodPower();

private:
    // Step 2: the jump through a portal. False when the portal has no exit (the contact is ignored).
    bool JumpThroughPortal(engine::Collider* portal);
    // Step 6: the wall breaks and the bodies around the bullet are blown away.
    void ExplodeAtWall(engine::Collider* piece);
    // Step 7.
    void PushAway(engine::Collider* pushable) const;
};

}  // namespace game
