/*
 * Blends byte colours channel by channel in float, so a value may leave the byte range before it
 * is clamped.
 */
#include "engine/math/Color32.h"

#include "engine/math/Mathf.h"

namespace engine {

namespace {

uint8_t LerpByte(uint8_t from, uint8_t to, float t) {
    // From 200 to 100 with t = -1 gives 300, held at 255; 0 to 255 at 0.5 gives 127.5, cut to 127.
    float value = Mathf::Clamp(from + (to - from) * t, 0.0f, 255.0f);
    return static_cast<uint8_t>(value);
}

}  // namespace

Color32 Color32::Lerp(const Color32& from, const Color32& to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

Color32 Color32::LerpUnclamped(const Color32& from, const Color32& to, float t) {
    return {LerpByte(from.r, to.r, t), LerpByte(from.g, to.g, t), LerpByte(from.b, to.b, t),
            LerpByte(from.a, to.a, t)};
}

}  // namespace engine
