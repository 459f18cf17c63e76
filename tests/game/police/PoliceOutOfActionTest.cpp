// A guard put out of action by a bullet or an electric trap: it stops where it is, stops looking,
// lets bullets through and never catches again.
#include <gtest/gtest.h>

#include <ostream>

#include "PoliceFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/cat/CatMovement.h"

namespace policetest {
namespace {

using engine::Vector3;
using game::PoliceActionType;
using game::PoliceController;
using game::PoliceMoveType;

struct DieCase {
    const char* what;
    void (PoliceController::*hit)();
    int state;
    bool electricShown;
};

void PrintTo(const DieCase& c, std::ostream* os) {
    *os << c.what;
}
class PoliceOutOfActionTest : public PoliceFixture, public ::testing::WithParamInterface<DieCase> {};

TEST_P(PoliceOutOfActionTest, StopsWalkingAndLooking) {
    const DieCase& c = GetParam();
    PoliceController* guard = Guard(PoliceActionType::move, PoliceMoveType::yoyo, {{0, 0, 0}, {0, 0, 20}});
    guard->moveSpeed = 2;
    guard->rotateDelay = 0;
    Run(2);
    ASSERT_EQ(State(*guard), 1) << "walking when hit";
    (guard->*c.hit)();
    const Vector3 where = guard->transform()->position();
    EXPECT_EQ(State(*guard), c.state) << c.what;
    EXPECT_TRUE(guard->CompareTag("BulletCanPass")) << c.what;
    EXPECT_FALSE(CapsuleEnabled(*guard)) << c.what;
    EXPECT_FALSE(Shown(guard->goCatCatchCollider)) << c.what;
    EXPECT_FALSE(guard->fieldOfView->gameObject()->activeSelf()) << c.what;
    EXPECT_EQ(Shown(guard->goElectric), c.electricShown) << c.what;
    EXPECT_TRUE(engine::HasConstraint(guard->rb->constraints(), engine::RigidbodyConstraints::FreezeRotation))
        << c.what;

    // A cat walking right in front of it is left alone, and the guard stays put.
    game::CatMovement* cat = Cat(where + Vector3(0, 0.3f, 2));
    Run(2);
    EXPECT_FALSE(cat->isCatched) << c.what;
    EXPECT_FALSE(guard->isCatched) << c.what;
    EXPECT_NEAR(Vector3::Distance(guard->transform()->position(), where), 0, 0.05) << c.what;
    EXPECT_EQ(State(*guard), c.state) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Causes, PoliceOutOfActionTest,
                         ::testing::Values(DieCase{"shot", &PoliceController::OnGetShot, 3, false},
                                           DieCase{"electrocuted", &PoliceController::OnElectrized, 4,
                                                   true}));

}  // namespace
}  // namespace policetest
