#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace engine {
namespace {

// Every test starts the process-wide sequence from a known seed, as a new Runtime does.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::InitState(7); }
};

TEST_F(RandomTest, GeneratorIsXoshiro256StarStarSeededWithSplitMix64) {
    // Reference outputs for seed 12345 (computed with the published algorithms). Recorded inputs and
    // replays depend on this exact sequence; changing the generator must be a deliberate decision.
    Rng rng(12345);
    EXPECT_EQ(rng.NextUInt64(), 0xbe6a36374160d49bull);
    EXPECT_EQ(rng.NextUInt64(), 0x214aaa0637a688c6ull);
    EXPECT_EQ(rng.NextUInt64(), 0xf69d16de9954d388ull);
    EXPECT_EQ(rng.NextUInt64(), 0x0c60048c4e96e033ull);
}

TEST_F(RandomTest, InitStateRestartsTheSameSequence) {
    std::vector<float> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(Random::Range(-10.0f, 10.0f) + Random::Range(0, 1000));
    Random::InitState(7);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Random::Range(-10.0f, 10.0f) + Random::Range(0, 1000), first[i]);
    Random::InitState(8);
    int same = 0;
    for (int i = 0; i < 50; ++i)
        same += Random::Range(-10.0f, 10.0f) + Random::Range(0, 1000) == first[i];
    EXPECT_LT(same, 3);
}

TEST_F(RandomTest, IntRangeExcludesTheMaximumAndCoversEveryValue) {
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 5}, Case{-3, 2}, Case{10, 11}, Case{-100, -97}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
    }
    // An empty or reversed range gives the minimum and consumes nothing odd.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // The widest range must not overflow.
    for (int i = 0; i < 100; ++i) {
        int v = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST_F(RandomTest, IntRangeIsUniform) {
    constexpr int kBuckets = 6, kDraws = 60000;
    int counts[kBuckets] = {};
    for (int i = 0; i < kDraws; ++i)
        ++counts[Random::Range(0, kBuckets)];
    // Chi-square with 5 degrees of freedom; 20.5 is the 0.1% critical value.
    double chi = 0;
    for (int count : counts)
        chi += std::pow(count - kDraws / kBuckets, 2) / (kDraws / kBuckets);
    EXPECT_LT(chi, 20.5);
}

TEST_F(RandomTest, FloatRangeAndValueStayInsideTheirInclusiveBounds) {
    double sum = 0;
    for (int i = 0; i < 10000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        float r = Random::Range(2.5f, 3.5f);
        ASSERT_GE(r, 2.5f);
        ASSERT_LE(r, 3.5f);
        float reversed = Random::Range(3.5f, 2.5f);
        ASSERT_GE(reversed, 2.5f);
        ASSERT_LE(reversed, 3.5f);
    }
    EXPECT_NEAR(sum / 10000, 0.5, 0.02);
    EXPECT_EQ(Random::Range(4.0f, 4.0f), 4.0f);
}

TEST_F(RandomTest, PointsInAndOnTheUnitShapesAreUniform) {
    constexpr int kDraws = 20000;
    int sphereInner = 0, circleInner = 0;
    double sphereMeanX = 0, onSphereMeanY = 0;
    for (int i = 0; i < kDraws; ++i) {
        Vector3 in = Random::insideUnitSphere();
        ASSERT_LE(in.magnitude(), 1.0f + 1e-6f);
        sphereInner += in.magnitude() < 0.5f;
        sphereMeanX += in.x;

        Vector2 disc = Random::insideUnitCircle();
        ASSERT_LE(disc.magnitude(), 1.0f + 1e-6f);
        circleInner += disc.magnitude() < 0.5f;

        Vector3 on = Random::onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        onSphereMeanY += on.y;
    }
    // A ball of half the radius holds 1/8 of the volume, a disc of half the radius 1/4 of the area.
    EXPECT_NEAR(sphereInner / double(kDraws), 0.125, 0.01);
    EXPECT_NEAR(circleInner / double(kDraws), 0.25, 0.015);
    EXPECT_NEAR(sphereMeanX / kDraws, 0.0, 0.02);
    EXPECT_NEAR(onSphereMeanY / kDraws, 0.0, 0.02);
}

TEST_F(RandomTest, RngKeepsItsOwnStream) {
    Rng a(99), b(99);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.NextInt(1000), b.NextInt(1000));

    // Drawing from an Rng does not move the process-wide sequence.
    Random::InitState(7);
    float expected = Random::value();
    Random::InitState(7);
    Rng own(5);
    for (int i = 0; i < 100; ++i)
        own.NextDouble();
    EXPECT_EQ(Random::value(), expected);

    // A default-constructed Rng is seeded from the process-wide sequence, so it repeats per seed.
    Random::InitState(7);
    Rng first;
    Random::InitState(7);
    Rng second;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(first.NextUInt64(), second.NextUInt64());
}

TEST_F(RandomTest, RngRangesMatchSystemRandom) {
    Rng rng(1);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        int n = rng.NextInt(7);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 7);
        seen.insert(n);
        int m = rng.NextInt(-5, 5);
        ASSERT_GE(m, -5);
        ASSERT_LT(m, 5);
        double d = rng.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        int any = rng.NextInt();
        ASSERT_GE(any, 0);
        ASSERT_LT(any, INT_MAX);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(rng.NextInt(0), 0);
    EXPECT_EQ(rng.NextInt(-4), 0);
    EXPECT_EQ(rng.NextInt(3, 3), 3);
    EXPECT_EQ(rng.NextInt(1), 0);
}

}  // namespace
}  // namespace engine
