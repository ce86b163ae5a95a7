#pragma once
// The process-wide pointers a fresh engine puts back: the `instance` fields of components kept
// across scenes (and of scene controllers), and any other state a system registers. A component
// sets its field through SetSingleton, which also registers it; Engine::Reset clears them all, so
// no test or restart sees a pointer to an object of an earlier world.
#include <functional>
#include <string>

namespace engine {

class Singletons {
 public:
  // Registers `reset` under `key` (a later registration under the same key replaces it).
  static void Register(const void* key, std::function<void()> reset);
  static void ResetAll();
};

template <class T, class U>
void SetSingleton(T*& slot, U* self) {
  slot = self;
  Singletons::Register(&slot, [&slot] { slot = nullptr; });
}

}  // namespace engine
