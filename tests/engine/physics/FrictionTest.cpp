// How far a body slides before friction stops it. Every collider has friction 0.6 and a touching
// pair combines its two values by their average (0.6), not by their product (0.36), so a body
// launched at speed v stops after v² / (2 · 0.6 · g) on any surface, whatever the two shapes are.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

class FrictionTest : public PhysicsFixture {};

// Each case builds its own floor and slider, lets them settle, launches the slider along x and
// steps until it stops, then compares the distance with the formula. The floors all have their top
// face at y = 0.
TEST_F(FrictionTest, ASlidingBodyStopsWhereTheAveragedFrictionSaysForEveryPair) {
    enum class Floor { StaticBox, Tiles, KinematicSlab, RestingHeavyBody };
    enum class Slider { Box, Capsule };
    struct Case {
        const char* what;
        Floor floor;
        Slider slider;
        float speed;
    };
    const Case cases[] = {
        {"box on a static floor", Floor::StaticBox, Slider::Box, 3},
        {"faster box on a static floor", Floor::StaticBox, Slider::Box, 5},
        {"box over a floor of tiles", Floor::Tiles, Slider::Box, 4},
        {"capsule along its axis on a static floor", Floor::StaticBox, Slider::Capsule, 3},
        {"box on a kinematic slab", Floor::KinematicSlab, Slider::Box, 3},
        {"box on a heavy body at rest", Floor::RestingHeavyBody, Slider::Box, 3},
    };
    const float g = -Physics::gravity().y;
    const float friction = 0.6f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* root = Object("Case", Vector3::zero);
        auto floorBox = [&](const std::string& name, const Vector3& position, const Vector3& size) {
            GameObject* go = Object(name, position, Quaternion::identity, root->transform());
            AddBox(go, size);
            return go;
        };
        switch (c.floor) {
            case Floor::StaticBox:
                floorBox("Floor", {10, -0.5f, 0}, {40, 1, 4});
                break;
            case Floor::Tiles:
                // Tile centres run from x = -2 to 17 with their faces touching, so the slider
                // crosses seams on its way.
                for (int i = 0; i < 20; ++i)
                    floorBox("Tile", {static_cast<float>(i) - 2.0f, -0.5f, 0}, {1, 1, 4});
                break;
            case Floor::KinematicSlab:
                AddBody(floorBox("Slab", {10, -0.5f, 0}, {40, 1, 4}), false, true);
                break;
            case Floor::RestingHeavyBody: {
                floorBox("Ground", {10, -1.5f, 0}, {40, 1, 4});
                Rigidbody* slab = AddBody(floorBox("Slab", {10, -0.5f, 0}, {40, 1, 4}), true);
                slab->SetMass(10000);
                // Keeps the slab itself from being dragged along, which would change the slide
                // measured in world x.
                slab->SetConstraints(RigidbodyConstraints::FreezeAll);
                break;
            }
        }
        GameObject* slider = Object("Slider", Vector3::zero, Quaternion::identity, root->transform());
        if (c.slider == Slider::Box) {
            AddBox(slider, {0.5f, 0.5f, 0.5f}, {0, 0.25f, 0});
        } else {
            // Radius 0.25 and the same lift of the centre put the underside at y = 0; the capsule
            // lies along x, the way it moves.
            AddCapsule(slider, 0.25f, 1.0f, 0)->SetCenter({0, 0.25f, 0});
        }
        Rigidbody* body = AddBody(slider, true);
        // The formula is for pure sliding; a box that tips or a capsule that turns would stop
        // elsewhere.
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        Steps(25);  // settles on the floor
        const float start = body->position().x;
        body->SetVelocity({c.speed, 0, 0});
        int steps = 0;
        // At least one step runs before the speed is read, and the limit of 500 turns a slide that
        // never ends into a failure instead of a hang.
        do {
            Steps(1);
            ASSERT_LT(++steps, 500) << "still sliding at x = " << body->position().x;
        } while (body->velocity().magnitude() > 1e-3f);
        // With g at 9.81, speed 3 gives 9 / 11.772, about 0.76; the product 0.36 would give about
        // 1.27, far outside the 4% allowed.
        const float expected = c.speed * c.speed / (2 * friction * g);
        EXPECT_NEAR(body->position().x - start, expected, 0.04f * expected);
        // The next case puts its floor in the same place, so this one is removed and a step run
        // before the loop goes on.
        Object::Destroy(root);
        Steps(1);
    }
}

}  // namespace
}  // namespace physicstest
