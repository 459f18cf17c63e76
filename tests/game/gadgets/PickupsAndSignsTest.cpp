// The pickups that change what the cat can do (walls it walks through, the hiding box), the spinning
// decoration, and the billboard with its ad placement.
#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/cat/CatMovement.h"
#include "game/gadgets/AdsPlacement.h"
#include "game/gadgets/AnimationRotate.h"
#include "game/gadgets/BillBoardCam.h"
#include "game/gadgets/GadgetFixture.h"
#include "game/level/ManagerUI.h"

namespace gadgettest {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

class PickupsTest : public GadgetFixture {
protected:
    // Holds the stick north for `seconds` and returns how far north the cat got.
    float WalkNorth(double seconds) {
        // The stick stays where it is put, so it is released after the run; otherwise the cat
        // would go on walking during later waits.
        Stick(Vector2(0, 1));
        RunFor(seconds);
        Stick(Vector2::zero);
        // This is the absolute Z and not the distance of this walk. A second call goes on from
        // where the first one stopped.
        return cat->transform()->position().z;
    }
};

TEST_F(PickupsTest, ThePassThroughPickupOpensEveryPassThroughWallToTheCatAndNoOtherWall) {
    PlaceCat({0, 0, 0});
    GameObject* through = Spawn("ThroughWall", {0, 0.75f, 2});
    // Off to the side at x 4, out of the cat's way. It is there only for the layer check after the
    // pickup.
    GameObject* plain = Wall({4, 0.75f, 2}, {2, 1.5f, 0.5f});
    EXPECT_LT(WalkNorth(1.0), 1.6f) << "solid at first";

    // Spawned right where the cat stopped, so it is collected without another walk. The Ref turns
    // false once the object is destroyed, which is how the test sees that it was used up.
    Ref<GameObject> pickup = Spawn("ThroughWallItem", cat->transform()->position());
    RunFor(0.1);
    EXPECT_FALSE(pickup);
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{3});
    // Layers decide which walls the cat passes, so the pickup must leave an ordinary wall on its
    // own layer.
    EXPECT_EQ(through->layer(), engine::LayerMask::NameToLayer("ThroughWall"));
    EXPECT_EQ(plain->layer(), engine::LayerMask::NameToLayer("Wall"));
    EXPECT_GT(WalkNorth(1.0), 3.0f) << "through the wall";
}

TEST_F(PickupsTest, TheHidingBoxPickupGivesTheCatItsBox) {
    PlaceCat({0, 0, -3});
    Ref<GameObject> pickup = Spawn("HidingBoxItem", {0, 0, 0});
    // A step with the cat three units away shows that the mere presence of the pickup gives
    // nothing; only contact does.
    Step();
    EXPECT_FALSE(movement->isUseHiding);
    PlaceCat({0, 0, 0});
    RunFor(0.1);
    EXPECT_TRUE(movement->isUseHiding);
    EXPECT_FALSE(pickup);
}

// A rotateSpeed of 100 gives 2 degrees a frame, so three frames of very different length give 6.
// Scaling by frame time would instead give about 1.67 degrees for the first frame and 6.67 for the
// second.
TEST_F(PickupsTest, TheDecorationTurnsAFixedAngleEachFrameWhateverTheFrameTime) {
    GameObject* spinner = GameObject::Create("Spinner");
    spinner->AddComponent<game::AnimationRotate>()->rotateSpeed = 100;
    Step(1.0 / 60);
    EXPECT_NEAR(spinner->transform()->eulerAngles().y, 2, 1e-3);
    Step(1.0 / 15);
    Step(0.001);
    EXPECT_NEAR(spinner->transform()->eulerAngles().y, 6, 1e-3);
}

class BillBoardTest : public GadgetFixture {
protected:
    // The tagged camera exists before any billboard takes its first step, so there is a main
    // camera for the canvas to pick up.
    BillBoardTest() {
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        PlaceCat({0, 0, -10});
    }
};

TEST_F(BillBoardTest, TheBillboardSeesTheMainCameraAndItsPlacementIsSpawnedIntoItsSlot) {
    GameObject* board = Spawn("BillBoard", {0, 2, 5});
    Step();
    auto* billboard = board->GetComponent<game::BillBoardCam>();
    EXPECT_EQ(game::BillBoardCam::instance.Get(), billboard);
    ASSERT_TRUE(billboard->_canvas);
    EXPECT_EQ(billboard->_canvas->worldCamera.Get(), engine::Camera::main());

    auto* placement = board->GetComponent<game::AdsPlacement>();
    ASSERT_TRUE(placement->adsBillBoard);
    engine::Transform* spawned = placement->adsBillBoard->transform();
    // Parented to the slot with a zero offset, unit scale and no rotation of its own, the ad takes
    // its whole placement from the slot.
    EXPECT_EQ(spawned->parent(), placement->adsPlacement.Get());
    EXPECT_EQ(spawned->localPosition(), Vector3::zero);
    EXPECT_EQ(spawned->localScale(), Vector3::one);
    EXPECT_LT(engine::Quaternion::Angle(spawned->localRotation(), engine::Quaternion::identity), 1e-3f);
    EXPECT_EQ(placement->adsBillBoard->name(), "AdsPlacement(Clone)");
}

TEST_F(BillBoardTest, APlacementSetByTheLevelIsKept) {
    GameObject* board = Spawn("BillBoard", {0, 2, 5});
    auto* placement = board->GetComponent<game::AdsPlacement>();
    GameObject* own = GameObject::Create("LevelAd", placement->adsPlacement.Get());
    // Assigned before the first step, which is when an empty field would be filled. The search for
    // a clone proves that none was spawned and then ignored.
    placement->adsBillBoard = own;
    Step();
    EXPECT_EQ(placement->adsBillBoard.Get(), own);
    EXPECT_TRUE(Named("AdsPlacement(Clone)").empty());
}

TEST_F(BillBoardTest, TheNewestBillboardWinsAndTheLevelUiHidesItWhenTheLevelIsLost) {
    GameObject* first = Spawn("BillBoard", {-3, 2, 5});
    // Held as a Ref because the component is destroyed during the test; a plain pointer could not
    // be asked about that afterwards.
    Ref<game::BillBoardCam> older = first->GetComponent<game::BillBoardCam>();
    GameObject* second = Spawn("BillBoard", {3, 2, 5});
    Step();
    EXPECT_FALSE(older) << "the older component is destroyed";
    EXPECT_TRUE(first) << "its object stays";
    EXPECT_EQ(game::BillBoardCam::instance.Get(), second->GetComponent<game::BillBoardCam>());

    // The UI hides the object of the current instance only. The first board no longer has that
    // component, so it stays visible.
    ui->ShowPopupLose();
    EXPECT_FALSE(second->activeSelf());
    EXPECT_TRUE(first->activeSelf());
}

}  // namespace
}  // namespace gadgettest
