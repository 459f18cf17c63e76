#pragma once
// The level of LevelUiFixture with a sound controller (one tone per effect index, named "effect<i>")
// and the shipped "Cat" prefab at the origin.

#include <initializer_list>
#include <string>
#include <vector>

#include "LevelUiFixture.h"

namespace engine {
class Animator;
}

namespace game {
class CatController;
class CatMovement;
}  // namespace game

namespace cattest {

class CatFixture : public LevelUiFixture {
protected:
    CatFixture();

    // Effect indices played through the sound controller, in order.
    std::vector<int> SoundsPlayed();
    // Vibrations asked of the device, in milliseconds, in order (the desktop stand-in's log lines).
    std::vector<long> Vibrations();

    engine::Animator* CatAnimator() const;
    // The cat's child at `path` (indices from the cat's root).
    engine::GameObject* Child(std::initializer_list<int> path) const;
    // Live, active objects with `tag`.
    size_t CountTagged(const std::string& tag) const;

    engine::GameObject* cat = nullptr;
    game::CatMovement* movement = nullptr;
    game::CatController* controller = nullptr;
};

}  // namespace cattest
