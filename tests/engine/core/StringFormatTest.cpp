/*
 * Checks the conversion of numbers and bools to text and back. Most tests walk a table of inputs
 * with expected results, where std::nullopt stands for text the parser must refuse. Formatting and
 * parsing are tested apart with fixed texts, then joined by a round trip over random bit patterns.
 * The expected texts pin down exact digits, exponent form, signs and separators, so a change in
 * any of these shows up as a failed row. The tests share no state and need no engine runtime.
 */
#include "engine/core/StringFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Random.h"

namespace engine {
namespace {

using namespace std::string_literals;

// The digits are the fewest that read back as the same float. Small values turn scientific below
// 0.0001, so 0.0001 stays plain and 1e-5 becomes "1E-05". For large values the limit depends on
// the digit count: 1e7 needs one digit and turns scientific, 12345678 needs eight and stays plain.
// The exponent has a sign and at least two digits.
TEST(StringFormatTest, FloatPrintsTheShortestRoundTripText) {
    struct Case {
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {1.0f, "1"},
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {100.0f, "100"},
        {1.0f / 3.0f, "0.33333334"},
        {123.456f, "123.456"},
        {0.001f, "0.001"},
        {0.0001f, "0.0001"},
        {0.00012345f, "0.00012345"},
        {1e-5f, "1E-05"},
        {1.5e-7f, "1.5E-07"},
        {1234567.0f, "1234567"},
        {9999999.0f, "9999999"},
        {1e7f, "1E+07"},            // one digit: scientific from exponent 7
        {12345678.0f, "12345678"},  // eight digits: plain up to exponent 7
        {1.5e8f, "1.5E+08"},
        {16777216.0f, "16777216"},
        {1e20f, "1E+20"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.value), c.expected);
}

// Same rules with a higher limit: 1e14 is still plain, 1e15 is scientific. Widening 0.1f to double
// keeps the float's exact value, which is not the double nearest to 0.1, so more digits are needed
// to tell the two apart.
TEST(StringFormatTest, DoublePrintsTheShortestRoundTripText) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {-1.5, "-1.5"},
        {1e14, "100000000000000"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},  // one digit: scientific from exponent 15
        {1e16, "1E+16"},
        {123456789012345678.0, "1.2345678901234568E+17"},
        {1e-5, "1E-05"},
        {1e-100, "1E-100"},
        {1.5e300, "1.5E+300"},
        {5e-324, "5E-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
        {-0.0, "-0"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDouble(c.value), c.expected);
}

TEST(StringFormatTest, ShortestTextsReadBackAsTheSameBits) {
    // The fixed seed gives the same sequence on each run, so a failing text can be reproduced.
    Rng rng(2024);
    for (int i = 0; i < 20000; ++i) {
        // Random bits instead of random values reach the whole exponent range, both signs and the
        // subnormals. The cast keeps the low 32 bits.
        uint32_t floatBits = static_cast<uint32_t>(rng.NextUInt64());
        float f = std::bit_cast<float>(floatBits);
        // Infinities and NaNs are left out. Many NaN bit patterns share the one text "NaN", so
        // their bits could not come back.
        if (std::isfinite(f)) {
            std::string text = FormatFloat(f);
            auto parsed = TryParseFloat(text);
            ASSERT_TRUE(parsed.has_value()) << text;
            // Compares bits because == treats -0.0 and 0.0 as equal and would hide a lost sign.
            ASSERT_EQ(std::bit_cast<uint32_t>(*parsed), floatBits) << text;
        }
        uint64_t doubleBits = rng.NextUInt64();
        double d = std::bit_cast<double>(doubleBits);
        if (std::isfinite(d)) {
            std::string text = FormatDouble(d);
            auto parsed = TryParseDouble(text);
            ASSERT_TRUE(parsed.has_value()) << text;
            ASSERT_EQ(std::bit_cast<uint64_t>(*parsed), doubleBits) << text;
        }
    }
}

// Rounding works on the value the double really holds, not on its short decimal text. 0.125 is
// held exactly, so it is a true midpoint and goes up to 0.13, while 2.675 is held slightly lower
// and goes down to 2.67.
TEST(StringFormatTest, FixedAndGroupedRoundTheExactValueWithMidpointsAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* grouped;  // "N<decimals>"
        const char* fixed;    // "F<decimals>"
    };
    // Rounding may carry into a new digit, and the grouping has to follow: 999.999 becomes
    // "1,000.00", not "1000.00". Large values print the digits they hold, so 1e23 does not end in
    // a row of zeros.
    const Case cases[] = {
        {99.4, 0, "99", "99"},
        {99.5, 0, "100", "100"},
        {1234.5, 0, "1,235", "1235"},
        {0.5, 0, "1", "1"},
        {1.5, 0, "2", "2"},
        {2.5, 0, "3", "3"},  // not to even: formatting is not Math.Round
        {-2.5, 0, "-3", "-3"},
        {0.125, 2, "0.13", "0.13"},  // exactly representable midpoint
        {2.675, 2, "2.67", "2.67"},  // the double is 2.67499999...
        {1.005, 2, "1.00", "1.00"},  // likewise 1.00499999...
        {4.0, 1, "4.0", "4.0"},
        {4.25, 1, "4.3", "4.3"},
        {999.999, 2, "1,000.00", "1000.00"},
        {1234567.891, 2, "1,234,567.89", "1234567.89"},
        {-1234.5, 1, "-1,234.5", "-1234.5"},
        {100, 0, "100", "100"},
        {1000, 0, "1,000", "1000"},
        {999999.5, 0, "1,000,000", "1000000"},
        {0, 2, "0.00", "0.00"},
        {0.001, 2, "0.00", "0.00"},
        {1e20, 0, "100,000,000,000,000,000,000", "100000000000000000000"},
        {1e23, 0, "99,999,999,999,999,991,611,392", "99999999999999991611392"},
        {0.1, 20, "0.10000000000000000555", "0.10000000000000000555"},
        {-0.4, 0, "-0", "-0"},  // keeps the sign of the value, as .NET Core 3.0+ does
        {-0.0, 1, "-0.0", "-0.0"},
        {12.5, -3, "13", "13"},  // negative decimals count as 0
        {std::numeric_limits<double>::quiet_NaN(), 2, "NaN", "NaN"},
        {-std::numeric_limits<double>::infinity(), 0, "-Infinity", "-Infinity"},
    };
    for (const Case& c : cases) {
        // Both formatters get the same value and must differ only in the thousands separators. The
        // streamed value and decimals identify the failing row.
        EXPECT_EQ(FormatNumberGrouped(c.value, c.decimals), c.grouped) << c.value << " n" << c.decimals;
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.fixed) << c.value << " F" << c.decimals;
    }
    // The loading bar formats a float percentage; 0.445f * 100 is exactly 44.5 in float and rounds up.
    EXPECT_EQ(FormatNumberGrouped(0.445f * 100.0f, 0), "45");
    // 0.3f is slightly more than 0.3, so the product may lie a hair above 30; the excess is far
    // below one half and must not show.
    EXPECT_EQ(FormatNumberGrouped(0.3f * 100.0f, 0), "30");
}

