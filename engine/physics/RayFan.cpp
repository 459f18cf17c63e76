/*
 * Gathers boxes near one origin into per-axis arrays that VisitRay tests four at a time; a fan
 * becomes valid only when Begin and the Adds are followed by an End without overflow.
 */
#include "engine/physics/RayFan.h"

#include <limits>

namespace engine {

void RayFan::Begin(const Vector3& origin, float reach, const FanFilter& filter) {
    origin_ = origin;
    reach_ = reach;
    filter_ = filter;
    count_ = 0;
    overflow_ = false;
    valid_ = false;
}

bool RayFan::Add(ColliderEntry* entry, const Vector3& min, const Vector3& max) {
    if (count_ == kCapacity) {
        overflow_ = true;
        return false;
    }
    for (int axis = 0; axis < 3; ++axis) {
        bounds_[axis][count_] = min[axis];
        bounds_[axis + 3][count_] = max[axis];
    }
    entries_[count_++] = entry;
    return true;
}

bool RayFan::End() {
    if (overflow_) return false;
    constexpr float kHuge = std::numeric_limits<float>::infinity();
    // Fills the last group of four with inverted boxes: after 5 boxes, lanes 5 to 7.
    for (int lane = count_; lane % 4 != 0; ++lane) {
        for (int axis = 0; axis < 3; ++axis) {
            bounds_[axis][lane] = kHuge;
            bounds_[axis + 3][lane] = -kHuge;
        }
    }
    valid_ = true;
    return true;
}

}  // namespace engine
