/*
 * Plays sounds by name through one surviving component: Awake gives each entry of `sounds` its own
 * channel, and Play, PlayB and Stop look the entry up and drive that channel. The table therefore
 * has to be filled before Awake runs, which CreateObject does by assigning it between BeginBuild
 * and EndBuild. An entry has a single channel, so each call's pitch and volume replace those of an
 * earlier call for the same name.
 */
#include "core/AudioManager_Script.h"

#include "engine/scene/Singletons.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"

void AudioSource::Play() {
  engine::Audio::Play(clip, pitch, volume, loop);
}
void AudioSource::Stop() {
  engine::Audio::Stop(clip);
}

void AudioManager_Script::Awake() {
  // A second copy leaves before any channel is made, so its entries keep a null source and its
  // Play does nothing.
  if (instance && instance != this) {
    engine::Destroy(gameObject());
    return;
  }
  engine::SetSingleton(instance, this);
  engine::DontDestroyOnLoad(gameObject());
  for (Sound& s : sounds) {
    auto source = std::make_shared<AudioSource>();
    source->clip = s.clip.empty() ? s.name : s.clip;
    // Volume and pitch are only starting values, since Play and PlayB overwrite both; `loop` keeps
    // the table's setting.
    source->volume = s.volume;
    source->pitch = s.pitch;
    source->loop = s.loop;
    s.source = std::move(source);
  }
}

void AudioManager_Script::OnDestroy() {
  // A duplicate that destroys itself comes through here too, and must not clear the survivor's
  // pointer.
  if (instance == this) instance = nullptr;
}

const Sound* AudioManager_Script::Find(const std::string& name) const {
  for (const Sound& s : sounds)
    if (s.name == name) return &s;
  return nullptr;
}

void AudioManager_Script::Play(const std::string& name, float pitch, float volume) {
  const Sound* s = Find(name);
  if (!s || !s->source) return;
  s->source->pitch = pitch;
  s->source->volume = volume;
  s->source->Play();
}

engine::Routine AudioManager_Script::PlayB(std::string name, float pitch, float volume,
                                           float delay) {
  const Sound* s = Find(name);
  if (!s || !s->source) co_return;
  // The channel is shared so the sound still plays if the player goes while this waits.
  std::shared_ptr<AudioSource> source = s->source;
  // Another call for the same name during the wait changes these: after PlayB at pitch 2 with a
  // 0.5 s delay, a Play at pitch 1 after 0.3 s makes the delayed start use pitch 1 as well.
  source->pitch = pitch;
  source->volume = volume;
  co_await engine::WaitForSeconds(delay);
  source->Play();
}

void AudioManager_Script::Stop(const std::string& name) {
  const Sound* s = Find(name);
  if (s && s->source) s->source->Stop();
}

std::vector<Sound> AudioManager_Script::LoadSoundTable(const std::filesystem::path& file) {
  namespace data = engine::data;
  std::vector<Sound> table;
  // Read as the engine's sound bank reads the same file: a damaged one refuses the start.
  auto doc = data::LoadFile(file);
  if (!doc) return table;
  for (auto& item : doc->items()) {
    const engine::Json& v = item.value();
    // An entry that is not an object, such as a bare number, gives no sound.
    if (!data::IsObject(v)) continue;
    Sound s;
    s.name = item.key();
    s.clip = item.key();
    s.volume = data::Float(v, "volume", 1.0f);
    s.pitch = data::Float(v, "pitch", 1.0f);
    s.loop = data::Bool(v, "loop", false);
    table.push_back(std::move(s));
  }
  data::Forget(file.string());
  return table;
}

engine::GameObject* AudioManager_Script::CreateObject() {
  // Built as a scene builds, so the table is in place before the player wakes.
  engine::World::Get().BeginBuild();
  engine::GameObject* go = engine::GameObject::Create("AudioManager");
  go->AddComponent<AudioManager_Script>()->sounds =
      LoadSoundTable(engine::Engine::DataPath("sounds.json"));
  engine::World::Get().EndBuild();
  return go;
}
