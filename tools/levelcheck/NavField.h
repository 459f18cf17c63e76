#pragma once
// NavField: how far the cat is from where it should go, over a grid of the level's floor, read from
// the live scene as it stands (so after a switch or a pickup a new field sees the new way). The
// solver orders its moves by it.
//
// A cell is blocked where the cat's body would touch something solid to it (walls, closed laser
// walls, unbroken wall pieces; never the floor, guards, doors, which open for it, or walls it can
// pass through now) or a live electric trap. Portals and jump pads link their pad to where they
// put the cat. Two fields are kept: the distance to the goal (the car or a goal volume) and, for
// where the goal cannot be reached yet, the distance to the nearest gadget the cat can use (a
// pickup, a switch, a button, a portal, a jump pad).

#include <limits>
#include <vector>

#include "engine/math/Vector3.h"

namespace levelcheck {

class NavField {
public:
    static constexpr float kUnreachable = std::numeric_limits<float>::infinity();
    static constexpr float kCell = 0.5f;

    // Builds both fields from the current scene.
    void Build();

    // Grid steps from `position` to the goal, or to the nearest usable gadget when the goal is out
    // of reach from there; kUnreachable outside the floor or in a blocked cell.
    float Distance(const engine::Vector3& position) const;
    float GoalDistance(const engine::Vector3& position) const;
    bool Blocked(const engine::Vector3& position) const;
    bool empty() const { return width_ == 0; }

private:
    int CellIndex(float x, float z) const;
    std::vector<float> Flood(const std::vector<int>& sources) const;

    float minX_ = 0, minZ_ = 0;
    int width_ = 0, depth_ = 0;
    std::vector<bool> blocked_;
    std::vector<std::vector<int>> links_;  // per cell: cells the cat is carried to from it
    std::vector<float> toGoal_;
    std::vector<float> toGadget_;
};

}  // namespace levelcheck
