#pragma once
// A bounding volume hierarchy over axis-aligned boxes: four-wide nodes in one flat array, built in
// one go with binned surface-area splits, refitted in place when a box changes, walked without
// allocating. Each node keeps its four children's boxes side by side, so that one walk step tests
// all four at once (SSE where the machine has it); a child is either another node or one box.
// ColliderTree keeps two of these (colliders at rest, colliders that move) and decides when to
// build which; this class knows nothing of colliders beyond an opaque pointer per box.
//
// Walks use stacks owned by the hierarchy: they allocate nothing once those have grown, and they
// are not reentrant (a visitor must not walk the same hierarchy).

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/math/Vector3.h"

namespace engine {

struct ColliderEntry;
namespace hierarchybuild {
struct BinaryNode;  // BoxHierarchy.cpp
}

class BoxHierarchy {
public:
    // A box to build from: `id` comes back from SlotId() and lets the owner find the box's slot.
    struct Item {
        ColliderEntry* entry = nullptr;
        uint32_t id = 0;
        Vector3 min, max;
    };

    BoxHierarchy();
    ~BoxHierarchy();

    // Replaces the hierarchy by one over `items` (which it reorders). Slots are numbered in the
    // order the build placed the boxes; SlotId(slot) tells which item landed where.
    void Build(std::vector<Item>& items);
    void Clear();

    size_t slotCount() const { return slotEntries_.size(); }
    uint32_t SlotId(uint32_t slot) const { return slotIds_[slot]; }
    // The slot's box becomes [min, max] and the nodes above it grow or shrink to fit.
    void Refit(uint32_t slot, const Vector3& min, const Vector3& max);
    // The slot is left out of every walk from now on.
    void Vacate(uint32_t slot);

    // Calls visit(entry) for every box that meets [min, max].
    template <class Visit>
    void VisitBox(const Vector3& min, const Vector3& max, Visit&& visit) {
        VisitBoxSlots(min, max, [&](uint32_t slot) { visit(slotEntries_[slot]); });
    }
    // The same, calling visit(slot).
    template <class Visit>
    void VisitBoxSlots(const Vector3& min, const Vector3& max, Visit&& visit) {
        Walk([&](const Node& node) { return BoxLanes(node, min, max); }, visit);
    }
    // Calls visit(entry) for every box within `radius` of `center` (touching counts).
    template <class Visit>
    void VisitSphere(const Vector3& center, float radius, Visit&& visit);

    // A ray prepared once for any number of walks.
    struct Ray {
        float origin[3];
        float inverse[3];  // 1 / direction, with zero components made tiny so that no NaN appears
        int nearSide[3];   // per axis, the row of Node::bounds the ray meets first (min or max)
    };
    // From the ray's origin and the reciprocals of its direction's components (infinite for a
    // zero component: those become huge but finite, so that the slab tests meet no 0 * infinity).
    static Ray PrepareRay(const Vector3& origin, const Vector3& inverseDirection) {
        Ray ray;
        for (int i = 0; i < 3; ++i) {
            ray.origin[i] = origin[i];
            const float inverse = inverseDirection[i];
            ray.inverse[i] = inverse > 1e30f ? 1e30f : (inverse < -1e30f ? -1e30f : inverse);
            ray.nearSide[i] = std::signbit(inverse) ? i + 3 : i;
        }
        return ray;
    }

    // Calls visit(entry, reach) for every box the ray meets within `reach` (along a unit
    // direction), nearer nodes first; the visitor may shorten `reach` (a float&), and whatever
    // begins beyond it is skipped.
    template <class Visit>
    void VisitRay(const Ray& ray, float& reach, Visit&& visit);

    // Tests a ray against boxes laid side by side, one coordinate per row (rows 0-2 the minimum
    // x, y, z, rows 3-5 the maximum), four at a time; an inverted box (minimum +inf, maximum
    // -inf) is never met. Rows are `Width` floats long, a multiple of 4, aligned to 16 bytes.
    struct RayTester;

private:
    static constexpr int kWidth = 8;
    // Four children's boxes, one coordinate per row: rows 0-2 the minimum x, y, z, rows 3-5 the
    // maximum. A child is a node (index >= 0) or a box (slot s stored as -1 - s, its lane's bit
    // set in `boxLanes`); an unused child has an inverted box (minimum +inf, maximum -inf) that
    // no walk meets. Two cache lines each.
    struct alignas(64) Node {
        float bounds[6][kWidth];
        int32_t child[kWidth];
        uint32_t boxLanes = 0;
    };
    struct Pending {
        int32_t node;
        float entry;  // where the ray enters it
    };
    struct Where {
        uint32_t node;
        uint32_t lane;
    };

