#pragma once
// The query broadphase: every collider's world box (padded a little), in two bounding volume
// hierarchies (BoxHierarchy.h). It only narrows the candidates; the exact tests of ShapeGeometry.h
// decide.
//
//  - Colliders at rest (the walls, floors and props of a level) sit in one hierarchy built with
//    surface-area splits over all of them at once, the first time a query or a step needs it after
//    a batch of colliders arrived (a scene load), so its quality does not depend on the order in
//    which the scene created them.
//  - Colliders that move (parts of rigid bodies, and any collider once its transform moves) sit in
//    a second, small hierarchy, refitted in place on every move and rebuilt now and then. A resting
//    collider that moves leaves the first hierarchy (its slot is vacated) for the second; one that
//    has rested for a while joins the first again the next time it is rebuilt.
//  - Rays visit the nearer child first and skip nodes that begin beyond the nearest hit so far.
//  - When rays keep coming from one origin with one reach and one filter (a vision cone), the
//    boxes within reach of it that the filter keeps are collected once (RayFan.h) and each further
//    ray tests only those, until a collider is added, moved or removed within reach, or the filter
//    changes (a layer or a trigger flag changed somewhere).
//
// The walks use stacks owned by the hierarchies, so queries allocate nothing once they have grown;
// they are not reentrant (a visitor must not walk the same tree).

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/BoxHierarchy.h"
#include "engine/physics/RayFan.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

struct ColliderEntry;

class ColliderTree {
public:
    using Id = uint32_t;

    ColliderTree() = default;
    ColliderTree(const ColliderTree&) = delete;
    ColliderTree& operator=(const ColliderTree&) = delete;

    // `expectsMotion`: the collider is part of a body, so it goes straight to the moving colliders.
    Id Add(ColliderEntry* entry, const Vector3& min, const Vector3& max, bool expectsMotion);
    // The collider's box is now [min, max].
    void Update(Id id, const Vector3& min, const Vector3& max);
    void Remove(Id id);
    // Once per physics step: notices colliders that have come to rest.
    void OnStep();

    // Calls visit(entry) for every collider whose box meets [min, max].
    template <class Visit>
    void VisitBox(const Vector3& min, const Vector3& max, Visit&& visit);

    // Calls visit(entry) for every collider whose box lies within `radius` of `center`.
    template <class Visit>
    void VisitSphere(const Vector3& center, float radius, Visit&& visit);

    // Calls visit(entry, reach) for every collider whose box the ray meets before `reach`. The
    // visitor may shorten `reach` (a float&) to prune farther boxes: nearest-hit queries do.
    // Colliders for which keep(entry) is false may be left out (a fan collected for `filter`
    // holds only those it keeps); the visitor still decides on the others.
    template <class Keep, class Visit>
    void VisitRay(const ShapeRay& ray, float reach, const FanFilter& filter, Keep&& keep, Visit&& visit);

    // How the colliders are split up now (after the pending builds): for tests and benchmarks.
    size_t restingCount();
    size_t movingCount();

private:
    enum class Part : uint8_t { Free, Fresh, Resting, Moving };
    struct Record {
        ColliderEntry* entry = nullptr;
        Vector3 min, max;        // padded
        uint64_t lastMove = 0;   // step count when it last moved (or arrived)
        uint32_t slot = 0;       // in its hierarchy, once built
        uint32_t listIndex = 0;  // in freshIds_ or movingIds_
        Part part = Part::Free;
        bool expectsMotion = false;
    };

    void Prepare();
    // A collider with that box was added, moved (its old and new box) or removed.
    void Changed(const Vector3& min, const Vector3& max);
    template <class Keep>
    bool CollectFan(const Vector3& origin, float reach, const FanFilter& filter, Keep&& keep);
    void RebuildResting();
    void RebuildMoving();
    void JoinMoving(Id id);
    void LeaveList(std::vector<Id>& list, Id id);

