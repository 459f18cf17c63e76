// WeakCall: calls the method while its object lives, with the bound values before the call's own
// arguments, and does nothing once the object has been destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/WeakCall.h"
#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

// What every Receiver heard, kept outside them so that it can be read once they are gone.
std::string gHeard;

class Receiver : public Component {
public:
    void Ping() { gHeard += "ping;"; }
    void Say(const std::string& word, int times) {
        for (int i = 0; i < times; ++i)
            gHeard += word + ";";
    }
};

class WeakCallTest : public testsupport::RuntimeFixture {};

TEST_F(WeakCallTest, CallsWhileTheObjectLivesAndNothingAfter) {
    gHeard.clear();
    Receiver* receiver = GameObject::Create("Receiver")->AddComponent<Receiver>();
    std::function<void()> ping = WeakCall(receiver, &Receiver::Ping);
    std::function<void(int)> sayHi = WeakCall(receiver, &Receiver::Say, std::string("hi"));
    std::function<void()> sayYoTwice = WeakCall(receiver, &Receiver::Say, std::string("yo"), 2);
    ping();
    sayHi(3);
    sayYoTwice();
    EXPECT_EQ(gHeard, "ping;hi;hi;hi;yo;yo;");

    Object::Destroy(receiver->gameObject());
    Step();
    ping();  // the component is gone: nothing is called, nothing is touched
    sayHi(1);
    sayYoTwice();
    EXPECT_EQ(gHeard, "ping;hi;hi;hi;yo;yo;");
}

}  // namespace
