// Invokes and routines on the game and real clocks, time scale 0, and routines stopping with their
// object.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Scheduler.h"
#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

// Records what ran and when. Its methods are targets for Invoke, its routines for StartCoroutine,
// and the tests compare the order and times collected in calls.
class Timers : public Component {
public:
    // The number is game time when written through Record, but RealClockWait stores unscaled time
    // and Frames stores frame numbers, so read it according to the entry's name.
    std::vector<std::pair<std::string, float>> calls;
    void Record(std::string what) { calls.push_back({std::move(what), Time::time()}); }
    void OnLose() { Record("OnLose"); }
    void Tick() { Record("Tick"); }
    void HideCat() { Record("HideCat"); }

    Coroutine GameClockWait(float seconds) {
        Record("before");
        co_await WaitForSeconds{seconds};
        Record("after");
    }
    Coroutine RealClockWait(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        calls.push_back({"real", Time::unscaledTime()});
    }
    // Has no exit of its own: it ends only when stopped, or when its object is deactivated or
    // destroyed. The first "search" comes 0.2 s after the start, not at once.
    Coroutine Forever() {
        while (true) {
            co_await WaitForSeconds{0.2f};
            Record("search");
        }
    }
    Coroutine Inner() {
        Record("inner start");
        co_await WaitForSeconds{0.5f};
        Record("inner end");
    }
    // Awaiting another Coroutine holds this one until the inner one has ended, so "outer after
    // inner" follows "inner end", about 0.5 s after the start.
    Coroutine Outer() {
        co_await Inner();
        Record("outer after inner");
    }
    Coroutine Frames() {
        Record("f0");
        co_await NextFrame{};
        calls.push_back({"f1", float(Time::frameCount())});
        co_await WaitForEndOfFrame{};
        calls.push_back({"eof", float(Time::frameCount())});
    }
    bool flag = false;
    Coroutine Until() {
        co_await WaitUntil{[this] { return flag; }};
        Record("until");
    }
    // A wait built from a lambda that owns state, right inside the co_await: the case GCC 12
    // miscompiles (it destroys the lambda twice), which is why the project builds with clang.
    std::shared_ptr<int> shared = std::make_shared<int>(0);
    Coroutine AwaitsOwningLambda() {
        auto owned = shared;
        co_await WaitUntil{[owned] { return *owned == 1; }};
        Record("owning lambda");
    }
    // A wait whose predicate starts another routine (the list of routines grows under the pass).
    Coroutine UntilThatStartsARoutine() {
        co_await WaitUntil{[this] {
            // The predicate returns true on its first evaluation, so exactly one extra routine is
            // started.
            StartCoroutine(Forever());
            return true;
        }};
        Record("until that started a routine");
    }
    Coroutine Throws() {
        Record("before throw");
        co_await NextFrame{};
        throw std::runtime_error("lost the cat");
    }
    Coroutine StopsItself() {
        Record("a");
        co_await NextFrame{};
        // Called while this routine's own body is executing, so the body can't be torn down here.
        // It carries on to the next co_await and is not resumed from there.
        StopAllCoroutines();
        Record("still runs to its next wait");
        co_await NextFrame{};
        Record("never");
    }
};

class SchedulerTest : public testsupport::RuntimeFixture {
protected:
    // Initialised after the RuntimeFixture base is constructed, so the runtime the object is
    // created in already exists.
    Timers* timers = GameObject::Create("T")->AddComponent<Timers>();
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (auto& c : timers->calls)
            out.push_back(c.first);
        return out;
    }
    // Gives the number of the first matching entry only. The result -1 means "never recorded",
    // which can't be mistaken for a time or a frame number, as those are not negative.
    float TimeOf(const std::string& name) {
        for (auto& c : timers->calls)
            if (c.first == name) return c.second;
        return -1;
    }
};

