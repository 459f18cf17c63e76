#include "engine/tween/TweenMemory.h"

#include <mutex>
#include <new>

namespace engine::tweenmemory {

namespace {

constexpr std::size_t kGrain = 16;            // block sizes are multiples of this
constexpr std::size_t kLargestPooled = 1024;  // larger blocks come from the heap each time

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::mutex mutex;  // tweens live on the main thread; this only keeps a stray thread safe
    FreeBlock* free[kLargestPooled / kGrain + 1] = {};
};

Pools& ThePools() {
    static Pools* pools = new Pools();  // never destroyed: tweens may outlive static destructors
    return *pools;
}

std::size_t ClassOf(std::size_t bytes) {
    return (bytes + kGrain - 1) / kGrain;
}

}  // namespace

void* Take(std::size_t bytes) {
    if (bytes > kLargestPooled) return ::operator new(bytes);
    const std::size_t size = ClassOf(bytes);
    Pools& pools = ThePools();
    {
        std::lock_guard lock(pools.mutex);
        if (FreeBlock* block = pools.free[size]) {
            pools.free[size] = block->next;
            return block;
        }
    }
    return ::operator new(size* kGrain);
}

void Give(void* block, std::size_t bytes) {
    if (!block) return;
    if (bytes > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    const std::size_t size = ClassOf(bytes);
    Pools& pools = ThePools();
    std::lock_guard lock(pools.mutex);
    pools.free[size] = ::new (block) FreeBlock{pools.free[size]};
}

}  // namespace engine::tweenmemory
