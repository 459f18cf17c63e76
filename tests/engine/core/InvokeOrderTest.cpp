// Delayed calls that fall due in the same frame run earliest first, and those due at the same time
// in the order they were asked for, whatever order they were scheduled in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

class Calls : public Component {
public:
    std::vector<std::string> order;
    void A() { order.push_back("A@" + std::to_string(Time::frameCount())); }
    void B() { order.push_back("B@" + std::to_string(Time::frameCount())); }
    void C() { order.push_back("C@" + std::to_string(Time::frameCount())); }
    // Schedules C from inside a call: it joins the next frame's due calls, not this frame's.
    void AThenC() {
        A();
        Invoke(&Calls::C, 0.0f);
    }
};

using Method = void (Calls::*)();
struct Scheduled {
    Method method;
    float delay;
    float repeatRate = -1;  // > 0: InvokeRepeating
};

class InvokeOrderTest : public testsupport::RuntimeFixture {};

TEST_F(InvokeOrderTest, CallsDueInOneFrameRunEarliestFirst) {
    struct Case {
        const char* what;
        std::vector<Scheduled> scheduled;  // in this order, between frames, before frame 1
        std::vector<double> frames;        // lengths of the frames that follow
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"scheduled latest first",
         {{&Calls::A, 0.3f}, {&Calls::B, 0.1f}, {&Calls::C, 0.2f}},
         {0.25, 0.25},
         {"B@1", "C@1", "A@2"}},
        {"all due in one long frame",
         {{&Calls::C, 0.2f}, {&Calls::A, 0.05f}, {&Calls::B, 0.15f}},
         {0.25},
         {"A@1", "B@1", "C@1"}},
        {"equal times keep the order they were asked for",
         {{&Calls::C, 0.1f}, {&Calls::A, 0.1f}, {&Calls::B, 0.1f}},
         {0.25},
         {"C@1", "A@1", "B@1"}},
        {"a repeating call among single ones",
         {{&Calls::B, 0.12f}, {&Calls::A, 0.05f, 0.1f}, {&Calls::C, 0.01f}},
         {0.1, 0.1},
         {"C@1", "A@1", "B@2", "A@2"}},
        {"a call scheduled by a due call waits for the next frame",
         {{&Calls::B, 0.2f}, {&Calls::AThenC, 0.1f}},
         {0.25, 0.02},
         {"A@1", "B@1", "C@2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Calls* calls = GameObject::Create("Calls")->AddComponent<Calls>();
        const int frame0 = Time::frameCount();
        for (const Scheduled& s : c.scheduled) {
            if (s.repeatRate > 0) {
                calls->InvokeRepeating(s.method, s.delay, s.repeatRate);
            } else {
                calls->Invoke(s.method, s.delay);
            }
        }
        for (double dt : c.frames)
            Step(dt);
        // Frame numbers relative to the case's first frame.
        std::vector<std::string> relative;
        for (const std::string& call : calls->order) {
            const size_t at = call.find('@');
            relative.push_back(call.substr(0, at + 1) +
                               std::to_string(std::stoi(call.substr(at + 1)) - frame0));
        }
        EXPECT_EQ(relative, c.expected);
        Object::Destroy(calls->gameObject());
        Step(0.02);
    }
}

}  // namespace