TEST_F(SchedulerTest, InvokeRunsOnceAtItsTime) {
    timers->Invoke(&Timers::OnLose, 2.0f);
    EXPECT_TRUE(timers->IsInvoking(&Timers::OnLose));
    EXPECT_FALSE(timers->IsInvoking(&Timers::Tick));
    // 1.95 s and then 0.1 s more bracket the due time of 2 s: nothing may run before it, and the
    // call must have come by 2.05 s.
    RunFor(1.95);
    EXPECT_TRUE(timers->calls.empty());
    RunFor(0.1);
    ASSERT_EQ(Names(), (std::vector<std::string>{"OnLose"}));
    // Calls run on frames, not between them, so the call may come up to one 1/60 s frame off its
    // due time; the extra 1e-4 absorbs float rounding.
    EXPECT_NEAR(TimeOf("OnLose"), 2.0f, 1.0f / 60 + 1e-4);
    EXPECT_FALSE(timers->IsInvoking(&Timers::OnLose));
    RunFor(3);
    EXPECT_EQ(timers->calls.size(), 1u);
}

TEST_F(SchedulerTest, InvokeRepeatingAndCancelByMethod) {
    timers->InvokeRepeating(&Timers::Tick, 0.5f, 0.5f);
    timers->Invoke(&Timers::HideCat, 0.3f);
    // Ticks fall at 0.5, 1.0 and 1.5 s, and 1.51 s leaves a little room for the third. HideCat at
    // 0.3 s comes first although it was requested second.
    RunFor(1.51);
    EXPECT_EQ(Names(), (std::vector<std::string>{"HideCat", "Tick", "Tick", "Tick"}));
    timers->CancelInvoke(&Timers::Tick);
    // Without an argument this asks about any pending invoke. HideCat has already run, so only the
    // cancelled Tick could still be there.
    EXPECT_FALSE(timers->IsInvoking());
    RunFor(2);
    EXPECT_EQ(timers->calls.size(), 4u);
}

TEST_F(SchedulerTest, CancelInvokeWithoutArgumentCancelsAllOfThisComponentOnly) {
    Timers* other = GameObject::Create("U")->AddComponent<Timers>();
    timers->Invoke(&Timers::OnLose, 1);
    timers->InvokeRepeating(&Timers::Tick, 0.1f, 0.1f);
    // Same method on a second component: cancelling must go by component, not by method alone, or
    // this call would be lost too.
    other->Invoke(&Timers::OnLose, 1);
    timers->CancelInvoke();
    RunFor(1.1);
    EXPECT_TRUE(timers->calls.empty());
    EXPECT_EQ(other->calls.size(), 1u);
}

TEST_F(SchedulerTest, InvokesKeepRunningOnInactiveObjectsAndStopWhenDestroyed) {
    timers->InvokeRepeating(&Timers::Tick, 0.1f, 0.1f);
    timers->gameObject()->SetActive(false);
    // Ticks at 0.1, 0.2 and 0.3 s make three calls while the object is inactive. Routines behave
    // differently: deactivation ends them.
    RunFor(0.35);
    EXPECT_EQ(timers->calls.size(), 3u);
    Object::Destroy(timers->gameObject());
    RunFor(1);  // must not touch the freed component
}

TEST_F(SchedulerTest, TimeScaleZeroStopsGameClockWaitsButNotRealClockWaits) {
    timers->StartCoroutine(timers->GameClockWait(1.0f));
    timers->StartCoroutine(timers->RealClockWait(1.0f));
    timers->Invoke(&Timers::OnLose, 1.0f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"before"})) << "StartCoroutine runs up to the first wait";
    RunFor(0.5);
    Time::SetTimeScale(0);
    // Game time stands at 0.5 s while unscaled time goes on to 2.5 s. The real-clock wait ends at
    // 1 s; the other two still have 0.5 s of game time left.
    RunFor(2.0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"before", "real"}));
    EXPECT_NEAR(TimeOf("real"), 1.0f, 0.02f);
    Time::SetTimeScale(1);
    RunFor(0.6);
    // The last 0.6 s takes game time to 1.1 s. OnLose and "after" are both due at 1 s, and the
    // invoke comes first even though the routine was started before it.
    EXPECT_EQ(Names(), (std::vector<std::string>{"before", "real", "OnLose", "after"}));
    EXPECT_NEAR(TimeOf("after"), 1.0f, 0.02f);
}

