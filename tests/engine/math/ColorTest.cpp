/*
 * Checks float colours against byte colours, and colours against their HTML texts. Float channels
 * may lie outside 0..1, as the unclamped Lerp result shows, and are brought into range when they
 * become bytes. Parsed colours are converted to Color32 before comparing, so those checks are
 * exact, while arithmetic on floats is compared with Equals or ==.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/math/ColorUtility.h"

namespace engine {
namespace {

TEST(ColorTest, ByteConversionRoundsAndClamps) {
    struct Case {
        Color color;
        Color32 bytes;
    };
    // 0.498 * 255 is 126.99 and 0.502 * 255 is 128.01, so these two land on either side of the
    // half at 127.5.
    const Case cases[] = {
        {Color::white, {255, 255, 255, 255}},
        {Color::clear, {0, 0, 0, 0}},
        {{0.5f, 0.25f, 1.5f, -1.0f}, {128, 64, 255, 0}},  // 127.5 -> 128 (to even), out of range clamped
        {{0.498f, 0.502f, 0.0f, 1.0f}, {127, 128, 0, 255}},
        {Color::yellow, {255, 235, 4, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<Color32>(c.color), c.bytes);
    Color back = Color32(255, 0, 51, 102);
    EXPECT_TRUE(back.Equals({1.0f, 0.0f, 0.2f, 0.4f}));
}

TEST(ColorTest, LerpAndArithmetic) {
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 0.5f) == Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(Color::Lerp(Color::black, Color::white, 4).Equals(Color::white));
    EXPECT_TRUE(Color::LerpUnclamped(Color::clear, Color::red, 2) == Color(2, 0, 0, 2));
    EXPECT_TRUE((Color::red * Color::gray).Equals({0.5f, 0, 0, 1}));
    EXPECT_TRUE(Color::white.WithAlpha(0.25f).Equals({1, 1, 1, 0.25f}));
    // The byte Lerp truncates where the conversion from Color rounds: 127.5 becomes 127 here but
    // 128 in the conversion.
    EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 255}, 0.5f), Color32(127, 50, 5, 127));
    // 400 saturates at 255; plain byte arithmetic would wrap it to 144.
    EXPECT_EQ(Color32::LerpUnclamped({0, 0, 0, 0}, {200, 200, 200, 200}, 2.0f), Color32(255, 255, 255, 255));
}

TEST(ColorUtilityTest, ParsesHtmlColourTexts) {
    struct Case {
        const char* text;
        Color32 expected;
    };
    // Each digit of a short form is doubled, so 8 becomes 88 hex, or 136. Without alpha digits the
    // colour is opaque, and names ignore case.
    const Case cases[] = {
        {"#FF8000", {255, 128, 0, 255}}, {"#ff8000", {255, 128, 0, 255}}, {"#FF800080", {255, 128, 0, 128}},
        {"#F80", {255, 136, 0, 255}},    {"#F808", {255, 136, 0, 136}},   {"#000000", {0, 0, 0, 255}},
        {"red", {255, 0, 0, 255}},       {"Orange", {255, 165, 0, 255}},  {"grey", {128, 128, 128, 255}},
    };
    for (const Case& c : cases) {
        auto color = ColorUtility::TryParseHtmlString(c.text);
        ASSERT_TRUE(color.has_value()) << c.text;
        EXPECT_EQ(static_cast<Color32>(*color), c.expected) << c.text;
    }
    // Five and seven digits fit no form, surrounding spaces are not trimmed, and a name must match
    // as a whole.
    for (const char* bad :
         {"", "#", "FF8000", "#FF800", "#FF80000", "#GG8000", " #FF8000", "#FF8000 ", "reddish"})
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(bad).has_value()) << "'" << bad << "'";
}

TEST(ColorUtilityTest, FormatsHtmlColourTexts) {
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(1, 0.5f, 0)), "FF8000");
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(Color(1, 0.5f, 0, 0.2f)), "FF800033");
    // Out of range channels are clamped to FF and 00, and 0.1 * 255 = 25.5 rounds to 26, which is
    // 1A.
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(Color(2, -1, 0.1f)), "FF001A");
    // Text -> colour -> text is lossless for byte colours.
    auto parsed = ColorUtility::TryParseHtmlString("#12ABEF7C");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(ColorUtility::ToHtmlStringRGBA(*parsed), "12ABEF7C");
}

}  // namespace
}  // namespace engine
