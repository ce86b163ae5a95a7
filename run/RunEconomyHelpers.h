#pragma once
// Small helpers shared by the track spawner, its pickups, the chase meter and the run's economy.

#include <string>

#include "core/AudioManager_Script.h"
#include "run/RunSound.h"
#include "engine/platform/Random.h"
#include "engine/scene/Object.h"

namespace runeco {

// Reads a reference the same way whether it is held as a raw pointer or as a weak handle.
template <class T>
T* Ptr(T* p) {
  return p;
}
template <class T>
T* Ptr(const engine::Handle<T>& h) {
  return h.get();
}

// A whole number from a to b, both included (the random source excludes its upper bound).
inline int RollInclusive(int a, int b) {
  return engine::Random::Range(a, b + 1);
}

inline void PlaySound(const std::string& name, float pitch = 1, float volume = 1) {
  runsound::Play(name, pitch, volume);
}

}  // namespace runeco
