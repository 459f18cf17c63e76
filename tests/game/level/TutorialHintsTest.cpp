// The tutorial hints: the hand that traces its path and the arrow's idle nudges.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../support/RuntimeFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "game/level/HandTutorialMove.h"
#include "game/level/TutorialArrow.h"

namespace leveltest {
namespace {

class TutorialHintsTest : public testsupport::RuntimeFixture {};

void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.z, expected.z, 1e-3);
}

TEST_F(TutorialHintsTest, HandLoopsThroughItsPointsEveryTwoSecondsUntilHidden) {
    // A square of side 2 on the floor, traced from the first corner: 4 equal legs.
    const engine::Vector3 corners[] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
    engine::GameObject* hand = engine::GameObject::Create("Hand");
    hand->SetActive(false);
    auto* move = hand->AddComponent<game::HandTutorialMove>();
    for (const engine::Vector3& c : corners) {
        engine::GameObject* point = engine::GameObject::Create("Point");
        point->transform()->SetPosition(c);
        move->listPoints.push_back(point->transform());
    }
    hand->SetActive(true);

    RunFor(0.5);  // a quarter lap: the second corner
    ExpectNear(hand->transform()->position(), corners[1]);
    RunFor(0.75);  // 1.25 s: half-way along the third leg
    ExpectNear(hand->transform()->position(), {1, 0, 2});
    RunFor(0.75);  // 2 s: back at the start, and the lap starts over
    ExpectNear(hand->transform()->position(), corners[0]);
    RunFor(0.5);
    ExpectNear(hand->transform()->position(), corners[1]);

    RunFor(0.25);
    hand->SetActive(false);
    const engine::Vector3 stopped = hand->transform()->position();
    RunFor(1.0);
    ExpectNear(hand->transform()->position(), stopped);
}

TEST_F(TutorialHintsTest, ArrowFiresIdleAfterItsDelayAndThenEveryStep) {
    std::string error;
    auto controller = engine::AnimatorController::FromJson(
        nlohmann::json::parse(R"({"parameters": [{"name": "Idle", "type": "Trigger"}],
                                  "defaultState": "Point", "states": [{"name": "Point", "length": 1}]})"),
        {"Arrow", "Arrow.json"}, error);
    ASSERT_NE(controller, nullptr) << error;

    engine::GameObject* arrow = engine::GameObject::Create("Arrow");
    arrow->SetActive(false);
    engine::GameObject* model = engine::GameObject::Create("Model", arrow->transform());
    auto* animator = model->AddComponent<engine::Animator>();
    animator->controller = controller;
    auto* hint = arrow->AddComponent<game::TutorialArrow>();
    hint->animationDelay = 0.5f;
    hint->animationTimestep = 2.0f;
    arrow->SetActive(true);
    EXPECT_EQ(hint->animator.Get(), animator);

    // Nothing consumes the trigger, so it reads set from the first fire; reset it after each.
    auto fired = [&] {
        const bool set = animator->GetBool("Idle");
        animator->ResetTrigger("Idle");
        return set;
    };
    RunFor(0.45);
    EXPECT_FALSE(fired());
    RunFor(0.1);
    EXPECT_TRUE(fired()) << "after animationDelay";
    RunFor(1.9);
    EXPECT_FALSE(fired());
    RunFor(0.1);
    EXPECT_TRUE(fired()) << "then every animationTimestep";

    arrow->SetActive(false);
    arrow->SetActive(true);
    RunFor(1.0);
    EXPECT_FALSE(fired()) << "showing it again starts no second timer";
    RunFor(1.0);
    EXPECT_TRUE(fired());
}

}  // namespace
}  // namespace leveltest
