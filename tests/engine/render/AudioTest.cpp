// The synthesised sounds: waves at their pitch, volume, glides, envelopes, loops and stops; the
// SDL device back end, and a run without a sound device.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/backends/SdlAudio.h"
#include "engine/backends/ToneMixer.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {

constexpr int kRate = 44100;

SoundDef Tone(std::string wave, float freq, float duration, float volume = 0.5f) {
  SoundDef d;
  d.name = "T";
  d.wave = std::move(wave);
  d.frequency = freq;
  d.duration = duration;
  d.volume = volume;
  d.attack = 0;
  d.release = 0;
  return d;
}

std::vector<float> Render(ToneMixer& m, double seconds) {
  std::vector<float> out(static_cast<size_t>(seconds * kRate));
  m.Mix(out.data(), static_cast<int>(out.size()));
  return out;
}

int UpwardCrossings(const std::vector<float>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to && i < s.size(); ++i) n += s[i - 1] < 0 && s[i] >= 0;
  return n;
}

float Peak(const std::vector<float>& s, size_t from, size_t to) {
  float p = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::abs(s[i]));
  return p;
}

TEST(ToneMixer, WavesPlayAtTheirPitchAndVolume) {
  struct Case {
    const char* wave;
    float pitch, volume;
    float peak;  // of 0.5 * volume
  };
  const Case cases[] = {{"sine", 1, 1, 0.5f}, {"sine", 2, 1, 0.5f}, {"square", 1, 0.5f, 0.25f},
                        {"triangle", 1.5f, 1, 0.5f}, {"saw", 0.5f, 1, 0.5f}};
  for (const Case& c : cases) {
    ToneMixer m(kRate);
    m.Play(0, Tone(c.wave, 441, 1), c.pitch, c.volume, false);
    const auto s = Render(m, 0.5);
    // 441 Hz for 0.4 s is 176.4 cycles, times the pitch.
    EXPECT_NEAR(UpwardCrossings(s, kRate / 10, kRate / 2), 176.4 * c.pitch, 2) << c.wave << " " << c.pitch;
    EXPECT_NEAR(Peak(s, 0, s.size()), c.peak, 0.02) << c.wave;
  }
}

TEST(ToneMixer, NoiseIsUnpitchedAndGlidesSweep) {
  ToneMixer m(kRate);
  m.Play(0, Tone("noise", 8000, 1), 1, 1, false);
  const auto noise = Render(m, 0.5);
  double sum = 0, energy = 0;
  for (float v : noise) sum += v, energy += v * v;
  EXPECT_NEAR(sum / noise.size(), 0, 0.05);
  EXPECT_GT(energy / noise.size(), 0.02);
  EXPECT_LE(Peak(noise, 0, noise.size()), 0.5f + 1e-4f);

  SoundDef glide = Tone("sine", 200, 1);
  glide.endFrequency = 800;
  m.Play(0, glide, 1, 1, false);  // the channel starts over
  const auto s = Render(m, 1);
  // About 215 Hz over the first tenth, about 770 Hz over the last.
  EXPECT_NEAR(UpwardCrossings(s, 0, kRate / 10), 21.5, 2);
  EXPECT_NEAR(UpwardCrossings(s, kRate * 9 / 10, kRate), 77, 2);
}

