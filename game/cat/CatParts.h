#pragma once
// The cat object's children, addressed by their index in the "Cat" prefab: the level data and the
// gameplay code agree on these places, not on names.
//     child 0              the visible cat model, carrying the cat's Animator
//     child 0 / child 0    the body that tank mode hides
//     child 0 / child 2    the electrocution effect
//     child 2              the hiding box
//     child 2 / child 0    the box model, carrying the box's Animator
// Each lookup returns null (and logs a warning naming the missing place) when the cat object has
// no such child. Returned pointers are valid for the current call only.

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game::CatParts {

engine::GameObject* Model(const engine::Component& cat);
engine::GameObject* TankHiddenBody(const engine::Component& cat);
engine::GameObject* ElectricEffect(const engine::Component& cat);
engine::GameObject* HidingBox(const engine::Component& cat);
engine::Animator* HidingBoxAnimator(const engine::Component& cat);
// The Animator of the model (child 0), without a warning when it has none.
engine::Animator* ModelAnimator(const engine::Component& cat);

// Shows or hides `part` when it exists.
void SetActive(engine::GameObject* part, bool active);

// Triggers on the hiding box's Animator.
inline constexpr std::string_view kBoxIdleToHidden = "IdleToHidden";
inline constexpr std::string_view kBoxHiddenToIdle = "HiddenToIdle";

}  // namespace game::CatParts
