#pragma once
// NavField: how far the cat is from where it should go, over a grid of the level's floor, read from
// the live scene as it stands (so after a switch or a pickup a new field sees the new way). The
// solver orders its moves by it.
//
// A cell is blocked where the cat's body would touch something solid to it (walls, closed laser
// walls, unbroken wall pieces; never the floor, guards, doors, which open for it, or walls it can
// pass through now) or a live electric trap. Portals and jump pads link their pad to where they
// put the cat. Three fields are kept: the distance to the goal (the car or a goal volume) and, for
// where the goal cannot be reached yet, the distance to the nearest gadget the cat has not used yet
// (a pickup, a switch, a button, a portal, a jump pad), and, where neither can be reached, the
// distance to the goal through what the level may yet open (a wall to break, a wall locker, a
// pass-through wall, a laser wall, a trap).

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"

namespace levelcheck {

class NavField {
public:
    static constexpr float kUnreachable = std::numeric_limits<float>::infinity();
    static constexpr float kCell = 0.5f;

    // Where the field leads: the goal, or (to lose) the guards, traps and guns.
    enum class Target { Goal, Hazard };

    // Builds the fields from the current scene; the gadgets named in `used` (see GadgetAt) no
    // longer draw the cat.
    void Build(const std::vector<uint64_t>& used = {}, Target target = Target::Goal);
    // The name of the gadget whose trigger covers `position` (a hash of its path in the scene, the
    // same in every run of the level), or 0; with `near`, a trigger that the cat's body at
    // `position` could be touching.
    uint64_t GadgetAt(const engine::Vector3& position, bool near = false) const;

    // Grid steps from `position` to the goal, or to the nearest usable gadget when the goal is out
    // of reach from there; kUnreachable outside the floor or in a blocked cell.
    float Distance(const engine::Vector3& position) const;
    float GoalDistance(const engine::Vector3& position) const;
    bool Blocked(const engine::Vector3& position) const;
    bool empty() const { return width_ == 0; }

private:
    int CellIndex(float x, float z) const;
    engine::Vector3 CellCentre(int cell) const;
    float Lookup(const std::vector<float>& field, const engine::Vector3& position) const;
    // `startCosts` (one per source, none: all 0) make some sources count as further away.
    std::vector<float> Flood(const std::vector<int>& sources, const std::vector<float>& startCosts = {}) const;

    float minX_ = 0, minZ_ = 0;
    int width_ = 0, depth_ = 0;
    std::vector<bool> blocked_;
    std::vector<std::vector<int>> links_;  // per cell: cells the cat is carried to from it
    std::vector<float> toGoal_;
    std::vector<float> toGadget_;
    std::vector<float> toGoalHopeful_;
    std::vector<uint64_t> gadgetOfCell_;
    std::vector<uint64_t> gadgetNearCell_;
};

}  // namespace levelcheck
