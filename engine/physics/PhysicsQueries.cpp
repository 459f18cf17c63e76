// Ray and sphere queries: btDbvt candidates, exact tests on the current shapes.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool PhysicsWorld::Accepts(const ColliderEntry& e, int layerMask, QueryTriggerInteraction triggers) const {
    if (e.dying || e.collider->IsPendingDestroy()) return false;
    if (!LayerMask(layerMask).Contains(e.gameObject->layer())) return false;
    if (e.collider->isTrigger()) {
        if (triggers == QueryTriggerInteraction::Ignore) return false;
        if (triggers == QueryTriggerInteraction::UseGlobal && !queriesHitTriggers_) return false;
    }
    return true;
}

namespace {
void FillHit(const ColliderEntry& e, const ShapeRayHit& shapeHit, RaycastHit& hit) {
    hit.point = shapeHit.point;
    hit.normal = shapeHit.normal;
    hit.distance = shapeHit.distance;
    hit.collider = e.collider;
    hit.rigidbody = e.body ? e.body->rb : nullptr;
    hit.transform = e.body ? e.body->transform : e.transform;
}
}  // namespace

namespace {
// A ray worth casting: a finite origin, a non-zero direction and a distance that is not negative
// (or NaN). Anything else hits nothing.
bool ValidRay(const Vector3& origin, float directionLength, float maxDistance) {
    return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
           directionLength > 0 && std::isfinite(directionLength) && maxDistance >= 0;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
    const float length = direction.magnitude();
    if (!ValidRay(origin, length, maxDistance)) return false;
    SyncShapes();
    const ShapeRay ray(origin, direction / length);
    const ColliderEntry* best = nullptr;
    ShapeRayHit bestHit;
    tree_.VisitRay(ray, maxDistance, [&](ColliderEntry* e, float& reach) {
        if (!Accepts(*e, layerMask, triggers)) return;
        ShapeRayHit h;
        if (!RaycastShape(e->shape, ray, reach, h)) return;
        if (best && (h.distance > bestHit.distance ||
                     (h.distance == bestHit.distance && e->sequence > best->sequence)))
            return;
        best = e;
        bestHit = h;
        reach = h.distance;
    });
    if (!best) return false;
    if (hit) FillHit(*best, bestHit, *hit);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    const float length = direction.magnitude();
    if (!ValidRay(origin, length, maxDistance)) return hits;
    SyncShapes();
    const ShapeRay ray(origin, direction / length);
    std::vector<std::pair<uint64_t, RaycastHit>> found;
    tree_.VisitRay(ray, maxDistance, [&](ColliderEntry* e, float& reach) {
        if (!Accepts(*e, layerMask, triggers)) return;
        ShapeRayHit h;
        if (!RaycastShape(e->shape, ray, reach, h)) return;
        RaycastHit hit;
        FillHit(*e, h, hit);
        found.emplace_back(e->sequence, hit);
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second.distance != b.second.distance ? a.second.distance < b.second.distance
                                                      : a.first < b.first;
    });
    hits.reserve(found.size());
    for (auto& [sequence, hit] : found)
        hits.push_back(hit);
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> result;
    if (!(radius >= 0)) return result;
    SyncShapes();
    std::vector<const ColliderEntry*> found;
    const Vector3 reach(radius, radius, radius);
    tree_.VisitBox(center - reach, center + reach, [&](ColliderEntry* e) {
        if (Accepts(*e, layerMask, triggers) && SphereOverlapsShape(e->shape, center, radius))
            found.push_back(e);
    });
    std::sort(found.begin(), found.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->sequence < b->sequence; });
    result.reserve(found.size());
    for (const ColliderEntry* e : found)
        result.push_back(e->collider);
    return result;
}

bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, int layerMask,
                               QueryTriggerInteraction triggers) {
    if (!(radius >= 0)) return false;
    SyncShapes();
    bool found = false;
    const Vector3 reach(radius, radius, radius);
    tree_.VisitBox(center - reach, center + reach, [&](ColliderEntry* e) {
        if (!found && Accepts(*e, layerMask, triggers) && SphereOverlapsShape(e->shape, center, radius))
            found = true;
    });
    return found;
}

}  // namespace engine
