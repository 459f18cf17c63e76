// The rigid-body move tween: a kinematic body walked to a point, stopped by killing the body's
// tweens without touching its transform's.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/physics/RigidbodyTweens.h"
#include "engine/tween/Tweens.h"

namespace physicstest {
namespace {

class RigidbodyTweenTest : public PhysicsFixture {};

TEST_F(RigidbodyTweenTest, MovesTheBodyThroughItsPhysicsSteps) {
    GameObject* guard = Object("Guard", Vector3::zero);
    AddCapsule(guard, 0.5f, 2.0f);
    Rigidbody* rb = AddBody(guard, false, true);
    bool done = false;
    Tweens::Move(rb, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    Steps(25);  // half way
    EXPECT_NEAR(guard->transform()->position().x, 2.0f, 0.1f);
    Steps(27);  // the last move lands at the step after the tween ends; one more step at rest
    EXPECT_TRUE(done);
    EXPECT_NEAR(guard->transform()->position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 1e-3f) << "the body stops where the tween ends";
}

TEST_F(RigidbodyTweenTest, KillingTheBodysTweensLeavesTheTransformsAlone) {
    GameObject* guard = Object("Guard", Vector3::zero);
    AddCapsule(guard, 0.5f, 2.0f);
    Rigidbody* rb = AddBody(guard, false, true);
    TweenHandle walk = Tweens::Move(rb, {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    TweenHandle turn = Tweens::Rotate(guard->transform(), {0, 90, 0}, 1.0f);
    EXPECT_EQ(Tweens::Kill(guard->transform()), 1);
    EXPECT_TRUE(walk.IsActive());
    EXPECT_FALSE(turn.IsActive());
    Steps(10);
    EXPECT_EQ(Tweens::Kill(rb), 1);
    const float stoppedAt = guard->transform()->position().x;
    EXPECT_GT(stoppedAt, 0.2f);
    Steps(10);
    EXPECT_NEAR(guard->transform()->position().x, stoppedAt, 0.1f) << "at most the last move still lands";
    EXPECT_FALSE(walk.IsActive());
    EXPECT_FALSE(Tweens::Move(static_cast<Rigidbody*>(nullptr), Vector3::zero, 1.0f).IsActive());
}

}  // namespace
}  // namespace physicstest
