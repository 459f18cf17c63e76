#pragma once
// The level UI fixture for the skins and trails: the shipped level UI with its reward popups and
// shop, a win run the way gameplay ends a level, and the level with the real cat for the trail
// pickup.

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/level/LevelFixture.h"

namespace game {
class CatMovement;
class CatSkin;
}  // namespace game

namespace skintest {

class SkinLevelFixture : public leveltest::LevelFixture {
protected:
    SkinLevelFixture();

    // Loads a level at level 2 of the list and wins it (gameplay's ShowPopupWin).
    void WinLevel();
    // Loads the level with the shipped cat and a trail pickup beside its start; returns the pickup.
    engine::GameObject* LoadCatLevelWithPickup();
    // Moves the cat into `pickup` (or back to its start) and lets the triggers see it.
    void MoveCatTo(engine::GameObject* pickup);
    void MoveCatAway();

    static game::CatMovement& Cat();
    // The names of the shown objects among a CatSkin's accessories or trails.
    static std::vector<std::string> ShownAccessories(const game::CatSkin& skin);
    static std::vector<std::string> ShownTrails(const game::CatSkin& skin);
    // The popup object under the level UI at `path` is active in the hierarchy.
    bool UiShown(const std::string& path);
    std::vector<std::string> Rewarded() const { return ads->Positions("rewarded"); }
};

}  // namespace skintest
