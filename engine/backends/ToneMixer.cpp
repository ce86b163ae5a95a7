/*
 * Turns sound definitions into samples, one voice per channel. Play, Stop and StopAll only set a
 * voice's state; Mix advances the active voices through Next, sample by sample, and sums them. One
 * mutex guards the voices and the rate, and Next relies on its caller holding it.
 */
#include "engine/backends/ToneMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr int kMaxChannels = 4096;
}  // namespace

// The floor of 8000 keeps the divisions by the rate in Next sound.
ToneMixer::ToneMixer(int sampleRate) : rate_(std::max(8000, sampleRate)) {}

void ToneMixer::SetSampleRate(int rate) {
  std::lock_guard lock(mutex_);
  rate_ = std::max(8000, rate);
}

int ToneMixer::sampleRate() const {
  std::lock_guard lock(mutex_);
  return rate_;
}

void ToneMixer::Play(int channel, const SoundDef& def, float pitch, float volume, bool loop) {
  // The upper bound also limits how far the voice list can grow.
  if (channel < 0 || channel >= kMaxChannels) return;
  std::lock_guard lock(mutex_);
  if (static_cast<size_t>(channel) >= voices_.size()) voices_.resize(channel + 1);
  Voice v;
  v.def = def;
  v.wave = def.wave == "square"     ? Wave::Square
           : def.wave == "triangle" ? Wave::Triangle
           : def.wave == "saw"      ? Wave::Saw
           : def.wave == "noise"    ? Wave::Noise
                                    : Wave::Sine;
  // NaN and infinity pass through to 1 here; otherwise they would spread into the phase.
  v.pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 10.0f) : 1.0f;
  v.gain = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  v.loop = loop;
  // A sound with no length never starts, so Next can divide by the duration.
  v.active = def.duration > 0;
  // The seed differs by channel so noises do not run in step, and it cannot be zero, a value the
  // shifts in Next would never leave.
  v.noise = 0x9E3779B9u ^ static_cast<uint32_t>(channel * 7919 + 1);
  voices_[channel] = v;
}

void ToneMixer::Stop(int channel) {
  std::lock_guard lock(mutex_);
  if (channel < 0 || static_cast<size_t>(channel) >= voices_.size()) return;
  Voice& v = voices_[channel];
  // Only marks the start of the fade; Next ends the voice as Mix runs. A second stop leaves a
  // running fade alone.
  if (v.active && v.stopAt < 0) v.stopAt = v.time;
}

void ToneMixer::StopAll() {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.active && v.stopAt < 0) v.stopAt = v.time;
}

int ToneMixer::ActiveVoices() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const Voice& v : voices_) n += v.active;
  return n;
}

float ToneMixer::Next(Voice& v) {
  const SoundDef& d = v.def;
  const double duration = d.duration;
  double local = v.time;
  if (v.loop) {
    local = std::fmod(v.time, duration);
  } else if (v.time >= duration) {
    v.active = false;
    return 0;
  }
  double envelope = 1;
  // The attack opens the sound once; a loop has no release until it is stopped.
  if (d.attack > 0 && v.time < d.attack) envelope = v.time / d.attack;
  if (!v.loop && d.release > 0 && duration - v.time < d.release)
    envelope = std::min(envelope, (duration - v.time) / d.release);
  if (v.stopAt >= 0) {
    // A release of 0.3 s fades in 0.05 s, and none at all still takes 0.005 s.
    const double fade = std::clamp<double>(d.release, 0.005, 0.05);
    const double left = 1 - (v.time - v.stopAt) / fade;
    if (left <= 0) {
      v.active = false;
      return 0;
    }
    envelope *= left;
  }

  double freq = d.frequency;
  // A glide from 400 to 800 is at 600 halfway, before pitch is applied. In a loop it starts over
  // each round.
  if (d.endFrequency > 0) freq += (d.endFrequency - d.frequency) * (local / duration);
  freq = std::clamp(freq * v.pitch, 0.0, rate_ / 2.0);

  const double p = v.phase;
  double s;
  if (v.wave == Wave::Square) {
    s = p < 0.5 ? 1 : -1;
  } else if (v.wave == Wave::Triangle) {
    s = 1 - 4 * std::abs(p - 0.5);
  } else if (v.wave == Wave::Saw) {
    s = 2 * p - 1;
  } else if (v.wave == Wave::Noise) {
    s = v.held;
  } else {
    s = std::sin(kTwoPi * p);
  }
  // Adding up the phase, rather than deriving it from the time, keeps the wave continuous while
  // the frequency glides. At 480 Hz and a rate of 48000 the step is 0.01, a cycle of 100 samples.
  v.phase += freq / rate_;
  if (v.phase >= 1) {
    v.phase -= std::floor(v.phase);
    if (v.wave == Wave::Noise) {
      // Noise takes a new value only when the phase wraps, so frequency sets how often it changes.
      // The division maps the 32 bits onto -1 to 1.
      v.noise ^= v.noise << 13;
      v.noise ^= v.noise >> 17;
      v.noise ^= v.noise << 5;
      v.held = static_cast<float>(v.noise / 2147483647.5 - 1.0);
    }
  }
  v.time += 1.0 / rate_;
  return static_cast<float>(s * envelope * d.volume * v.gain);
}

void ToneMixer::Mix(float* out, int frames) {
  std::fill(out, out + std::max(0, frames), 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (!v.active) continue;
    // Noise needs a first value before its first wrap.
    if (v.wave == Wave::Noise && v.time == 0) {
      v.noise ^= v.noise << 13;
      v.noise ^= v.noise >> 17;
      v.noise ^= v.noise << 5;
      v.held = static_cast<float>(v.noise / 2147483647.5 - 1.0);
    }
    // A voice that ends partway adds nothing to the rest of the buffer.
    for (int i = 0; i < frames && v.active; ++i) out[i] += Next(v);
  }
  // Voices can add up past full scale: 0.9 and 0.7 become 1.
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