    static int BoxLanes(const Node& node, const Vector3& min, const Vector3& max);
    struct SphereTester;
    // Depth first over the nodes; `lanesOf(node)` says which children to enter or visit.
    template <class LanesOf, class Visit>
    void Walk(LanesOf&& lanesOf, Visit&& visit);
    void SetLane(uint32_t node, uint32_t lane, const float min[3], const float max[3]);
    void FitUpwards(uint32_t node);

    friend struct BoxHierarchyBuilder;
    std::vector<Node> nodes_;
    std::vector<Where> nodeParents_;  // where each node sits in its parent; the root's is unused
    std::vector<Where> slotPlaces_;   // where each slot's box sits
    std::vector<ColliderEntry*> slotEntries_;
    std::vector<uint32_t> slotIds_;
    std::vector<int32_t> boxStack_;
    std::vector<Pending> rayStack_;
    // The two-way tree a build goes through, kept so that rebuilding the moving colliders' tree
    // allocates nothing once it has been that large.
    std::vector<hierarchybuild::BinaryNode> buildScratch_;
};

// Slabs taken in the order the ray crosses them (from the near side of each axis to the far side)
// need no per-lane min/max, and an inverted box fails them: its near side lies at +inf.
struct BoxHierarchy::RayTester {
    explicit RayTester(const Ray& ray) {
        for (int axis = 0; axis < 3; ++axis) {
            nearSide[axis] = ray.nearSide[axis];
            farSide[axis] = nearSide[axis] < 3 ? nearSide[axis] + 3 : nearSide[axis] - 3;
#if defined(__SSE2__)
            origin[axis] = _mm_set1_ps(ray.origin[axis]);
            inverse[axis] = _mm_set1_ps(ray.inverse[axis]);
#else
            origin[axis] = ray.origin[axis];
            inverse[axis] = ray.inverse[axis];
#endif
        }
    }

