#pragma once
// Hazards and gadgets on a fresh headless Runtime with the shipped assets: the level of CatFixture
// (the "Cat" prefab at the origin, a bare level controller with its lose popup, a sound controller
// whose effects are named after their index) plus a win popup, so a won level shows it at once. The
// pieces under test come from their shipped prefabs, placed with Spawn; walls and stand-in bodies
// are built here.

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/math/Vector3.h"
#include "game/cat/CatFixture.h"

namespace gadgettest {

class GadgetFixture : public cattest::CatFixture {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    GadgetFixture();

    // An instance of the prefab `name` at `position`, turned by `yaw` degrees (0 faces +Z).
    engine::GameObject* Spawn(const std::string& name, const engine::Vector3& position, float yaw = 0);
    // A static box on `layer`.
    engine::GameObject* Wall(const engine::Vector3& center, const engine::Vector3& size,
                             const std::string& layer = "Wall");
    // A sphere of radius 0.3 with a rigid body (kinematic or not, no gravity), tagged `tag`.
    engine::GameObject* Body(const std::string& tag, const engine::Vector3& position, bool kinematic = true);
    // Puts the cat at `position` (it is not moving: nobody holds the stick).
    void PlaceCat(const engine::Vector3& position);

    // Live, active objects named `name` ("Bullet(Clone)").
    static std::vector<engine::GameObject*> Named(const std::string& name);
    // Runs frames of 1/60 s until `done` holds (true) or `limit` game seconds have passed (false).
    template <class Pred>
    bool RunUntil(Pred done, double limit) {
        const double start = engine::Time::timeAsDouble();
        while (!done()) {
            if (engine::Time::timeAsDouble() - start >= limit - 1e-9) return false;
            Step(kFrame);
        }
        return true;
    }
    static double Now() { return engine::Time::timeAsDouble(); }

    engine::GameObject* popupWin = nullptr;
};

}  // namespace gadgettest
