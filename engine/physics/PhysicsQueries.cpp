// Ray and sphere queries: candidates from the collider tree, exact tests on the current shapes.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Reduces a query to the three values that settle its collider choice. UseGlobal is resolved to
// true or false here, so it gives the same filter as Collide while queriesHitTriggers_ is set. The
// last value is a stamp: 5 layer changes and 2 trigger changes give 7, and one more of either
// gives 8, so a choice remembered under the old stamp can be told apart. Destroyed colliders do
// not enter into it; the ray visitors ask Accepts about each candidate themselves.
FanFilter PhysicsWorld::FanFilterFor(int layerMask, QueryTriggerInteraction triggers) const {
    const bool takesTriggers = triggers == QueryTriggerInteraction::Collide ||
                               (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);
    return {layerMask, takesTriggers, GameObject::layerChangeCount() + triggerChanges_};
}

// Reads the layer and trigger flag copied into the entry, not the components. AddCollider sets
// both copies; afterwards RefreshLayers renews the layer and ColliderTriggerChanged the flag.
bool PhysicsWorld::Accepts(const ColliderEntry& e, int layerMask, QueryTriggerInteraction triggers) const {
    // `dying` is set when the step scans the colliders, so a collider destroyed since then is
    // recognised only by IsPendingDestroy.
    if (e.dying || e.collider->IsPendingDestroy()) return false;
    if (!LayerMask(layerMask).Contains(e.queryLayer)) return false;
    if (e.queryTrigger) {
        if (triggers == QueryTriggerInteraction::Ignore) return false;
        if (triggers == QueryTriggerInteraction::UseGlobal && !queriesHitTriggers_) return false;
    }
    return true;
}

namespace {
// A collider that is part of a body reports the body's transform, which may be an ancestor's; a
// static one reports its own transform and a null rigidbody.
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
// Most directions come normalized already (a cone's sines and cosines): no division then.
Vector3 UnitDirection(const Vector3& direction, float length) {
    // The division needs a non-zero length, so callers run ValidRay first.
    return length == 1.0f ? direction : direction / length;
}

// The comparisons are written so that NaN fails them: a NaN length or distance makes the ray
// invalid. An infinite maxDistance passes, an infinite direction does not.
bool ValidRay(const Vector3& origin, float directionLength, float maxDistance) {
    return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
           directionLength > 0 && std::isfinite(directionLength) && maxDistance >= 0;
}
}  // namespace

// Finds the nearest accepted hit by keeping the best one so far while the tree offers candidates.
// `hit` may be null when only the yes or no matters, and it is left untouched on a miss.
bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) {
    const float length = direction.magnitude();
    if (!ValidRay(origin, length, maxDistance)) return false;
    // Transforms may have moved since the last step or query; the entries' shapes and tree boxes
    // must follow before anything is tested against them.
    SyncShapes();
    const ShapeRay ray(origin, UnitDirection(direction, length));
    const ColliderEntry* best = nullptr;
    ShapeRayHit bestHit;
    auto accepts = [&](const ColliderEntry* e) { return Accepts(*e, layerMask, triggers); };
    tree_.VisitRay(ray, maxDistance, FanFilterFor(layerMask, triggers), accepts,
                   [&](ColliderEntry* e, float& reach) {
                       if (!accepts(e)) return;
                       ShapeRayHit h;
                       if (!RaycastShape(e->shape, ray, reach, h)) return;
                       // Equal distances are settled by order of entry into the world, not by the
                       // tree's visiting order. With the best at 4.0 and sequence 9, another hit
                       // at 4.0 replaces it with sequence 3 but not with sequence 12.
                       if (best && (h.distance > bestHit.distance ||
                                    (h.distance == bestHit.distance && e->sequence > best->sequence)))
                           return;
                       best = e;
                       bestHit = h;
                       // `reach` belongs to the tree's visit, so shortening it limits the exact
                       // tests that follow to the part of the ray before this hit.
                       reach = h.distance;
                   });
    if (!best) return false;
    if (hit) FillHit(*best, bestHit, *hit);
    return true;
}

