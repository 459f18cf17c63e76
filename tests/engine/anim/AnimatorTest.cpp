// The Animator driven by name: triggers, Any State, integer and float conditions, exit times,
// Play, time scale and update modes, resets on deactivation, and the warnings for bad names.
#include <gtest/gtest.h>

#include <functional>

#include "AnimatorTestSupport.h"
#include "engine/anim/AnimatorPlayback.h"
#include "engine/assets/Instantiate.h"

using namespace engine;

namespace {

// Length of the frames that the timing checks assume. An event is noticed by the frame that passes
// its time, so it is seen up to one frame late. The checks therefore centre on the due time plus
// half a frame and allow half a frame either way: an event due at 0.4 s passes between 0.4 and
// about 0.4167 s, with 1e-4 more for float rounding.
constexpr double kFrame = 1.0 / 60.0;

class AnimatorTest : public animtest::AnimatorFixture {};

// GetBool also reads a trigger's flag, which is how the test sees it set before the step and
// cleared by the transition that used it.
TEST_F(AnimatorTest, TriggerTakesItsTransitionAndIsConsumed) {
    Animator* box = MakeAnimator("Box");
    EXPECT_EQ(box->GetCurrentStateName(), "Idle");
    box->SetTrigger("IdleToHidden");
    EXPECT_TRUE(box->GetBool("IdleToHidden"));
    Step();
    EXPECT_EQ(box->GetCurrentStateName(), "Hidden");
    EXPECT_FALSE(box->GetBool("IdleToHidden"));
    RunFor(1);
    EXPECT_EQ(box->GetCurrentStateName(), "Hidden");  // consumed: nothing takes it back
}

// A trigger is a flag that waits, not a momentary signal. HiddenToIdle is set while the box is in
// Idle, survives a second of frames, and then sends the box back one frame after it reaches
// Hidden.
TEST_F(AnimatorTest, UnusedTriggerStaysSetUntilATransitionUsesItOrItIsReset) {
    Animator* box = MakeAnimator("Box");
    box->SetTrigger("HiddenToIdle");  // nothing leaves Idle on it
    RunFor(1);
    EXPECT_EQ(box->GetCurrentStateName(), "Idle");
    EXPECT_TRUE(box->GetBool("HiddenToIdle"));

    box->SetTrigger("IdleToHidden");
    Step();
    EXPECT_EQ(box->GetCurrentStateName(), "Hidden");
    Step();  // the waiting trigger is used as soon as a transition tests it
    EXPECT_EQ(box->GetCurrentStateName(), "Idle");
    EXPECT_FALSE(box->GetBool("HiddenToIdle"));

    // The box is in Idle again here. With the trigger set and reset before any step, nothing is
    // left waiting, so the box stays Hidden for all five frames instead of bouncing back as above.
    box->SetTrigger("HiddenToIdle");
    box->ResetTrigger("HiddenToIdle");
    box->SetTrigger("IdleToHidden");
    Frames(5);
    EXPECT_EQ(box->GetCurrentStateName(), "Hidden");
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryState) {
    for (const char* start : {"Idle", "Run", "Catched", "Electrized", "Teleport", "HitByBullet"}) {
        SCOPED_TRACE(start);
        Animator* cat = MakeAnimator("Cat");
        // Wrapped in a string_view so that the text is compared; == on two character pointers
        // would compare addresses. Run is entered through MoveSpeed, not Play, because at speed 0
        // its own transition leads back to Idle.
        if (std::string_view(start) == "Run") {
            cat->SetFloat("MoveSpeed", 2);
            Step();
        } else {
            cat->Play(start);
        }
        ASSERT_EQ(cat->GetCurrentStateName(), start);
        Frames(3);
        cat->SetTrigger("isDead");
        Step();
        EXPECT_EQ(cat->GetCurrentStateName(), "Dead");
        EXPECT_FALSE(cat->GetBool("isDead"));
        EXPECT_TRUE(cat->IsInTransition());  // its 0.25 s cross-fade has just begun
        RunFor(0.3);
        EXPECT_FALSE(cat->IsInTransition());
    }
}

// The blocked transition is not taken, so its trigger is not used up either. Half a second is
// played first so that a restart would show as a normalizedTime back near 0.
TEST_F(AnimatorTest, AnyStateDoesNotRestartTheCurrentStateUnlessAllowed) {
    Animator* cat = MakeAnimator("Cat");
    cat->SetTrigger("isDead");
    Step();
    RunFor(0.5);
    cat->SetTrigger("isDead");
    Step();
    EXPECT_EQ(cat->GetCurrentStateName(), "Dead");
    EXPECT_GT(cat->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);  // not restarted
    EXPECT_TRUE(cat->GetBool("isDead"));                                 // and not consumed
}

TEST_F(AnimatorTest, AnyStateTransitionsComeBeforeTheStatesOwn) {
    Animator* cat = MakeAnimator("Cat");
    // Both conditions become true before the same step, so only the order in which the transitions
    // are tested decides between Run and Dead.
    cat->SetFloat("MoveSpeed", 1);  // Idle -> Run holds as well
    cat->SetTrigger("isDead");
    Step();
    EXPECT_EQ(cat->GetCurrentStateName(), "Dead");
}

TEST_F(AnimatorTest, FloatConditionsSwitchBetweenIdleAndRun) {
    Animator* cat = MakeAnimator("Cat");
    // The order of the rows matters, because one animator carries its state from row to row: 0.05
    // is too slow to leave Idle, while 0.2 is tried from Run and is still fast enough to stay
    // there.
    const std::pair<float, const char*> steps[] = {
        {0.05f, "Idle"}, {0.5f, "Run"}, {0.2f, "Run"}, {0.0f, "Idle"}};
    for (const auto& [speed, expected] : steps) {
        cat->SetFloat("MoveSpeed", speed);
        Step();
        EXPECT_EQ(cat->GetCurrentStateName(), expected) << "MoveSpeed " << speed;
        EXPECT_FLOAT_EQ(cat->GetFloat("MoveSpeed"), speed);
    }
}

TEST_F(AnimatorTest, GuardFollowsItsIntegerState) {
    Animator* guard = MakeAnimator("Guard", "Police/Model");
    // The repeated 1 checks that an unchanged value leaves Move alone. The step from 2 to 1 comes
    // one frame after Catch was entered, so the guard leaves the catch without waiting for its 1.5
    // s clip to end.
    const std::pair<int, const char*> steps[] = {{0, "Idle"}, {1, "Move"}, {1, "Move"}, {2, "Catch"},
                                                 {1, "Move"}, {0, "Idle"}, {2, "Catch"}};
    for (const auto& [state, expected] : steps) {
        guard->SetInteger("state", state);
        Step();
        EXPECT_EQ(guard->GetCurrentStateName(), expected) << "state " << state;
        // Unlike a trigger, an integer keeps its value after a transition has tested it.
        EXPECT_EQ(guard->GetInteger("state"), state);
    }
}

TEST_F(AnimatorTest, GuardCatchClipFiresEachEventOnceAtItsTime) {
    Animator* guard = MakeAnimator("Guard", "Police/Model");
    auto& receiver = ReceiverOf(guard);
    guard->SetInteger("state", 1);
    RunFor(0.5);
    guard->SetInteger("state", 2);
    // Taken before the first frame that sees the new value, so the delays below count from the
    // request to catch.
    const float caught = Time::time();
    RunFor(3);  // "state" stays 2: the catch plays once and holds its last frame
    EXPECT_EQ(guard->GetCurrentStateName(), "Catch");
    // Three seconds are twice the clip's length. normalizedTime goes on past 1 though the clip
    // does not loop, and still neither event fires a second time.
    EXPECT_GT(guard->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
    EXPECT_EQ(receiver.Sequence(), (std::vector<std::string>{"OnCatCatched", "EnableWallCheck"}));
    ASSERT_EQ(receiver.calls.size(), 2u);
    EXPECT_NEAR(receiver.calls[0].gameTime - caught, 0.4 + kFrame / 2, kFrame / 2 + 1e-4);
    EXPECT_NEAR(receiver.calls[1].gameTime - caught, 1.0 + kFrame / 2, kFrame / 2 + 1e-4);
    EXPECT_EQ(receiver.calls[0].state, "Catch");
}

// Shoot is left by its exit time alone, as no parameter is set. The two checks bracket the return:
// still in Shoot 0.45 s after Play, back in Idle 0.1 s later.
TEST_F(AnimatorTest, ExitTimeOfANonLoopingClipReturnsToIdle) {
    Animator* tank = MakeAnimator("Cat");
    auto& receiver = ReceiverOf(tank);
    RunFor(0.2);
    tank->Play("Shoot");
    const float shot = Time::time();
    RunFor(0.45);
    EXPECT_EQ(tank->GetCurrentStateName(), "Shoot");
    RunFor(0.1);
    EXPECT_EQ(tank->GetCurrentStateName(), "Idle");
    ASSERT_EQ(receiver.CountOf("SpawnTankBullet"), 1);
    EXPECT_NEAR(receiver.GameTimesOf("SpawnTankBullet")[0] - shot, 0.1 + kFrame / 2, kFrame / 2 + 1e-4);
}

// The exit point 0.5 comes round once per loop, at 0.5, 1.5 and so on. "go" is set at 0.7, after
// the first one has passed, so the state must hold at 1.4 and may leave only at 1.5. No time runs
// before Play, so the event's game time can be compared with 1.5 directly.
TEST_F(AnimatorTest, ExitTimeBelowOneWaitsForTheNextLoopWhereTheConditionHolds) {
    Animator* a = MakeAnimator("Clips");
    auto& receiver = ReceiverOf(a);
    a->Play("Waiting");
    RunFor(0.7);  // past 0.5 of the first loop with "go" unset
    a->SetBool("go", true);
    RunFor(0.7);  // normalized 1.4
    EXPECT_EQ(a->GetCurrentStateName(), "Waiting");
    RunFor(0.2);  // crosses 1.5
    EXPECT_EQ(a->GetCurrentStateName(), "Done");
    ASSERT_EQ(receiver.CountOf("Begin"), 1);  // Done's event at 0 fires as it is entered
    EXPECT_NEAR(receiver.GameTimesOf("Begin")[0], 1.5 + kFrame / 2, kFrame / 2 + 1e-4);
    // The rest of the switching frame was played in Done.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.1, kFrame + 1e-4);
}

TEST_F(AnimatorTest, OneLongStepRunsThroughAChainOfShortStates) {
    Animator* a = MakeAnimator("Clips");
    auto& receiver = ReceiverOf(a);
    a->Play("ChainA");
    Step(0.25);  // A (0.1 s) then B (0.1 s) end inside the step
    EXPECT_EQ(a->GetCurrentStateName(), "ChainC");
    // Time left over when a state ends is carried into the next one: 0.25 - 0.1 - 0.1 leaves 0.05
    // in ChainC. The events must also come in the order the states were passed, each reported with
    // its own state.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.05, 1e-4);
    ASSERT_EQ(receiver.Sequence(), (std::vector<std::string>{"Begin", "End"}));
    EXPECT_EQ(receiver.calls[0].state, "ChainB");
    EXPECT_EQ(receiver.calls[1].state, "ChainC");
}

// One playback speed and the moments its Tick should fire. The length of the list is the expected
// number of events as well.
struct LoopCase {
    const char* state;
    float animatorSpeed;
    std::vector<double> expected;  // game seconds after Play
};

TEST_F(AnimatorTest, EventsFireOncePerLoopAndOnceForAClipThatHolds) {
    // The Tick sits at 0.4 of a 1 s clip, and game time is clip time divided by speed. At half
    // speed, clip times 0.4 and 1.4 fall at 0.8 and 2.8, and the next, at 4.8, lies beyond the 3 s
    // played. DoubleSpeed has its factor in the state itself: 0.2, then every 0.5 s.
    const LoopCase cases[] = {
        {"Looping", 1, {0.4, 1.4, 2.4}},
        {"Looping", 0.5f, {0.8, 2.8}},
        {"DoubleSpeed", 1, {0.2, 0.7, 1.2, 1.7, 2.2, 2.7}},
        {"Once", 1, {0.4}},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " at speed " + std::to_string(c.animatorSpeed));
        Animator* a = MakeAnimator("Clips");
        a->speed = c.animatorSpeed;
        a->Play(c.state);
        const float start = Time::time();
        RunFor(3.0);
        const std::vector<float> times = ReceiverOf(a).GameTimesOf("Tick");
        // Must hold before the loop, which uses one index for both lists.
        ASSERT_EQ(times.size(), c.expected.size());
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - start, c.expected[i] + kFrame / 2, kFrame / 2 + 1e-4) << "event " << i;
    }
}

