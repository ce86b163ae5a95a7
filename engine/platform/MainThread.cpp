#include "engine/platform/MainThread.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::atomic<bool> any{false};  // pending is not empty: read each frame without the lock
};

Queue& TheQueue() {
    static Queue* queue = new Queue();  // never destroyed: workers may still post during exit
    return *queue;
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
    if (!work) return;
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(work));
    q.any.store(true, std::memory_order_release);
}

void MainThread::RunPending() {
    Queue& q = TheQueue();
    // Most frames nothing came; work posted after this look waits for the next frame, as it would
    // after the batch was taken.
    if (!q.any.load(std::memory_order_acquire)) return;
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        batch.swap(q.pending);
        q.any.store(false, std::memory_order_relaxed);
    }
    for (auto& work : batch) work();
}

size_t MainThread::PendingCount() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.pending.size();
}

}  // namespace engine