TEST(StringFormatTest, IntsAndBools) {
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-42), "-42");
    // The smallest int64 has no positive counterpart, so a formatter that negates first and then
    // prints the digits would overflow on it.
    EXPECT_EQ(FormatInt(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(FormatInt(1234567), "1234567");  // no group separators
    EXPECT_EQ(FormatBool(true), "True");
    EXPECT_EQ(FormatBool(false), "False");
}

// Accepted text is optional whitespace, at most one sign directly before the digits, then
// whitespace and NULs at the end. Anything else fails as a whole: "12a" does not give 12, and a
// value out of range is refused, not clamped or wrapped.
TEST(StringFormatTest, ParsesIntegersLikeIntTryParse) {
    struct Case {
        // A std::string, not a const char*, because some rows contain NULs. Without the s suffix
        // the literal would end at its first NUL and the row would test plain "42".
        std::string text;
        std::optional<int> expected;
    };
    const Case cases[] = {
        {"42", 42},
        {" 42 ", 42},
        {"\t-17\r\n", -17},
        {"+5", 5},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"42\0\0"s, 42},  // trailing NULs are ignored
        {"42 \0"s, 42},
        {"2147483648", std::nullopt},  // overflow
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"- 5", std::nullopt},
        {"5-", std::nullopt},
        {"--5", std::nullopt},
        {"4 2", std::nullopt},
        {"1.0", std::nullopt},
        {"1,000", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12a", std::nullopt},
        {"42\0 "s, std::nullopt},  // a NUL may only end the text
    };
    // Comparing optionals covers both outcomes at once: a refused text has to equal nullopt, an
    // accepted one has to hold the same number.
    for (const Case& c : cases)
        EXPECT_EQ(TryParseInt(c.text), c.expected) << "'" << c.text << "'";

    // Both ends of the 64-bit range parse and one step beyond either end fails. 2147483648, which
    // the int parser refuses, fits here.
    EXPECT_EQ(TryParseInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(TryParseInt64(" -9223372036854775808 "), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(TryParseInt64("9223372036854775808"), std::nullopt);
    EXPECT_EQ(TryParseInt64("-9223372036854775809"), std::nullopt);
    EXPECT_EQ(TryParseInt64("2147483648"), 2147483648LL);
}

TEST(StringFormatTest, ParsesFloatsLikeFloatTryParse) {
    struct Case {
        std::string text;
        std::optional<float> expected;
    };
    // Commas are skipped in the integer part without checking group sizes, so "1,,0" is 10, but
    // they may not come first or after the point. 16777217 lies halfway between the floats
    // 16777216 and 16777218 and goes to the even one. Size matters in one direction only: too
    // small gives zero, too large fails.
    const Case cases[] = {
        {"1.5", 1.5f},
        {" -2.25 ", -2.25f},
        {"1e3", 1000.0f},
        {"1E-3", 0.001f},
        {"2.5e+2", 250.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"+3", 3.0f},
        {"0.1", 0.1f},
        {"1,000.5", 1000.5f},  // group separators after the first digit
        {"1,,0", 10.0f},
        {"16777217", 16777216.0f},  // nearest float, ties to even
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"1e-50", 0.0f},  // too small: zero
        {"0e999999999999", 0.0f},
        {"0.000000000000000000000000000000000000000000001", std::numeric_limits<float>::denorm_min()},
        {"12\0"s, 12.0f},
        {"1e39", std::nullopt},  // too large: a failure here (.NET would give infinity)
        {"-1e39", std::nullopt},
        {"1e99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"e5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {",5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.5,0", std::nullopt},
        {"1 2", std::nullopt},
        {"- 1", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1.5f", std::nullopt},
        {"inf", std::nullopt},
        {"∞", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TryParseFloat(c.text), c.expected) << "'" << c.text << "'";

    // Checked outside the table because -0.0f == 0.0f: a parser that dropped the sign would still
    // pass an equality row.
    auto negativeZero = TryParseFloat("-0");
    ASSERT_TRUE(negativeZero.has_value());
    EXPECT_TRUE(std::signbit(*negativeZero));
    // A negative number too small for a float becomes zero but keeps its sign.
    auto negativeTiny = TryParseFloat("-1e-50");
    ASSERT_TRUE(negativeTiny.has_value());
    EXPECT_EQ(*negativeTiny, 0.0f);
    EXPECT_TRUE(std::signbit(*negativeTiny));
}

TEST(StringFormatTest, ParsesSpecialFloatTextsInAnyCase) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* text;
        float expected;  // NaN stands for "is NaN"
    };
    const Case cases[] = {
        {"Infinity", inf}, {"infinity", inf}, {"+INFINITY", inf}, {" -Infinity ", -inf},
        {"NaN", NAN},      {"nan", NAN},      {"-NaN", NAN},      {"+nan", NAN},
    };
    for (const Case& c : cases) {
        auto value = TryParseFloat(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        // NaN is unequal even to itself, so EXPECT_EQ could never pass for these rows.
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(*value)) << c.text;
        } else {
            EXPECT_EQ(*value, c.expected) << c.text;
        }
        // The double parser must accept the same words; here only success is checked, not the
        // value.
        EXPECT_TRUE(TryParseDouble(c.text).has_value()) << c.text;
    }
    // One sign at most, and nothing may follow the word, just as with ordinary numbers.
    EXPECT_FALSE(TryParseFloat("-+Infinity").has_value());
    EXPECT_FALSE(TryParseFloat("Infinityy").has_value());
}

TEST(StringFormatTest, ParsesDoubles) {
    EXPECT_EQ(TryParseDouble("0.1"), 0.1);
    EXPECT_EQ(TryParseDouble("1e308"), 1e308);
    EXPECT_EQ(TryParseDouble("1e309"), std::nullopt);
    // The smallest positive double is about 4.94e-324. 4.9e-324 is nearest to it, while 2e-324 is
    // less than half of it and so goes to zero.
    EXPECT_EQ(TryParseDouble("4.9e-324"), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(TryParseDouble("2e-324"), 0.0);
    EXPECT_EQ(TryParseDouble(" 123,456.75 "), 123456.75);
    // Reads back the text that FormatDouble is expected to give for 0.1 + 0.2, and must reach that
    // sum exactly, not 0.3.
    EXPECT_EQ(TryParseDouble("0.30000000000000004"), 0.1 + 0.2);
    EXPECT_EQ(TryParseDouble("abc"), std::nullopt);
}

TEST(StringFormatTest, ParsesBoolsInAnyCase) {
    struct Case {
        std::string text;
        std::optional<bool> expected;
    };
    // Surrounding whitespace and NULs are dropped, and here a NUL may also come first, unlike in
    // the integer parser. Only the two words count: "1", "0" and "yes" are refused, as is a word
    // cut short or split by a space.
    const Case cases[] = {
        {"True", true},          {"true", true},          {"TRUE", true},     {" false ", false},
        {"False\0"s, false},     {"\0true"s, true},       {"fAlSe", false},   {"1", std::nullopt},
        {"0", std::nullopt},     {"yes", std::nullopt},   {"", std::nullopt}, {"tru", std::nullopt},
        {"true!", std::nullopt}, {"t rue", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TryParseBool(c.text), c.expected) << "'" << c.text << "'";
}

}  // namespace
}  // namespace engine
