#pragma once
// Tweens come and go all the time (each step of a guard's walk starts two), so their memory is
// taken from free lists by size and given back to them rather than to the heap: once the lists
// hold as many tweens as a level ever had at once, starting one allocates nothing. The lists belong
// to the process and are never shrunk.

#include <cstddef>
#include <memory>
#include <utility>

namespace engine {

namespace tweenmemory {
void* Take(std::size_t bytes);
void Give(void* block, std::size_t bytes);
}  // namespace tweenmemory

// The allocator of a tween and its shared_ptr bookkeeping (one block, by allocate_shared).
template <class T>
struct TweenAllocator {
    using value_type = T;
    TweenAllocator() = default;
    template <class U>
    TweenAllocator(const TweenAllocator<U>&) noexcept {}  // NOLINT: rebinding
    T* allocate(std::size_t n) { return static_cast<T*>(tweenmemory::Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { tweenmemory::Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const TweenAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T, class... Args>
std::shared_ptr<T> MakeTween(Args&&... args) {
    return std::allocate_shared<T>(TweenAllocator<T>(), std::forward<Args>(args)...);
}

}  // namespace engine