    // The boxes among the first `used` (rounded up to 4) that the ray meets within `reach`, as a
    // bit mask, and where it enters each (entries[i] for box i).
    template <int Width>
    uint32_t Lanes(const float (&bounds)[6][Width], int used, float reach, float* entries) const {
        uint32_t mask = 0;
        for (int q = 0; q < used; q += 4) {
#if defined(__SSE2__)
            // Three independent slabs, combined pairwise to keep the chain of dependent steps short.
            const __m128 nx =
                _mm_mul_ps(_mm_sub_ps(_mm_load_ps(&bounds[nearSide[0]][q]), origin[0]), inverse[0]);
            const __m128 ny =
                _mm_mul_ps(_mm_sub_ps(_mm_load_ps(&bounds[nearSide[1]][q]), origin[1]), inverse[1]);
            const __m128 nz =
                _mm_mul_ps(_mm_sub_ps(_mm_load_ps(&bounds[nearSide[2]][q]), origin[2]), inverse[2]);
            const __m128 fx =
                _mm_mul_ps(_mm_sub_ps(_mm_load_ps(&bounds[farSide[0]][q]), origin[0]), inverse[0]);
            const __m128 fy =
                _mm_mul_ps(_mm_sub_ps(_mm_load_ps(&bounds[farSide[1]][q]), origin[1]), inverse[1]);
            const __m128 fz =
                _mm_mul_ps(_mm_sub_ps(_mm_load_ps(&bounds[farSide[2]][q]), origin[2]), inverse[2]);
            const __m128 near = _mm_max_ps(_mm_max_ps(nx, ny), _mm_max_ps(nz, _mm_setzero_ps()));
            const __m128 far = _mm_min_ps(_mm_min_ps(fx, fy), _mm_min_ps(fz, _mm_set1_ps(reach)));
            _mm_storeu_ps(&entries[q], near);
            mask |= static_cast<uint32_t>(_mm_movemask_ps(_mm_cmple_ps(near, far))) << q;
#else
            for (int lane = q; lane < q + 4; ++lane) {
                float tNear = 0.0f, tFar = reach;
                for (int axis = 0; axis < 3; ++axis) {
                    const float enter = (bounds[nearSide[axis]][lane] - origin[axis]) * inverse[axis];
                    const float leave = (bounds[farSide[axis]][lane] - origin[axis]) * inverse[axis];
                    tNear = enter > tNear ? enter : tNear;
                    tFar = leave < tFar ? leave : tFar;
                }
                entries[lane] = tNear;
                if (tNear <= tFar) mask |= 1u << lane;
            }
#endif
        }
        return mask;
    }

#if defined(__SSE2__)
    __m128 origin[3], inverse[3];
#else
    float origin[3], inverse[3];
#endif
    int nearSide[3], farSide[3];
};

inline int BoxHierarchy::BoxLanes(const Node& n, const Vector3& min, const Vector3& max) {
#if defined(__SSE2__)
    int mask = 0;
    for (int q = 0; q < kWidth; q += 4) {
        __m128 meets = _mm_cmple_ps(_mm_load_ps(&n.bounds[0][q]), _mm_set1_ps(max.x));
        meets = _mm_and_ps(meets, _mm_cmple_ps(_mm_load_ps(&n.bounds[1][q]), _mm_set1_ps(max.y)));
        meets = _mm_and_ps(meets, _mm_cmple_ps(_mm_load_ps(&n.bounds[2][q]), _mm_set1_ps(max.z)));
        meets = _mm_and_ps(meets, _mm_cmpge_ps(_mm_load_ps(&n.bounds[3][q]), _mm_set1_ps(min.x)));
        meets = _mm_and_ps(meets, _mm_cmpge_ps(_mm_load_ps(&n.bounds[4][q]), _mm_set1_ps(min.y)));
        meets = _mm_and_ps(meets, _mm_cmpge_ps(_mm_load_ps(&n.bounds[5][q]), _mm_set1_ps(min.z)));
        mask |= _mm_movemask_ps(meets) << q;
    }
    return mask;
#else
    int mask = 0;
    for (int lane = 0; lane < kWidth; ++lane) {
        if (n.bounds[0][lane] <= max.x && n.bounds[1][lane] <= max.y && n.bounds[2][lane] <= max.z &&
            n.bounds[3][lane] >= min.x && n.bounds[4][lane] >= min.y && n.bounds[5][lane] >= min.z)
            mask |= 1 << lane;
    }
    return mask;
#endif
}

// The distance from the centre to each box, axis by axis (zero inside its slab), against the
// radius. An inverted box lies at +inf on every axis.
struct BoxHierarchy::SphereTester {
    SphereTester(const Vector3& center, float radius) {
        for (int axis = 0; axis < 3; ++axis) {
#if defined(__SSE2__)
            c[axis] = _mm_set1_ps(center[axis]);
#else
            c[axis] = center[axis];
#endif
        }
#if defined(__SSE2__)
        r2 = _mm_set1_ps(radius * radius);
#else
        r2 = radius * radius;
#endif
    }
    int Lanes(const Node& n) const {
        int mask = 0;
#if defined(__SSE2__)
        // The centre less its nearest point of the slab (the centre clamped into it): the same
        // distance, to the bit, as the one from the slab's nearer side, in three steps instead of
        // five. An inverted box clamps to -inf and lies at +inf.
        for (int q = 0; q < kWidth; q += 4) {
            __m128 d[3];
            for (int axis = 0; axis < 3; ++axis) {
                const __m128 nearest = _mm_min_ps(_mm_max_ps(c[axis], _mm_load_ps(&n.bounds[axis][q])),
                                                  _mm_load_ps(&n.bounds[axis + 3][q]));
                d[axis] = _mm_sub_ps(c[axis], nearest);
            }
            const __m128 d2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(d[0], d[0]), _mm_mul_ps(d[1], d[1])),
                                         _mm_mul_ps(d[2], d[2]));
            mask |= _mm_movemask_ps(_mm_cmple_ps(d2, r2)) << q;
        }
#else
        for (int lane = 0; lane < kWidth; ++lane) {
            float d2 = 0;
            for (int axis = 0; axis < 3; ++axis) {
                const float d =
                    std::max({n.bounds[axis][lane] - c[axis], c[axis] - n.bounds[axis + 3][lane], 0.0f});
                d2 += d * d;
            }
            if (d2 <= r2) mask |= 1 << lane;
        }
#endif
        return mask;
    }
