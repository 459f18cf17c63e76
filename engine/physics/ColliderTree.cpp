#include "engine/physics/ColliderTree.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Leaf boxes are grown a little so that rounding in a box's corners (rotated boxes, scaled
// capsules) never culls a candidate the exact test would hit.
btDbvtVolume PaddedVolume(const Vector3& min, const Vector3& max) {
    float largest = std::max({std::fabs(min.x), std::fabs(min.y), std::fabs(min.z), std::fabs(max.x),
                              std::fabs(max.y), std::fabs(max.z)});
    float pad = 1e-4f + largest * 1e-6f;
    return btDbvtVolume::FromMM(btVector3(min.x - pad, min.y - pad, min.z - pad),
                                btVector3(max.x + pad, max.y + pad, max.z + pad));
}

}  // namespace

btDbvtNode* ColliderTree::Insert(ColliderEntry* entry, const Vector3& min, const Vector3& max) {
    return tree_.insert(PaddedVolume(min, max), entry);
}

void ColliderTree::Update(btDbvtNode* leaf, const Vector3& min, const Vector3& max) {
    btDbvtVolume volume = PaddedVolume(min, max);
    tree_.update(leaf, volume);
}

void ColliderTree::Remove(btDbvtNode* leaf) {
    tree_.remove(leaf);
}

}  // namespace engine
