#pragma once
// Shared by the cat's trigger components: who touched them.

#include <string_view>

namespace engine {
class Collider;
}

namespace game {

class CatMovement;

inline constexpr std::string_view kCatTag = "Cat";

// Whether the collider's object carries `tag`. A null collider carries none.
bool HasTag(const engine::Collider* other, std::string_view tag);
// The CatMovement of the cat that owns `other` (on the collider's object or above it), or null when
// `other` is not tagged "Cat" or belongs to no cat. Valid for the current call.
CatMovement* CatOf(const engine::Collider* other);

}  // namespace game
