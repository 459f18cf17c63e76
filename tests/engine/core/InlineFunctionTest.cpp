// InlineFunction against what its callers rely on: it calls what it holds with the arguments given,
// copies and moves keep one live copy of each capture (no double destruction, nothing leaked), big
// captures still work, and an empty std::function or null pointer makes an empty one.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/InlineFunction.h"

namespace {

using engine::InlineFunction;

int Twice(int x) {
    return 2 * x;
}

TEST(InlineFunctionTest, CallsWhatItHolds) {
    InlineFunction<int(int)> add = [offset = 3](int x) { return x + offset; };
    EXPECT_EQ(add(4), 7);
    InlineFunction<int(int)> pointer = &Twice;
    EXPECT_EQ(pointer(5), 10);
    std::string seen;
    InlineFunction<void(const std::string&)> record = [&seen](const std::string& s) { seen += s; };
    record("a");
    record("b");
    EXPECT_EQ(seen, "ab");
}

TEST(InlineFunctionTest, EmptyStaysEmpty) {
    InlineFunction<void()> none;
    EXPECT_FALSE(none);
    InlineFunction<void()> fromNull = nullptr;
    EXPECT_FALSE(fromNull);
    InlineFunction<void()> fromEmptyFunction = std::function<void()>();
    EXPECT_FALSE(fromEmptyFunction) << "an empty std::function is no callback";
    void (*nullPointer)() = nullptr;
    InlineFunction<void()> fromNullPointer = nullPointer;
    EXPECT_FALSE(fromNullPointer);
    int calls = 0;
    InlineFunction<void()> fromFunction = std::function<void()>([&calls] { ++calls; });
    ASSERT_TRUE(fromFunction);
    fromFunction();
    EXPECT_EQ(calls, 1);
    fromFunction = nullptr;
    EXPECT_FALSE(fromFunction);
}

// Captures a shared_ptr: its use count shows how many copies of the capture are alive.
TEST(InlineFunctionTest, CopiesAndMovesKeepOneCaptureEach) {
    struct Case {
        const char* name;
        bool big;  // a capture too large to stay in place
    };
    for (const Case& c : {Case{"small", false}, Case{"big", true}}) {
        SCOPED_TRACE(c.name);
        auto token = std::make_shared<int>(41);
        std::array<char, 200> ballast{};
        InlineFunction<int()> f;
        if (c.big) {
            f = [token, ballast] { return *token + 1 + ballast[0]; };
        } else {
            f = [token] { return *token + 1; };
        }
        EXPECT_EQ(token.use_count(), 2);
        {
            InlineFunction<int()> copy = f;
            EXPECT_EQ(token.use_count(), 3);
            EXPECT_EQ(copy(), 42);
            InlineFunction<int()> moved = std::move(copy);
            EXPECT_EQ(token.use_count(), 3);
            EXPECT_FALSE(copy);  // NOLINT: moved from, on purpose
            EXPECT_EQ(moved(), 42);
            moved = f;
            EXPECT_EQ(token.use_count(), 3);
            moved = std::move(f);
            EXPECT_EQ(token.use_count(), 2);
            EXPECT_EQ(moved(), 42);
        }
        EXPECT_EQ(token.use_count(), 1) << "every copy's capture was destroyed";
    }
}

}  // namespace
