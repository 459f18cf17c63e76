// When each kind of wait resumes, for routines started at every point of the frame, and what
// deactivating and reactivating an object does to its routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

enum class StartIn { BetweenFrames, Awake, OnEnable, Start, Update, LateUpdate, AwakeInAnotherUpdate };
enum class Wait { NextFrame, ZeroSeconds, Seconds, ZeroRealtime, Realtime, UntilTrue, EndOfFrame };

const char* Name(StartIn s) {
    static const char* names[] = {"between frames",
                                  "Awake",
                                  "OnEnable",
                                  "Start",
                                  "Update",
                                  "LateUpdate",
                                  "Awake of an object made in another's Update"};
    return names[static_cast<int>(s)];
}
const char* Name(Wait w) {
    static const char* names[] = {"NextFrame",
                                  "WaitForSeconds(0)",
                                  "WaitForSeconds(0.05)",
                                  "WaitForSecondsRealtime(0)",
                                  "WaitForSecondsRealtime(0.05)",
                                  "WaitUntil(true)",
                                  "WaitForEndOfFrame"};
    return names[static_cast<int>(w)];
}

// What the next WaitProbe is told (read by its constructor, before its Awake runs).
StartIn gStartIn = StartIn::BetweenFrames;
Wait gWait = Wait::NextFrame;

// The last frame whose LateUpdate pass has run (kept by a component that exists from the start).
int gLateUpdateFrame = -1;
class LateUpdateClock : public Component {
public:
    void LateUpdate() override { gLateUpdateFrame = Time::frameCount(); }
};

class WaitProbe : public Component {
public:
    StartIn startIn = gStartIn;
    Wait wait = gWait;
    int startedFrame = -1;
    int resumedFrame = -1;
    bool resumedAfterLateUpdate = false;

    void Awake() override { StartHere(StartIn::Awake); }
    void OnEnable() override { StartHere(StartIn::OnEnable); }
    void Start() override { StartHere(StartIn::Start); }
    void Update() override { StartHere(StartIn::Update); }
    void LateUpdate() override { StartHere(StartIn::LateUpdate); }
    void Begin() {
        startedFrame = Time::frameCount();
        StartCoroutine(Waits());
    }

private:
    void StartHere(StartIn where) {
        if ((startIn == where || (where == StartIn::Awake && startIn == StartIn::AwakeInAnotherUpdate)) &&
            startedFrame < 0)
            Begin();
    }
    Coroutine Waits() {
        switch (wait) {
            case Wait::NextFrame:
                co_await NextFrame{};
                break;
            case Wait::ZeroSeconds:
                co_await WaitForSeconds{0};
                break;
            case Wait::Seconds:
                co_await WaitForSeconds{0.05f};
                break;
            case Wait::ZeroRealtime:
                co_await WaitForSecondsRealtime{0};
                break;
            case Wait::Realtime:
                co_await WaitForSecondsRealtime{0.05f};
                break;
            case Wait::UntilTrue:
                co_await WaitUntil{[] { return true; }};
                break;
            case Wait::EndOfFrame:
                co_await WaitForEndOfFrame{};
                break;
        }
        resumedFrame = Time::frameCount();
        resumedAfterLateUpdate = gLateUpdateFrame == resumedFrame;
    }
};

// Makes a WaitProbe during its first Update.
class Spawner : public Component {
public:
    WaitProbe* made = nullptr;
    void Update() override {
        if (!made) made = GameObject::Create("Made in Update")->AddComponent<WaitProbe>();
    }
};

class RoutineTimingTest : public testsupport::RuntimeFixture {
protected:
    static constexpr double kFrame = 0.02;
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            Step(kFrame);
    }
};

