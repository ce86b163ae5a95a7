#pragma once

#include <cstddef>
#include <functional>

namespace engine {

// Hands work from other threads to the main thread. Work posted while RunPending runs waits
// for the next frame, so a reply never arrives inside the call that caused it.
class MainThread {
public:
    static void Post(std::function<void()> work);  // thread-safe
    static void RunPending();  // the frame loop calls this once per frame, on the main thread
    static size_t PendingCount();
};

}  // namespace engine
