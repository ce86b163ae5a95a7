#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/backends/ToneMixer.h"

namespace engine {

// Sound through the SDL audio device: the mixer's voices, played by the device's thread.
class SdlAudio : public AudioBackend {
 public:
  // The default output device, or null after one log line when there is none (the game then
  // plays silently; Audio still records every play).
  static std::unique_ptr<SdlAudio> Open();
  ~SdlAudio() override;

  void Play(int channel, const SoundDef& def, float pitch, float volume, bool loop) override;
  void Stop(int channel) override;
  void StopAll() override;
  ToneMixer& mixer() { return mixer_; }
  int deviceChannels() const { return channels_; }

 private:
  SdlAudio() = default;
  static void Callback(void* self, uint8_t* stream, int bytes);

  uint32_t device_ = 0;
  int channels_ = 1;
  ToneMixer mixer_;
  std::vector<float> mono_;
};

}  // namespace engine
