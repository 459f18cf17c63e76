/*
 * Keeps a Bullet world and a query tree in line with the scene's colliders and rigidbodies. A
 * solid collider becomes either a child of its nearest body's compound shape or a static object of
 * its own; a trigger is only in the tree. Transform changes are queued by watches and applied by
 * SyncChangedShapes, while changes to Bullet's bodies and statics may wait for the next step.
 * OnFixedStep prepares, simulates, writes poses back and reports contacts, in that order. After
 * OnShutdown nothing can be added, but components can still be removed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletShapes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// The two go together: the cached world counts only while the current runtime is the one
// remembered beside it.
PhysicsWorld* gCachedWorld = nullptr;
Runtime* gCachedRuntime = nullptr;
// The world inside stepSimulation, for Bullet's process-wide filter callbacks.
PhysicsWorld* gSteppingWorld = nullptr;

// Given to bodies and static objects alike. Averaging 0.6 and 0.6 keeps 0.6, where Bullet's
// product would give 0.36.
constexpr float kFriction = 0.6f;
// Below these speeds for Bullet's deactivation time (2 s) a body falls asleep.
constexpr float kSleepLinearSpeed = 0.1f;
constexpr float kSleepAngularSpeed = 0.1f;

// Bullet multiplies the two materials' coefficients; the engine averages them.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getFriction() + b->getFriction());
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
}

// Called by Bullet for every pair of compound children (and a child against a static shape),
// every step: per-collider layer filtering inside compound bodies.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    if (!gSteppingWorld) return true;
    auto* a = static_cast<const ColliderEntry*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderEntry*>(s1->getUserPointer());
    // Shapes without an entry are let through; the compound made by RebuildBody, for one, carries
    // no pointer of its own, only its children do.
    if (!a || !b) return true;
    return gSteppingWorld->PartsCollide(*a, *b);
}

// New contact points on static boxes (they carry CF_CUSTOM_MATERIAL_CALLBACK).
bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                  const btCollisionObjectWrapper* b, int, int) {
    if (!gSteppingWorld) return false;
    auto* ea = static_cast<const ColliderEntry*>(a->getCollisionShape()->getUserPointer());
    auto* eb = static_cast<const ColliderEntry*>(b->getCollisionShape()->getUserPointer());
    if (!ea || !eb) return false;
    auto isStaticBox = [](const ColliderEntry* e) { return !e->body && e->shape.kind == ShapeKind::Box; };
    // Acts only when exactly one side is a static box. The flag tells SmoothInternalEdge whether
    // that box is Bullet's second object, the one the point's normal is taken on.
    if (isStaticBox(eb) && !isStaticBox(ea))
        gSteppingWorld->SmoothInternalEdge(point, *eb, true, *ea);
    else if (isStaticBox(ea) && !isStaticBox(eb))
        gSteppingWorld->SmoothInternalEdge(point, *ea, false, *eb);
    return false;
}

// The pair filter below is asked when a pair is formed, this callback again for each existing pair
// at every step. So a body that starts dying or stops detecting collisions makes no new contacts
// through pairs already cached.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!PhysicsWorld::ObjectTakesPart(o0) || !PhysicsWorld::ObjectTakesPart(o1)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// A custom filter replaces Bullet's own group and mask test, so that test has to be repeated here
// first.
class BodyFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        return PhysicsWorld::ObjectTakesPart(static_cast<const btCollisionObject*>(p0->m_clientObject)) &&
               PhysicsWorld::ObjectTakesPart(static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

// 0 stops motion along an axis and 1 leaves it free: with only `y` frozen the result is (1, 0, 1).
btVector3 AxisFactors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                      RigidbodyConstraints z) {
    return btVector3(HasConstraint(c, x) ? 0.0f : 1.0f, HasConstraint(c, y) ? 0.0f : 1.0f,
                     HasConstraint(c, z) ? 0.0f : 1.0f);
}

// Removes in constant time by moving the last item into the gap. Removing index 1 of 4 puts item 3
// into slot 1 and sets its `index` to 1; without that update its own removal would later hit the
// wrong slot. The removed item is destroyed, and the list no longer follows the order of entry,
// which is why colliders carry a `sequence`.
template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& items, size_t index) {
    if (index + 1 != items.size()) {
        std::swap(items[index], items.back());
        items[index]->index = index;
    }
    items.pop_back();
}

}  // namespace

// Each Bullet object receives plain pointers to those made before it, so they must all exist as
// long as world_ does.
PhysicsWorld::PhysicsWorld(Runtime& runtime) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    dispatcher_->setNearCallback(&NearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    filter_ = std::make_unique<BodyFilter>();
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Bullet would otherwise work out every static collider's box again at every step, reading all
    // of them; they move only through PushStatic, which updates the box itself (see CreateStatic).
    world_->setForceUpdateAllAabbs(false);
    // Penetration is always resolved by moving the bodies apart, never by giving them speed: a
    // fast body that sinks into a wall within one step stops at it instead of bouncing back.
    world_->getSolverInfo().m_splitImpulse = true;
    // Bullet uses the split impulse only for penetration deeper than this threshold; 0 extends it
    // to the shallowest overlap.
    world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    // These callbacks are global to the process and receive no world, which is why those that need
    // one read gSteppingWorld.
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    gContactAddedCallback = &ContactAdded;
    // Must come before setGravity, since it may replace gravity_ with the value from the settings.
    LoadSettings();
    world_->setGravity(ToBt(gravity_));
    gCachedWorld = this;
    gCachedRuntime = &runtime;
}

PhysicsWorld::~PhysicsWorld() {
    // Another world may have taken over the cache in the meantime; its entry must stay.
    if (gCachedWorld == this) {
        gCachedWorld = nullptr;
        gCachedRuntime = nullptr;
    }
    // Bullet objects leave the world before it goes; components still registered (none, once the
    // scenes are unloaded) lose their entry.
    for (auto& b : bodies_) {
        RemoveFromBulletWorld(*b);
        // A component that outlives the world finds no entry, and RemoveBody or RemoveCollider
        // then returns at once.
        b->rb->entry_ = nullptr;
    }
    for (auto& e : colliders_) {
        if (e->staticObject) world_->removeCollisionObject(e->staticObject.get());
        e->collider->entry_ = nullptr;
    }
    // Transforms hold plain pointers to the watches, which are freed with this world.
    for (auto& watch : watches_)
        watch->transform->SetWatcher(nullptr);
    bodies_.clear();
    colliders_.clear();
}

PhysicsWorld& PhysicsWorld::Current() {
    Runtime* runtime = Runtime::CurrentOrNull();
    assert(runtime && "physics used without an engine::Runtime");
    if (gCachedWorld && gCachedRuntime == runtime) return *gCachedWorld;
    PhysicsWorld& world = runtime->Get<PhysicsWorld>();
    gCachedWorld = &world;
    gCachedRuntime = runtime;
    return world;
}

// Returns null where Current would assert for want of a runtime. A world found through Find is
// returned without being cached.
PhysicsWorld* PhysicsWorld::CurrentOrNull() {
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime) return nullptr;
    if (gCachedWorld && gCachedRuntime == runtime) return gCachedWorld;
    return runtime->Find<PhysicsWorld>();
}

// When the file is absent or cannot be loaded, the members keep the values they already have.
void PhysicsWorld::LoadSettings() {
    if (!Resources::Exists(PhysicsSettings::kAssetFolder, PhysicsSettings::kAssetName)) {
        Debug::LogWarning(
            "Physics: no settings/Physics.json in the assets; every layer collides with every other");
        return;
    }
    std::shared_ptr<const PhysicsSettings> settings =
        Resources::Load<PhysicsSettings>(PhysicsSettings::kAssetName);
    if (!settings) return;  // Resources has said what is wrong with the file
    gravity_ = settings->gravity;
    queriesHitTriggers_ = settings->queriesHitTriggers;
    auto path = Resources::PathOf(PhysicsSettings::kAssetFolder, PhysicsSettings::kAssetName);
    for (size_t i = 0; i < settings->ignoreLayerCollisions.size(); ++i) {
        const auto& [first, second] = settings->ignoreLayerCollisions[i];
        const int a = LayerMask::NameToLayer(first), b = LayerMask::NameToLayer(second);
        // Both names are looked up separately, so a pair with two unknown layers is reported
        // twice.
        for (const auto* name : {&first, &second}) {
            if (LayerMask::NameToLayer(*name) < 0)
                Debug::LogError("Physics settings " + (path ? path->string() : std::string("Physics")) +
                                ": ignoreLayerCollisions[" + std::to_string(i) +
                                "] names the unknown layer '" + *name + "'");
        }
        // Written straight to the matrix: this runs in the constructor, when no object has cached
        // contacts to reset.
        if (a >= 0 && b >= 0) matrix_.SetIgnore(a, b, true);
    }
}

// --- membership ---------------------------------------------------------------------------------

BodyEntry* PhysicsWorld::FindBodyFor(const Transform* transform) const {
    if (bodiesByObject_.empty()) return nullptr;
    // The walk starts at the transform itself and goes up, so the nearest body wins: a collider
    // below two nested bodies belongs to the inner one.
    for (const Transform* t = transform; t; t = t->parent()) {
        auto it = bodiesByObject_.find(t->gameObject());
        if (it != bodiesByObject_.end()) return it->second;
    }
    return nullptr;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (shutDown_ || collider.entry_) return;
    // The entry is allocated on its own, so the pointers to it held by Bullet, the tree and the
    // component stay valid when colliders_ grows or is reordered.
    auto owned = std::make_unique<ColliderEntry>();
    ColliderEntry& e = *owned;
    e.collider = &collider;
    e.gameObject = collider.gameObject();
    e.transform = collider.transform();
    e.index = colliders_.size();
    // Numbers are not given out again after a removal, so a lower one means an earlier entry.
    e.sequence = nextSequence_++;
    e.layerSeen = e.gameObject->layer();
    e.queryLayer = e.layerSeen;
    e.queryTrigger = collider.isTrigger();
    e.shape = collider.BuildShape(e.transform->localToWorldMatrix(), e.transform->rotation(),
                                  e.transform->lossyScale());
    e.stamp = e.transform->changeStamp();
    collider.entry_ = &e;
    colliders_.push_back(std::move(owned));
    // The tree is told whether the collider belongs to a body, so its owner must be settled before
    // Add.
    Reattach(e, FindBodyFor(e.transform));
    e.treeId = tree_.Add(&e, e.shape.aabbMin, e.shape.aabbMax, e.body != nullptr);
    Watch(e);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ColliderEntry* e = collider.entry_;
    if (!e) return;
    collider.entry_ = nullptr;
    if (!shutDown_) {
        // Contacts and body must let go of the entry while it is still whole, as SwapRemove at the
        // end frees it.
        contacts_.ColliderRemoved(*e, e->dying || collider.IsPendingDestroy());
        Detach(*e);
    } else if (e->body) {
        // No step runs after shutdown, so the compound is not rebuilt. The entry still has to
        // leave the parts list, which RemoveBody walks later.
        std::erase(e->body->parts, e);
    }
    // Detach has already done this on the normal path; after shutdown the static object is still
    // there.
    if (e->staticObject) RemoveStatic(*e);
    tree_.Remove(e->treeId);
    Unwatch(*e);
    SwapRemove(colliders_, e->index);
}

void PhysicsWorld::ColliderShapeChanged(Collider& collider) {
    if (ColliderEntry* e = collider.entry_) UpdateGeometry(*e);
}

void PhysicsWorld::ColliderTriggerChanged(Collider& collider) {
    ColliderEntry* e = collider.entry_;
    if (!e) return;
    // Changes the stamp made by FanFilterFor, so a ray filter from before the switch no longer
    // compares equal.
    ++triggerChanges_;
    e->queryTrigger = collider.isTrigger();
    if (e->body) {
        // A part that stops being solid must leave the compound before Bullet collides again.
        RebuildBody(*e->body);
    } else if (collider.isTrigger() && e->staticObject) {
        RemoveStatic(*e);
    } else if (!collider.isTrigger() && !e->staticObject) {
        CreateStatic(*e);
    }
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (shutDown_ || rb.entry_) return;
    GameObject* go = rb.gameObject();
    // A second Rigidbody on the same object gets no entry, so the other calls that start from its
    // entry_ do nothing for it.
    if (bodiesByObject_.count(go)) {
        Debug::LogError("Physics: '" + go->name() +
                        "' has more than one Rigidbody; only the first one moves it");
        return;
    }
    auto owned = std::make_unique<BodyEntry>();
    BodyEntry& b = *owned;
    b.rb = &rb;
    b.gameObject = go;
    b.transform = rb.transform();
    b.index = bodies_.size();
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, &b.emptyShape, b.inertia);
    info.m_friction = kFriction;
    info.m_restitution = 0;
    info.m_linearSleepingThreshold = kSleepLinearSpeed;
    info.m_angularSleepingThreshold = kSleepAngularSpeed;
    b.body = std::make_unique<btRigidBody>(info);
    // The index says what the pointer leads to: with kBodyTag a BodyEntry, with kStaticTag a
    // ColliderEntry. ObjectTakesPart and GatherContacts cast by it.
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyTag);
    // RemoveBody stores these velocities, so a body that leaves the world and comes back goes on
    // at its old speed.
    b.body->setLinearVelocity(ToBt(rb.storedVelocity_));
    b.body->setAngularVelocity(ToBt(rb.storedAngularVelocity_));
    rb.entry_ = &b;
    // FindBodyFor looks in this map, so the body must be listed before the colliders below it
    // search for their owner.
    bodiesByObject_[go] = &b;
    bodies_.push_back(std::move(owned));

    // The colliders below it (and on its own object) are its parts from now on, in the order they
    // entered the world. Only the body's own hierarchy is searched, so adding a body (a bullet
    // fired) costs the same in a big level as in a small one.
    std::vector<ColliderEntry*> below;
    // A stack is used instead of recursion. It visits the hierarchy in no useful order, hence the
    // sort by sequence afterwards.
    std::vector<Transform*> pending{b.transform};
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        if (auto* watch = static_cast<TransformWatch*>(t->watcher()))
            for (ColliderEntry* e = watch->colliders; e; e = e->nextOnTransform)
                below.push_back(e);
        for (int i = 0; i < t->childCount(); ++i)
            pending.push_back(t->GetChild(i));
    }
    std::sort(below.begin(), below.end(),
              [](const ColliderEntry* x, const ColliderEntry* y) { return x->sequence < y->sequence; });
    for (ColliderEntry* e : below) {
        // A collider below a nested body still finds that inner body first, so its owner is
        // unchanged and it is left alone.
        BodyEntry* owner = FindBodyFor(e->transform);
        if (owner != e->body) Reattach(*e, owner);
    }
    // Needed even without parts: this is what applies the settings and adds the body to Bullet's
    // world.
    RebuildBody(b);
    b.stamp = b.transform->changeStamp();
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    BodyEntry* b = rb.entry_;
    if (!b) return;
    rb.entry_ = nullptr;
    // Read before the entry is destroyed at the end of this method; AddBody gives them to the next
    // body made for this component.
    rb.storedVelocity_ = FromBt(b->body->getLinearVelocity());
    rb.storedAngularVelocity_ = FromBt(b->body->getAngularVelocity());
    RemoveFromBulletWorld(*b);
    auto it = bodiesByObject_.find(b->gameObject);
    if (it != bodiesByObject_.end() && it->second == b) bodiesByObject_.erase(it);
    // Works on a copy because the body's own list is emptied before the parts find new owners.
    // Clearing p->body and inCompound first keeps Reattach from rebuilding the body that is going
    // away.
    std::vector<ColliderEntry*> parts = b->parts;
    for (ColliderEntry* p : parts) {
        p->body = nullptr;
        p->inCompound = false;
    }
    b->parts.clear();
    b->compoundParts.clear();
    if (!shutDown_) {
        // Parts that are about to leave the world themselves (the object is being deactivated or
        // destroyed) are not worth re-homing.
        for (ColliderEntry* p : parts) {
            if (p->collider->IsPendingDestroy() || !p->gameObject->activeInHierarchy()) continue;
            // The body is out of the map by now, so the search ends at a body further up, or at
            // none, and a solid part then becomes a static collider.
            Reattach(*p, FindBodyFor(p->transform));
        }
    }
    // The compound is destroyed with the entry, so the Bullet body stops pointing at it
    // beforehand.
    b->body->setCollisionShape(&b->emptyShape);
    SwapRemove(bodies_, b->index);
}

// A full rebuild also takes the body out of the world and adds it again, which a change of
// isKinematic needs because the collision filter is chosen when the body is added.
void PhysicsWorld::BodySettingsChanged(Rigidbody& rb) {
    if (BodyEntry* b = rb.entry_) RebuildBody(*b);
}

// Does for one body what PrepareStep does for all of them: SyncShapes may mark its shape as
// outdated, and the rebuild then settles it before the next step.
void PhysicsWorld::EnsureBuilt(BodyEntry& body) {
    SyncShapes();
    if (body.shapeDirty) RebuildBody(body);
}

// --- geometry -----------------------------------------------------------------------------------

void TransformWatch::TransformChanged(Transform&) {
    // A queueIndex of 0 or more means the watch is already queued. Ten moves between two syncs
    // therefore cost one entry in changed_.
    if (queueIndex >= 0) return;
    queueIndex = static_cast<int64_t>(world->changed_.size());
    world->changed_.push_back(this);
}

// Colliders on the same transform share one watch and are chained through nextOnTransform, the
// newest at the front.
void PhysicsWorld::Watch(ColliderEntry& e) {
    auto* watch = static_cast<TransformWatch*>(e.transform->watcher());
    if (!watch) {
        auto owned = std::make_unique<TransformWatch>();
        watch = owned.get();
        watch->world = this;
        watch->transform = e.transform;
        watch->index = watches_.size();
        watches_.push_back(std::move(owned));
        e.transform->SetWatcher(watch);
    }
    assert(watch->world == this && "a transform is watched by one physics world");
    e.watch = watch;
    e.nextOnTransform = watch->colliders;
    watch->colliders = &e;
}

void PhysicsWorld::Unwatch(ColliderEntry& e) {
    TransformWatch* watch = e.watch;
    if (!watch) return;
    // `link` points at the pointer that leads to the current entry, so the first entry and a later
    // one are unlinked in the same way.
    for (ColliderEntry** link = &watch->colliders; *link; link = &(*link)->nextOnTransform) {
        if (*link == &e) {
            *link = e.nextOnTransform;
            break;
        }
    }
    e.watch = nullptr;
    e.nextOnTransform = nullptr;
    if (watch->colliders) return;
    // The transform's last collider left: the watch ends.
    watch->transform->SetWatcher(nullptr);
    // The slot is blanked and not erased, because erasing would shift the others and make their
    // queueIndex wrong. SyncChangedShapes skips the blanks.
    if (watch->queueIndex >= 0) changed_[static_cast<size_t>(watch->queueIndex)] = nullptr;
    SwapRemove(watches_, watch->index);
}

void PhysicsWorld::RefreshLayers() {
    for (auto& e : colliders_)
        e->queryLayer = e->gameObject->layer();
    layersSeen_ = GameObject::layerChangeCount();
}

void PhysicsWorld::SyncChangedShapes() {
    // By index: nothing here moves a transform, but the list must stay valid if something did.
    for (size_t i = 0; i < changed_.size(); ++i) {
        TransformWatch* watch = changed_[i];
        if (!watch) continue;
        // Reset before the update, so that a change arriving meanwhile queues the watch again at
        // the end, where this loop still reaches it.
        watch->queueIndex = -1;
        // The stamp skips colliders already refreshed, such as the parts of a body whose pose
        // WriteBack has just written.
        for (ColliderEntry* e = watch->colliders; e; e = e->nextOnTransform)
            if (e->transform->changeStamp() != e->stamp) UpdateGeometry(*e);
    }
    changed_.clear();
}

// Refreshes the world shape and its box in the tree, which is what queries use. It leaves Bullet's
// copy alone, so WriteBack can call it for moving parts without causing a rebuild.
void PhysicsWorld::UpdateWorldShape(ColliderEntry& e) {
    e.shape = e.collider->BuildShape(e.transform->localToWorldMatrix(), e.transform->rotation(),
                                     e.transform->lossyScale());
    tree_.Update(e.treeId, e.shape.aabbMin, e.shape.aabbMax);
    e.stamp = e.transform->changeStamp();
}

void PhysicsWorld::UpdateGeometry(ColliderEntry& e) {
    UpdateWorldShape(e);
    BodyEntry* owner = FindBodyFor(e.transform);
    if (owner != e.body) {
        Reattach(e, owner);  // moved into or out of a body's hierarchy
    } else if (e.body) {
        UpdateRelative(e);
    } else if (e.staticObject) {
        // Queries see the new shape at once. Bullet's object follows only in PrepareStep, through
        // PushStatic, so several moves before a step are pushed once.
        e.staticDirty = true;
        staticsMoved_ = true;
    }
}

void PhysicsWorld::UpdateRelative(ColliderEntry& e) {
    // The part's pose in the body's frame, from the local transforms between them, so that the
    // body's own motion never shows up as a change of shape.
    BodyEntry& b = *e.body;
    Matrix4x4 chain = Matrix4x4::identity;
    Quaternion rotation = Quaternion::identity;
    for (const Transform* t = e.transform; t && t != b.transform; t = t->parent()) {
        // Going up, each parent is multiplied on the left: for body > A > B the chain is first B,
        // then A * B.
        chain = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale()) * chain;
        rotation = t->localRotation() * rotation;
    }
    // A Bullet pose has no scale, so the body's own scale is put into the part's shape instead.
    chain = Matrix4x4::Scale(b.transform->lossyScale()) * chain;
    e.relative = e.collider->BuildShape(chain, rotation, e.transform->lossyScale());
    // A part that merely travels with its body keeps the same relative shape and causes no
    // rebuild. Triggers never do, since they are not in the compound.
    if (!e.collider->isTrigger() && (!e.inCompound || !SameGeometry(e.relative, e.bulletGeometry)))
        b.shapeDirty = true;
}

// Moves a collider to another body, or to none when `body` is null. A static object is made at
// once, while a body is only marked as outdated if its compound has to change.
void PhysicsWorld::Reattach(ColliderEntry& e, BodyEntry* body) {
    Detach(e);
    e.body = body;
    if (body) {
        body->parts.push_back(&e);
        UpdateRelative(e);
    } else if (!e.collider->isTrigger() && !e.dying) {
        CreateStatic(e);
    }
}

void PhysicsWorld::Detach(ColliderEntry& e) {
    if (BodyEntry* b = e.body) {
        // Must happen before the rebuild, which would otherwise put the part back into the
        // compound.
        std::erase(b->parts, &e);
        e.body = nullptr;
        // The compound must stop pointing at this part's shape at once.
        if (e.inCompound) RebuildBody(*b);
        e.inCompound = false;
    }
    if (e.staticObject) RemoveStatic(e);
}

void PhysicsWorld::CreateStatic(ColliderEntry& e) {
    // Remembers the geometry Bullet was given; PushStatic compares with it to see whether moving
    // the object is enough.
    e.bulletGeometry = e.shape;
    e.bulletShape = MakeBulletShape(e.shape);
    // The entry is set on the shape as well as on the object: ChildPairAllowed and ContactAdded
    // start from the shape, ObjectTakesPart from the object.
    e.bulletShape->setUserPointer(&e);
    e.staticObject = std::make_unique<btCollisionObject>();
    e.staticObject->setCollisionShape(e.bulletShape.get());
    e.staticObject->setWorldTransform(ShapeFrame(e.shape));
    e.staticObject->setUserPointer(&e);
    e.staticObject->setUserIndex(kStaticTag);
    e.staticObject->setFriction(kFriction);
    e.staticObject->setRestitution(0);
    if (e.shape.kind == ShapeKind::Box)
        e.staticObject->setCollisionFlags(e.staticObject->getCollisionFlags() |
                                          btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // Not active: Bullet leaves its box alone at each step (PushStatic updates it when it moves)
    // and skips its pairs with bodies that sleep. Bodies that move still meet it.
    e.staticObject->setActivationState(ISLAND_SLEEPING);
    world_->addCollisionObject(e.staticObject.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::DefaultFilter);
    e.staticDirty = false;
}

// Expects an existing static object. It leaves the world before it is freed, and it goes before
// the shape it points at.
void PhysicsWorld::RemoveStatic(ColliderEntry& e) {
    world_->removeCollisionObject(e.staticObject.get());
    e.staticObject.reset();
    e.bulletShape.reset();
    e.staticDirty = false;
}

void PhysicsWorld::PushStatic(ColliderEntry& e) {
    e.staticDirty = false;
    // A shape that only moved or turned keeps its Bullet object and gets a new transform; other
    // dimensions need a new shape.
    if (!SameDimensions(e.shape, e.bulletGeometry)) {
        RemoveStatic(e);
        CreateStatic(e);
        return;
    }
    e.bulletGeometry = e.shape;
    e.staticObject->setWorldTransform(ShapeFrame(e.shape));
    world_->updateSingleAabb(e.staticObject.get());
}

// The flag comes first, so that the rebuild below leaves the collider out. The entry itself stays
// until RemoveCollider.
void PhysicsWorld::MarkDying(ColliderEntry& e) {
    e.dying = true;
    contacts_.ColliderRemoved(e, true);
    if (e.staticObject) RemoveStatic(e);
    if (e.body && e.inCompound) RebuildBody(*e.body);
}

// --- bodies -------------------------------------------------------------------------------------

void PhysicsWorld::RebuildBody(BodyEntry& b) {
    // Contacts and pairs cached for the old shape must not meet the new one; leaving the world
    // drops them, and adding the body again at the end starts afresh.
    RemoveFromBulletWorld(b);
    for (ColliderEntry* p : b.compoundParts)
        p->inCompound = false;
    b.compoundParts.clear();
    std::vector<const WorldShape*> shapes;
    for (ColliderEntry* p : b.parts) {
        if (p->collider->isTrigger() || p->dying) continue;
        // The position in compoundParts equals the child's index in the compound. GatherContacts
        // depends on this to turn the index in a contact point back into a collider.
        b.compoundParts.push_back(p);
        shapes.push_back(&p->relative);
    }
    const MassProperties mass = ComputeMassProperties(shapes, b.rb->mass());
    b.comFrame = mass.principalFrame;
    b.inertia = mass.inertia;

    std::unique_ptr<btCompoundShape> compound;
    if (!b.compoundParts.empty()) {
        compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.compoundParts.size()));
        // Bullet takes a body's origin as its center of mass, so children are placed relative to
        // that. With an unrotated center at (0, 1, 0), a part at (0, 3, 0) becomes a child at (0,
        // 2, 0).
        const btTransform toCenter = b.comFrame.inverse();
        for (ColliderEntry* p : b.compoundParts) {
            // The part's Bullet shape is kept when its dimensions are the same; a change of place
            // only alters the child transform.
            if (!p->bulletShape || !SameDimensions(p->relative, p->bulletGeometry)) {
                p->bulletShape = MakeBulletShape(p->relative);
                p->bulletShape->setUserPointer(p);
            }
            p->bulletGeometry = p->relative;
            compound->addChildShape(toCenter * ShapeFrame(p->relative), p->bulletShape.get());
            p->inCompound = true;
        }
    }
    // The body must switch shapes before the next line, where the assignment frees the old
    // compound.
    b.body->setCollisionShape(compound ? static_cast<btCollisionShape*>(compound.get()) : &b.emptyShape);
    b.compound = std::move(compound);
    ApplyBodySettings(b);

    // The object's pose times comFrame gives the pose of the center of mass; WriteBack undoes this
    // with the inverse.
    const btTransform frame = PoseToBt(b.transform->position(), b.transform->rotation()) * b.comFrame;
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
    b.body->updateInertiaTensor();
    b.shapeDirty = false;
    // A dying body is rebuilt when its parts leave, but stays out of the simulation.
    if (!b.dying) AddToBulletWorld(b);
}

void PhysicsWorld::ApplyBodySettings(BodyEntry& b) {
    const Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (rb.isKinematic()) {
        // Bullet treats a mass of 0 as immovable, so contacts do not push a kinematic body.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setMassProps(rb.mass(), b.inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet's setActivationState does not leave DISABLE_DEACTIVATION, so a body that was
        // kinematic has to be forced out of it or it would never sleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    // Drag is applied by PrepareStep, not by Bullet: Bullet's damping d scales by (1 − d)^dt, and the
    // d that matches a drag above ~14.5 rounds to exactly 1 in single precision, freezing the body.
    body.setDamping(0, 0);
    const RigidbodyConstraints c = rb.constraints();
    using RC = RigidbodyConstraints;
    body.setLinearFactor(AxisFactors(c, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ));
    body.setAngularFactor(AxisFactors(c, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ));
    if (rb.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity_));
    } else {
        // Without this flag, adding the body to the world would overwrite the zero gravity set
        // below with the world's.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.updateInertiaTensor();
}

// A kinematic body's mask holds only the default group, so it pairs with dynamic bodies but not
// with static colliders or other kinematic bodies.
void PhysicsWorld::AddToBulletWorld(BodyEntry& b) {
    if (b.inWorld) return;
    if (b.rb->isKinematic())
        world_->addRigidBody(b.body.get(), btBroadphaseProxy::KinematicFilter,
                             btBroadphaseProxy::DefaultFilter);
    else
        world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
}

void PhysicsWorld::RemoveFromBulletWorld(BodyEntry& b) {
    if (!b.inWorld) return;
    world_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void PhysicsWorld::ResetPairs(btCollisionObject* object) {
    // Discards what Bullet has cached for the object's pairs, contacts included, so that the next
    // step filters them anew. An object outside the world has no proxy and is skipped.
    if (btBroadphaseProxy* proxy = object->getBroadphaseHandle())
        world_->getPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
}

void PhysicsWorld::ResetAllPairs() {
    btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        ResetPairs(objects[i]);
}

// --- settings -----------------------------------------------------------------------------------

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer2 < 0 || layer1 >= LayerCollisionMatrix::kLayerCount ||
        layer2 >= LayerCollisionMatrix::kLayerCount) {
        Debug::LogError("Physics.IgnoreLayerCollision: layers are numbered 0 to 31 (got " +
                        std::to_string(layer1) + " and " + std::to_string(layer2) + ")");
        return;
    }
    matrix_.SetIgnore(layer1, layer2, ignore);
    // Contacts Bullet has cached between those layers must go, not linger.
    ResetAllPairs();
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    // Bullet stores gravity in each body, and its world call passes over sleeping ones; this loop
    // reaches those and bodies outside the world too.
    for (auto& b : bodies_)
        if (b->rb->useGravity()) b->body->setGravity(ToBt(gravity));
}

bool PhysicsWorld::PartsCollide(const ColliderEntry& a, const ColliderEntry& b) const {
    if (a.dying || b.dying) return false;
    // Uses the objects' present layers, not the copies kept for queries.
    return matrix_.Collides(a.gameObject->layer(), b.gameObject->layer());
}

// A body without solid parts takes no part at all, so its empty shape never forms pairs. Objects
// with neither tag are let through.
bool PhysicsWorld::ObjectTakesPart(const btCollisionObject* object) {
    if (object->getUserIndex() == kStaticTag)
        return !static_cast<const ColliderEntry*>(object->getUserPointer())->dying;
    if (object->getUserIndex() == kBodyTag) {
        const auto* b = static_cast<const BodyEntry*>(object->getUserPointer());
        return !b->dying && !b->compoundParts.empty() && b->rb->detectCollisions();
    }
    return true;
}

// --- the step -----------------------------------------------------------------------------------

void PhysicsWorld::OnFixedStep(float fixedDeltaTime) {
    if (shutDown_) return;
    PrepareStep();
    tree_.OnStep();
    gSteppingWorld = this;
    // With 0 as the maximum of sub-steps, Bullet simulates exactly one step of the given length
    // and does not interpolate.
    world_->stepSimulation(fixedDeltaTime, 0);
    gSteppingWorld = nullptr;
    // Poses go back first because the trigger tests in GatherContacts use the shapes as they stand
    // after the step. Dispatch follows once the collider list is no longer being walked.
    WriteBack();
    GatherContacts();
    contacts_.Dispatch();
}

void PhysicsWorld::OnShutdown() {
    // From here on AddCollider, AddBody and OnFixedStep return at once, and removals skip contact
    // reports and new owners.
    shutDown_ = true;
    contacts_.Clear();
}

}  // namespace engine