TEST_F(AnimatorTest, EventsAtTheStartAndEndOfALoopFireAtEveryBoundary) {
    Animator* a = MakeAnimator("Clips");
    a->Play("Bounds");
    Step();
    EXPECT_EQ(ReceiverOf(a).Sequence(), std::vector<std::string>{"Begin"});  // time 0: as the state starts
    RunFor(2.0);
    // The earlier single step puts the end just past 2 s, so the second boundary is surely
    // crossed. At each boundary the End of the old loop comes before the Begin of the new one.
    EXPECT_EQ(ReceiverOf(a).Sequence(), (std::vector<std::string>{"Begin", "End", "Begin", "End", "Begin"}));
}

TEST_F(AnimatorTest, AStepOverManyLoopsFiresTheEventForEachLoop) {
    Animator* a = MakeAnimator("Clips");
    a->updateMode = AnimatorUpdateMode::UnscaledTime;  // the real clock is not clamped per frame
    a->Play("Short");
    Step(1.0);  // ten loops of 0.1 s
    EXPECT_EQ(ReceiverOf(a).CountOf("Tick"), 10);
    EXPECT_EQ(a->GetCurrentStateName(), "Short");
}

TEST_F(AnimatorTest, AStepPastTheEventLimitSkipsTheRestAndSaysSo) {
    Animator* a = MakeAnimator("Clips");
    a->Play("Short");
    // Calls Advance directly, so no clock limits the step. 1000 s of a 0.1 s clip is 10000 loops;
    // only the events are cut off at the limit, while the state's time still moves the full
    // distance.
    a->Advance(1000.0f);  // ten thousand loops
    EXPECT_EQ(ReceiverOf(a).CountOf("Tick"), AnimatorPlayback::kMaxEventsPerStep);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 10000.0, 0.01);
    EXPECT_EQ(log().Count("animation events; the rest were skipped"), 1);
}

