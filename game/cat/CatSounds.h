#pragma once
// The sound effects the cat and its pickups play (indices into SoundController's effect list), and
// the one way they are played: only when a sound controller exists.

namespace game::CatSounds {

inline constexpr int kCatched = 1;     // the cat is caught by a guard
inline constexpr int kPickup = 3;      // the cat takes a pickup (food, ...)
inline constexpr int kElectrized = 4;  // the cat is electrocuted

// Plays effect `index` on SoundController::instance; nothing when there is none.
void Play(int index);

}  // namespace game::CatSounds
