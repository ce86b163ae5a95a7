#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

// One player channel of the sound player: the clip it plays and the settings it plays it with.
struct AudioSource {
  std::string clip;  // a sound of data/sounds.json
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  void Play();  // from the start, with the current pitch and volume
  void Stop();
};

// One entry of the sound table.
struct Sound {
  std::string name;  // the name code asks for
  std::string clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  std::shared_ptr<AudioSource> source;  // made when the sound player wakes; not stored
};

// The sound player: lives for the whole process (the first copy survives, a later copy destroys
// itself), and plays the game's sounds by name. Reach it through `instance`, which is null while
// no sound player exists:
//   if (auto* audio = AudioManager_Script::instance) audio->Play("Coin1", 1, 1);
class AudioManager_Script : public engine::Component {
 public:
  static inline AudioManager_Script* instance = nullptr;

  std::vector<Sound> sounds;  // set before the object wakes

  void Awake() override;
  void OnDestroy() override;

  // The first entry named exactly `name` plays from the start with this pitch and volume; no
  // entry, nothing happens.
  void Play(const std::string& name, float pitch = 1, float volume = 1);
  // A routine of the caller: StartCoroutine(AudioManager_Script::instance->PlayB(...)). Pitch and
  // volume are set at once; the sound starts after `delay` seconds of game time.
  engine::Routine PlayB(std::string name, float pitch, float volume, float delay);
  void Stop(const std::string& name);

  const Sound* Find(const std::string& name) const;

  // The game's sound table: every entry of data/sounds.json in file order, with its "volume",
  // "pitch" (1 when absent) and "loop".
  static std::vector<Sound> LoadSoundTable(const std::filesystem::path& file);
  // Builds the sound player object with the shipped table (scenes that hold one call this).
  static engine::GameObject* CreateObject();
};
