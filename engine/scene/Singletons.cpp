/*
 * Keeps one reset callback per key address in a map built on first use; running the callbacks
 * leaves them registered.
 */
#include "engine/scene/Singletons.h"

#include <map>

namespace engine {

namespace {
std::map<const void*, std::function<void()>>& Resets() {
  static std::map<const void*, std::function<void()>> r;
  return r;
}
}  // namespace

void Singletons::Register(const void* key, std::function<void()> reset) {
  Resets()[key] = std::move(reset);
}

void Singletons::ResetAll() {
  for (auto& [key, reset] : Resets()) reset();
}

}  // namespace engine
