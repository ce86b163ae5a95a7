#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A short synthesised sound described in data/sounds.json.
struct SoundDef {
  std::string name;
  std::string wave = "sine";  // sine, square, triangle, saw, noise
  float frequency = 440;      // Hz at pitch 1
  float endFrequency = 0;     // glide target (0: none)
  float duration = 0.2f;      // seconds
  float volume = 0.5f;
  float attack = 0.005f, release = 0.05f;
  bool loop = false;
};

struct SoundEvent {
  enum class Kind { Play, Stop } kind;
  std::string name;
  float pitch, volume;
  bool loop;
  int frame;
  int channel;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void Play(int channel, const SoundDef& def, float pitch, float volume, bool loop) = 0;
  virtual void Stop(int channel) = 0;
  virtual void StopAll() = 0;
};

// Plays sounds by name, one channel per name. A name with no sound plays nothing.
class Audio {
 public:
  // Adds the sounds of a table (data/sounds.json); a damaged table fails as a data file does
  // (engine::data::Fail) and adds nothing it could not read.
  static bool LoadBank(const std::filesystem::path& file);
  // Empties the table (a reader fed many tables in one process, as the fuzz harness is).
  static void ForgetBank();
  static const SoundDef* Find(const std::string& name);
  static bool Has(const std::string& name) { return Find(name) != nullptr; }
  static std::vector<std::string> Names();

  static bool Play(const std::string& name, float pitch = 1, float volume = 1, bool loop = false);
  static void Stop(const std::string& name);
  static void StopAll();

  static void SetBackend(std::unique_ptr<AudioBackend> b);  // null: silent
  // Every play and stop, in order (kept headless and in the window alike).
  static const std::vector<SoundEvent>& Recorded();
  static void ClearRecorded();
  static int PlayCount(const std::string& name);
  static void Reset();
};

}  // namespace engine