// Fills rayFound_, nearest first, for RaycastAll and RaycastNonAlloc. The list is a member reused
// by each call, so its content lasts only until the next query.
void PhysicsWorld::FindRayHits(const Vector3& origin, const Vector3& direction, float maxDistance,
                               int layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the ray is checked, so that an invalid ray leaves an empty list and not the
    // hits of the previous query.
    rayFound_.clear();
    const float length = direction.magnitude();
    if (!ValidRay(origin, length, maxDistance)) return;
    SyncShapes();
    const ShapeRay ray(origin, UnitDirection(direction, length));
    auto accepts = [&](const ColliderEntry* e) { return Accepts(*e, layerMask, triggers); };
    // Unlike in Raycast, the reach is never shortened: colliders behind the first hit are wanted
    // too.
    tree_.VisitRay(ray, maxDistance, FanFilterFor(layerMask, triggers), accepts,
                   [&](ColliderEntry* e, float&) {
                       if (!accepts(e)) return;
                       ShapeRayHit h;
                       if (!RaycastShape(e->shape, ray, maxDistance, h)) return;
                       RaycastHit hit;
                       FillHit(*e, h, hit);
                       rayFound_.push_back({e->sequence, hit});
                   });
    // The sequence makes the order of equally distant hits repeatable, whatever order the tree
    // visited them in.
    std::sort(rayFound_.begin(), rayFound_.end(), [](const SequencedHit& a, const SequencedHit& b) {
        return a.hit.distance != b.hit.distance ? a.hit.distance < b.hit.distance : a.sequence < b.sequence;
    });
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    FindRayHits(origin, direction, maxDistance, layerMask, triggers);
    std::vector<RaycastHit> hits;
    hits.reserve(rayFound_.size());
    for (const SequencedHit& found : rayFound_)
        hits.push_back(found.hit);
    return hits;
}

// Returns the number written, not the number found. With room for 4 and 7 hits, the nearest 4 are
// stored; with 2 hits, the elements from index 2 on keep their old content.
size_t PhysicsWorld::RaycastNonAlloc(const Vector3& origin, const Vector3& direction,
                                     std::span<RaycastHit> results, float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers) {
    FindRayHits(origin, direction, maxDistance, layerMask, triggers);
    const size_t count = std::min(results.size(), rayFound_.size());
    for (size_t i = 0; i < count; ++i)
        results[i] = rayFound_[i].hit;
    return count;
}

// Collects into the shared sphereFound_, which holds pointers to entries, so the callers turn them
// into colliders at once.
void PhysicsWorld::FindSphereOverlaps(const Vector3& center, float radius, int layerMask,
                                      QueryTriggerInteraction triggers) {
    sphereFound_.clear();
    // Written as a negation so that a NaN radius is refused along with negative ones; a radius of
    // 0 is still tested.
    if (!(radius >= 0)) return;
    SyncShapes();
    tree_.VisitSphere(center, radius, [&](ColliderEntry* e) {
        if (Accepts(*e, layerMask, triggers) && SphereOverlapsShape(e->shape, center, radius))
            sphereFound_.push_back(e);
    });
    // In the order they entered the world. The lists are short and mostly in order already (a
    // level's colliders sit in the tree roughly as the scene listed them): insertion sort.
    for (size_t i = 1; i < sphereFound_.size(); ++i) {
        // With sequences 2, 5, 3 the third round takes out 3, shifts 5 one place right, stops at 2
        // and puts 3 between them.
        const ColliderEntry* e = sphereFound_[i];
        size_t j = i;
        for (; j > 0 && sphereFound_[j - 1]->sequence > e->sequence; --j)
            sphereFound_[j] = sphereFound_[j - 1];
        sphereFound_[j] = e;
    }
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    FindSphereOverlaps(center, radius, layerMask, triggers);
    std::vector<Collider*> result(sphereFound_.size());
    for (size_t i = 0; i < sphereFound_.size(); ++i)
        result[i] = sphereFound_[i]->collider;
    return result;
}

// When `results` is too small, the colliders that entered the world first are kept, not those
// nearest to the center.
size_t PhysicsWorld::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                           int layerMask, QueryTriggerInteraction triggers) {
    FindSphereOverlaps(center, radius, layerMask, triggers);
    const size_t count = std::min(results.size(), sphereFound_.size());
    for (size_t i = 0; i < count; ++i)
        results[i] = sphereFound_[i]->collider;
    return count;
}

// Needs no list, so sphereFound_ keeps its content. After the first overlap the visit still runs
// on, but `found` spares the remaining candidates the exact test.
bool PhysicsWorld::CheckSphere(const Vector3& center, float radius, int layerMask,
                               QueryTriggerInteraction triggers) {
    if (!(radius >= 0)) return false;
    SyncShapes();
    bool found = false;
    tree_.VisitSphere(center, radius, [&](ColliderEntry* e) {
        if (!found && Accepts(*e, layerMask, triggers) && SphereOverlapsShape(e->shape, center, radius))
            found = true;
    });
    return found;
}

}  // namespace engine