    std::vector<Record> records_;
    std::vector<Id> freeIds_;
    std::vector<Id> freshIds_;   // arrived since the last build
    std::vector<Id> movingIds_;  // in `moving_` (or waiting for its rebuild)
    BoxHierarchy resting_;
    BoxHierarchy moving_;
    std::vector<BoxHierarchy::Item> buildItems_;
    size_t restingLive_ = 0;    // occupied slots of `resting_`
    size_t movingVacated_ = 0;  // vacated slots of `moving_`
    size_t refitsSinceBuild_ = 0;
    uint64_t steps_ = 0;
    // The last ray that did not use a fan, the changes within its reach since, and whether its
    // boxes would not fit in one.
    RayFan fan_;
    uint32_t fanRays_ = 0;  // rays the last fan served, 0 after a ray that walked the hierarchies
    static constexpr uint32_t kBusyFanRays = 8;
    Vector3 lastOrigin_;
    float lastReach_ = -1;
    FanFilter lastFilter_;
    uint64_t nearChanges_ = 0;
    uint64_t lastNearChanges_ = 0;
    bool fanRefused_ = false;
    bool restingDirty_ = false;
    bool movingDirty_ = false;
};

inline void ColliderTree::Prepare() {
    if (!freshIds_.empty() || restingDirty_ || movingDirty_) {
        if (!freshIds_.empty()) {
            // A batch large next to what is built (a scene load) is worth a full build.
            if (freshIds_.size() * 8 >= restingLive_) {
                restingDirty_ = true;
            } else {
                for (Id id : freshIds_)
                    JoinMoving(id);
                freshIds_.clear();
            }
        }
        if (restingDirty_) RebuildResting();
        if (movingDirty_) RebuildMoving();
    }
}

template <class Visit>
void ColliderTree::VisitBox(const Vector3& min, const Vector3& max, Visit&& visit) {
    Prepare();
    resting_.VisitBox(min, max, visit);
    moving_.VisitBox(min, max, visit);
}

template <class Visit>
void ColliderTree::VisitSphere(const Vector3& center, float radius, Visit&& visit) {
    Prepare();
    resting_.VisitSphere(center, radius, visit);
    moving_.VisitSphere(center, radius, visit);
}

template <class Keep, class Visit>
void ColliderTree::VisitRay(const ShapeRay& ray, float reach, const FanFilter& filter, Keep&& keep,
                            Visit&& visit) {
    Prepare();
    const BoxHierarchy::Ray boxRay = BoxHierarchy::PrepareRay(ray.origin, ray.inverse);
    if (fan_.Serves(ray.origin, reach, filter)) {
        ++fanRays_;
        fan_.VisitRay(boxRay, reach, visit);
        return;
    }
    const bool sameAsLast = ray.origin.Equals(lastOrigin_) && reach == lastReach_ && filter == lastFilter_ &&
                            nearChanges_ == lastNearChanges_;
    if (!sameAsLast) {
        lastOrigin_ = ray.origin;
        lastReach_ = reach;
        lastFilter_ = filter;
        lastNearChanges_ = nearChanges_;
        fanRefused_ = false;
    }
    // A second ray in a row from the same origin with the same reach and filter is worth a fan; so
    // is the first ray from a new origin while the last fan served many rays (vision cones taking
    // turns: each cone's rays would otherwise begin with a walk from the root).
    if (!fanRefused_ && (sameAsLast || fanRays_ >= kBusyFanRays)) {
        if (CollectFan(ray.origin, reach, filter, keep)) {
            fanRays_ = 1;
            fan_.VisitRay(boxRay, reach, visit);
            return;
        }
        fanRefused_ = true;
    }
    fanRays_ = 0;
    resting_.VisitRay(boxRay, reach, visit);
    moving_.VisitRay(boxRay, reach, visit);
}

template <class Keep>
bool ColliderTree::CollectFan(const Vector3& origin, float reach, const FanFilter& filter, Keep&& keep) {
    // A fan whose cube would span the level holds more than it can.
    constexpr float kLongestReach = 1000.0f;
    if (!(reach <= kLongestReach)) return false;
    fan_.Begin(origin, reach, filter);
    const Vector3 corner(reach, reach, reach);
    const Vector3 min = origin - corner, max = origin + corner;
    bool fits = true;
    auto add = [&](const BoxHierarchy& hierarchy, uint32_t slot) {
        const Record& r = records_[hierarchy.SlotId(slot)];
        if (fits && keep(r.entry)) fits = fan_.Add(r.entry, r.min, r.max);
    };
    resting_.VisitBoxSlots(min, max, [&](uint32_t slot) { add(resting_, slot); });
    moving_.VisitBoxSlots(min, max, [&](uint32_t slot) { add(moving_, slot); });
    return fan_.End();
}

}  // namespace engine
