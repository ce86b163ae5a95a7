#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

// Synthesises the sound table's tones and noises, one voice per channel: a new play on a channel
// restarts it. Waves: sine, square, triangle, saw, noise (sample-and-hold at the frequency);
// a glide runs linearly to endFrequency over the duration; attack and release shape the start and
// end; a stop fades out quickly rather than clicking. Thread-safe: the sound device's thread
// mixes while the game thread plays and stops.
class ToneMixer {
 public:
  explicit ToneMixer(int sampleRate = 48000);
  void SetSampleRate(int rate);
  int sampleRate() const;

  void Play(int channel, const SoundDef& def, float pitch, float volume, bool loop);
  void Stop(int channel);
  void StopAll();
  // Writes `frames` mono samples in [-1, 1] (silence when nothing plays).
  void Mix(float* out, int frames);
  int ActiveVoices() const;

 private:
  enum class Wave { Sine, Square, Triangle, Saw, Noise };
  struct Voice {
    SoundDef def;
    Wave wave = Wave::Sine;
    float pitch = 1, gain = 1;
    bool loop = false, active = false;
    double time = 0, phase = 0;
    double stopAt = -1;  // time the stop fade began
    uint32_t noise = 1;
    float held = 0;  // the noise wave's current value
  };
  float Next(Voice& v);

  mutable std::mutex mutex_;
  int rate_;
  std::vector<Voice> voices_;  // by channel
};

}  // namespace engine
