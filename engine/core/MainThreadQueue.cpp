#include "engine/core/MainThreadQueue.h"

#include "engine/core/Debug.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    if (closed_) return;
    pending_.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    // Each piece of work is a callback of some component (an HTTP result, a permission answer):
    // one that throws is logged and must not take the rest of the batch, or the frame, with it.
    for (auto& work : batch)
        CallLoggingExceptions("work posted to the main thread", work);
}

void MainThreadQueue::Close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    pending_.clear();
}

bool MainThreadQueue::IsClosed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

size_t MainThreadQueue::PendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace engine
