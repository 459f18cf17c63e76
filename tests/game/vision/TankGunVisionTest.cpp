// The gun's aiming line: from the gun to the first obstacle along its forward direction, or
// rayDistance along it.
#include <gtest/gtest.h>

#include <vector>

#include "VisionFixture.h"
#include "engine/render/LineRenderer.h"
#include "game/vision/TankGunVision.h"

namespace visiontest {
namespace {

using game::TankGunVision;

class TankGunVisionTest : public VisionFixture {};

// Wall centres and the end point are offsets from the gun, so a row reads the same wherever its
// scene is placed. Each box is 1 deep along x and z, so a wall centred 4 ahead is met at 4 - 0.5 =
// 3.5.
struct AimCase {
    const char* name;
    float yaw;
    std::vector<Vector3> wallCenters;  // 1 × 2 × 1 boxes, relative to the gun
    Vector3 end;                       // relative to the gun
    const char* wallLayer = "Wall";
};

// The rows that expect 10 rely on the component's default rayDistance, since only obstacleMask is
// set here. The wall centred at 12 has its near face at 11.5, so it is out of reach.
TEST_F(TankGunVisionTest, LineEndsAtTheFirstObstacleOrAtRayDistance) {
    const AimCase cases[] = {
        {"turned 90 degrees, nothing in range", 90, {}, {10, 0, 0}},
        {"turned 90 degrees, a wall ahead", 90, {{4, 0, 0}}, {3.5f, 0, 0}},
        {"the nearest of two walls", 90, {{7, 0, 0}, {4, 0, 0}}, {3.5f, 0, 0}},
        {"a wall past rayDistance", 90, {{12, 0, 0}}, {10, 0, 0}},
        {"a wall behind the gun", 90, {{-4, 0, 0}}, {10, 0, 0}},
        {"a box on a layer outside obstacleMask", 90, {{4, 0, 0}}, {10, 0, 0}, "Default"},
        {"facing -Z", 180, {{0, 0, -6}}, {0, 0, -5.5f}},
    };
    float x = 0;
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is destroyed between cases; the 100 unit spacing keeps earlier walls out of the
        // 10 unit ray.
        const Vector3 at(x += 100, 0.5f, 2);
        for (const Vector3& center : c.wallCenters) {
            GameObject* wall = Wall(at + center, {1, 2, 1});
            // Wall() has already put the box on the "Wall" layer, so the case's own layer must be
            // set afterwards.
            wall->SetLayer(LayerMask::NameToLayer(c.wallLayer));
        }
        GameObject* gun = GameObject::Create("Gun");
        gun->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, c.yaw, 0));
        auto* line = gun->AddComponent<LineRenderer>();
        auto* vision = gun->AddComponent<TankGunVision>();
        vision->obstacleMask = LayerMask::GetMask({"Wall"});
        Step(kFrame);

        ASSERT_EQ(line->positionCount(), 2);
        EXPECT_LT(Vector3::Distance(line->GetPosition(0), at), 1e-5f);
        const Vector3 end = line->GetPosition(1);
        // By the seventh case x is around 700, where neighbouring floats are about 6e-5 apart,
        // hence a looser tolerance than for the start point.
        EXPECT_LT(Vector3::Distance(end, at + c.end), 1e-4f) << end.x << ", " << end.y << ", " << end.z;
    }
}

// The second step must move both ends: a yaw of -90 turns +Z into -X, so from x = 1 a line of
// length 4 ends at x = -3.
TEST_F(TankGunVisionTest, LineFollowsTheGunEveryFrame) {
    GameObject* gun = GameObject::Create("Gun");
    auto* line = gun->AddComponent<LineRenderer>();
    gun->AddComponent<TankGunVision>()->rayDistance = 4;
    Step(kFrame);
    EXPECT_LT(Vector3::Distance(line->GetPosition(1), {0, 0, 4}), 1e-5f);

    gun->transform()->SetPositionAndRotation({1, 0, 0}, Quaternion::Euler(0, -90, 0));
    Step(kFrame);
    EXPECT_LT(Vector3::Distance(line->GetPosition(0), {1, 0, 0}), 1e-5f);
    EXPECT_LT(Vector3::Distance(line->GetPosition(1), {-3, 0, 0}), 1e-4f);
}

TEST_F(TankGunVisionTest, GunWithoutALineSaysSoAndKeepsRunning) {
    GameObject* gun = GameObject::Create("Gun");
    gun->AddComponent<TankGunVision>();
    Step(kFrame);
    EXPECT_TRUE(log().Contains("TankGunVision on 'Gun': no LineRenderer on the object"));
}

}  // namespace
}  // namespace visiontest
