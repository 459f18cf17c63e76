// When tweens start, update and finish: delays, loops, callbacks, clocks and tweens created by
// callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TweenTestSupport.h"

using namespace engine;
using tweentest::TweenTest;

namespace {

using TimingTest = TweenTest;
using Events = std::vector<std::string>;

// One tween timed in whole frames. Delay and duration are floats while the frame time is a double,
// which is what makes the tenths cases hard.
struct CompletionCase {
    const char* name;
    float delay;
    float duration;
    double frameTime;
    int completionFrame;  // the first frame whose accumulated time reaches delay + duration
};

TEST_F(TimingTest, CompletesOnTheFirstFrameReachingDelayPlusDurationOnTheExactEndValue) {
    // With a delay of 0.15 and a duration of 0.2 the end is at 0.35, first reached by frame 4 at
    // 0.4; dropping the 0.05 left over from the delay would make it frame 5. Three steps of 0.1
    // add up to slightly less than 0.3f, since the float lies about 1e-8 above 0.3, so the
    // comparison needs a small tolerance to finish on frame 3.
    const CompletionCase cases[] = {
        {"quarter steps", 0.0f, 1.0f, 0.25, 4},
        {"delay then duration", 0.5f, 1.0f, 0.25, 6},
        {"delay overflow carries into the tween", 0.15f, 0.2f, 0.1, 4},
        {"tenths summing a hair short of 0.3", 0.0f, 0.3f, 0.1, 3},
        {"tenths with a delay", 0.3f, 0.3f, 0.1, 6},
        {"sixtieths", 0.0f, 1.0f, 1.0 / 60.0, 60},
        {"zero duration", 0.0f, 0.0f, 0.1, 1},
        {"zero duration after a delay", 0.2f, 0.0f, 0.1, 2},
        {"one frame longer than the whole tween", 0.05f, 0.15f, 0.25, 1},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        float value = -1.0f;
        int completedAt = 0;
        // The frame counter runs on from case to case, so completion is counted from the first
        // frame of this tween, which counts as 1.
        const int firstFrame = Time::frameCount() + 1;
        TweenHandle tween = Tweens::Float(0.1f, 0.7f, c.duration, [&](float v) { value = v; })
                                .SetDelay(c.delay)
                                .OnComplete([&] { completedAt = Time::frameCount() - firstFrame + 1; });
        // The limit of 200 ends the loop if a tween never completes; the slowest case needs 60
        // frames.
        for (int frame = 1; frame <= 200 && completedAt == 0; ++frame)
            Step(c.frameTime);
        EXPECT_EQ(completedAt, c.completionFrame);
        // Compared exactly, because 0.7f has no exact binary form and a value interpolated at the
        // end could differ in its last bit.
        EXPECT_EQ(value, 0.7f) << "the last update sets exactly the end value";
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TimingTest, StartValueIsCapturedWhenTheDelayEnds) {
    Transform* cat = MakeObject("Cat");
    int starts = 0;
    Tweens::Move(cat, Vector3(10, 0, 0), 1.0f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] {
        ++starts;
    });
    Step(0.25);
    cat->SetPosition(Vector3(4, 0, 0));  // moved by something else while the tween waits
    Step(0.25);                          // the delay ends exactly here: the tween starts at x = 4
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(cat->position().x, 4.0f);
    Play(0.5);
    // From 4 to 10, halfway is 7; a start captured at creation would give 5.
    EXPECT_FLOAT_EQ(cat->position().x, 7.0f) << "halfway from where it was when it started";
    Play(0.5);
    EXPECT_EQ(cat->position(), Vector3(10, 0, 0));
    EXPECT_EQ(starts, 1);
}

TEST_F(TimingTest, CallbacksFireInOrderOnStartOnceAfterTheDelay) {
    float value = 0;
    Tweens::Float(0, 1, 0.5f, [&](float v) { value = v; })
        .SetDelay(0.25f)
        .OnStart(Record("start"))
        .OnUpdate(Record("update"))
        .OnStepComplete(Record("step"))
        .OnComplete(Record("complete"))
        .OnKill(Record("kill"));
    // Twice the three frames needed, so a callback firing again after the kill would show up in
    // the list.
    for (int i = 0; i < 6; ++i)
        Step(0.25);
    // The delay ends with the first frame; the tween then plays 0.5 s over two more frames.
    EXPECT_EQ(events,
              (Events{"1:start", "1:update", "2:update", "3:update", "3:step", "3:complete", "3:kill"}));
}

TEST_F(TimingTest, DefaultEaseIsOutQuadAndEachRuntimeResetsIt) {
    float outQuad = 0;
    Tweens::Float(0, 1, 1.0f, [&](float v) { outQuad = v; });
    Play(0.5);
    // OutQuad at half time is 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_FLOAT_EQ(outQuad, 0.75f);

    // The default is shared by all tweens and outlives a test unless something resets it, which is
    // what the new Runtime below is there to show.
    Tweens::defaultEase = Ease::Linear;
    float linear = 0;
    Tweens::Float(0, 1, 1.0f, [&](float v) { linear = v; });
    Play(0.5);
    EXPECT_FLOAT_EQ(linear, 0.5f) << "new tweens take the default of the moment";
    {
        Runtime fresh;
        EXPECT_EQ(Tweens::defaultEase, Ease::OutQuad);
    }
}

// A loop type and the values expected over two loops. The fourth value is 10 for each type: a
// frame landing on a loop's end shows that end, and the next loop shows from the fifth.
struct LoopCase {
    const char* name;
    LoopType type;
    std::vector<float> values;  // after each quarter-second step of a 1 s, 0 -> 10 linear tween
};

TEST_F(TimingTest, LoopTypesOverTwoLoops) {
    const LoopCase cases[] = {
        {"restart jumps back to the start", LoopType::Restart, {2.5f, 5, 7.5f, 10, 2.5f, 5, 7.5f, 10}},
        {"yoyo comes back", LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0}},
        {"incremental carries on", LoopType::Incremental, {2.5f, 5, 7.5f, 10, 12.5f, 15, 17.5f, 20}},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.name);
        float value = 0;
        int steps = 0;
        int completions = 0;
        float atCompletion = -1;
        // The getter reads the same variable the setter writes, so the start must be captured
        // once. Read again at the second loop it would be 10, and Restart would stand still. For
        // the fifth value, Restart gives 0 + 2.5, Yoyo 10 - 2.5 and Incremental 10 + 2.5.
        TweenHandle tween = Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f)
                                .SetEase(Ease::Linear)
                                .SetLoops(2, c.type)
                                .OnStepComplete([&] { ++steps; })
                                .OnComplete([&] {
                                    ++completions;
                                    // Copies the value inside the callback, to prove that the last
                                    // write comes before OnComplete.
                                    atCompletion = value;
                                });
        std::vector<float> seen;
        for (size_t i = 0; i < c.values.size(); ++i) {
            Step(0.25);
            seen.push_back(value);
            if (i == 3) {
                EXPECT_EQ(steps, 1) << "the first loop ended at 1 s";
            }
        }
        // The floats can be compared exactly because quarters of 10 have exact binary forms.
        EXPECT_EQ(seen, c.values);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(atCompletion, c.values.back()) << "OnComplete sees the final value";
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TimingTest, InfiniteLoopsRunUntilKilled) {
    Transform* guard = MakeObject("Guard");
    int loops = 0;
    int completions = 0;
    int kills = 0;
    TweenHandle turn = Tweens::LocalRotate(guard, Vector3(0, 360, 0), 1.0f, RotateMode::FastBeyond360)
                           .SetRelative()
                           .SetEase(Ease::Linear)
                           .SetLoops(-1, LoopType::Restart)
                           .OnStepComplete([&] { ++loops; })
                           .OnComplete([&] { ++completions; })
                           .OnKill([&] { ++kills; });
    // Endless looping gives an infinite total, so code that divides by or waits for Duration must
    // allow for it.
    EXPECT_EQ(turn.Duration(), std::numeric_limits<float>::infinity());
    for (int i = 0; i < 41; ++i)
        Step(0.25);  // 10.25 s
    // 41 steps of 0.25 s are 10.25 s: ten full turns and a quarter of the eleventh, which is the
    // 0.25 read below.
    EXPECT_EQ(loops, 10);
    EXPECT_TRUE(turn.IsPlaying());
    EXPECT_FLOAT_EQ(turn.ElapsedPercentage(), 0.25f) << "of the current loop";
    turn.Complete();  // has no end to jump to
    EXPECT_TRUE(turn.IsActive());

    turn.Kill();
    EXPECT_FALSE(turn.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(guard));
    const Quaternion stopped = guard->localRotation();
    Step(0.25);
    EXPECT_TRUE(guard->localRotation().Equals(stopped));
    // Neither ten finished loops nor the call to Complete counts as a completion; only the kill is
    // reported.
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(kills, 1);
}