TEST(ToneMixer, EnvelopesEndsLoopsAndStops) {
  ToneMixer m(kRate);
  SoundDef shaped = Tone("square", 400, 0.5f);
  shaped.attack = 0.1f;
  shaped.release = 0.1f;
  m.Play(0, shaped, 1, 1, false);
  const auto s = Render(m, 0.6);
  EXPECT_LT(Peak(s, 0, kRate / 100), 0.1f);                      // opening
  EXPECT_NEAR(Peak(s, kRate / 5, kRate / 4), 0.5f, 0.01f);        // full in the middle
  EXPECT_LT(Peak(s, kRate * 49 / 100, kRate / 2), 0.06f);        // closing
  EXPECT_EQ(Peak(s, kRate / 2 + 10, s.size()), 0.0f);            // over
  EXPECT_EQ(m.ActiveVoices(), 0);

  // A loop goes on past its length until stopped, then fades out quickly.
  m.Play(3, Tone("sine", 300, 0.1f), 1, 1, true);
  const auto loop = Render(m, 0.5);
  EXPECT_NEAR(Peak(loop, kRate * 4 / 10, kRate / 2), 0.5f, 0.01f);
  m.Stop(3);
  const auto after = Render(m, 0.1);
  EXPECT_EQ(Peak(after, static_cast<size_t>(kRate * 0.05), after.size()), 0.0f);
  EXPECT_EQ(m.ActiveVoices(), 0);

  // Two channels sound together; odd values are tamed.
  m.Play(0, Tone("square", 100, 1, 0.3f), NAN, 5, false);
  m.Play(1, Tone("square", 100, 1, 0.3f), 1, 1, false);
  EXPECT_EQ(m.ActiveVoices(), 2);
  EXPECT_NEAR(Peak(Render(m, 0.05), 0, kRate / 20), 0.6f, 0.01f);
  m.StopAll();
  Render(m, 0.1);
  EXPECT_EQ(m.ActiveVoices(), 0);
}

// Runs `fn` with stderr sent to a file, and returns what was written there.
template <class F>
std::string Stderr(F&& fn) {
  const std::string path = testing::TempDir() + "/velkara-stderr.txt";
  fflush(stderr);
  const int saved = dup(2);
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, 2);
  fn();
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(file);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* d = std::getenv("SDL_AUDIODRIVER")) saved_ = d;
    Log::StartCapture();
    Log::ClearCaptured();
  }
  void TearDown() override {
    Audio::SetBackend(nullptr);
    Audio::Reset();
    if (saved_.empty())
      unsetenv("SDL_AUDIODRIVER");
    else
      setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    Log::StopCapture();
  }
  std::string saved_;
};

TEST_F(SdlAudioTest, TheDeviceBackEndPlaysNamedSoundsOnTheirChannels) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto audio = SdlAudio::Open();
  ASSERT_NE(audio, nullptr);
  ToneMixer& mixer = audio->mixer();
  Audio::SetBackend(std::move(audio));
  ASSERT_TRUE(Audio::LoadBank(std::string(VELKARA_FIXTURES) + "/render/sounds.json"));
  EXPECT_TRUE(Audio::Play("TestBeep", 1.5f, 0.8f));
  EXPECT_TRUE(Audio::Play("TestHum", 1, 1, true));
  EXPECT_EQ(mixer.ActiveVoices(), 2);
  EXPECT_TRUE(Audio::Play("TestBeep"));  // its own channel again
  EXPECT_EQ(mixer.ActiveVoices(), 2);
  EXPECT_EQ(Audio::PlayCount("TestBeep"), 2);
  Audio::Stop("TestHum");
  EXPECT_EQ(Audio::Recorded().back().kind, SoundEvent::Kind::Stop);
}

TEST_F(SdlAudioTest, WithoutASoundDeviceOneLogLineAndSilence) {
  // An unknown driver, and ALSA with no sound card (which prints a screenful unless quietened).
  Log::SetEcho(false);
  for (const char* driver : {"no-such-driver", "alsa"}) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    Log::ClearCaptured();
    std::unique_ptr<SdlAudio> audio;
    const std::string printed = Stderr([&] { audio = SdlAudio::Open(); });
    if (audio) continue;  // this machine has a sound card after all
    EXPECT_EQ(printed, "") << driver;
    ASSERT_EQ(Log::Captured().size(), 1u) << driver;
    EXPECT_NE(Log::Captured()[0].text.find("No sound device"), std::string::npos);
    EXPECT_NE(Log::Captured()[0].text.find("plays silently"), std::string::npos);
  }
  Log::SetEcho(true);
}

}  // namespace
