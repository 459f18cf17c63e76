// Winning a level: the getaway car's boarding sequence and the plain goal volume, and when either
// refuses to give a win.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "game/cat/CatMovement.h"
#include "game/gadgets/CarEnd.h"
#include "game/gadgets/GadgetFixture.h"
#include "game/level/ManagerUI.h"
#include "game/startup/UserData.h"

namespace gadgettest {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using game::ManagerUI;

// Compares rotations and not Euler numbers, so a door at 350 degrees matches an expected -10.
float AngleTo(const engine::Transform* t, const Vector3& e) {
    return Quaternion::Angle(t->localRotation(), Quaternion::Euler(e.x, e.y, e.z));
}

class CarTest : public GadgetFixture {
protected:
    // The cat is moved 7 units behind the car before the car exists, so the first frame passes
    // without a touch. The listener is also in place before that frame and stamps the time the car
    // sets off.
    CarTest() {
        PlaceCat({0, 0, -2});
        carObject = Spawn("Car", {0, 0, 5});
        car = carObject->GetComponent<game::CarEnd>();
        car->actionMoveStarted.AddListener([this] { moveStarted = Now(); });
        Step();
    }
    // Puts the cat against the car's back and runs until the level is won (or 0.2 s).
    bool Touch() {
        PlaceCat({0, 0, 2.8f});
        return RunUntil([] { return ManagerUI::isWin; }, 0.2);
    }
    game::CarEnd* car = nullptr;
    GameObject* carObject = nullptr;
    // Negative until actionMoveStarted fires; the refusal cases read it as "never drove off".
    double moveStarted = -1;
};

TEST_F(CarTest, WhileItWaitsTheCarBobs) {
    // Both start outside the expected 0 to 0.05 range on the far side, so the first sample
    // replaces them.
    float low = 1, high = -1;
    for (int i = 0; i < 30; ++i) {
        Step();
        low = std::min(low, carObject->transform()->localPosition().y);
        high = std::max(high, carObject->transform()->localPosition().y);
    }
    EXPECT_NEAR(low, 0, 0.01f);
    EXPECT_NEAR(high, 0.05f, 0.01f);
}

TEST_F(CarTest, TheCatBoardsTheDoorsCloseTheCarDrivesOffAndTheWinPopupComesAfterAboutOnePointFour) {
    // The count is static and may not start at zero, so the test checks its growth.
    const int levelCount = game::UserData::levelCount;
    ASSERT_TRUE(Touch());
    // The win flag is set at the touch, well before the popup; the later times are all measured
    // from here.
    const double touched = Now();
    EXPECT_FALSE(movement->allowControl);
    EXPECT_TRUE(CatAnimator()->IsInState("Jump_Start"));
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{2});

    // Runs to 0.32 s after the touch, just past the 0.3 s at which the doors should stand open.
    RunFor(0.3 - (Now() - touched) + 0.02);
    EXPECT_LT(AngleTo(car->door1.Get(), game::CarEnd::kDoor1Open), 0.5f);
    EXPECT_LT(AngleTo(car->door2.Get(), game::CarEnd::kDoor2Open), 0.5f);
    // The cat faces the seat (it was behind the car, so it looks along +Z).
    EXPECT_NEAR(cat->transform()->forward().z, 1, 1e-3);

    ASSERT_TRUE(RunUntil([&] { return !cat->activeSelf(); }, 1));
    EXPECT_NEAR(Now() - touched, 0.9, 2 * kFrame) << "doors open, the cat in, doors closed";
    EXPECT_LT(Vector3::Distance(cat->transform()->position(), car->catTargetPosition->position()), 0.06f);
    EXPECT_LT(AngleTo(car->door1.Get(), game::CarEnd::kDoor1Closed), 0.5f);
    EXPECT_LT(AngleTo(car->door2.Get(), game::CarEnd::kDoor2Closed), 0.5f);
    EXPECT_NEAR(moveStarted - touched, 0.9, 2 * kFrame) << "actionMoveStarted as the car sets off";
    EXPECT_FALSE(popupWin->activeSelf());

    // Read as the car sets off, so the check below holds even if the target were to move along
    // with the car.
    const Vector3 driveTo = car->carTargetPosition->position();
    ASSERT_TRUE(RunUntil([&] { return popupWin->activeSelf(); }, 1));
    // 0.9 s of boarding plus a drive of about 0.5 s, give or take two frames.
    EXPECT_NEAR(Now() - touched, 1.4, 2 * kFrame);
    EXPECT_NEAR(carObject->transform()->position().z, driveTo.z, 1e-3);
    EXPECT_EQ(game::UserData::levelCount, levelCount + 1);

