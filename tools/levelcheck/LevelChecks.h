#pragma once
// The checks a level must pass before it ships, run on the scene as the game loads it, one frame
// after it starts (the cat spawned, the guards on their first waypoints):
//
//   - it loads (a bad file names the file, the object and the field);
//   - a level (a scene with a CanvasLoader) has a cat start and a goal (a getaway car or a goal
//     volume);
//   - every guard has the waypoints its action needs, each one set, on the floor, clear of walls
//     and at the guard's height, and a walking guard's legs between them cross no wall;
//   - nothing stands on the cat's start (a wall, a guard, a trap, a portal, the goal), and no guard
//     sees the cat there;
//   - the level fits the portrait screen: its floor inside the screen with a margin, and the cat's
//     start, the guards, the goal and the gadgets clear of the HUD at the top and of the
//     joystick's thumb zone at the bottom.
//
// Each problem is one line naming the object and what is wrong with it.

#include <filesystem>
#include <string>
#include <vector>

namespace levelcheck {

// The problems of scene `name` (none: it passes).
std::vector<std::string> CheckScene(const std::string& name, const std::filesystem::path& assetsDir);

// The thumb zone: the bottom of the screen where the player's thumb rests on the joystick, as a
// fraction of the screen's height; and the margin the floor keeps from the screen's sides.
// Frames from the scene load until its objects have started (the cat spawned).
constexpr int kFramesToStart = 2;

constexpr float kThumbZone = 0.16f;
constexpr float kScreenMargin = 0.02f;

}  // namespace levelcheck
