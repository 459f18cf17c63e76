#pragma once
// The query broadphase: every enabled collider's world box in a Bullet dynamic AABB tree (btDbvt).
// It only narrows the candidates; the exact tests of ShapeGeometry.h decide. The traversals use a
// stack owned by the tree, so queries allocate nothing once it has grown; they are not reentrant
// (the visitor must not query the same tree).

#include <utility>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include "engine/math/Vector3.h"

namespace engine {

struct ColliderEntry;

class ColliderTree {
public:
    ColliderTree() = default;
    ColliderTree(const ColliderTree&) = delete;
    ColliderTree& operator=(const ColliderTree&) = delete;

    btDbvtNode* Insert(ColliderEntry* entry, const Vector3& min, const Vector3& max);
    void Update(btDbvtNode* leaf, const Vector3& min, const Vector3& max);
    void Remove(btDbvtNode* leaf);
    // Re-balances a little; call once per physics step.
    void Optimize() { tree_.optimizeIncremental(1); }

    // Calls visit(entry) for every leaf whose box meets [min, max].
    template <class Visit>
    void VisitBox(const Vector3& min, const Vector3& max, Visit&& visit);

    // Calls visit(entry, reach) for every leaf whose box the ray meets before `reach`. The visitor
    // may shorten `reach` (a float&) to prune farther boxes: nearest-hit queries do.
    template <class Visit>
    void VisitRay(const Vector3& origin, const Vector3& direction, float reach, Visit&& visit);

private:
    // Depth-first over the nodes whose box `meets(min, max)` accepts; `visit(entry)` at each leaf.
    template <class Meets, class Visit>
    void Walk(Meets&& meets, Visit&& visit);

    btDbvt tree_;
    std::vector<const btDbvtNode*> stack_;
};

template <class Meets, class Visit>
void ColliderTree::Walk(Meets&& meets, Visit&& visit) {
    if (!tree_.m_root) return;
    stack_.clear();
    stack_.push_back(tree_.m_root);
    while (!stack_.empty()) {
        const btDbvtNode* node = stack_.back();
        stack_.pop_back();
        if (!meets(node->volume.Mins(), node->volume.Maxs())) continue;
        if (node->isleaf()) {
            visit(static_cast<ColliderEntry*>(node->data));
        } else {
            stack_.push_back(node->childs[0]);
            stack_.push_back(node->childs[1]);
        }
    }
}

template <class Visit>
void ColliderTree::VisitBox(const Vector3& min, const Vector3& max, Visit&& visit) {
    Walk(
        [&](const btVector3& lo, const btVector3& hi) {
            return !(lo.x() > max.x || hi.x() < min.x || lo.y() > max.y || hi.y() < min.y || lo.z() > max.z ||
                     hi.z() < min.z);
        },
        visit);
}

template <class Visit>
void ColliderTree::VisitRay(const Vector3& origin, const Vector3& direction, float reach, Visit&& visit) {
    // A zero component becomes a tiny one: the slab then spans everything or nothing, and no
    // 0 * infinity NaN appears.
    float inv[3];
    for (int i = 0; i < 3; ++i) {
        float d = direction[i];
        if (d == 0.0f) d = 1e-30f;
        inv[i] = 1.0f / d;
    }
    const float o[3] = {origin.x, origin.y, origin.z};
    Walk(
        [&](const btVector3& lo, const btVector3& hi) {
            float tNear = 0.0f, tFar = reach;  // `reach` as the visitor has shortened it so far
            for (int i = 0; i < 3; ++i) {
                float t1 = (lo[i] - o[i]) * inv[i];
                float t2 = (hi[i] - o[i]) * inv[i];
                if (t1 > t2) std::swap(t1, t2);
                tNear = t1 > tNear ? t1 : tNear;
                tFar = t2 < tFar ? t2 : tFar;
                if (tNear > tFar) return false;
            }
            return true;
        },
        [&](ColliderEntry* entry) { visit(entry, reach); });
}

}  // namespace engine
