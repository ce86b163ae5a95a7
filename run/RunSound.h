#pragma once
// The run's sounds go through the sound player, which lives across scenes; with none (a run
// scene opened on its own in a test) nothing plays.
#include <string>

#include "core/AudioManager_Script.h"

namespace runsound {

inline void Play(const std::string& name, float pitch = 1, float volume = 1) {
  if (auto* a = AudioManager_Script::instance) a->Play(name, pitch, volume);
}

inline void Stop(const std::string& name) {
  if (auto* a = AudioManager_Script::instance) a->Stop(name);
}

}  // namespace runsound
