// The gun: its burst rhythm, and the "Shoot" animation's event making a bullet at the muzzle.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/gadgets/GadgetFixture.h"
#include "game/hazards/AutoGun.h"
#include "game/hazards/BulletController.h"

namespace gadgettest {
namespace {

using engine::GameObject;
using engine::Vector3;

struct BurstCase {
    const char* name;
    float step;
    float pause;
    int shots;
    std::vector<double> expected;  // game seconds after the gun starts
};

void PrintTo(const BurstCase& c, std::ostream* os) {
    *os << c.name;
}

class AutoGunBurstTest : public GadgetFixture, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(AutoGunBurstTest, FiresItsBurstsAtTheirTimes) {
    const BurstCase& c = GetParam();
    PlaceCat({0, 0, -30});
    // Facing a wall right in front, so no bullet outlives its shot.
    GameObject* gun = Spawn("Gun", {0, 0, 0});
    Wall({0, 0.7f, 2}, {3, 2, 0.5f});
    auto* autoGun = gun->GetComponent<game::AutoGun>();
    autoGun->_shootingTimeStep = c.step;
    autoGun->_delayTimeShot = c.pause;
    autoGun->_maxShootInTime = c.shots;

    // A shot is the count going up (it falls back to 0 after each pause).
    std::vector<double> times;
    const double start = Now();
    int last = 0;
    const double until = c.expected.back() + 0.1;
    while (Now() - start < until) {
        Step(0.01);
        if (autoGun->countShoot > last) times.push_back(Now() - start);
        last = autoGun->countShoot;
    }
    ASSERT_EQ(times.size(), c.expected.size());
    for (size_t i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], c.expected[i], 0.011) << "shot " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Rhythms, AutoGunBurstTest,
    ::testing::Values(BurstCase{"Defaults", 0.2f, 1.5f, 4, {0.2, 0.4, 0.6, 0.8, 2.5, 2.7, 2.9, 3.1, 4.8}},
                      BurstCase{"SingleShots", 0.1f, 0.4f, 1, {0.1, 0.6, 1.1, 1.6}},
                      BurstCase{"LongSteps", 0.5f, 0.25f, 2, {0.5, 1.0, 1.75, 2.25}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoGunBurstTest, TheShootEventMakesABulletAtTheMuzzleFacingTheGunsWay) {
    PlaceCat({0, 0, -30});
    GameObject* gun = Spawn("Gun", {1, 0, 2}, 90);
    const engine::Transform* muzzle = gun->transform()->Find("Model/Muzzle");
    ASSERT_NE(muzzle, nullptr);

    ASSERT_TRUE(RunUntil([] { return !Named("Bullet(Clone)").empty(); }, 0.5));
    EXPECT_NEAR(Now(), 0.25, 0.02) << "the first shot at 0.2 s, the bullet at the clip's event 0.05 s later";
    GameObject* bullet = Named("Bullet(Clone)")[0];
    ASSERT_NE(bullet->GetComponent<game::BulletController>(), nullptr);
    const Vector3 forward = bullet->transform()->forward();
    EXPECT_NEAR(forward.x, 1, 1e-4);
    EXPECT_NEAR(forward.z, 0, 1e-4);
    // It left the muzzle at most a frame ago, at 4 units a second along +X.
    const Vector3 offset = bullet->transform()->position() - muzzle->position();
    EXPECT_NEAR(offset.z, 0, 1e-4);
    EXPECT_NEAR(offset.y, 0, 1e-4);
    EXPECT_GE(offset.x, -1e-4);
    EXPECT_LE(offset.x, 4 * kFrame + 1e-4);
}

}  // namespace
}  // namespace gadgettest
