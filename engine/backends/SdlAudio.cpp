/*
 * Opens the default SDL output device and feeds it from the mixer, whose mono output is copied to
 * each device channel. Play and stop requests go straight to the mixer, while mixing itself runs
 * in Callback on SDL's audio thread. Open finishes setting up the object before it starts the
 * device.
 */
#include "engine/backends/SdlAudio.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <string>

#include "engine/platform/Log.h"

namespace engine {

namespace {

// ALSA prints a screenful to stderr when there is no sound card. While the device is being
// looked for, its messages are dropped: the one log line below says what happened.
extern "C" {
typedef void (*AlsaErrorHandler)(const char*, int, const char*, int, const char*, ...);
static void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
}

// A scope guard around the device search. The library is looked up at run time, so where it or the
// symbol is absent the handler is simply not changed.
class QuietAlsa {
 public:
  QuietAlsa() {
    lib_ = dlopen("libasound.so.2", RTLD_LAZY);
    if (lib_) set_ = reinterpret_cast<int (*)(AlsaErrorHandler)>(dlsym(lib_, "snd_lib_error_set_handler"));
    if (set_) set_(&DropAlsaMessage);
  }
  ~QuietAlsa() {
    // Null restores ALSA's default handler; this has to come before the library handle is closed.
    if (set_) set_(nullptr);
    if (lib_) dlclose(lib_);
  }

 private:
  void* lib_ = nullptr;
  int (*set_)(AlsaErrorHandler) = nullptr;
};

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open() {
  QuietAlsa quiet;
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Velkara");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("No sound device (") + SDL_GetError() + "): the game plays silently.");
    return nullptr;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  want.callback = &SdlAudio::Callback;
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  want.userdata = audio.get();
  // The device may change the rate and channel count but not the sample format, so Callback can
  // always write floats.
  const SDL_AudioDeviceID dev = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (dev == 0) {
    Log::Info(std::string("No sound device (") + SDL_GetError() + "): the game plays silently.");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens the device paused, so the callback cannot run before the channel count, rate and
  // buffer are set.
  audio->device_ = dev;
  audio->channels_ = have.channels > 0 ? have.channels : 1;
  audio->mixer_.SetSampleRate(have.freq);
  audio->mono_.resize(have.samples > 0 ? have.samples : 512);
  SDL_PauseAudioDevice(dev, 0);
  Log::Info(std::string("Sound: ") + SDL_GetCurrentAudioDriver() + ", " + std::to_string(have.freq) +
            " Hz, " + std::to_string(audio->channels_) + " channel(s)");
  return audio;
}

SdlAudio::~SdlAudio() {
  // device_ stays 0 when opening fails, so the subsystem that Open has already quit is not quit a
  // second time.
  if (device_) {
    SDL_CloseAudioDevice(device_);  // waits for the callback to finish
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudio::Play(int channel, const SoundDef& def, float pitch, float volume, bool loop) {
  mixer_.Play(channel, def, pitch, volume, loop);
}
void SdlAudio::Stop(int channel) { mixer_.Stop(channel); }
void SdlAudio::StopAll() { mixer_.StopAll(); }

void SdlAudio::Callback(void* self, uint8_t* stream, int bytes) {
  auto* a = static_cast<SdlAudio*>(self);
  float* out = reinterpret_cast<float*>(stream);
  // Bytes to frames: 4096 bytes on two channels are 4096 / 4 / 2 = 512 frames.
  const int frames = bytes / static_cast<int>(sizeof(float)) / a->channels_;
  // Open sizes the buffer for the usual request; it grows here only for a larger one.
  if (static_cast<int>(a->mono_.size()) < frames) a->mono_.resize(frames);
  a->mixer_.Mix(a->mono_.data(), frames);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < a->channels_; ++c) out[i * a->channels_ + c] = a->mono_[i];
}

}  // namespace engine
