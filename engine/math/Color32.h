#pragma once
// Colour as four bytes (r, g, b, a in 0..255): packed vertex colours and colour texts.
// Converts to and from the float Color in Color.h.

#include <cstdint>

namespace engine {

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}

    constexpr bool operator==(const Color32&) const = default;

    // Channel-wise, t clamped to [0, 1]; each channel is truncated toward zero. The unclamped form
    // also clamps each channel to 0..255 rather than wrapping around.
    static Color32 Lerp(const Color32& from, const Color32& to, float t);
    static Color32 LerpUnclamped(const Color32& from, const Color32& to, float t);
};

}  // namespace engine
