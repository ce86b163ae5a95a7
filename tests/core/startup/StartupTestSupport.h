#pragma once

// Shared by the start-up tests: a fixture that gives each test a fresh data folder, a fixed
// clock and seed, fresh advertising and analytics clients and empty save records, and helpers
// to run launches of the real start scene.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "core/SaveSystem.h"
#include "core/StartupScenes.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"
#include "engine/loop/Time.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "services/ads/AdsConfig.h"
#include "services/ads/LocalAdNetwork.h"
#include "services/analytics/JsonLinesAnalytics.h"
#include "tests/support/RecordedAnalytics.h"
#include "tests/support/TestEnvironment.h"

// Text checks (std::regex trips GCC's uninitialised-use warning under the sanitizers).
inline bool AllOf(const std::string& s, char low, char high) {
  for (char c : s)
    if (c < low || c > high) return false;
  return !s.empty();
}
inline bool IsUpperLetters(const std::string& s, size_t length) {
  return s.size() == length && AllOf(s, 'A', 'Z');
}
// "کاربر شماره " and a number from 1111 to 99999.
inline bool IsDrawnPlayerName(const std::string& s) {
  const std::string prefix = "کاربر شماره ";
  if (s.rfind(prefix, 0) != 0) return false;
  const std::string digits = s.substr(prefix.size());
  if (!AllOf(digits, '0', '9') || digits.size() > 5) return false;
  const int n = std::stoi(digits);
  return n >= 1111 && n <= 99999;
}

class StartupTest : public test_support::FreshEngineTest {
 protected:
  StartupTest()
      : FreshEngineTest({.area = "startup",
                         .seed = 1,
                         .clock = engine::DateTime::FromParts(2026, 3, 10, 9, 30, 0, 0,
                                                              engine::DateTimeKind::Local, 210)}) {}

  void SetUp() override {
    FreshEngineTest::SetUp();
    dir_ = folder();
    Clients();
  }

  // A new process on the same data folder: nothing of the last launch survives but its files.
  void Launch(uint64_t seed = 1) {
    Relaunch(seed);
    Clients();
  }

  // Fresh advertising and analytics clients and the scenes, as a launch sets them up.
  void Clients() {
    auto network = std::make_unique<ads::LocalAdNetwork>(ads::AdsConfig::Shipped());
    ads_ = network.get();
    ads::SetClient(std::move(network));
    analytics_ = test_support::InstallRecordedAnalytics(false);  // the start scene initialises it
    RegisterGameScenes();
    // The start-up opens the main menu, which has its own tests; an empty scene stands in for it
    // so these tests see only what the start-up scenes did.
    engine::SceneManager::Register("MainMenu_Scene", [] {});
    engine::Log::ClearCaptured();
  }

  // Runs the start scene as the program does, for `frames` frames.
  void RunStartScene(int frames) {
    engine::SceneManager::LoadSceneNow(kStartingSceneName);
    engine::Engine::RunFrames(frames);
  }

  // The save file as stored.
  engine::Json SaveFileJson() const {
    auto text = engine::ReadWholeFile(dir_ / "save.json");
    EXPECT_TRUE(text.has_value());
    auto doc = text ? engine::ParseJson(*text) : std::nullopt;
    EXPECT_TRUE(doc.has_value());
    return doc ? *doc : engine::Json::object();
  }

  // Info lines captured since the last launch, in order.
  static std::vector<std::string> InfoLines() {
    std::vector<std::string> out;
    for (const auto& e : engine::Log::Captured())
      if (e.level == engine::LogLevel::Info) out.push_back(e.text);
    return out;
  }

  static int FrameOf(const std::string& text) {
    for (const auto& e : engine::Log::Captured())
      if (e.text == text) return e.frame;
    return -1;
  }

  std::filesystem::path dir_;
  ads::LocalAdNetwork* ads_ = nullptr;
  analytics::JsonLinesAnalytics* analytics_ = nullptr;
};
