// UIEvent: listeners keyed by target and method, removal while the event runs, and listeners
// whose target has gone.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/UIEvent.h"
#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

// Exercises an event that calls its listeners in the order they were added. A listener is either a
// free function, removed by the id it was given, or a component with a method, which can also be
// removed by that pair. The component here records the values it receives, and its second method
// records them negated, so one list tells which method ran. The tests cover removal of duplicates,
// destroyed targets, changes made while the event runs, and listeners that throw.
class Receiver : public Component {
public:
    std::vector<int> seen;
    void Take(int value) { seen.push_back(value); }
    void Other(int value) { seen.push_back(-value); }
};

class UIEventTest : public testsupport::RuntimeFixture {};

TEST_F(UIEventTest, KeyedListenersAreRemovedOneAtATimeByTheirPair) {
    UIEvent<int> event;
    auto* a = GameObject::Create("A")->AddComponent<Receiver>();
    auto* b = GameObject::Create("B")->AddComponent<Receiver>();
    event.AddListener(a, &Receiver::Take);
    // The same pair may be added twice. It counts as two listeners, and one removal takes away
    // just one of them.
    event.AddListener(a, &Receiver::Take);
    event.AddListener(a, &Receiver::Other);
    event.AddListener(b, &Receiver::Take);
    EXPECT_EQ(event.listenerCount(), 4);

    event.RemoveListener(a, &Receiver::Take);
    event.RemoveListener(b, &Receiver::Other);  // not added: nothing goes
    event.Invoke(1);
    EXPECT_EQ(a->seen, (std::vector<int>{1, -1})) << "one of the two (A, Take) pairs is left";
    EXPECT_EQ(b->seen, (std::vector<int>{1}));

    event.RemoveListener(a, &Receiver::Take);
    event.RemoveListener(a, &Receiver::Take);  // none left: ignored
    event.Invoke(2);
    // With both Take entries gone, A hears the value 2 through Other alone, recorded as -2. The
    // two listeners left are (A, Other) and (B, Take).
    EXPECT_EQ(a->seen, (std::vector<int>{1, -1, -2}));
    EXPECT_EQ(event.listenerCount(), 2);
}

TEST_F(UIEventTest, IdsRemoveTheirListenerAndDestroyedTargetsAreSkipped) {
    UIEvent<int> event;
    std::vector<std::string> calls;
    const UIListenerId first =
        event.AddListener([&](int v) { calls.push_back("first " + std::to_string(v)); });
    GameObject* go = GameObject::Create("Gone");
    auto* gone = go->AddComponent<Receiver>();
    const UIListenerId keyed = event.AddListener(gone, &Receiver::Take);
    event.AddListener([&](int v) { calls.push_back("last " + std::to_string(v)); });

    // Destroyed at once, not at the end of a frame, so the target is already gone when the event
    // is invoked on the next line.
    Object::DestroyImmediate(go);
    event.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "last 1"}));

    event.RemoveListener(first);
    // Removing the id of a listener whose target is gone, or an id that does not belong to this
    // event, is harmless.
    event.RemoveListener(keyed);
    event.RemoveListener(12345);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "last 1", "last 2"}));
    EXPECT_EQ(event.listenerCount(), 1);
}

TEST_F(UIEventTest, ListenersAddedOrRemovedWhileRunningWaitOrAreSkipped) {
    UIEvent<> event;
    std::vector<std::string> calls;
    // Captured by reference and filled in below, so the first listener sees the real id by the
    // time it runs.
    UIListenerId second = 0;
    event.AddListener([&] {
        calls.push_back("first");
        event.RemoveListener(second);
        event.AddListener([&] { calls.push_back("added"); });
    });
    second = event.AddListener([&] { calls.push_back("second"); });
    event.Invoke();
    // The second listener is skipped although it was registered when the call began, and the one
    // added during the call does not run in it.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    // This also drops the listener that was added during the first call.
    event.RemoveAllListeners();
    event.Invoke();
    EXPECT_TRUE(calls.empty());
}

TEST_F(UIEventTest, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    UIEvent<int> event;
    auto* receiver = GameObject::Create("R")->AddComponent<Receiver>();
    // The throwing listener comes first, so the value reaching the receiver proves that the loop
    // went on after the exception.
    event.AddListener([](int) { throw std::runtime_error("bad entry"); });
    event.AddListener(receiver, &Receiver::Take);
    EXPECT_NO_THROW(event.Invoke(7)) << "the raising control never sees a listener's failure";
    EXPECT_EQ(receiver->seen, (std::vector<int>{7}));
    EXPECT_TRUE(log().Contains("Exception in an event listener: bad entry"));
}

}  // namespace
