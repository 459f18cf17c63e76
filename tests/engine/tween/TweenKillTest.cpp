// Stopping tweens: by handle, by target and id, when the target dies, and from inside callbacks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "TweenTestSupport.h"

using namespace engine;
using tweentest::TweenTest;

namespace {

using Events = std::vector<std::string>;

// Stands in for another layer's component with a tweenable value (a rigid body moved to a point).
class Body : public Component {
public:
    Vector3 position;
};

// Passing the body to ToFor makes it the tween's target, which is how Tweens::Kill(body),
// IsTweening(body) and the destruction of the body find this tween.
TweenHandle MoveBody(Body* body, const Vector3& to, float duration) {
    Ref<Body> ref(body);
    return Tweens::ToFor<Vector3>(
        ref, [ref] { return ref->position; },
        [ref](Vector3 p) {
            // The write is skipped when the reference no longer yields a body, so a late update
            // can't write through a dead component.
            if (Body* b = ref.Get()) b->position = p;
        },
        to, duration);
}

// Puts two possible targets, a Transform and a Body, on one game object, so the tests can tell
// killing by target from killing by object.
class KillTest : public TweenTest {
protected:
    KillTest() {
        guard = MakeObject("Guard");
        body = guard->gameObject()->AddComponent<Body>();
    }
    // Both pointers are borrowed from the engine. Once a test has passed one to Object::Destroy
    // and the frame has ended, it must not be used again.
    Transform* guard;
    Body* body;
};

TEST_F(KillTest, KillByHandleStopsAtOnceAndTheHandleThenDoesNothing) {
    TweenHandle move = Tweens::Move(guard, Vector3(4, 0, 0), 1.0f)
                           .SetEase(Ease::Linear)
                           .OnComplete(Record("complete"))
                           .OnKill(Record("kill"));
    Step(0.25);
    move.Kill();
    EXPECT_FALSE(move.IsActive());
    // Long enough to finish the move had it survived; x stays at 1, a quarter of the way to 4.
    Play(1.0);
    EXPECT_FLOAT_EQ(guard->position().x, 1.0f);
    move.Kill();
    move.Complete();
    // Setters on a dead handle still return a handle, so a chain runs through without effect: the
    // late OnKill is never recorded.
    move.SetDelay(1).OnKill(Record("late")).Play();
    EXPECT_EQ(events, (Events{"1:kill"}));
    EXPECT_EQ(move.ElapsedPercentage(), 0.0f);
}

TEST_F(KillTest, KillWithCompleteJumpsToTheEndFirst) {
    TweenHandle move = Tweens::Move(guard, Vector3(4, 0, 0), 1.0f)
                           .SetDelay(5)
                           .OnStart(Record("start"))
                           .OnUpdate(Record("update"))
                           .OnComplete(Record("complete"))
                           .OnKill(Record("kill"));
    Step(0.25);  // still waiting out the delay
    // Completing skips the 4.75 s of delay still left, yet the callbacks run in their usual order,
    // with the start first, all within frame 1.
    move.Kill(true);
    EXPECT_EQ(guard->position(), Vector3(4, 0, 0));
    EXPECT_EQ(events, (Events{"1:start", "1:update", "1:complete", "1:kill"}));
}

TEST_F(KillTest, KillByTargetSparesTweensOfOtherTargets) {
    int bodyCompletions = 0;
    Tweens::LookAt(guard, Vector3(5, 0, 5), 0.3f);
    Tweens::LocalRotate(guard, Vector3(0, 90, 0), 1.0f);
    MoveBody(body, Vector3(0, 0, 3), 1.0f).OnComplete([&] { ++bodyCompletions; });
    EXPECT_TRUE(Tweens::IsTweening(guard));
    EXPECT_TRUE(Tweens::IsTweening(body));

    // The result counts the tweens killed: the look-at and the rotation. The body's tween lives on
    // although its component sits on the same game object.
    EXPECT_EQ(Tweens::Kill(guard), 2) << "the transform's tweens only";
    EXPECT_FALSE(Tweens::IsTweening(guard));
    EXPECT_TRUE(Tweens::IsTweening(body));
    Play(1.0);
    EXPECT_EQ(bodyCompletions, 1);
    EXPECT_EQ(body->position, Vector3(0, 0, 3));
    EXPECT_TRUE(guard->rotation().Equals(Quaternion::identity)) << "killed before its first update";
}

TEST_F(KillTest, KillByTargetWithCompleteAndByIdAndCustomTarget) {
    float fill = 0;
    float alpha = 1;
    Tweens::Move(guard, Vector3(1, 1, 1), 1.0f);
    // A plain Float tween has no object of its own, so without this tag Kill(body) below would not
    // find it.
    Tweens::Float(1, 0, 1.0f, [&](float v) { alpha = v; }).SetTarget(body);
    Tweens::Float(0, 1, 1.0f, [&](float v) { fill = v; }).SetId("loading bar");

    EXPECT_EQ(Tweens::Kill(guard, true), 1);
    EXPECT_EQ(guard->position(), Vector3(1, 1, 1));
    EXPECT_TRUE(Tweens::IsTweening("loading bar"));
    EXPECT_EQ(Tweens::Kill("loading bar", true), 1);
    EXPECT_EQ(fill, 1.0f);
    EXPECT_FALSE(Tweens::IsTweening("loading bar"));
    EXPECT_EQ(Tweens::Kill(body), 1) << "SetTarget tags a tween with any object";
    // The cast selects the overload for objects, since Kill also accepts an id. A null target
    // matches nothing and counts 0.
    EXPECT_EQ(Tweens::Kill(static_cast<Object*>(nullptr)), 0);
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0u);
    // No frame has run and this tween was killed without completing, so its setter never changed
    // the value.
    EXPECT_EQ(alpha, 1.0f);
}