#if defined(__SSE2__)
    __m128 c[3], r2;
#else
    float c[3], r2;
#endif
};

template <class Visit>
void BoxHierarchy::VisitSphere(const Vector3& center, float radius, Visit&& visit) {
    const SphereTester tester(center, radius);
    Walk([&](const Node& node) { return tester.Lanes(node); },
         [&](uint32_t slot) { visit(slotEntries_[slot]); });
}

template <class LanesOf, class Visit>
void BoxHierarchy::Walk(LanesOf&& lanesOf, Visit&& visit) {
    if (nodes_.empty()) return;
    int32_t* stack = boxStack_.data();  // sized by Build for the deepest path
    int top = 0;
    int32_t current = 0;
    while (true) {
        const Node& node = nodes_[static_cast<size_t>(current)];
        const int lanes = lanesOf(node);
        for (int boxes = lanes & static_cast<int>(node.boxLanes); boxes != 0; boxes &= boxes - 1)
            visit(static_cast<uint32_t>(-1 - node.child[__builtin_ctz(static_cast<unsigned>(boxes))]));
        for (int inner = lanes & ~static_cast<int>(node.boxLanes); inner != 0; inner &= inner - 1)
            stack[top++] = node.child[__builtin_ctz(static_cast<unsigned>(inner))];
        if (top == 0) return;
        current = stack[--top];
    }
}

template <class Visit>
void BoxHierarchy::VisitRay(const Ray& ray, float& reach, Visit&& visit) {
    if (nodes_.empty()) return;
    const RayTester tester(ray);
    Pending* stack = rayStack_.data();  // sized by Build for the deepest path
    int top = 0;
    int32_t current = 0;
    while (true) {
        const Node& node = nodes_[static_cast<size_t>(current)];
        // Boxes met here are visited at once (a hit shortens `reach` for everything after it);
        // of the nodes met, the nearest is walked next and the others wait, nearer ones on top.
        alignas(16) float entries[kWidth];
        const int lanes = static_cast<int>(tester.Lanes(node.bounds, kWidth, reach, entries));
        for (int boxes = lanes & static_cast<int>(node.boxLanes); boxes != 0; boxes &= boxes - 1) {
            const int lane = __builtin_ctz(static_cast<unsigned>(boxes));
            if (entries[lane] <= reach)
                visit(slotEntries_[static_cast<size_t>(-1 - node.child[lane])], reach);
        }
        const int inner = lanes & ~static_cast<int>(node.boxLanes);
        if (inner != 0) {
            if ((inner & (inner - 1)) == 0) {
                const int lane = __builtin_ctz(static_cast<unsigned>(inner));
                if (entries[lane] <= reach) {
                    current = node.child[lane];
                    continue;
                }
            } else {
                // Two to four: sorted farthest first, all but the nearest wait.
                Pending met[kWidth];
                int count = 0;
                for (int rest = inner; rest != 0; rest &= rest - 1) {
                    const int lane = __builtin_ctz(static_cast<unsigned>(rest));
                    Pending p{node.child[lane], entries[lane]};
                    int j = count++;
                    for (; j > 0 && met[j - 1].entry < p.entry; --j)
                        met[j] = met[j - 1];
                    met[j] = p;
                }
                for (int i = 0; i + 1 < count; ++i)
                    if (met[i].entry <= reach) stack[top++] = met[i];
                if (met[count - 1].entry <= reach) {
                    current = met[count - 1].node;
                    continue;
                }
            }
        }
        // Next: the nearest waiting node that still begins within reach.
        while (true) {
            if (top == 0) return;
            const Pending& next = stack[--top];
            if (next.entry <= reach) {
                current = next.node;
                break;
            }
        }
    }
}

}  // namespace engine