TEST_F(RoutineTimingTest, EveryWaitLastsAtLeastOneFrameWhereverItsRoutineStarted) {
    // Frames are 0.02 s, so a 0.05 s wait ends in the third frame after it began. A wait for the
    // end of the frame ends in the frame it began in, unless it began between frames.
    struct Case {
        Wait wait;
        int framesLater;
        int framesLaterWhenStartedBetweenFrames;
        bool afterLateUpdate;
    };
    const Case cases[] = {
        {Wait::NextFrame, 1, 1, false},    {Wait::ZeroSeconds, 1, 1, false}, {Wait::Seconds, 3, 3, false},
        {Wait::ZeroRealtime, 1, 1, false}, {Wait::Realtime, 3, 3, false},    {Wait::UntilTrue, 1, 1, false},
        {Wait::EndOfFrame, 0, 1, true},
    };
    const StartIn starts[] = {StartIn::BetweenFrames,
                              StartIn::Awake,
                              StartIn::OnEnable,
                              StartIn::Start,
                              StartIn::Update,
                              StartIn::LateUpdate,
                              StartIn::AwakeInAnotherUpdate};
    GameObject::Create("Clock")->AddComponent<LateUpdateClock>();
    Steps(1);  // a frame has run: "between frames" is after one, as in a running game
    for (const Case& c : cases) {
        for (StartIn start : starts) {
            SCOPED_TRACE(std::string(Name(c.wait)) + " started in " + Name(start));
            gStartIn = start;
            gWait = c.wait;
            WaitProbe* probe = nullptr;
            if (start == StartIn::AwakeInAnotherUpdate) {
                Spawner* spawner = GameObject::Create("Spawner")->AddComponent<Spawner>();
                Steps(1);
                probe = spawner->made;
            } else {
                probe = GameObject::Create("Probe")->AddComponent<WaitProbe>();
                if (start == StartIn::BetweenFrames) probe->Begin();
            }
            Steps(6);
            ASSERT_NE(probe, nullptr);
            ASSERT_GE(probe->startedFrame, 0) << "the routine never started";
            const bool betweenFrames =
                start == StartIn::BetweenFrames || start == StartIn::Awake || start == StartIn::OnEnable;
            EXPECT_EQ(probe->resumedFrame - probe->startedFrame,
                      betweenFrames ? c.framesLaterWhenStartedBetweenFrames : c.framesLater);
            EXPECT_EQ(probe->resumedAfterLateUpdate, c.afterLateUpdate);
        }
    }
}

// Counts the frames of every routine it starts: one in each OnEnable, one in Start.
class Looper : public Component {
public:
    std::vector<int> onEnableRoutines;  // frames counted by the routine of each OnEnable
    int startRoutine = 0;
    void OnEnable() override {
        onEnableRoutines.push_back(0);
        StartCoroutine(Count(onEnableRoutines.size() - 1));
    }
    void Start() override { StartCoroutine(CountFromStart()); }

private:
    Coroutine Count(size_t which) {
        while (true) {
            co_await NextFrame{};
            ++onEnableRoutines[which];
        }
    }
    Coroutine CountFromStart() {
        while (true) {
            co_await NextFrame{};
            ++startRoutine;
        }
    }
};

TEST_F(RoutineTimingTest, DeactivatingStopsRoutinesAndReactivatingRunsTheOnesOnEnableStarts) {
    enum class Off { Object, Parent, Component };
    struct Case {
        const char* what;
        Off off;
        int framesOff;  // frames between switching off and on again (0: between the same frames)
        std::vector<int> onEnableRoutines;
        int startRoutine;
    };
    // Three frames on, off for framesOff frames, then three frames on again.
    const Case cases[] = {
        {"object off for two frames", Off::Object, 2, {3, 3}, 2},
        {"object off and on between two frames", Off::Object, 0, {3, 3}, 2},
        {"parent off for two frames", Off::Parent, 2, {3, 3}, 2},
        // Disabling the component is not deactivating its object: its routines go on.
        {"component disabled for two frames", Off::Component, 2, {8, 3}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::Create("Parent");
        GameObject* child = GameObject::Create("Looper", parent->transform());
        Looper* looper = child->AddComponent<Looper>();
        auto set = [&](bool on) {
            switch (c.off) {
                case Off::Object:
                    child->SetActive(on);
                    break;
                case Off::Parent:
                    parent->SetActive(on);
                    break;
                case Off::Component:
                    looper->SetEnabled(on);
                    break;
            }
        };
        Steps(3);
        set(false);
        Steps(c.framesOff);
        set(true);
        Steps(3);
        EXPECT_EQ(looper->onEnableRoutines, c.onEnableRoutines);
        EXPECT_EQ(looper->startRoutine, c.startRoutine);
        Object::Destroy(parent);
        Steps(1);
    }
}

}  // namespace