// Play takes effect without a step, so the state can be read straight after it. The second
// argument is normalized time: starting at 0.25 of a 1 s clip leaves 0.15 s until the Tick at 0.4.
TEST_F(AnimatorTest, PlaySwitchesAtOnceAndSkipsEventsBeforeItsStartTime) {
    Animator* a = MakeAnimator("Clips");
    auto& receiver = ReceiverOf(a);
    a->Play("Once", 0.5f);  // its Tick at 0.4 is behind the start
    EXPECT_TRUE(a->IsInState("Once"));
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_EQ(info.name, "Once");
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_FALSE(info.loop);
    RunFor(1.0);
    EXPECT_EQ(receiver.CountOf("Tick"), 0);

    a->Play("Once", 0.25f);
    const float start = Time::time();
    RunFor(1.0);
    ASSERT_EQ(receiver.CountOf("Tick"), 1);
    EXPECT_NEAR(receiver.GameTimesOf("Tick")[0] - start, 0.15 + kFrame / 2, kFrame / 2 + 1e-4);
}

// Nothing is played first because Looping is already the state this controller starts in.
TEST_F(AnimatorTest, PlayingTheCurrentStateRestartsIt) {
    Animator* a = MakeAnimator("Clips");
    RunFor(0.5);
    EXPECT_GT(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.45f);
    a->Play("Looping");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    RunFor(0.5);
    EXPECT_EQ(ReceiverOf(a).CountOf("Tick"), 2);  // 0.4 of the first run and of the restarted one
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesANormalAnimatorButNotAnUnscaledOne) {
    const std::pair<AnimatorUpdateMode, bool> cases[] = {{AnimatorUpdateMode::Normal, false},
                                                         {AnimatorUpdateMode::UnscaledTime, true}};
    for (const auto& [mode, plays] : cases) {
        SCOPED_TRACE(plays ? "UnscaledTime" : "Normal");
        Animator* a = MakeAnimator("Clips");
        a->updateMode = mode;
        a->Play("Looping");
        Time::SetTimeScale(0);
        RunFor(1.0);
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, plays ? 1.0 : 0.0, 1e-3);
        EXPECT_EQ(ReceiverOf(a).CountOf("Tick"), plays ? 1 : 0);
        // The time scale is shared by all animators, so it is put back before the next case builds
        // its own.
        Time::SetTimeScale(1);
    }
}

