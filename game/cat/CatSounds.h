#pragma once
// The sound effects the cat and its pickups play: indices into SoundController's effect list,
// played with SoundController::PlayEffect (nothing when there is no controller).

namespace game::CatSounds {

inline constexpr int kCatched = 1;     // the cat is caught by a guard
inline constexpr int kCarReached = 2;  // the cat reaches the getaway car
inline constexpr int kPickup = 3;      // the cat takes a pickup (food, ...)
inline constexpr int kElectrized = 4;  // the cat is electrocuted

}  // namespace game::CatSounds