    // Nothing runs twice.
    RunFor(1.0);
    EXPECT_EQ(game::UserData::levelCount, levelCount + 1);
    EXPECT_EQ(SoundsPlayed().front(), 2);
}

// The set-up is a plain function pointer, so the lambdas below cannot capture; they reach the
// level through static flags and the cat through the argument.
struct RefusalCase {
    const char* name;
    void (*before)(game::CatMovement&);
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class CarRefusalTest : public CarTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CarRefusalTest, TheCarDoesNotTakeACatThatCannotWin) {
    GetParam().before(*movement);
    // The AlreadyWon case sets the flag itself, so the test asks that it stays unchanged, not that
    // it is false.
    const bool wonBefore = ManagerUI::isWin;
    PlaceCat({0, 0, 2.8f});
    // Longer than the 1.4 s a full boarding takes, so a win that did start would have shown its
    // popup by now.
    RunFor(2.0);
    EXPECT_EQ(ManagerUI::isWin, wonBefore);
    EXPECT_TRUE(cat->activeSelf()) << "not boarded";
    EXPECT_FALSE(popupWin->activeSelf());
    EXPECT_LT(moveStarted, 0);
    EXPECT_LT(AngleTo(car->door2.Get(), game::CarEnd::kDoor2Closed), 0.5f) << "the doors never opened";
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, CarRefusalTest,
    ::testing::Values(RefusalCase{"LevelLost", [](game::CatMovement&) { ManagerUI::isLose = true; }},
                      // Caught, and the lose flag not set yet (it comes with the catch clip).
                      RefusalCase{"CatCaught", [](game::CatMovement& cat) { cat.OnCatched(); }},
                      RefusalCase{"AlreadyWon", [](game::CatMovement&) { ManagerUI::isWin = true; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarTest, ABodyTaggedWinCheckerIsDestroyedAndWinsNothing) {
    // A Ref tests false once its object is destroyed, which a raw pointer could not tell.
    engine::Ref<GameObject> checker = Body("WinChecker", {0, 0.5f, 2.9f});
    RunFor(0.1);
    EXPECT_FALSE(checker);
    EXPECT_FALSE(ManagerUI::isWin);
    EXPECT_TRUE(SoundsPlayed().empty());
}

class GoalVolumeTest : public GadgetFixture {
protected:
    // The goal is spawned at the origin, where the fixture puts the cat, so the cat has to leave
    // first or it would begin the test on the goal.
    GoalVolumeTest() {
        PlaceCat({0, 0, -4});
        Spawn("WinGoal", {0, 0, 0});
        Step();
    }
};

TEST_F(GoalVolumeTest, SteppingOnItWinsAtOnceAndTheWinPopupComesAQuarterSecondLater) {
    const int levelCount = game::UserData::levelCount;
    PlaceCat({0, 0, 0});
    ASSERT_TRUE(RunUntil([] { return ManagerUI::isWin; }, 0.1));
    const double won = Now();
    EXPECT_TRUE(movement->allowControl) << "the cat keeps control until the popup";
    ASSERT_TRUE(RunUntil([&] { return popupWin->activeSelf(); }, 0.5));
    // The popup is only looked for between frames, so it may be seen up to one frame late; the
    // 1e-6 absorbs rounding.
    EXPECT_NEAR(Now() - won, 0.25, kFrame + 1e-6);
    EXPECT_FALSE(movement->allowControl);

    // Off the goal and on again: still one win.
    PlaceCat({0, 0, -4});
    RunFor(0.1);
    PlaceCat({0, 0, 0});
    // Twice the popup's delay, which gives a second win time to raise the count.
    RunFor(0.5);
    EXPECT_EQ(game::UserData::levelCount, levelCount + 1);
}

TEST_F(GoalVolumeTest, ALostLevelIsNotWonOnTheGoal) {
    ManagerUI::isLose = true;
    PlaceCat({0, 0, 0});
    RunFor(0.5);
    EXPECT_FALSE(ManagerUI::isWin);
    EXPECT_FALSE(popupWin->activeSelf());
    // A win takes control away when its popup opens, so control still being there shows that no
    // win sequence ran.
    EXPECT_TRUE(movement->allowControl);
}

}  // namespace
}  // namespace gadgettest
