// Subscribers that change an event's list while it is being raised: who is called by that raise,
// and by the next one.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Event.h"

using namespace engine;

namespace {

// Raises an event twice per case, with one of its subscribers changing the list during the first
// raise, and compares who was called each time. A subscriber appends its number to `called`, so
// the strings show both who ran and in what order. A removed subscriber that has not run yet is
// skipped at once, whereas a newly added one waits for the next raise.
TEST(EventRaiseTest, ChangesDuringARaiseTakeEffectAsTheyHappen) {
    // Subscribers "1", "2" and "3" are subscribed in that order; while the first raise runs, the
    // subscriber `actor` does `change` (once).
    enum class Change { RemoveLater, RemoveEarlier, RemoveItself, AddNew, RemoveAndAddAgain, ClearAll };
    struct Case {
        const char* what;
        int actor;
        Change change;
        std::string firstRaise;
        std::string secondRaise;
    };
    const Case cases[] = {
        {"1 removes 2, which has not run yet", 1, Change::RemoveLater, "13", "13"},
        {"3 removes 2, which has already run", 3, Change::RemoveLater, "123", "13"},
        {"2 removes 1, which has already run", 2, Change::RemoveEarlier, "123", "23"},
        {"2 removes itself", 2, Change::RemoveItself, "123", "13"},
        {"1 adds 4, which waits for the next raise", 1, Change::AddNew, "123", "1234"},
        {"1 removes 3 and subscribes it again, at the end", 1, Change::RemoveAndAddAgain, "12", "123"},
        {"2 clears the list", 2, Change::ClearAll, "12", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Event<> event;
        std::string called;
        // The token of subscriber n sits at index n - 1; the last place is for the one added
        // during a raise.
        EventToken tokens[4] = {};
        bool changed = false;
        auto subscriber = [&](int id) {
            // `id` is copied because the parameter is gone once subscriber() returns; the rest are
            // locals of the loop body or outlive it, so references hold for both raises.
            return [&, id] {
                called += std::to_string(id);
                // Without `changed` the second raise would make the change again, for example
                // subscribing another "4".
                if (id != c.actor || changed) return;
                changed = true;
                switch (c.change) {
                    // Always removes subscriber 2. It is "later" for actor 1, but with actor 3 it
                    // has already run, so the first raise still gives "123".
                    case Change::RemoveLater:
                        event.Unsubscribe(tokens[1]);
                        break;
                    case Change::RemoveEarlier:
                        event.Unsubscribe(tokens[0]);
                        break;
                    case Change::RemoveItself:
                        event.Unsubscribe(tokens[id - 1]);
                        break;
                    case Change::AddNew:
                        tokens[3] = event.Subscribe([&] { called += "4"; });
                        break;
                    // The old 3 is gone before its turn and the new one is not called yet, so the
                    // first raise gives "12" and the second "123".
                    case Change::RemoveAndAddAgain:
                        event.Unsubscribe(tokens[2]);
                        tokens[2] = event.Subscribe([&] { called += "3"; });
                        break;
                    case Change::ClearAll:
                        event.Clear();
                        break;
                }
            };
        };
        for (int id = 1; id <= 3; ++id)
            tokens[id - 1] = event.Subscribe(subscriber(id));
        event.Raise();
        EXPECT_EQ(called, c.firstRaise);
        called.clear();
        event.Raise();
        EXPECT_EQ(called, c.secondRaise);
    }
}

}  // namespace
