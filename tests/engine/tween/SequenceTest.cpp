// Sequences: the timeline of appended, joined and inserted tweens, intervals and callbacks;
// loops; and ending a sequence.
#include <gtest/gtest.h>

#include "TweenTestSupport.h"

using namespace engine;
using tweentest::TweenTest;

namespace {

using SequenceTest = TweenTest;
using Events = std::vector<std::string>;

// Plays in quarter-second frames, so a time on the timeline maps to a frame: 0.25 s is frame 1,
// 1.5 s is frame 6 and 2.5 s is frame 10. The frame tags in the recorded events rest on this, so
// changing a step here moves them.
TEST_F(SequenceTest, TimelineOfAppendJoinIntervalAndCallbacks) {
    Transform* panel = MakeObject("Panel");
    Sequence seq = Tweens::Sequence();
    seq.Append(Tweens::MoveX(panel, 2, 1.0f).SetEase(Ease::Linear).OnStart(Record("move start")))  // 0 .. 1
        .Join(Tweens::Scale(panel, 3, 0.5f).SetEase(Ease::Linear))                                 // 0 .. 0.5
        .AppendInterval(0.5f)                                                                      // 1 .. 1.5
        .AppendCallback(Record("callback"))                                                        // 1.5
        .Append(Tweens::MoveY(panel, 4, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f))                // 2 .. 2.5
        .InsertCallback(0.25f, Record("early callback"));
    seq.OnComplete(Record("sequence complete"));
    // Joined tweens and inserted callbacks lie inside time already taken and add nothing. The
    // appended parts give 1 + 0.5 + 0 + (0.5 delay + 0.5) = 2.5.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

    Step(0.25);
    // A quarter of the move from 0 to 2 is 0.5, while the joined scale is already halfway from 1
    // to 3, so it reads 2.
    EXPECT_EQ(panel->position(), Vector3(0.5f, 0, 0));
    EXPECT_EQ(panel->localScale(), Vector3(2, 2, 2));
    Play(0.75);
    EXPECT_EQ(panel->position(), Vector3(2, 0, 0));
    EXPECT_EQ(panel->localScale(), Vector3(3, 3, 3));
    Play(0.5);  // 1.5: the callback
    Play(0.5);  // 2: the nested tween's own delay was a gap before it; it starts now
    EXPECT_EQ(panel->position(), Vector3(2, 0, 0));
    Step(0.25);
    EXPECT_EQ(panel->position(), Vector3(2, 2, 0));
    Step(0.25);
    EXPECT_EQ(panel->position(), Vector3(2, 4, 0));
    EXPECT_FALSE(seq.IsActive());
    // Within frame 1 the tween starting at 0 reports before the callback at 0.25: one frame that
    // crosses several points fires them in timeline order.
    EXPECT_EQ(events, (Events{"1:move start", "1:early callback", "6:callback", "10:sequence complete"}));
}

TEST_F(SequenceTest, EachTweenStartsFromWhereThePreviousOneLeftTheObject) {
    Transform* cat = MakeObject("Cat");
    Sequence seq = Tweens::Sequence();
    // Both moves are created while the cat is at the origin, but the second must read its start
    // only when its turn comes. At 1.5 s it is halfway from (2, 0, 0) to (2, 2, 0); a start read
    // at creation would give (1, 1, 0).
    seq.Append(Tweens::Move(cat, Vector3(2, 0, 0), 1.0f).SetEase(Ease::Linear))
        .Append(Tweens::Move(cat, Vector3(2, 2, 0), 1.0f).SetEase(Ease::Linear));
    Play(1.5);
    EXPECT_EQ(cat->position(), Vector3(2, 1, 0));
}

TEST_F(SequenceTest, RestartLoopsRewindTheTweensAndReplayTheCallbacks) {
    float a = -1;
    float b = -1;
    int callbacks = 0;
    int loops = 0;
    Sequence seq = Tweens::Sequence();
    // The callback sits at 1 s of a 2 s timeline, so over two loops it is due at 1 s and 3 s, and
    // the loops end at 2 s and 4 s.
    seq.Append(Tweens::Float(0, 1, 1.0f, [&](float v) { a = v; }).SetEase(Ease::Linear))
        .AppendCallback([&] { ++callbacks; })
        .Append(Tweens::Float(0, 1, 1.0f, [&](float v) { b = v; }).SetEase(Ease::Linear));
    seq.SetLoops(2, LoopType::Restart).OnStepComplete([&] { ++loops; });
    Play(1.5);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Play(1.0);  // 2.5: the second loop is half through its first tween
    EXPECT_FLOAT_EQ(a, 0.5f);
    // The first loop left b at 1, so 0 can only come from the rewind; the second tween's own turn
    // starts at 3 s.
    EXPECT_FLOAT_EQ(b, 0.0f) << "rewound to its start for the new loop";
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(callbacks, 1);
    Play(1.5);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(loops, 2);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackward) {
    Transform* popup = MakeObject("Popup");
    Sequence seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMoveX(popup, 4, 1.0f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveY(popup, 4, 1.0f).SetEase(Ease::Linear));
    // The second loop runs the timeline from 2 s back to 0. At 2.5 s it stands at 1.5, where x is
    // done and y is half undone; at 3.5 s it stands at 0.5, with y back at 0 and x at 2.
    seq.SetLoops(2, LoopType::Yoyo);
    Play(2.0);
    EXPECT_EQ(popup->localPosition(), Vector3(4, 4, 0));
    Play(0.5);
    EXPECT_EQ(popup->localPosition(), Vector3(4, 2, 0));
    Play(1.0);
    EXPECT_EQ(popup->localPosition(), Vector3(2, 0, 0));
    Play(0.5);
    EXPECT_EQ(popup->localPosition(), Vector3(0, 0, 0));
}

TEST_F(SequenceTest, TheSequenceControlsItsTweens) {
    float value = 0;
    TweenHandle nested = Tweens::Float(0, 1, 1.0f, [&](float v) { value = v; }).OnKill(Record("nested kill"));
    Sequence seq = Tweens::Sequence().Append(nested);
    // Only the sequence is put on the unscaled clock. With the time scale at 0, the nested tween
    // can move only if the sequence passes its own time down.
    seq.SetUpdate(true);
    Time::SetTimeScale(0);
    Play(0.5);
    EXPECT_GT(value, 0.0f) << "the sequence's clock drives its tweens";

    // Once nested, a tween can't be killed through its own handle: the call is logged and changes
    // nothing.
    nested.Kill();
    EXPECT_TRUE(log().Contains("TweenHandle::Kill: the tween is inside a sequence"));
    EXPECT_TRUE(nested.IsActive());
    seq.Append(Tweens::Float(0, 1, 1.0f, [](float) {}));
    EXPECT_TRUE(log().Contains("Sequence::Append: the sequence has already started"));

    seq.Kill();
    EXPECT_FALSE(nested.IsActive());
    // Killing the sequence still fires the nested tween's OnKill. The tag is 2 because Play(0.5)
    // took two frames and no frame has run since.
    EXPECT_EQ(events, (Events{"2:nested kill"}));
}

TEST_F(SequenceTest, RefusesTweensThatCannotBeNested) {
    TweenHandle started = Tweens::Float(0, 1, 1.0f, [](float) {});
    // One frame is enough to make the tween count as started, which bars it from a sequence.
    Step(0.1);
    Sequence seq =
        Tweens::Sequence().Append(started).Append(Tweens::Float(0, 1, 1.0f, [](float) {}).SetLoops(-1));
    EXPECT_TRUE(log().Contains("Sequence::Append: the tween has already started"));
    EXPECT_TRUE(log().Contains("Sequence::Append: infinite loops cannot play inside a sequence"));
    // Two accepted tweens would give 2 s, and a kept infinite loop would have no finite length.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f) << "only the looping tween, played once, went in";
}

TEST_F(SequenceTest, DestroyedTargetKillsTheWholeSequenceSilently) {
    Transform* toast = MakeObject("Toast");
    Sequence seq = Tweens::Sequence();
    seq.Append(Tweens::LocalMoveY(toast, 600, 1.5f)).AppendCallback(Record("callback"));
    seq.OnComplete(Record("complete")).OnKill(Record("kill"));
    Play(0.5);
    Object::Destroy(toast->gameObject());
    Play(0.5);
    // Brings the time played to 2 s, past the 1.5 s where the callback and completion were due, so
    // the empty event list shows that neither they nor OnKill fire after the target dies.
    Play(1.0);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_TRUE(events.empty());
}

}  // namespace
