/*
 * Keeps a table of named sounds and plays them through a replaceable backend. Play looks the name
 * up, gives it a channel, records the event and then passes it to the backend if one is set.
 * Recording does not depend on the backend, so plays can be counted in a silent run. The table,
 * channels, backend and recording are one shared state.
 */
#include "engine/audio/Audio.h"

#include "engine/scene/DataValues.h"
#include "engine/loop/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
struct AudioState {
  std::unordered_map<std::string, SoundDef> bank;
  std::unordered_map<std::string, int> channels;
  std::unique_ptr<AudioBackend> backend;
  std::vector<SoundEvent> recorded;
};
AudioState& TheAudio() {
  static AudioState s;
  return s;
}
// Ids are given in order of first use: 0, 1, 2. The size is read before the insertion, and names
// are not removed, so an id is neither reused nor changed.
int ChannelOf(const std::string& name) {
  auto& ch = TheAudio().channels;
  auto it = ch.find(name);
  if (it != ch.end()) return it->second;
  int id = static_cast<int>(ch.size());
  ch[name] = id;
  return id;
}
}  // namespace

bool Audio::LoadBank(const std::filesystem::path& file) {
  // A table that cannot be read, or a value of the wrong kind in it, refuses the program's start.
  auto doc = data::LoadFile(file);
  if (!doc) return false;
  for (auto& item : doc->items()) {
    const std::string& name = item.key();
    const Json& v = item.value();
    if (!data::IsObject(v)) continue;
    // Each entry starts from the SoundDef defaults, so a name loaded again is replaced whole and
    // not merged with its earlier values.
    SoundDef d;
    d.name = name;
    d.wave = data::Str(v, "wave", d.wave);
    d.frequency = data::Float(v, "frequency", d.frequency);
    d.endFrequency = data::Float(v, "endFrequency", d.endFrequency);
    d.duration = data::Float(v, "duration", d.duration);
    d.volume = data::Float(v, "volume", d.volume);
    d.attack = data::Float(v, "attack", d.attack);
    d.release = data::Float(v, "release", d.release);
    d.loop = data::Bool(v, "loop", d.loop);
    TheAudio().bank[name] = d;
  }
  data::Forget(file.string());
  return true;
}

void Audio::ForgetBank() { TheAudio().bank.clear(); }

// The pointer leads into the table: ForgetBank ends its life, and loading the same name again
// changes what it points to.
const SoundDef* Audio::Find(const std::string& name) {
  auto it = TheAudio().bank.find(name);
  return it == TheAudio().bank.end() ? nullptr : &it->second;
}

// The order is that of an unordered map, so callers must not rely on it.
std::vector<std::string> Audio::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : TheAudio().bank) out.push_back(k);
  return out;
}

bool Audio::Play(const std::string& name, float pitch, float volume, bool loop) {
  const SoundDef* d = Find(name);
  if (!d) return false;
  int ch = ChannelOf(name);
  // The sound loops if either the caller or its definition asks for it.
  TheAudio().recorded.push_back({SoundEvent::Kind::Play, name, pitch, volume, loop || d->loop,
                           Time::frameCount, ch});
  if (TheAudio().backend) TheAudio().backend->Play(ch, *d, pitch, volume, loop || d->loop);
  return true;
}

void Audio::Stop(const std::string& name) {
  auto it = TheAudio().channels.find(name);
  // A name that was never played has no channel, so nothing is recorded or sent.
  if (it == TheAudio().channels.end()) return;
  TheAudio().recorded.push_back({SoundEvent::Kind::Stop, name, 0, 0, false, Time::frameCount, it->second});
  if (TheAudio().backend) TheAudio().backend->Stop(it->second);
}

// Leaves no Stop events in the recording, unlike Stop.
void Audio::StopAll() {
  if (TheAudio().backend) TheAudio().backend->StopAll();
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> b) { TheAudio().backend = std::move(b); }
const std::vector<SoundEvent>& Audio::Recorded() { return TheAudio().recorded; }
void Audio::ClearRecorded() { TheAudio().recorded.clear(); }

int Audio::PlayCount(const std::string& name) {
  int n = 0;
  for (auto& e : TheAudio().recorded) n += (e.kind == SoundEvent::Kind::Play && e.name == name);
  return n;
}

// The sound table, the channel numbers and the backend itself survive a reset.
void Audio::Reset() {
  TheAudio().recorded.clear();
  if (TheAudio().backend) TheAudio().backend->StopAll();
}

}  // namespace engine
