#pragma once
// RayFan: the few colliders within reach of one origin, kept while rays keep coming from there.
//
// A vision cone casts a hundred rays a frame from one point, none longer than its radius. Whatever
// any of them can meet has a box that meets the cube of that radius around the point; once those
// boxes are collected (one box walk of the tree), each ray tests them side by side, four at a
// time, instead of walking the tree from its root. ColliderTree decides when a fan is worth
// collecting, and drops it as soon as a collider is added, moved or removed within its cube.

#include <cstdint>

#include "engine/math/Vector3.h"
#include "engine/physics/BoxHierarchy.h"

namespace engine {

struct ColliderEntry;

// What a fan holds beyond the boxes around its origin: only the colliders a query with this layer
// mask and trigger rule can hit, as the world's layers and trigger flags stood (`changes` counts
// their changes; a change makes the filter differ, and the fan is collected again).
struct FanFilter {
    int layerMask = ~0;
    bool triggers = true;
    uint64_t changes = 0;
    bool operator==(const FanFilter&) const = default;
};

class RayFan {
public:
    // More boxes than this in reach and the tree walk is as quick: the fan is not kept.
    static constexpr int kCapacity = 32;

    // Whether it holds the boxes for rays from `origin` up to `reach` with that filter.
    bool Serves(const Vector3& origin, float reach, const FanFilter& filter) const {
        return valid_ && reach <= reach_ && origin.Equals(origin_) && filter == filter_;
    }
    bool valid() const { return valid_; }
    void Drop() { valid_ = false; }
    // Whether the box meets the cube of `reach` around `origin`.
    static bool CubeMeets(const Vector3& origin, float reach, const Vector3& min, const Vector3& max) {
        return min.x <= origin.x + reach && min.y <= origin.y + reach && min.z <= origin.z + reach &&
               max.x >= origin.x - reach && max.y >= origin.y - reach && max.z >= origin.z - reach;
    }
    // Whether a change to a collider with that box matters to the fan.
    bool Reaches(const Vector3& min, const Vector3& max) const {
        return CubeMeets(origin_, reach_, min, max);
    }

    // Collecting: Begin, Add for every box meeting the cube, End. Add returns false once the fan
    // is over capacity (it is then not kept).
    void Begin(const Vector3& origin, float reach, const FanFilter& filter);
    bool Add(ColliderEntry* entry, const Vector3& min, const Vector3& max);
    bool End();

    // Calls visit(entry, reach) for every box the ray meets within `reach`, nearest entry first;
    // the visitor may shorten `reach`, and boxes beyond it are skipped.
    template <class Visit>
    void VisitRay(const BoxHierarchy::Ray& ray, float& reach, Visit&& visit) const;

private:
    alignas(16) float bounds_[6][kCapacity];  // unused lanes up to the next multiple of 4 inverted
    ColliderEntry* entries_[kCapacity];
    int count_ = 0;
    bool overflow_ = false;
    bool valid_ = false;
    Vector3 origin_;
    float reach_ = 0;
    FanFilter filter_;
};

template <class Visit>
void RayFan::VisitRay(const BoxHierarchy::Ray& ray, float& reach, Visit&& visit) const {
    const BoxHierarchy::RayTester tester(ray);
    alignas(16) float entries[kCapacity];
    uint32_t lanes = tester.Lanes(bounds_, count_, reach, entries);
    while (lanes != 0) {
        // The nearest box left; once it begins beyond reach, so do all the others.
        int nearest = __builtin_ctz(lanes);
        for (uint32_t others = lanes & (lanes - 1); others != 0; others &= others - 1) {
            const int lane = __builtin_ctz(others);
            if (entries[lane] < entries[nearest]) nearest = lane;
        }
        if (entries[nearest] > reach) return;
        lanes &= ~(1u << nearest);
        visit(entries_[nearest], reach);
    }
}

}  // namespace engine