TEST_F(SchedulerTest, HalfTimeScaleDoublesRealDuration) {
    Time::SetTimeScale(0.5f);
    timers->StartCoroutine(timers->GameClockWait(1.0f));
    // At half speed 1.9 s gives 0.95 s of game time, short of the 1 s wait, so only "before" is
    // logged. Another 0.2 s brings it to 1.05 s.
    RunFor(1.9);
    EXPECT_EQ(Names().size(), 1u);
    RunFor(0.2);
    EXPECT_EQ(Names().size(), 2u);
}

TEST_F(SchedulerTest, RoutinesStopWhenTheObjectIsDeactivatedOrDestroyed) {
    timers->StartCoroutine(timers->Forever());
    // Enough for the searches at 0.2 and 0.4 s. The count then has to stay at 2 through both the
    // inactive second and the active one after it.
    RunFor(0.41);
    EXPECT_EQ(Names().size(), 2u);
    timers->gameObject()->SetActive(false);
    RunFor(1);
    EXPECT_EQ(Names().size(), 2u);
    timers->gameObject()->SetActive(true);
    RunFor(1);
    EXPECT_EQ(Names().size(), 2u) << "reactivation does not restart routines";
    timers->StartCoroutine(timers->Forever());
    RunFor(0.21);
    EXPECT_EQ(Names().size(), 3u);
    Object::Destroy(timers->gameObject());
    RunFor(1);
    // Checked on the scheduler because the component is gone: its routine must have been removed
    // from the list, not merely left unresumed.
    EXPECT_EQ(runtime().scheduler().RunningRoutineCount(), 0u);
}

TEST_F(SchedulerTest, StartCoroutineOnInactiveObjectFailsWithWarning) {
    timers->gameObject()->SetActive(false);
    CoroutineHandle h = timers->StartCoroutine(timers->Forever());
    // A refused start gives an empty handle, which tests false, so callers can tell it from a
    // running routine.
    EXPECT_FALSE(h);
    EXPECT_TRUE(log().Contains("Coroutine couldn't be started because the game object 'T' is inactive!"));
}

TEST_F(SchedulerTest, StopCoroutineByHandleAndNestedRoutines) {
    CoroutineHandle h = timers->StartCoroutine(timers->Forever());
    timers->StartCoroutine(timers->Outer());
    RunFor(0.21);
    // Stops one routine by its handle and leaves Outer on the same component alone. "search" ran
    // once at 0.2 s; "inner end" and "outer after inner" still follow at 0.5 s.
    timers->StopCoroutine(h);
    RunFor(0.5);
    EXPECT_EQ(Names(), (std::vector<std::string>{"inner start", "search", "inner end", "outer after inner"}));
}

