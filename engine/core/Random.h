#pragma once
// Pseudo-random numbers, reproducible from a seed.
//
// `Random` is the engine's process-wide generator (Random::Range, Random::value, ...). There is one
// state for the whole process, not one per Runtime: every new Runtime calls
// Random::InitState(options.randomSeed), so a headless run with the same seed and the same inputs
// makes the same draws. Before any Runtime exists the state is as after InitState(12345).
// Main thread only, like the rest of the engine.
//
// `Rng` is a generator object with its own state, for code that keeps a private stream (the
// game's utility classes each own one). Its draws never disturb the process-wide sequence except
// once, when a default-constructed Rng takes its seed from it.
//
// Both use xoshiro256** seeded through splitmix64: fast, statistically strong, and the same
// sequence on every platform and compiler (no std:: distributions, whose output is unspecified).

#include <cstdint>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Rng {
public:
    // Seeded from the process-wide Random sequence, so it is as reproducible as that sequence.
    Rng();
    explicit Rng(uint64_t seed);

    // Uniform over all 64-bit values.
    uint64_t NextUInt64();
    // Uniform in [0, INT_MAX).
    int NextInt();
    // Uniform in [0, maxExclusive); 0 when maxExclusive <= 0.
    int NextInt(int maxExclusive);
    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    int NextInt(int minInclusive, int maxExclusive);
    // Uniform in [0, 1).
    double NextDouble();
    // Uniform in [0, 1], both ends included (24-bit resolution).
    float NextFloatInclusive();

private:
    // Uniform in [0, bound) for bound >= 1, without modulo bias.
    uint64_t NextBelow(uint64_t bound);

    uint64_t state_[4];
};

class Random {
public:
    // Restarts the process-wide sequence.
    static void InitState(uint64_t seed);

    // Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive], both ends included.
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform inside the ball of radius 1 (surface included).
    static Vector3 insideUnitSphere();
    // Uniform inside the disc of radius 1 (edge included).
    static Vector2 insideUnitCircle();
    // Uniform on the sphere of radius 1.
    static Vector3 onUnitSphere();

    // The generator behind the functions above. The reference lives for the whole process.
    static Rng& generator();
};

}  // namespace engine
