// WalkCopy: a walk sees the list as it was when the walk began, whatever its callbacks do to it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/WalkCopy.h"

namespace {

using engine::WalkCopy;

TEST(WalkCopyTest, WalksTheListAsItWasWhenTheWalkBegan) {
    WalkCopy<int> walker;
    std::vector<int> items = {1, 2, 3};
    std::vector<int> seen;
    walker.Walk(items, [&](int item) {
        seen.push_back(item);
        if (item == 1) {
            items.push_back(4);  // added during the walk: not walked now
            items.erase(items.begin() + 1);
            // A walk inside the walk sees the list as it is then.
            walker.Walk(items, [&](int inner) { seen.push_back(10 * inner); });
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 30, 40, 2, 3}));
    seen.clear();
    walker.Walk(items, [&](int item) { seen.push_back(item); });
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
}

}  // namespace
