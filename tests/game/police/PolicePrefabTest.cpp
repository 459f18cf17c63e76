// The shipped "Police" prefab: it loads quietly, its controller finds its parts where the code
// looks for them, and its vision cone and Animator are set up for the level data.
#include <gtest/gtest.h>

#include "PoliceFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/cat/CatCatchCollider.h"
#include "game/police/PoliceAnimationCallback.h"

namespace policetest {
namespace {

using game::PoliceActionType;
using game::PoliceController;
using game::PoliceMoveType;

class PolicePrefabTest : public PoliceFixture {};

TEST_F(PolicePrefabTest, GuardFindsItsPartsAndStartsQuietly) {
    PoliceController* guard = Guard(PoliceActionType::move, PoliceMoveType::yoyo, {{0, 0, 0}, {0, 0, 4}});
    ASSERT_NE(guard, nullptr);
    Step(kFrame);
    // Any warning or error captured up to the end of the first frame fails the test, with the
    // line's own text as the message.
    for (const engine::LogLine& line : log().Captured())
        EXPECT_EQ(line.type, engine::LogType::Log) << line.text;

    EXPECT_TRUE(guard->CompareTag("Police"));
    ASSERT_TRUE(guard->animator);
    // Pins the prefab's hierarchy: the Animator must sit on the first child of the guard's first
    // child, and the animation callback on that same object.
    EXPECT_EQ(guard->animator->gameObject(), guard->transform()->GetChild(0)->GetChild(0)->gameObject());
    EXPECT_NE(guard->animator->GetComponent<game::PoliceAnimationCallback>(), nullptr);
    ASSERT_TRUE(guard->rb);
    EXPECT_FLOAT_EQ(guard->rb->angularDrag(), 1.0f);
    ASSERT_TRUE(guard->fieldOfView);
    EXPECT_TRUE(static_cast<bool>(guard->fieldOfView->actionFindTarget));
    EXPECT_NE(guard->fieldOfView->gameObject(), guard->gameObject()) << "the cone sits on its own object";
    // The target mask must equal the Cat layer exactly, while the obstacle mask only has to
    // include Wall and may hold other layers.
    EXPECT_EQ(guard->fieldOfView->targetMask.value, engine::LayerMask::GetMask({"Cat"}).value);
    EXPECT_TRUE(guard->fieldOfView->obstacleMask.Contains(engine::LayerMask::NameToLayer("Wall")));
    ASSERT_TRUE(guard->goCatCatchCollider);
    EXPECT_NE(guard->goCatCatchCollider->GetComponent<game::CatCatchCollider>(), nullptr);
    EXPECT_TRUE(guard->goCatCatchCollider->activeSelf());
    ASSERT_TRUE(guard->goElectric);
    // The electric effect has to start hidden, since the out-of-action test tells the two causes
    // apart by whether it is shown.
    EXPECT_FALSE(guard->goElectric->activeSelf());
    EXPECT_TRUE(CapsuleEnabled(*guard));

    const auto* controller = guard->animator->controller.get();
    ASSERT_NE(controller, nullptr);
    for (const char* state : {"Idle", "Move", "Catch", "GetShot", "Electrized"})
        EXPECT_TRUE(guard->animator->HasState(state)) << state;
}

TEST_F(PolicePrefabTest, StateParameterPicksTheClip) {
    PoliceController* guard = Guard(PoliceActionType::lookAround, PoliceMoveType::incremental, {});
    Step(kFrame);
    // The index in this array is the value of the "state" parameter, so the order matters: 1 is
    // "Move" and 3 is "GetShot".
    const char* clips[] = {"Idle", "Move", "Catch", "GetShot", "Electrized"};
    // Counting down makes the first check need a real change of clip, from the idle start to
    // "Electrized", and ends by proving the way back to "Idle". The parameter must also survive
    // the guard's own update during the frame.
    for (int state = 4; state >= 0; --state) {
        guard->animator->SetInteger("state", state);
        Step(kFrame);
        EXPECT_TRUE(guard->animator->IsInState(clips[state])) << "state " << state;
    }
}

}  // namespace
}  // namespace policetest
