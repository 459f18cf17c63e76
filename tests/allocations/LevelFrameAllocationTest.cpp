// A steady frame of play allocates nothing: the ten-guard level of the benchmarks
// (bench/BenchGuardLevel.h), with its guards walking, turning, searching and redrawing their cones,
// is played for two seconds and then for a hundred frames more while every heap allocation of the
// program is counted.
//
// The count comes from replacing the global operator new, which is why this test is a program of
// its own: the main test program keeps the library's allocator.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <sstream>

#include "BenchGuardLevel.h"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
// The sizes of the first allocations counted, for the failure message.
constexpr int kRemembered = 16;
size_t gSizes[kRemembered];

void* Allocate(std::size_t size, std::size_t alignment) {
    if (gCounting.load(std::memory_order_relaxed)) {
        const long n = gAllocations.fetch_add(1, std::memory_order_relaxed);
        if (n < kRemembered) gSizes[n] = size;
    }
    if (size == 0) size = 1;
    void* p = alignment <= alignof(std::max_align_t)
                  ? std::malloc(size)
                  : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size, 0);
}
void* operator new[](std::size_t size) {
    return Allocate(size, 0);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return Allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(LevelFrameAllocations, SteadyFramesOfTheTenGuardLevelAllocateNothing) {
    engine::Runtime runtime;
    benchlayout::GuardLevel level;
    // The first frames start everything and grow the buffers that later frames reuse.
    for (int frame = 0; frame < 120; ++frame)
        runtime.Step(kFrame);

    gAllocations = 0;
    gCounting = true;
    for (int frame = 0; frame < 100; ++frame)
        runtime.Step(kFrame);
    gCounting = false;

    std::ostringstream sizes;
    for (long i = 0; i < std::min<long>(gAllocations, kRemembered); ++i)
        sizes << ' ' << gSizes[i];
    EXPECT_EQ(gAllocations, 0) << "allocation sizes (bytes), first ones:" << sizes.str();
    EXPECT_EQ(level.Catches(), 0) << "the level played as the benchmarks play it";
    EXPECT_GT(level.MeshPoints(), 900) << "every cone was drawn";
}

}  // namespace
