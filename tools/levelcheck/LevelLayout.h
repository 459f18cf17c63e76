#pragma once
// LevelLayout: what a level holds, seen from above, read from the live scene at a moment (the
// checker and the map read it one frame after the level starts, when the cat has been spawned and
// the guards stand on their first waypoints). Positions are world positions; a footprint is the
// four corners of a box's outline on the floor.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace levelcheck {

using Footprint = std::array<engine::Vector3, 4>;

struct LayoutBox {
    enum class Kind { Floor, Wall, ThroughWall, BreakableWall, Locker, LaserWall, Door, RailCube, Obstacle };
    Kind kind = Kind::Wall;
    std::string name;  // the object's path in the scene
    Footprint outline;
};

struct LayoutGuard {
    std::string name;
    engine::Vector3 position;
    engine::Vector3 forward;
    std::string action;  // move, lookAround, lookToPoints
    std::vector<engine::Vector3> waypoints;
    bool loops = false;                 // an incremental walk: the last waypoint leads back to the first
    std::vector<engine::Vector3> cone;  // the cone's outline, clipped at walls: apex first
};

struct LayoutGadget {
    std::string kind;  // car, goal, portal, jump pad, conveyor, door, switch, trap, laser button, gun,
                       // bullet portal, hiding box, pass-through, tank, food, trail, squeeze
    std::string name;
    engine::Vector3 position;
    std::optional<engine::Vector3> target;  // where it sends the cat (portal, jump pad) or a bullet
    std::optional<engine::Vector3> facing;  // a gun's aim, a belt's carrying direction
    std::optional<Footprint> outline;       // its trigger or belt, when it has one
    bool on = true;                         // a switch's, trap's or laser button's state
};

struct LevelLayout {
    std::vector<LayoutBox> boxes;
    std::vector<LayoutGuard> guards;
    std::vector<LayoutGadget> gadgets;
    std::optional<engine::Vector3> catStart;
};

// The path of `object` from its scene's root ("Level/Map/Crate").
std::string ObjectPath(const engine::GameObject* object);

// Reads the current scene.
LevelLayout ReadLayout();

}  // namespace levelcheck