// A level full of guards keeps hundreds of routines: each one is looked up by its handle, so a
// crowd with routines stopped, finished and nested between the others must still resume each
// routine on time, and only the ones still running.
TEST_F(SchedulerTest, ManyRoutinesResumeOnTimeWhileOthersStopFinishAndNest) {
    std::vector<Timers*> guards;
    std::vector<CoroutineHandle> searches;
    // Mixes the load by index: each guard searches, every third also runs a nested routine, every
    // fifth has an invoke. Neighbours in the scheduler's list therefore end at different times.
    for (int i = 0; i < 60; ++i) {
        Timers* guard = GameObject::Create("Guard")->AddComponent<Timers>();
        searches.push_back(guard->StartCoroutine(guard->Forever()));
        if (i % 3 == 0) guard->StartCoroutine(guard->Outer());
        if (i % 5 == 0) guard->Invoke(&Timers::HideCat, 0.3f);
        guards.push_back(guard);
    }
    // Just past the first search at 0.2 s, so the even guards stopped next keep exactly one entry.
    RunFor(0.21);
    for (int i = 0; i < 60; i += 2)
        guards[static_cast<size_t>(i)]->StopCoroutine(searches[static_cast<size_t>(i)]);
    // Started after the others: the newest routines sit at the end of the list.
    for (int i = 1; i < 60; i += 4)
        guards[static_cast<size_t>(i)]->StartCoroutine(guards[static_cast<size_t>(i)]->Outer());
    // Takes the clock to 1.01 s. The nested routines started at 0.21 s need 0.5 s, so they end
    // near 0.71 s, well inside this run.
    RunFor(0.8);
    for (int i = 0; i < 60; ++i) {
        const Timers* guard = guards[static_cast<size_t>(i)];
        auto count = [&](const std::string& name) {
            return std::count_if(guard->calls.begin(), guard->calls.end(),
                                 [&](const auto& call) { return call.first == name; });
        };
        SCOPED_TRACE("guard " + std::to_string(i));
        // Every 0.2 s up to 1.01 s: 5 searches, or only the first one for the stopped ones.
        EXPECT_EQ(count("search"), i % 2 == 0 ? 1 : 5);
        // Adds the early nested routine (index divisible by 3) to the late one (1, 5, 9 and so
        // on). Guard 9 has both and expects 2, guard 1 expects 1, guard 2 none.
        const int outers = (i % 3 == 0 ? 1 : 0) + (i % 4 == 1 ? 1 : 0);
        EXPECT_EQ(count("inner end"), outers);
        EXPECT_EQ(count("outer after inner"), outers);
        EXPECT_EQ(count("HideCat"), i % 5 == 0 ? 1 : 0);
    }
}

TEST_F(SchedulerTest, NextFrameEndOfFrameAndWaitUntil) {
    int startFrame = Time::frameCount();
    timers->StartCoroutine(timers->Frames());
    timers->StartCoroutine(timers->Until());
    Step();
    Step();
    EXPECT_FLOAT_EQ(TimeOf("f1"), float(startFrame + 1));
    // Same number as "f1": a routine that awaits the end of the frame is resumed within that
    // frame, not in the next one.
    EXPECT_FLOAT_EQ(TimeOf("eof"), float(startFrame + 1));
    // The condition is still false after two frames, so the routine must not have gone on. Setting
    // the flag lets the next Step resume it.
    EXPECT_EQ(TimeOf("until"), -1);
    timers->flag = true;
    Step();
    EXPECT_NE(TimeOf("until"), -1);
}

TEST_F(SchedulerTest, AwaitingALambdaWithCapturesKeepsItsStateIntact) {
    timers->StartCoroutine(timers->AwaitsOwningLambda());
    Frames(2);
    *timers->shared = 1;
    Frames(2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"owning lambda"}));
    // While waiting, the member, the local "owned" and the lambda's capture all hold the int. A
    // count of 1 shows that the finished routine gave up its shares and left the member's intact.
    EXPECT_EQ(timers->shared.use_count(), 1) << "the wait's copy of the state was released exactly once";
}

TEST_F(SchedulerTest, APredicateThatStartsARoutineResumesItsOwnRoutine) {
    timers->StartCoroutine(timers->UntilThatStartsARoutine());
    Step();
    // No "search" yet: one frame is shorter than the 0.2 s wait of the routine just started. That
    // routine is the one still counted below.
    EXPECT_EQ(Names(), (std::vector<std::string>{"until that started a routine"}));
    EXPECT_EQ(runtime().scheduler().RunningRoutineCount(), 1u) << "the routine it started runs on";
}

TEST_F(SchedulerTest, ARoutineThatThrowsIsLoggedAndEnds) {
    timers->StartCoroutine(timers->Throws());
    // The throw comes after the first wait, so it happens inside the scheduler's pass during a
    // frame, not in StartCoroutine. It must be caught there and not reach the frame's caller.
    ASSERT_NO_THROW(Frames(3));
    EXPECT_EQ(Names(), (std::vector<std::string>{"before throw"}));
    EXPECT_TRUE(log().Contains("Exception in coroutine: lost the cat"));
    EXPECT_EQ(runtime().scheduler().RunningRoutineCount(), 0u);
}