TEST_F(AnimatorTest, AnimatePhysicsAdvancesByFixedSteps) {
    Animator* a = MakeAnimator("Clips");
    a->updateMode = AnimatorUpdateMode::AnimatePhysics;
    a->Play("Looping");
    Step(0.05);  // two fixed steps of 0.02 s; 0.01 s waits for the next frame
    // Looping lasts 1 s, so normalized time equals seconds here: 2 x 0.02 gives 0.04, where an
    // animator following the frame would show 0.05.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.04, 1e-6);
}

TEST_F(AnimatorTest, DeactivatingResetsToTheDefaultStateAndParameters) {
    Animator* guard = MakeAnimator("Guard");
    guard->SetInteger("state", 1);
    Step();
    ASSERT_EQ(guard->GetCurrentStateName(), "Move");
    guard->gameObject()->SetActive(false);
    // Both calls ask for Catch. Had either been stored, the guard would turn up in Catch after
    // reactivation or after the one step that follows it.
    guard->SetInteger("state", 2);  // ignored while inactive
    guard->Play("Catch");
    RunFor(0.5);
    guard->gameObject()->SetActive(true);
    EXPECT_EQ(guard->GetCurrentStateName(), "Idle");
    EXPECT_EQ(guard->GetInteger("state"), 0);
    Step();
    EXPECT_EQ(guard->GetCurrentStateName(), "Idle");
    EXPECT_TRUE(ReceiverOf(guard).calls.empty());
}

