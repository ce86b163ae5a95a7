#pragma once

// Road tests: a player's way to a feature, played in this process through the real engine and
// the real scenes exactly as the program boots them (`velkara --headless --seed S --clock C
// --data-dir DIR`: the embedded backend on SQLite in the data folder, its clock starting at the
// device clock, the first scene), from an empty data folder with the developer tools off. A road
// uses only what a player has: taps on buttons a finger can press (by name), and the play keys.
// It reads back what the game left: the save file, the log, the analytics file, the backend.
//
//   class ShopRoad : public RoadTest {};
//   TEST_F(ShopRoad, APurchaseWithEarnedCoins) {
//     Launch();                                 // first launch, the fixture's seed and clock
//     ASSERT_TRUE(ToMenu());                    // the start scene to the menu, its dialogs closed
//     ASSERT_TRUE(Press("ShopButton"));         // waits until a finger can press it, then taps
//     ASSERT_TRUE(WaitForScene("ShopScene"));
//     ...
//     LaunchLater(1);                           // quit; start again a day later, same folder
//     EXPECT_EQ(SaveFile()["Data"]["totalCoin"], 120);
//     Shot("shop");                             // docs/screens/shop.png under `make screenshots`
//   }
//
// Press(name) waits (at most `limit` frames, 10 s by default) until the element of that name
// can be pressed by a finger (active, of a size on screen, in the view, not covered: the
// engine's own hit test), then taps it where a finger reaches it and steps one frame. If the
// wait runs out the test fails with the element's name and what stands in its way (inactive,
// zero size, off screen, covered by "X"), and Press returns false: so a road fails by itself
// whenever a button it needs is hidden or covered. Every input-script `click` is held to the
// same test (tests/support/UiTaps.h).
//
// Key(KeyCode) presses and releases a play key. Drive(done, limit) plays a run with the
// keyboard autopilot (tests/run/Autopilot.h) until `done` holds. Until(done, limit) steps frames
// until `done` holds. The longest road must stay under a minute of wall time.
//
// A road that a fault of another area blocks stays whole and is marked waiting:
//   GTEST_SKIP() << "waits on: <the fault> (issue N)";

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "app/GameScenes.h"
#include "core/SaveSystem.h"
#include "engine/backends/Backends.h"
#include "engine/backends/SoftwareSurface.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/loop/Time.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "run/GameLogic.h"
#include "services/ads/AdsClient.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/backend/EmbeddedBackend.h"
#include "tests/run/Autopilot.h"
#include "tests/support/Frames.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiTaps.h"

namespace road_support {

inline engine::DateTime Clock(const char* iso) {
  auto t = engine::DateTime::ParseIso8601(iso);
  return t ? *t : engine::DateTime::FromParts(2026, 3, 10, 9, 30, 0, 0, engine::DateTimeKind::Local, 210);
}

}  // namespace road_support

class RoadTest : public test_support::FreshEngineTest, public test_support::ScreenDriver {
 public:
  static constexpr const char* kClock = "2026-03-10T09:30:00+03:30";

  explicit RoadTest(uint64_t seed = 7, const char* clock = kClock)
      : FreshEngineTest({.area = "road", .seed = seed, .clock = road_support::Clock(clock)}),
        clock_(road_support::Clock(clock)) {}

  void SetUp() override {
    FreshEngineTest::SetUp();  // an empty data folder of the test's own, the engine started on it
    // Not started until Launch: the engine stays as FreshEngine left it.
  }
  void TearDown() override {
    FreshEngineTest::TearDown();  // uninstalls the backend before it goes
    GameLogic::instance = nullptr;
    backend_.reset();
  }

  // The program's start on the data folder: the clients the program has (the backend in the
  // data folder with its clock at the device clock; ads, analytics and store as the start
  // scene sets them), the scenes registered, the first scene loaded.
  void Launch() {
    analytics::SetClient(nullptr);
    ads::SetClient(nullptr);
    backend_ = std::make_unique<backend::EmbeddedBackend>(clock_);
    backend::EmbeddedBackend::Install(backend_.get());
    RegisterGameScenes();
    engine::SceneManager::LoadSceneNow(FirstSceneName());
    engine::Engine::Step();
  }

  // The program quits and is started again on the same data folder `days` (and `hours`) after
  // the last launch's start, with a new seed: nothing survives but the files.
  void LaunchLater(double days, double hours = 0, uint64_t seed = 0) {
    backend::EmbeddedBackend::Install(nullptr);
    backend_.reset();
    engine::Engine::Shutdown();
    engine::MainThread::RunPending();
    test_support::ResetRecords();
    clock_ = clock_.AddDays(days).AddHours(hours);
    ++launches_;
    engine::EngineOptions o;
    o.dataDir = folder();
    o.seed = seed ? seed : launch_.seed + static_cast<uint64_t>(launches_);
    o.clock = clock_;
    o.headless = true;
    engine::Engine::Init(o);
    engine::Screen::SetResolution(1280, 592);
    Launch();
  }

  // --- frames ---
  static void Frames(int n) { engine::Engine::RunFrames(n); }
  static bool Until(const std::function<bool()>& done, int limit = 600) {
    return test_support::Until(done, limit);
  }
  static bool InScene(const std::string& name) { return test_support::InScene(name); }
  static bool WaitForScene(const std::string& name, int limit = 1800) {
    bool ok = Until([&] { return InScene(name); }, limit);
    EXPECT_TRUE(ok) << "still in \"" << engine::SceneManager::activeSceneName() << "\", not \"" << name
                    << "\"";
    if (ok) engine::Engine::Step();  // its first frame has run
    return ok;
  }

