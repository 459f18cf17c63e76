#pragma once
// The tags the hazards tell objects apart by. They are level data: prefabs and scenes carry them.

#include <string_view>

namespace game::HazardTags {

inline constexpr std::string_view kPolice = "Police";
// A shell of the cat's tank: it never hurts the cat.
inline constexpr std::string_view kCatBullet = "CatBullet";
// A body bullets fly through (a guard out of action, a guard's catch volume).
inline constexpr std::string_view kBulletCanPass = "BulletCanPass";
// A bullet portal's trigger.
inline constexpr std::string_view kBulletPortal = "BulletPortal";
// A piece of a breakable wall (the wall sits on the piece's parent's parent).
inline constexpr std::string_view kBreakableWallBlock = "BreakableWallBlock";
// A body that bullets push away.
inline constexpr std::string_view kPushableObject = "PushableObject";

}  // namespace game::HazardTags
