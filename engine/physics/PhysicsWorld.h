#pragma once
// Engine-internal: the physics world of one Runtime (its colliders, bodies, Bullet world, layer
// matrix and contact events). Game code uses Physics.h, Rigidbody and the colliders instead.
//
// What does what:
//  - Bullet (btDiscreteDynamicsWorld) integrates the dynamic bodies and resolves their solid
//    contacts, one sub-step per fixed step.
//  - Queries and trigger overlaps never ask Bullet's narrow phase: our collider tree of the
//    colliders' world boxes (ColliderTree.h) finds candidates and the exact tests of
//    ShapeGeometry.h decide, on the shapes as the transforms place them now (queries between steps
//    see moved objects).
//  - Transforms are the truth between steps. The world watches the transforms that carry
//    colliders (TransformWatcher): a transform that moves puts its colliders on a list, and the
//    next query or step brings those alone up to date. Before a step, colliders and bodies whose
//    transform stamp moved are pushed to Bullet (static and kinematic objects follow, dynamic
//    bodies are teleported); after it, dynamic bodies write their pose back.

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/ColliderTree.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;
class GameObject;
struct BodyEntry;
struct ColliderEntry;

// The world's watch on one transform that carries colliders: the transform tells it when it may
// have moved, and the next query or step updates those colliders, and no others. Owned by
// PhysicsWorld; lives while a collider of the transform is in the world.
struct TransformWatch final : TransformWatcher {
    PhysicsWorld* world = nullptr;
    Transform* transform = nullptr;
    ColliderEntry* colliders = nullptr;  // linked through ColliderEntry::nextOnTransform
    size_t index = 0;                    // in PhysicsWorld::watches_
    int64_t queueIndex = -1;             // in PhysicsWorld::changed_, or -1
    void TransformChanged(Transform& transform) override;
};

// A collider in the world. Owned by PhysicsWorld; lives while the collider is enabled and active.
struct ColliderEntry {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    size_t index = 0;       // position in PhysicsWorld::colliders_
    uint64_t sequence = 0;  // registration order: the order of overlap results
    bool dying = false;     // destroyed this frame: out of the simulation already
    // The object's layer and the trigger flag, kept here so that a query's test of a candidate
    // reads one place: the flag follows SetIsTrigger, the layers are read again whenever any
    // object's layer has changed (GameObject::layerChangeCount).
    bool queryTrigger = false;
    int queryLayer = 0;
    uint64_t stamp = 0;  // transform stamp `shape` was computed at
    WorldShape shape;    // world geometry, for queries and triggers
    ColliderTree::Id treeId = 0;
    TransformWatch* watch = nullptr;
    ColliderEntry* nextOnTransform = nullptr;  // the watch's next collider
    BodyEntry* body = nullptr;                 // the body it is a part of; null when static
    WorldShape relative;                       // parts: geometry in the body's frame
    // Bullet side (solid colliders only).
    WorldShape bulletGeometry;  // what `bulletShape` and the static object were built from
    std::unique_ptr<btConvexShape> bulletShape;
    std::unique_ptr<btCollisionObject> staticObject;
    bool staticDirty = false;  // the static object must follow `shape`
    bool inCompound = false;
    int layerSeen = 0;
};

// A rigid body in the world. Owned by PhysicsWorld; lives while the Rigidbody is active.
struct BodyEntry {
    Rigidbody* rb = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    size_t index = 0;
    uint64_t stamp = 0;  // transform stamp after the last push or write-back
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape emptyShape;                            // the shape while no solid collider is attached
    std::vector<ColliderEntry*> parts;                  // attached colliders, triggers included
    std::vector<ColliderEntry*> compoundParts;          // compound child i
    btTransform comFrame = btTransform::getIdentity();  // centre of mass in the object's frame
    btVector3 inertia{1, 1, 1};
    bool shapeDirty = true;
    bool inWorld = false;
    bool dying = false;
    // Poses asked for since the last step.
    bool hasPendingPosition = false, hasPendingRotation = false;
    bool pendingIsMove = false;  // MovePosition/MoveRotation rather than a teleport
    Vector3 pendingPosition;
    Quaternion pendingRotation;
    btVector3 preStepVelocity{0, 0, 0};
};

class PhysicsWorld : public RuntimeSubsystem {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    // The current Runtime's world, created on first use.
    static PhysicsWorld& Current();
    // Null when the current Runtime has none yet (or there is no Runtime).
    static PhysicsWorld* CurrentOrNull();

    // Membership, from the components' OnEnable/OnDisable and setters.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderShapeChanged(Collider& collider);
    void ColliderTriggerChanged(Collider& collider);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    // Mass, drag, gravity, kinematic flag, constraints or collision detection changed.
    void BodySettingsChanged(Rigidbody& rb);
    // The mass properties are current (parts attached since the last step are included).
    void EnsureBuilt(BodyEntry& body);