TEST_F(KillTest, DestroyedTargetKillsItsTweensSilently) {
    TweenHandle bodyMove = MoveBody(body, Vector3(0, 0, 3), 1.0f)
                               .OnComplete(Record("body complete"))
                               .OnKill(Record("body kill"));
    TweenHandle turn = Tweens::LocalRotate(guard, Vector3(0, 90, 0), 2.0f)
                           .OnComplete(Record("turn complete"))
                           .OnKill(Record("turn kill"));
    Step(0.25);
    Object::Destroy(body);  // the component goes at the end of this frame; the transform stays
    Step(0.25);
    // The body is gone only after the second frame, so it takes a third for the system to notice.
    // At 0.75 s the 1 s move can't have ended by itself.
    Step(0.25);
    EXPECT_FALSE(bodyMove.IsActive());
    EXPECT_TRUE(turn.IsActive());

    Object::Destroy(guard->gameObject());
    Step(0.25);
    Step(0.25);
    EXPECT_FALSE(turn.IsActive());
    // The streamed message is evaluated only on failure, when the list is not empty and front() is
    // valid.
    EXPECT_TRUE(events.empty()) << events.front();
    EXPECT_FALSE(log().Contains("Tween"));
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0u);
}

TEST_F(KillTest, CallbacksMayKillTweensWhileTheSystemUpdates) {
    float later = -1;
    TweenHandle victim;
    // The victim is assigned after this tween is created, so the lambda captures the handle by
    // reference. Creation order matters: this tween updates first and kills the other before its
    // turn.
    Tweens::Float(0, 1, 1.0f, [](float) {}).OnUpdate([&] { victim.Kill(); });
    victim = Tweens::Float(0, 1, 1.0f, [&](float v) { later = v; }).OnKill(Record("victim kill"));

    TweenHandle suicidal;
    suicidal = Tweens::Float(0, 1, 0.25f, [](float) {})
                   .OnUpdate([&] { suicidal.Kill(); })
                   .OnComplete(Record("suicidal complete"))
                   .OnKill(Record("suicidal kill"));

    Tweens::Float(0, 1, 0.25f, [](float) {
    }).OnComplete([] {
          // Kills every tween, including the one whose callback is running. Each OnKill must still
          // fire just once, the bystander's even though its turn had not come.
          Tweens::KillAll();
      }).OnKill(Record("sweeper kill"));
    Tweens::Float(0, 1, 1.0f, [](float) {}).OnKill(Record("bystander kill"));

    Step(0.25);
    EXPECT_EQ(later, -1) << "killed before its turn in the same update";
    EXPECT_EQ(events, (Events{"1:victim kill", "1:suicidal kill", "1:sweeper kill", "1:bystander kill"}));
    EXPECT_EQ(TweenSystem::Current().ActiveCount(), 0u);
}

TEST_F(KillTest, ThrowingCallbackIsLoggedAndOthersKeepPlaying) {
    float other = 0;
    // The exception must not leave the update loop. The second tween, later in creation order,
    // still has to reach 1 on the next frame.
    Tweens::Float(0, 1, 0.25f, [](float) {}).OnComplete([] { throw std::runtime_error("boom"); });
    Tweens::Float(0, 1, 0.5f, [&](float v) { other = v; });
    Step(0.25);
    Step(0.25);
    EXPECT_TRUE(log().Contains("Tween callback failed: boom"));
    EXPECT_EQ(other, 1.0f);
}

TEST_F(KillTest, MissingTransformIsReportedAndGivesADeadHandle) {
    TweenHandle move = Tweens::Move(nullptr, Vector3::one, 1.0f).OnComplete(Record("complete"));
    EXPECT_TRUE(log().Contains("Tweens::Move: no transform to tween"));
    EXPECT_FALSE(move.IsActive());
    // Even completing a dead handle fires no callback, so code that chains on a failed call needs
    // no check of its own.
    move.Kill(true);
    Play(1.0);
    EXPECT_TRUE(events.empty());
}

}  // namespace