// Disabling happens at 0.3 s, just short of the Tick at 0.4, so even a little progress during the
// disabled second would fire it. Enabling drops the 7 set above as well as the time played.
TEST_F(AnimatorTest, DisabledAnimatorDoesNotAdvanceAndRestartsWhenEnabled) {
    Animator* a = MakeAnimator("Clips");
    a->SetInteger("level", 7);
    RunFor(0.3);
    a->SetEnabled(false);
    RunFor(1.0);
    EXPECT_EQ(ReceiverOf(a).CountOf("Tick"), 0);
    a->SetEnabled(true);
    EXPECT_EQ(a->GetInteger("level"), 3);  // the controller's default
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
}

// Play inside a handler changes the state while a step is still being worked through. What remains
// of the 2 s is dropped: otherwise the second Tick, or the Begin of Bounds, would appear in the
// same step. The real clock is used because game time is clamped per frame.
TEST_F(AnimatorTest, PlayFromAnEventHandlerEndsTheStepAndStartsTheNewStateNextFrame) {
    Animator* a = MakeAnimator("Clips");
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    auto& receiver = ReceiverOf(a);
    receiver.onCall = [a](const std::string& function) {
        // Reacts to Tick only; Bounds sends events of its own, and answering those would start it
        // over each time.
        if (function == "Tick") a->Play("Bounds");
    };
    Step(2.0);  // would cross Looping's Tick at 0.4 and 1.4
    EXPECT_EQ(receiver.Sequence(), std::vector<std::string>{"Tick"});
    EXPECT_EQ(a->GetCurrentStateName(), "Bounds");
    Step();
    EXPECT_EQ(receiver.Sequence(), (std::vector<std::string>{"Tick", "Begin"}));
}

TEST_F(AnimatorTest, DeactivationFromAnEventHandlerStopsTheStep) {
    Animator* a = MakeAnimator("Clips");
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    auto& receiver = ReceiverOf(a);
    receiver.onCall = [a](const std::string&) { a->gameObject()->SetActive(false); };
    Step(2.0);
    EXPECT_EQ(receiver.CountOf("Tick"), 1);
    // The object is inactive, so this reads the reset state: the default one at time 0, not the
    // 0.4 at which the handler ran.
    EXPECT_EQ(a->GetCurrentStateName(), "Looping");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
}

