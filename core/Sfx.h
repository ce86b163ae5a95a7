#pragma once
// A sound effect by name through the game's audio manager, when a scene has one.
#include <string>

#include "core/AudioManager_Script.h"

inline void Sfx(const std::string& name, float pitch = 1, float volume = 1) {
  if (AudioManager_Script* a = AudioManager_Script::instance) a->Play(name, pitch, volume);
}