TEST_F(TimingTest, TweenCreatedInsideOnCompleteStartsOnTheNextUpdate) {
    float second = -1;
    // Declared outside the callback so that the new tween can be inspected later. The inner setter
    // refers to the test's own variable, so it stays valid after the first tween and its callback
    // are gone.
    TweenHandle next;
    Tweens::Float(0, 1, 0.5f, [](float) {}).OnComplete([&] {
        next = Tweens::Float(0, 1, 0.5f, [&](float v) { second = v; }).SetEase(Ease::Linear);
    });
    Step(0.25);
    Step(0.25);  // the first tween completes here and creates the second
    EXPECT_TRUE(next.IsActive());
    EXPECT_EQ(second, -1) << "not updated in the frame it was created";
    Step(0.25);
    // The new tween's first update takes the whole 0.25 s frame, half of its 0.5 s.
    EXPECT_FLOAT_EQ(second, 0.5f);
    Step(0.25);
    EXPECT_FLOAT_EQ(second, 1.0f);
}

TEST_F(TimingTest, TimeScaleZeroStopsScaledTweensOnly) {
    // The values start at -1, outside the tweens' range, so a setter that was never called can be
    // told from one that wrote 0.
    float scaled = -1;
    float unscaled = -1;
    float instant = -1;
    int scaledStarts = 0;
    Tweens::Float(0, 1, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear).OnStart([&] {
        ++scaledStarts;
    });
    // Passing true puts this tween on the unscaled clock, so it keeps moving while the time scale
    // is 0.
    Tweens::Float(0, 1, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
    Tweens::Float(0, 1, 0.0f, [&](float v) { instant = v; });
    Time::SetTimeScale(0);
    Play(0.5);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    EXPECT_EQ(scaled, -1) << "a stopped game clock does not even start it";
    EXPECT_EQ(scaledStarts, 0);
    // Its end is already reached with no game time elapsed, so it finishes even on the stopped
    // clock, while the 1 s tween beside it has not called its setter.
    EXPECT_EQ(instant, 1.0f) << "a zero-length tween needs no time";
    Play(0.5);
    EXPECT_FLOAT_EQ(unscaled, 1.0f);

    Time::SetTimeScale(0.5f);
    Play(0.5);
    // 0.5 s × 0.5 = 0.25 s of game time; none of the second spent at scale 0 is made up.
    EXPECT_FLOAT_EQ(scaled, 0.25f) << "half a second of real time is a quarter at half speed";
}

TEST_F(TimingTest, PauseHoldsTheTweenWhereItIs) {
    float value = 0;
    TweenHandle tween = Tweens::Float(0, 1, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    Step(0.25);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    // As long as the whole tween, so time counted during the pause would have finished it.
    Play(1.0);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FLOAT_EQ(tween.ElapsedPercentage(), 0.25f);
    tween.Play();
    Play(0.5);
    // Resumes from 0.25 and adds 0.5.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TimingTest, RelativeEndIsAddedToTheStartValue) {
    Transform* box = MakeObject("Box", Vector3(1, 2, 3));
    // The vector is an offset here: (1, 2, 3) + (0, 0, 5) = (1, 2, 8). Taken as an absolute end it
    // would give (0, 0, 5).
    Tweens::Move(box, Vector3(0, 0, 5), 1.0f).SetRelative();
    Play(1.0);
    EXPECT_EQ(box->position(), Vector3(1, 2, 8));
}

TEST_F(TimingTest, ToTweensEveryValueTypeThroughGetterAndSetter) {
    Vector2 anchored(-300, 40);
    Color tint = Color::white;
    float overshooting = 0;
    Tweens::To<Vector2>([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, Vector2(100, 40), 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To<Color>([&] { return tint; }, [&](Color c) { tint = c; }, Color::white.WithAlpha(0), 1.0f)
        .SetEase(Ease::Linear);
    // OutBack with overshoot 3 at half time: (-0.5)^2 × (4 × -0.5 + 3) + 1 = 1.25.
    Tweens::To<float>([&] { return overshooting; }, [&](float v) { overshooting = v; }, 4.0f, 1.0f)
        .SetEase(Ease::OutBack, 3.0f);
    // Halfway from -300 to 100 is -100, and alpha has dropped from 1 to 0.5. The last tween reads
    // 4 × 1.25 = 5, beyond its end of 4, so interpolation must not clamp the eased factor to 1.
    Play(0.5);
    EXPECT_EQ(anchored, Vector2(-100, 40));
    EXPECT_EQ(tint, Color(1, 1, 1, 0.5f));
    EXPECT_FLOAT_EQ(overshooting, 5.0f);
}

TEST_F(TimingTest, IntegerTweensRoundToTheNearestStep) {
    std::vector<int> seen;
    // Each step of 0.125 s adds exactly 0.5, with no rounding error, so the halves are true ties:
    // 0.5 goes to 0, 1.5 and 2.5 both go to 2, and 3.5 goes to 4. A step of 0.1 would not land on
    // these ties.
    Tweens::Int(0, 4, 1.0f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
    for (int i = 0; i < 8; ++i)
        Step(0.125);
    // Exact values 0.5, 1, 1.5 ... 4: halves go to the even neighbour.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 2, 2, 3, 4, 4}));
}

}  // namespace
