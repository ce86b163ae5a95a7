/*
 * Keeps one process-wide atomic flag, initially true, usable from any thread.
 */
#include "engine/platform/Network.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<bool> gReachable{true};
}

bool Network::IsReachable() { return gReachable; }
void Network::SetReachable(bool reachable) { gReachable = reachable; }

}  // namespace engine
