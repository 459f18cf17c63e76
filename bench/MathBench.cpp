// The math the vision cones run per ray and per frame (direction from a yaw, rotating vectors,
// horizontal angle tests, world-to-local conversion of the cone's points), and the number texts
// written into every analytics event.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/StringFormat.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"

namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

// The generator is seeded afresh on each call, so the benchmarks that ask for 1000 points all work
// on the same ones. Every y is zero: the points lie flat in the XZ plane.
std::vector<Vector3> RandomPoints(int count) {
    engine::Rng rng(42);
    std::vector<Vector3> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(static_cast<float>(rng.NextDouble() * 20 - 10), 0.0f,
                            static_cast<float>(rng.NextDouble() * 20 - 10));
    return points;
}

// One cone sweep: a direction per step angle, as the drawing rays are built.
void BM_DirectionsFromYaw(benchmark::State& state) {
    // With 0.09 degrees per step, the yaw runs from -45 to 44.91 (i = 999), just short of a full
    // 90-degree sweep.
    const int steps = 1000;
    for (auto _ : state) {
        Vector3 sum;
        for (int i = 0; i < steps; ++i)
            sum += Quaternion::Euler(0, -45.0f + 0.09f * i, 0) * Vector3::forward;
        // Without a use of the sum, the compiler could drop the whole inner loop.
        benchmark::DoNotOptimize(sum);
    }
    // Counts directions rather than sweeps, so the reported rate is per direction.
    state.SetItemsProcessed(state.iterations() * steps);
}
BENCHMARK(BM_DirectionsFromYaw);

void BM_RotateVector(benchmark::State& state) {
    std::vector<Vector3> points = RandomPoints(1000);
    // Built before the timed loop, so only the rotation of the points is measured; the turn is
    // about all three axes, not yaw alone.
    Quaternion q = Quaternion::Euler(10, 35, 5);
    for (auto _ : state) {
        Vector3 sum;
        for (const Vector3& p : points)
            sum += q * p;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_RotateVector);

// The target test: normalized direction and the horizontal angle against the guard's forward.
void BM_HorizontalAngle(benchmark::State& state) {
    std::vector<Vector3> points = RandomPoints(1000);
    Vector3 forward = Quaternion::Euler(0, 30, 0) * Vector3::forward;
    for (auto _ : state) {
        int inside = 0;
        for (const Vector3& p : points) {
            // Normalizing is timed along with the angle, as both belong to one target test.
            Vector3 dir = p.normalized();
            // The comparison adds 1 or 0. Less than 45 degrees to either side of forward makes a
            // cone 90 degrees wide.
            inside += engine::Vector2::Angle({forward.x, forward.z}, {dir.x, dir.z}) < 45.0f;
        }
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_HorizontalAngle);

// Cone points into the cone's local space: one inverse per frame, one transform per point.
void BM_WorldToLocal(benchmark::State& state) {
    std::vector<Vector3> points = RandomPoints(1000);
    Matrix4x4 localToWorld = Matrix4x4::TRS({3, 0.5f, -2}, Quaternion::Euler(0, 70, 0), Vector3::one);
    for (auto _ : state) {
        // Inverted inside the timed loop, so each point's figure carries a thousandth of one
        // inverse.
        Matrix4x4 worldToLocal = localToWorld.inverse();
        Vector3 sum;
        for (const Vector3& p : points)
            sum += worldToLocal.MultiplyPoint3x4(p);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_WorldToLocal);

void BM_EulerAnglesRoundTrip(benchmark::State& state) {
    Quaternion q = Quaternion::Euler(12, 250, 33);
    for (auto _ : state) {
        Vector3 e = q.eulerAngles();
        // Each round starts from the previous result, so no round can be computed ahead or reused.
        q = Quaternion::Euler(e);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_EulerAnglesRoundTrip);

void BM_LookRotation(benchmark::State& state) {
    std::vector<Vector3> points = RandomPoints(1000);
    for (auto _ : state) {
        // An all-zero accumulator, not a rotation; only its w is summed.
        Quaternion sum(0, 0, 0, 0);
        for (const Vector3& p : points) {
            // The up vector is not of unit length. The points have y = 0, so a nonzero one is
            // never parallel to it.
            Quaternion q = Quaternion::LookRotation(p, {0, 0.1f, 0});
            sum.w += q.w;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_LookRotation);

void BM_FormatFloat(benchmark::State& state) {
    float value = 0.1234567f;
    for (auto _ : state) {
        std::string text = engine::FormatFloat(value);
        benchmark::DoNotOptimize(text);
        // Moves the value on so that successive rounds format different numbers: 0.1234567, then
        // about 1.3734567.
        value += 1.25f;
    }
}
BENCHMARK(BM_FormatFloat);

void BM_FormatNumberGrouped(benchmark::State& state) {
    double value = 12.345;
    for (auto _ : state) {
        std::string text = engine::FormatNumberGrouped(value, 0);
        benchmark::DoNotOptimize(text);
        // The value passes 1000 after 659 rounds, so a long run mostly formats numbers of four or
        // more digits.
        value += 1.5;
    }
}
BENCHMARK(BM_FormatNumberGrouped);

// The text is the same every round and has a space at each end, so the cost of handling those is
// included.
void BM_TryParseFloat(benchmark::State& state) {
    for (auto _ : state) {
        auto value = engine::TryParseFloat(" 1234.5678 ");
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_TryParseFloat);

}  // namespace