// The animator is gone once the handler returns, so the pointer must not be used after the step.
// The checks go through the receiver, a separate component that stays on the object.
TEST_F(AnimatorTest, DestroyingTheAnimatorFromAnEventHandlerStopsTheStep) {
    Animator* a = MakeAnimator("Clips");
    a->updateMode = AnimatorUpdateMode::UnscaledTime;
    auto& receiver = ReceiverOf(a);
    receiver.onCall = [a](const std::string&) { Object::DestroyImmediate(a); };
    Step(2.0);
    EXPECT_EQ(receiver.CountOf("Tick"), 1);
    EXPECT_EQ(receiver.GetComponent<Animator>(), nullptr);
    Step(2.0);
    EXPECT_EQ(receiver.CountOf("Tick"), 1);
}

TEST_F(AnimatorTest, EventWithoutAReceiverWarnsNamingTheFunctionAndTheObject) {
    Animator* a = MakeAnimator("Clips", "Police/Model");
    a->Play("Silent");
    RunFor(0.6);
    EXPECT_EQ(log().Count("AnimationEvent 'NobodyListens' has no receiver on 'Police/Model'"), 1);
}

// Each call is made twice on one animator and must warn only once. The new animator per row
// matters, since the next row has to start with nothing reported yet.
TEST_F(AnimatorTest, UnknownNamesWarnOnceAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(Animator*)> call;
        const char* warning;
    };
    const Case cases[] = {
        {"unknown parameter", [](Animator* a) { a->SetFloat("Nope", 1); },
         "Animator on 'Model': parameter 'Nope' does not exist in controller 'Guard'"},
        {"unknown trigger", [](Animator* a) { a->SetTrigger("isDaed"); },
         "parameter 'isDaed' does not exist in controller 'Guard'"},
        {"int set as a float", [](Animator* a) { a->SetFloat("state", 2); },
         "parameter 'state' is an Int, not a Float"},
        {"int set as a trigger", [](Animator* a) { a->SetTrigger("state"); },
         "parameter 'state' is an Int, not a Trigger"},
        {"unknown state", [](Animator* a) { a->Play("Cath"); },
         "state 'Cath' does not exist in controller 'Guard'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that the counts below cover this row alone. The total of 1 then also rules
        // out any second, unexpected message.
        runtime().log().ClearCaptured();
        Animator* guard = MakeAnimator("Guard");
        c.call(guard);
        c.call(guard);
        Step();
        EXPECT_EQ(log().Count(c.warning), 1);
        EXPECT_EQ(log().Captured().size(), 1u);
        EXPECT_EQ(guard->GetCurrentStateName(), "Idle");
        EXPECT_EQ(guard->GetInteger("state"), 0);
    }
}

TEST_F(AnimatorTest, WithoutAControllerCallsWarnOnceAndReadEmpty) {
    Animator* a = MakeAnimator("Box");
    a->controller = nullptr;
    Frames(3);
    EXPECT_TRUE(log().Captured().empty());  // quiet until something asks it to play
    // SetTrigger and Play share a single warning, so the count stays 1 even after more frames.
    a->SetTrigger("IdleToHidden");
    a->Play("Hidden");
    Frames(3);
    EXPECT_EQ(log().Count("Animator on 'Model' has no controller"), 1);
    EXPECT_EQ(a->GetCurrentStateName(), "");
    EXPECT_FALSE(a->HasState("Hidden"));
    EXPECT_EQ(a->DebugText(), "no controller");
}

// Both controllers have an Idle state, so its name alone would not prove the swap. Hidden being
// known and Move unknown does.
TEST_F(AnimatorTest, AssigningAnotherControllerStartsItFromItsDefaultState) {
    Animator* a = MakeAnimator("Guard");
    a->SetInteger("state", 1);
    Step();
    a->controller = Resources::Load<AnimatorController>("Box");
    EXPECT_EQ(a->GetCurrentStateName(), "Idle");
    EXPECT_TRUE(a->HasState("Hidden"));
    EXPECT_FALSE(a->HasState("Move"));
    a->SetTrigger("IdleToHidden");
    Step();
    EXPECT_EQ(a->GetCurrentStateName(), "Hidden");
}

