/*
 * Forwards static calls to the world that PhysicsWorld::Current() returns, so callers can query
 * and configure physics without holding a world themselves. Nothing is kept here: the world is
 * looked up again on each call, and settings such as gravity or ignored layers are handed to it
 * rather than stored in this class.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // The null hit pointer makes this a yes-or-no query; the overload below passes the caller's
    // record to the same world function to be filled.
    return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, triggers, &hitInfo);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().OverlapSphere(center, radius, layerMask, triggers);
}

int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // The count cannot exceed the size of results, so a completely filled buffer may mean that
    // farther hits were left out. The cast turns the world's count into the int returned here.
    return static_cast<int>(PhysicsWorld::Current().RaycastNonAlloc(origin, direction, results, maxDistance,
                                                                    layerMask, triggers));
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                   int layerMask, QueryTriggerInteraction triggers) {
    // Answers come in the order the colliders entered the world, so a short buffer drops the
    // latest arrivals, not the farthest ones.
    return static_cast<int>(
        PhysicsWorld::Current().OverlapSphereNonAlloc(center, radius, results, layerMask, triggers));
}

bool Physics::CheckSphere(const Vector3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    return PhysicsWorld::Current().CheckSphere(center, radius, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Current().GetIgnoreLayerCollision(layer1, layer2);
}

Vector3 Physics::gravity() {
    return PhysicsWorld::Current().gravity();
}
void Physics::SetGravity(const Vector3& gravity) {
    PhysicsWorld::Current().SetGravity(gravity);
}
bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Current().queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsWorld::Current().SetQueriesHitTriggers(hit);
}
void Physics::SyncTransforms() {
    // The queries above need no such call first, as they sync on their own.
    PhysicsWorld::Current().SyncShapes();
}

}  // namespace engine
