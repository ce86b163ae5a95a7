#pragma once
// The run's one way to play a sound: through the sound player, which lives across scenes and
// applies its table; with none (parts of a run built on their own) straight to the sound back end.
#include <string>

#include "core/AudioManager_Script.h"
#include "engine/audio/Audio.h"

namespace runsound {

inline void Play(const std::string& name, float pitch = 1, float volume = 1) {
  if (auto* a = AudioManager_Script::instance)
    a->Play(name, pitch, volume);
  else
    engine::Audio::Play(name, pitch, volume);
}

inline void Stop(const std::string& name) {
  if (auto* a = AudioManager_Script::instance) a->Stop(name);
}

}  // namespace runsound