TEST_F(SchedulerTest, RoutineThatStopsItselfFinishesCleanly) {
    timers->StartCoroutine(timers->StopsItself());
    RunFor(0.2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "still runs to its next wait"}));
    EXPECT_EQ(runtime().scheduler().RunningRoutineCount(), 0u);
}

TEST(EventTest, SubscribersInOrderTokensAndChangesDuringRaise) {
    Event<int> e;
    std::vector<std::string> seen;
    e.Raise(1);  // no subscribers: nothing happens
    EventToken a = e.Subscribe([&](int v) { seen.push_back("a" + std::to_string(v)); });
    // Declared before the subscription so that the lambda can capture it by reference. Subscribe
    // has assigned the real token by the time the first Raise runs the lambda.
    EventToken b = 0;
    b = e.Subscribe([&](int v) {
        seen.push_back("b" + std::to_string(v));
        e.Unsubscribe(b);
        // Added during a raise, so it first hears the next one: Raise(1) gives a1, b1 and Raise(2)
        // gives a2, c2. By then b has removed itself, so only one c is ever added.
        e.Subscribe([&](int w) { seen.push_back("c" + std::to_string(w)); });
    });
    e.Raise(1);
    e.Raise(2);
    e.Unsubscribe(a);
    // Removing the same token twice must do nothing, and above all must not remove c, which still
    // receives 3.
    e.Unsubscribe(a);
    e.Raise(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a2", "c2", "c3"}));
}

// Needs the fixture for its log, where the caught exception is reported.
class EventLoggingTest : public testsupport::RuntimeFixture {};

TEST_F(EventLoggingTest, ASubscriberThatThrowsIsLoggedAndTheOthersStillRun) {
    Event<int> e;
    std::vector<int> seen;
    e.Subscribe([&](int v) { seen.push_back(v); });
    e.Subscribe([](int) { throw std::runtime_error("bad subscriber"); });
    e.Subscribe([&](int v) { seen.push_back(v * 10); });
    e.Raise(2);
    // 20 comes from the subscriber after the throwing one, so the raise went on past the
    // exception.
    EXPECT_EQ(seen, (std::vector<int>{2, 20}));
    EXPECT_TRUE(log().Contains("Exception in an event listener: bad subscriber"));
}

TEST(MainThreadQueueTest, PostsFromWorkersRunOnDrainAndAfterCloseAreDropped) {
    auto q = std::make_shared<MainThreadQueue>();
    int ran = 0;
    // The queue is captured by value, so the thread holds its own share of it.
    std::thread worker([q, &ran] {
        for (int i = 0; i < 100; ++i)
            q->Post([&ran] { ++ran; });
    });
    // Joining first makes the count exact: the 100 posts are in before the drain. The jobs run in
    // Drain on this thread, so a plain int is enough for ran.
    worker.join();
    q->Drain();
    EXPECT_EQ(ran, 100);
    q->Close();
    // A post after Close is accepted without error but discarded, so the count stays at 100 after
    // another drain.
    q->Post([&ran] { ++ran; });
    q->Drain();
    EXPECT_EQ(ran, 100);
}

TEST_F(SchedulerTest, PostedWorkThatThrowsIsLoggedAndTheRestOfTheFrameRuns) {
    // An HTTP callback that throws must not take the other results, or the frame, with it.
    std::vector<std::string> ran;
    runtime().mainThreadQueue()->Post([&] {
        ran.push_back("first");
        throw std::runtime_error("bad reply");
    });
    runtime().mainThreadQueue()->Post([&] { ran.push_back("second"); });
    // A delay of 0 makes this due in the very next frame, the same one that drains the queue, so
    // it shows whether that frame got past the throwing job.
    timers->Invoke(&Timers::OnLose, 0);
    ASSERT_NO_THROW(Step());
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"OnLose"})) << "the frame went on after the queue";
    EXPECT_TRUE(log().Contains("Exception in work posted to the main thread: bad reply"));
}

}  // namespace