    // Queries. The direction need not be normalized; a zero direction hits nothing.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       int layerMask, QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);
    // The same answers written to the caller's buffer (as many as fit); they return how many.
    size_t RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    size_t OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                 int layerMask, QueryTriggerInteraction triggers);
    bool CheckSphere(const Vector3& center, float radius, int layerMask, QueryTriggerInteraction triggers);
    // Brings the world shapes of the colliders whose transforms moved up to date (queries do it
    // themselves).
    void SyncShapes() {
        if (!changed_.empty()) SyncChangedShapes();
        if (GameObject::layerChangeCount() != layersSeen_) RefreshLayers();
    }

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const { return !matrix_.Collides(layer1, layer2); }
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& gravity);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    const ContactTracker& contacts() const { return contacts_; }
    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }

    void OnFixedStep(float fixedDeltaTime) override;
    void OnShutdown() override;

    // Used by Bullet's filter callbacks during a step.
    bool PartsCollide(const ColliderEntry& a, const ColliderEntry& b) const;
    static bool ObjectTakesPart(const btCollisionObject* object);
    // Called by Bullet for each new contact point with a static box (InternalEdges.cpp): a contact
    // whose normal leans on a face that a neighbouring static collider covers (the seam between
    // two floor tiles) is turned onto the box's exposed face, so bodies slide over seams instead
    // of catching on them.
    void SmoothInternalEdge(btManifoldPoint& point, const ColliderEntry& box, bool boxIsB,
                            const ColliderEntry& other);

private:
    // User indices of Bullet's collision objects: what their user pointer points to.
    static constexpr int kStaticTag = 1;  // a ColliderEntry (static collider)
    static constexpr int kBodyTag = 2;    // a BodyEntry
    // A solid contact counts as touching up to this separation (Bullet keeps points a little apart).
    static constexpr float kContactOffset = 0.01f;

    friend struct TransformWatch;
    void LoadSettings();
    void SyncChangedShapes();
    void RefreshLayers();
    void Watch(ColliderEntry& entry);
    void Unwatch(ColliderEntry& entry);
    BodyEntry* FindBodyFor(const Transform* transform) const;
    void UpdateGeometry(ColliderEntry& entry);
    void UpdateWorldShape(ColliderEntry& entry);
    void UpdateRelative(ColliderEntry& entry);
    void Reattach(ColliderEntry& entry, BodyEntry* body);
    void Detach(ColliderEntry& entry);
    void CreateStatic(ColliderEntry& entry);
    void RemoveStatic(ColliderEntry& entry);
    void PushStatic(ColliderEntry& entry);
    void MarkDying(ColliderEntry& entry);
    void RebuildBody(BodyEntry& body);
    void ApplyBodySettings(BodyEntry& body);
    void AddToBulletWorld(BodyEntry& body);
    void RemoveFromBulletWorld(BodyEntry& body);
    void ResetPairs(btCollisionObject* object);
    void ResetAllPairs();
    void PrepareStep();
    // Marks destroyed colliders dying, resets the pairs of those whose layer changed and moves the
    // static ones that moved.
    void ScanColliders();
    void PushBodyPose(BodyEntry& body);
    void ApplyDrag(BodyEntry& body);
    void WriteBack();
    void GatherContacts();
    bool Accepts(const ColliderEntry& entry, int layerMask, QueryTriggerInteraction triggers) const;
    // What a ray fan collected for such a query depends on (see RayFan.h).
    FanFilter FanFilterFor(int layerMask, QueryTriggerInteraction triggers) const;
    // Every hit along the ray, nearest first, into rayFound_; every collider overlapping the
    // sphere, in the order they entered the world, into sphereFound_. Both lists are kept across
    // queries, so once they have grown a query allocates nothing of its own.
    void FindRayHits(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                     QueryTriggerInteraction triggers);
    void FindSphereOverlaps(const Vector3& center, float radius, int layerMask,
                            QueryTriggerInteraction triggers);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    ColliderTree tree_;
    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::unordered_map<const GameObject*, BodyEntry*> bodiesByObject_;
    LayerCollisionMatrix matrix_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
    uint64_t triggerChanges_ = 0;  // colliders turned into triggers or back
    // What the last look over every collider (ScanColliders) saw, so the next step knows whether
    // it needs another.
    uint64_t scannedDestroys_ = ~uint64_t{0};
    uint64_t scannedLayers_ = ~uint64_t{0};
    bool staticsMoved_ = false;
    uint64_t layersSeen_ = 0;  // GameObject::layerChangeCount() when queryLayer was refreshed
    std::vector<std::unique_ptr<TransformWatch>> watches_;
    std::vector<TransformWatch*> changed_;  // moved since the last sync; null where a watch ended
    uint64_t nextSequence_ = 1;
    ContactTracker contacts_;
    struct SequencedHit {
        uint64_t sequence;
        RaycastHit hit;
    };
    std::vector<SequencedHit> rayFound_;
    std::vector<const ColliderEntry*> sphereFound_;
    bool shutDown_ = false;
};

}  // namespace engine
