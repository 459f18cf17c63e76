#include "engine/core/Random.h"

#include <climits>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t RotateLeft(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

constexpr uint64_t kDefaultSeed = 12345;

}  // namespace

Rng::Rng() : Rng(Random::generator().NextUInt64()) {}

Rng::Rng(uint64_t seed) {
    // splitmix64 spreads any seed (0 included) over the whole state, which must not be all zero.
    for (uint64_t& word : state_)
        word = SplitMix64(seed);
}

uint64_t Rng::NextUInt64() {
    uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

uint64_t Rng::NextBelow(uint64_t bound) {
    // Lemire's multiply-and-reject: the high half of x * bound is uniform once the few low values
    // that would over-represent some results are rejected.
    unsigned __int128 product = static_cast<unsigned __int128>(NextUInt64()) * bound;
    uint64_t low = static_cast<uint64_t>(product);
    if (low < bound) {
        uint64_t threshold = (0 - bound) % bound;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(NextUInt64()) * bound;
            low = static_cast<uint64_t>(product);
        }
    }
    return static_cast<uint64_t>(product >> 64);
}

int Rng::NextInt() {
    return static_cast<int>(NextBelow(INT_MAX));
}

int Rng::NextInt(int maxExclusive) {
    return NextInt(0, maxExclusive);
}

int Rng::NextInt(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextBelow(span)));
}

double Rng::NextDouble() {
    return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53;
}

float Rng::NextFloatInclusive() {
    // 2^24 - 1 is exact in a float, so both 0 and 1 come out exactly.
    return static_cast<float>(NextUInt64() >> 40) / 16777215.0f;
}

Rng& Random::generator() {
    static Rng instance(kDefaultSeed);
    return instance;
}

void Random::InitState(uint64_t seed) {
    generator() = Rng(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    return generator().NextInt(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = value();
    float result = minInclusive + (maxInclusive - minInclusive) * t;
    // Float rounding must not step outside the range.
    float lo = Mathf::Min(minInclusive, maxInclusive), hi = Mathf::Max(minInclusive, maxInclusive);
    return Mathf::Clamp(result, lo, hi);
}

float Random::value() {
    return generator().NextFloatInclusive();
}

Vector3 Random::onUnitSphere() {
    // Uniform height and uniform longitude give a uniform point on the sphere (Archimedes).
    float z = Range(-1.0f, 1.0f);
    float longitude = value() * 2.0f * Mathf::PI;
    float ring = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {ring * std::cos(longitude), ring * std::sin(longitude), z};
}

Vector3 Random::insideUnitSphere() {
    // Volume grows with r^3, so the radius of a uniform point is the cube root of a uniform value.
    Vector3 direction = onUnitSphere();
    return direction * std::cbrt(value());
}

Vector2 Random::insideUnitCircle() {
    // Area grows with r^2, so the radius is the square root of a uniform value.
    float angle = value() * 2.0f * Mathf::PI;
    float radius = std::sqrt(value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace engine