  // --- what a player does ---
  // Press(name): a finger's tap on the element of that name once one can press it (see the top
  // of the file; the ScreenDriver's).
  // Whether a finger could press it now (nothing is tapped).
  static bool CanPress(const std::string& name) { return Tappable(name); }
  // What the menu opens over its buttons at a launch or after a run (announcements, the events'
  // intros and outros, the what's-new screen, prizes), each with the button that closes it.
  static constexpr std::pair<const char*, const char*> kMenuDialogs[] = {
      {"NewVersionScreen", "NewVersionCloseBtn"},
      {"UpdateScreen", "CloseUpdateScreenBtn"},
      {"DailyEventIntroScreen", "DailyEventIntroClose"},
      {"MatchEventIntroScreen", "MatchEventIntroClose"},
      {"GoalFestWelcomeScreen", "GoalFestWelcomeButton"},
      {"GoalFestOutroScreen", "GoalFestFinishButton"},
      {"PlantedKickIntroScreen", "PlantedKickIntroButton"},
      {"PlantedKickOutroScreen", "PlantedKickFinishButton"},
      {"UnclaimedScreen", "ReceiveButton"},
      {"PollingScreen", "PollCloseButton"},
      {"LbPrizeScreen", "LbPrizeCloseElement"}};
  // Closes the menu's dialogs a finger can close now, as a player closes them (only the first
  // when `justOne`), all but the one named `leave`; true when one was closed.
  static bool CloseMenuDialogs(bool justOne, const std::string& leave = "") {
    bool closed = false;
    for (const auto& [screen, close] : kMenuDialogs)
      if (screen != leave && Shown(screen) && CanPress(close)) {
        Press(close);
        closed = true;
        if (justOne) break;
      }
    return closed;
  }
  // The menu's dialogs closed until `name` can be pressed; false when it never can.
  static bool MenuClearFor(const std::string& name, int limit = 1800) {
    return Until(
        [&] {
          if (CanPress(name)) return true;
          CloseMenuDialogs(false);
          return false;
        },
        limit);
  }
  // The results' pages, one tap each once its button has come, to the menu.
  static bool ResultsToTheMenu() {
    Until(
        [] {
          if (InScene("FinishScene") && CanPress("NextPageButton")) Press("NextPageButton");
          return !InScene("FinishScene");
        },
        60 * 120);
    return WaitForScene("MainMenu_Scene", 2400);
  }
  // A play key pressed and let go a frame later.
  static void Key(engine::KeyCode k) { test_support::TapKey(k); }
  // The run played on the keys by the autopilot until `done` (or the limit).
  bool Drive(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      pilot_.Step();
      engine::Engine::Step();
    }
    return done();
  }
  static bool Playing() {
    return InScene("MainScene") && GameLogic::instance && GameLogic::instance->gameState == GameState::Playing;
  }

  // The start scene to the menu; the dialogs a launch opens over it are closed with their own
  // buttons (the what's-new screen on a first launch).
  bool ToMenu() {
    if (!WaitForScene("MainMenu_Scene", 2400)) return false;
    Frames(30);
    if (Shown("NewVersionScreen")) {
      // Its close button comes after a few seconds.
      if (!Press("NewVersionCloseBtn", 900)) return false;
      Until([] { return !Shown("NewVersionScreen"); }, 120);
      Frames(30);
    }
    return true;
  }
  static bool FullSize(const std::string& name) {
    engine::GameObject* g = Find(name);
    return g && g->transform().lossyScale().x >= 0.999f;
  }

  // --- what the game left ---
  engine::Json SaveFile() const {
    engine::FileWriter::Wait();  // the saves still being written
    std::ifstream in(folder() / "save.json");
    return engine::Json::parse(in, nullptr, false);
  }
  // A member of the save file's game record ("Data") or stable record ("Data2").
  engine::Json Saved(const std::string& field, const char* record = "Data") const {
    engine::Json s = SaveFile();
    return s.is_object() && s.contains(record) && s[record].contains(field) ? s[record][field] : engine::Json();
  }
  std::string LogFile() const { return test_support::ReadFile(folder() / "velkara.log"); }
  // The design events of the analytics file starting with `prefix`, in order.
  std::vector<std::string> DesignEvents(const std::string& prefix = "") const {
    std::vector<std::string> out;
    std::ifstream in(folder() / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
      const engine::Json e = engine::Json::parse(line, nullptr, false);
      if (e.is_object() && e.value("type", "") == "design") {
        std::string id = e.value("eventId", "");
        if (id.rfind(prefix, 0) == 0) out.push_back(id);
      }
    }
    return out;
  }
  backend::EmbeddedBackend& Backend() { return *backend_; }
  static bool Logged(const std::string& text) { return engine::Log::Contains(text); }

  // A picture of the next frame, written as <dir>/<name>.png when VELKARA_SHOTS_DIR names a
  // folder (`make screenshots` sets it to docs/screens); otherwise nothing is drawn.
  static void Shot(const std::string& name) {
    const char* dir = std::getenv("VELKARA_SHOTS_DIR");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    engine::SoftwareSurface surface(1280, 592);
    engine::Engine::SetRenderer(&surface);
    engine::Engine::Step();
    EXPECT_TRUE(engine::SaveScreenshot(&surface, (std::filesystem::path(dir) / (name + ".png")).string()));
    engine::Engine::SetRenderer(nullptr);
  }

 protected:
  engine::DateTime clock_;
  int launches_ = 0;
  std::unique_ptr<backend::EmbeddedBackend> backend_;
  Autopilot pilot_;
};
