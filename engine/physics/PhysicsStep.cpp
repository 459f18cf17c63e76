// The physics step: Bullet brought up to date with the transforms, one sub-step, poses written
// back, contacts gathered.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletShapes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void PhysicsWorld::PrepareStep() {
    SyncShapes();
    // The colliders are looked over only when one of them may need it: something was destroyed, a
    // layer changed or a static collider moved since the last look. A level's hundreds of
    // colliders are not read at every step for nothing.
    const uint64_t destroys = Object::destroyRequestCount(), layers = GameObject::layerChangeCount();
    if (destroys != scannedDestroys_ || layers != scannedLayers_ || staticsMoved_) {
        ScanColliders();
        scannedDestroys_ = destroys;
        scannedLayers_ = layers;
        staticsMoved_ = false;
    }
    for (auto& owned : bodies_) {
        BodyEntry& b = *owned;
        if (!b.dying && b.rb->IsPendingDestroy()) {
            b.dying = true;
            RemoveFromBulletWorld(b);
        }
        if (b.dying) continue;
        if (b.shapeDirty) RebuildBody(b);
        PushBodyPose(b);
        ApplyDrag(b);
        b.preStepVelocity = b.body->getLinearVelocity();
    }
}

void PhysicsWorld::ScanColliders() {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderEntry& e = *colliders_[i];
        if (!e.dying && e.collider->IsPendingDestroy()) MarkDying(e);
        if (e.dying) continue;
        const int layer = e.gameObject->layer();
        if (layer != e.layerSeen) {
            // Cached contacts were filtered with the old layer.
            e.layerSeen = layer;
            if (e.staticObject) ResetPairs(e.staticObject.get());
            if (e.body && e.body->inWorld) ResetPairs(e.body->body.get());
        }
        if (e.staticDirty) PushStatic(e);
    }
}

// The engine's drag multiplies a body's velocities by (1 − drag × dt) at every fixed step (no lower
// than 0), the way the usual engine damps them.
void PhysicsWorld::ApplyDrag(BodyEntry& b) {
    if (b.rb->isKinematic()) return;
    auto factor = [](float drag) { return std::clamp(1.0f - drag * Time::kFixedDeltaTime, 0.0f, 1.0f); };
    btRigidBody& body = *b.body;
    const float linear = factor(b.rb->drag());
    const float angular = factor(b.rb->angularDrag());
    if (linear < 1.0f) body.setLinearVelocity(body.getLinearVelocity() * linear);
    if (angular < 1.0f) body.setAngularVelocity(body.getAngularVelocity() * angular);
}

void PhysicsWorld::PushBodyPose(BodyEntry& b) {
    const bool moved = b.transform->changeStamp() != b.stamp;
    if (!moved && !b.hasPendingPosition && !b.hasPendingRotation) return;
    const Vector3 position = b.hasPendingPosition ? b.pendingPosition : b.transform->position();
    const Quaternion rotation = b.hasPendingRotation ? b.pendingRotation : b.transform->rotation();
    const btTransform frame = PoseToBt(position, rotation.normalized()) * b.comFrame;
    btRigidBody& body = *b.body;
    body.setWorldTransform(frame);
    if (b.rb->isKinematic()) {
        // A kinematic body sweeps from its last pose, so Bullet gives it the velocity that pushes
        // dynamic bodies; only SetPosition/SetRotation jump.
        if (!b.pendingIsMove && !moved) body.setInterpolationWorldTransform(frame);
    } else {
        body.setInterpolationWorldTransform(frame);
        body.activate(true);
    }
    // A kinematic body has no inertia to turn with it; and Bullet works out the box of every
    // active body itself at the start of the step (asleep, it would not: its box is set here).
    if (!b.rb->isKinematic()) body.updateInertiaTensor();
    if (!body.isActive()) world_->updateSingleAabb(&body);
    b.stamp = b.transform->changeStamp();
}

