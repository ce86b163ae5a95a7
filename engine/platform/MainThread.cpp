#include "engine/platform/MainThread.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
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
}

void MainThread::RunPending() {
    Queue& q = TheQueue();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        batch.swap(q.pending);
    }
    for (auto& work : batch) work();
}

size_t MainThread::PendingCount() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.pending.size();
}

}  // namespace engine
