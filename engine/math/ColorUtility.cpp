/*
 * Reads colours from text and writes them back as hexadecimal digits. Parsing splits on the first
 * character: a '#' leads to the digits, anything else to a search of the name table. Both ways
 * build a Color32 first and widen it to Color, while writing goes the other way, through Color's
 * rounding conversion to bytes.
 */
#include "engine/math/ColorUtility.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts keep bytes above 127 from reaching tolower as negative values, for which it is
    // undefined.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "green" is half-bright here, unlike Color::green, whose counterpart is "lime". The array size
// must be kept in step with the entries.
constexpr std::array<std::pair<std::string_view, Color32>, 22> kNamedColors{{
    {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},        {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},          {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
    {"black", {0, 0, 0, 255}},       {"orange", {255, 165, 0, 255}},      {"brown", {165, 42, 42, 255}},
    {"maroon", {128, 0, 0, 255}},    {"green", {0, 128, 0, 255}},         {"olive", {128, 128, 0, 255}},
    {"navy", {0, 0, 128, 255}},      {"teal", {0, 128, 128, 255}},        {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
}};

const char kHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, uint8_t value) {
    // High digit first: 200 is 12 * 16 + 8 and gives "C8".
    out += kHexDigits[value >> 4];
    out += kHexDigits[value & 15];
}

}  // namespace

std::optional<Color> ColorUtility::TryParseHtmlString(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] != '#') {
        for (const auto& [name, color] : kNamedColors)
            if (EqualsIgnoreCase(text, name)) return Color(color);
        return std::nullopt;
    }
    std::string_view digits = text.substr(1);
    // All digits are checked before any is used, so the -1 of HexValue cannot enter the sums
    // below.
    for (char c : digits)
        if (HexValue(c) < 0) return std::nullopt;

    // Alpha starts opaque and stays so unless the text has a fourth channel.
    uint8_t channels[4] = {0, 0, 0, 255};
    if (digits.size() == 3 || digits.size() == 4) {
        // Short form: each digit is doubled, "#F80" is "#FF8800".
        for (size_t i = 0; i < digits.size(); ++i)
            channels[i] = static_cast<uint8_t>(HexValue(digits[i]) * 17);
    } else if (digits.size() == 6 || digits.size() == 8) {
        for (size_t i = 0; i < digits.size() / 2; ++i)
            channels[i] = static_cast<uint8_t>(HexValue(digits[2 * i]) * 16 + HexValue(digits[2 * i + 1]));
    } else {
        // Any other digit count is refused, a lone "#" included.
        return std::nullopt;
    }
    return Color(Color32(channels[0], channels[1], channels[2], channels[3]));
}

std::string ColorUtility::ToHtmlStringRGB(const Color& color) {
    Color32 c = color;
    std::string out;
    AppendHexByte(out, c.r);
    AppendHexByte(out, c.g);
    AppendHexByte(out, c.b);
    return out;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& color) {
    Color32 c = color;
    // The first three channels come from the RGB form, so the two texts agree on them; only alpha
    // is taken from `c`.
    std::string out = ToHtmlStringRGB(color);
    AppendHexByte(out, c.a);
    return out;
}

}  // namespace engine