TEST_F(AnimatorTest, DebugTextShowsTheStateAndItsTime) {
    Animator* guard = MakeAnimator("Guard");
    guard->Play("Catch", 0.25f);
    // The first number is normalized time, not seconds, and the bracket holds the clip's length.
    // "once" stands for a clip that does not loop.
    EXPECT_EQ(guard->DebugText(), "Catch 0.25 (1.5 s, once)");
}

TEST_F(AnimatorTest, PrefabFieldsSetTheControllerSpeedAndUpdateMode) {
    GameObject* police = Instantiate(Resources::LoadPrefab("Police"));
    // The log may be empty when this fails, and back() on an empty list is undefined, hence the
    // check.
    ASSERT_TRUE(police) << (log().Captured().empty() ? "" : log().Captured().back().text);
    Animator* animator = police->transform()->Find("Model")->gameObject()->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    ASSERT_TRUE(animator->controller);
    EXPECT_EQ(animator->controller->name(), "Guard");
    EXPECT_EQ(animator->updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_FLOAT_EQ(animator->speed, 2.0f);

    // At speed 2, 0.4 s of real time reaches 0.8 s of the clip: past OnCatCatched at 0.4, which
    // falls at 0.2 s real, but short of EnableWallCheck at 1.0. realTime is compared because game
    // time stands still.
    animator->SetInteger("state", 2);
    Time::SetTimeScale(0);  // unscaled: plays on
    RunFor(0.4);            // 0.8 s of the clip
    EXPECT_EQ(animator->GetCurrentStateName(), "Catch");
    // The catch event at 0.4 s of the clip, at double speed, on the receiver the prefab made.
    EXPECT_EQ(ReceiverOf(animator).Sequence(), std::vector<std::string>{"OnCatCatched"});
    EXPECT_NEAR(ReceiverOf(animator).calls[0].realTime, 0.2 + kFrame / 2, kFrame / 2 + 1e-4);
}

// One call of ExitTimeCrossing, in normalized time: the stretch played runs from "from" to "to",
// and expected is empty when the exit point is not met in it.
struct CrossingCase {
    double exitTime, from, to;
    bool includeFrom;
    std::optional<double> expected;
};

// The end of the stretch counts, as 0.9..1.0 meets 1.0, but its start counts only with
// includeFrom, so two stretches that share a border do not both report it. An exit time of 0.5 is
// met at 0.5, 1.5, 2.5 and so on: 0.6..1.6 gives 1.5, and 3.2..9.0 gives 3.5.
TEST(ExitTimeCrossing, BelowOneRepeatsEveryLoopAtOrAboveOneHappensOnce) {
    const CrossingCase cases[] = {
        {0.5, 0.0, 0.4, true, std::nullopt},  {0.5, 0.4, 0.6, false, 0.5},
        {0.5, 0.6, 1.4, false, std::nullopt}, {0.5, 0.6, 1.6, false, 1.5},
        {0.5, 0.5, 0.7, false, std::nullopt},                               // already handled at 0.5
        {0.5, 0.5, 0.7, true, 0.5},           {0.5, 3.2, 9.0, false, 3.5},  // the first of several crossings
        {0.0, 0.0, 0.1, true, 0.0},           {0.0, 0.0, 1.0, false, 1.0},
        {1.0, 0.9, 1.0, false, 1.0},          {1.0, 1.0, 5.0, false, std::nullopt},  // once only
        {2.5, 0.0, 2.4, false, std::nullopt}, {2.5, 2.4, 2.6, false, 2.5},
    };
    for (const CrossingCase& c : cases) {
        auto got = ExitTimeCrossing(c.exitTime, c.from, c.to, c.includeFrom);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.exitTime << " in " << c.from << ".." << c.to;
        // A mismatch in presence has already been reported above; reading an empty optional here
        // would be undefined.
        if (got && c.expected) {
            EXPECT_DOUBLE_EQ(*got, *c.expected) << c.exitTime << " in " << c.from << ".." << c.to;
        }
    }
}

}  // namespace
