#pragma once
// Work posted from other threads (HTTP results, SDK callbacks) to run on the main thread at the
// start of the next frame. The queue is shared-owned: a worker keeps it alive with a shared_ptr,
// and posts made after the Runtime has gone are dropped silently.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // Thread-safe.
    void Post(std::function<void()> work);
    // Main thread only: runs everything posted so far, in posting order. Work posted while
    // draining runs at the next drain. Work that throws is logged; the rest still runs.
    void Drain();
    // Called when the owning Runtime shuts down: later posts are discarded.
    void Close();
    bool IsClosed() const;
    size_t PendingCount() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    bool closed_ = false;
};

}  // namespace engine
