#include "game/hazards/BulletController.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "game/cat/CatMovement.h"
#include "game/cat/CatTriggers.h"
#include "game/hazards/BreakableWall.h"
#include "game/hazards/BreakableWallLocker.h"
#include "game/hazards/BulletPortal.h"
#include "game/hazards/HazardTags.h"
#include "game/police/PoliceController.h"

namespace game {

using engine::Vector3;

namespace {

// Below this distance the bullet and the pushed body count as one point: no direction to push in.
constexpr float kSamePointDistance = 0.00001f;

void SetTrailTime(const engine::Ref<engine::TrailRenderer>& trail, float time) {
    if (engine::TrailRenderer* t = trail.Get()) t->time = time;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}

}  // namespace

void BulletController::Update() {
    engine::Transform* self = transform();
    self->SetPosition(self->position() + self->forward() * engine::Time::deltaTime() * movementSpeed);
}

void BulletController::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    // Once the cat is caught the level is over for the guns: bullets pass through everything.
    const CatMovement* cat = CatMovement::instance.Get();
    if ((cat && cat->isCatched) || HasTag(other, HazardTags::kBulletCanPass)) return;

    if (HasTag(other, HazardTags::kBulletPortal)) {
        JumpThroughPortal(other);
        return;
    }

    if (HasTag(other, kCatTag)) {
        if (CompareTag(HazardTags::kCatBullet)) return;  // the tank's own shells never hurt the cat
        if (CatMovement* shot = CatMovement::instance.Get()) shot->OnHitByBullet();
    }

    // The bullet ends here; it stays usable until the end of the frame, so the rest still runs.
    if (goPrefabDestroyFX)
        engine::Instantiate(goPrefabDestroyFX, transform()->position(), engine::Quaternion::identity);
    engine::Object::Destroy(gameObject());

    if (HasTag(other, HazardTags::kPolice)) {
        if (PoliceController* guard = other->GetComponentInParent<PoliceController>()) guard->OnGetShot();
    }
    if (HasTag(other, HazardTags::kBreakableWallBlock) && !isExplosed) ExplodeAtWall(other);
    if (HasTag(other, HazardTags::kPushableObject)) PushAway(other);
}

bool BulletController::JumpThroughPortal(engine::Collider* portal) {
    const BulletPortal* gate = portal->GetComponent<BulletPortal>();
    const engine::Transform* exit = gate ? gate->portalExitTarget.Get() : nullptr;
    if (!exit) {
        engine::Debug::LogWarning("BulletController on '" + name() + "': the bullet portal '" +
                                  portal->name() +
                                  "' has no portalExitTarget, so the bullet flies on through it");
        return false;
    }
    // Blind while it jumps: no trigger, no glow, the trail cut so that it does not streak across.
    if (engine::BoxCollider* box = boxCollider.Get()) box->SetEnabled(false);
    SetShown(goFxBullet, false);
    SetTrailTime(trail, 0);
    transform()->SetPositionAndRotation(exit->position(), exit->rotation());
    Invoke(&BulletController::ActiveBullet, kPortalBlindTime);
    return true;
}

void BulletController::ActiveBullet() {
    if (engine::BoxCollider* box = boxCollider.Get()) box->SetEnabled(true);
    SetTrailTime(trail, kTrailTime);
    SetShown(goFxBullet, true);
}

void BulletController::ExplodeAtWall(engine::Collider* piece) {
    // A piece without its wall is a level mistake: say so and leave the explosion out, as a wall
    // that cannot break has nothing to blow away.
    BreakableWall* wall = BreakableWall::OfPiece(*piece->gameObject());
    if (!wall) {
        engine::Debug::LogWarning("BulletController on '" + name() + "': the wall piece '" + piece->name() +
                                  "' has no BreakableWall on its parent's parent, so nothing breaks");
        return;
    }
    isExplosed = true;
    wall->OnDisableWallBlocker();
    // Every collider of a body counts, so a body with two colliders is pushed twice.
    const Vector3 at = transform()->position();
    for (engine::Collider* near : engine::Physics::OverlapSphere(at, _radius))
        if (engine::Rigidbody* body = near->attachedRigidbody()) body->AddExplosionForce(_force, at, _radius);
}

void BulletController::PushAway(engine::Collider* pushable) const {
    engine::Rigidbody* body = pushable->attachedRigidbody();
    if (!body) return;
    const Vector3 target = pushable->transform()->position();
    const Vector3 offset = transform()->position() - target;
    const float distance = offset.magnitude();
    const Vector3 direction = distance > kSamePointDistance ? offset / distance : Vector3::zero;
    body->AddForceAtPosition(-direction * forcePushableObject, target);
}

void BulletController::OnEnableFoodPower() {
    BreakableWallLocker::HideAll();
}

ENGINE_REGISTER_COMPONENT(BulletController) {
    r.Field("goPrefabDestroyFX", &BulletController::goPrefabDestroyFX)
        .Field("boxCollider", &BulletController::boxCollider)
        .Field("trail", &BulletController::trail)
        .Field("goFxBullet", &BulletController::goFxBullet)
        .Field("isExplosed", &BulletController::isExplosed)
        .Field("movementSpeed", &BulletController::movementSpeed)
        .Field("_radius", &BulletController::_radius)
        .Field("_force", &BulletController::_force)
        .Field("forcePushableObject", &BulletController::forcePushableObject)
        .Method("ActiveBullet", &BulletController::ActiveBullet)
        .Method("OnEnableFoodPower", &BulletController::OnEnableFoodPower);
}

}  // namespace game