void PhysicsWorld::WriteBack() {
    for (auto& owned : bodies_) {
        BodyEntry& b = *owned;
        if (b.dying || !b.inWorld) continue;
        btRigidBody& body = *b.body;
        const bool hadPending = b.hasPendingPosition || b.hasPendingRotation;
        bool write = false;
        Vector3 position;
        Quaternion rotation;
        if (!b.rb->isKinematic()) {
            if (body.isActive() || hadPending) {
                const btTransform frame = body.getWorldTransform() * b.comFrame.inverse();
                position = FromBt(frame.getOrigin());
                rotation = FromBt(frame.getRotation());
                write = true;
            }
            const float limit = b.rb->maxAngularVelocity();
            const btVector3 w = body.getAngularVelocity();
            if (w.length2() > limit * limit) body.setAngularVelocity(w * (limit / w.length()));
        } else if (hadPending) {
            position = b.hasPendingPosition ? b.pendingPosition : b.transform->position();
            rotation = b.hasPendingRotation ? b.pendingRotation.normalized() : b.transform->rotation();
            write = true;
        }
        b.hasPendingPosition = b.hasPendingRotation = b.pendingIsMove = false;
        if (!write) continue;
        b.transform->SetPositionAndRotation(position, rotation);
        b.stamp = b.transform->changeStamp();
        for (ColliderEntry* p : b.parts)
            if (!p->dying) UpdateWorldShape(*p);
    }
}

void PhysicsWorld::GatherContacts() {
    contacts_.BeginStep();
    // Triggers: exact overlap tests on the shapes as they stand after the step.
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderEntry* e = colliders_[i].get();
        if (!e->collider->isTrigger() || e->dying) continue;
        if (e->body && (e->body->dying || !e->body->rb->detectCollisions())) continue;
        const int layer = e->gameObject->layer();
        tree_.VisitBox(e->shape.aabbMin, e->shape.aabbMax, [&](ColliderEntry* other) {
            if (other == e || other->dying) return;
            if (other->collider->isTrigger() && other->sequence < e->sequence) return;  // found from its side
            if (!e->body && !other->body) return;  // two static colliders never report
            if (e->body && e->body == other->body) return;
            if (other->body && (other->body->dying || !other->body->rb->detectCollisions())) return;
            if (!matrix_.Collides(layer, other->gameObject->layer())) return;
            if (!ShapesOverlap(e->shape, other->shape)) return;
            contacts_.AddTrigger(*e, *other);
        });
    }
    // Solid contacts: Bullet's manifolds after the step, mapped back to the colliders.
    auto partOf = [](const btCollisionObject* object, int index) -> ColliderEntry* {
        if (object->getUserIndex() == kStaticTag)
            return static_cast<ColliderEntry*>(object->getUserPointer());
        if (object->getUserIndex() != kBodyTag) return nullptr;
        auto* b = static_cast<BodyEntry*>(object->getUserPointer());
        if (index < 0 || index >= static_cast<int>(b->compoundParts.size())) return nullptr;
        return b->compoundParts[index];
    };
    auto velocityOf = [](const btCollisionObject* object) {
        if (object->getUserIndex() != kBodyTag) return Vector3::zero;
        return FromBt(static_cast<const BodyEntry*>(object->getUserPointer())->preStepVelocity);
    };
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            if (point.getDistance() > kContactOffset) continue;
            ColliderEntry* a = partOf(o0, point.m_index0);
            ColliderEntry* b = partOf(o1, point.m_index1);
            if (!a || !b || a->dying || b->dying) continue;
            ContactTracker::Contact contact;
            contact.point = FromBt((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            contact.normal = FromBt(point.m_normalWorldOnB);
            contact.separation = point.getDistance();
            contacts_.AddCollisionContact(*a, *b, contact, velocityOf(o1) - velocityOf(o0));
        }
    }
    contacts_.EndStep();
}

}  // namespace engine
