#pragma once

// Shared by the events tests: each test gets a fresh data folder, a fixed device clock and seed,
// a recording analytics client and the first-run records, stored. A minimal main menu stands in
// for the real one: it reloads the records and makes the event calls the menu makes.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioManager_Script.h"
#include "app/GameScenes.h"
#include "core/GameTimer_Script.h"
#include "core/SaveSystem.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"
#include "events/EventsManager_Script.h"
#include "events/EventsScenes.h"
#include "engine/ui/UiKit.h"
#include "services/analytics/JsonLinesAnalytics.h"
#include "tests/support/RecordedAnalytics.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiTaps.h"

// The test's main menu: on opening it reloads the records and runs the events calls; once a frame
// it runs the daily check.
class TestMenu_Script : public engine::Component {
 public:
  static inline TestMenu_Script* instance = nullptr;
  engine::Handle<EventsManager_Script> eventManager;
  bool canRestartDailyEvent = true;
  std::vector<std::pair<int, int>> countUps;  // UpdateCurrencies calls
  std::vector<std::string> scenesOpened;      // GoToSceneButton calls

  void Awake() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void Start() override {
    SaveSystem::LoadTheGame();
    SaveSystem::saveData->gameIsRunning = false;
    if (auto* e = eventManager.get()) e->MainMenuOpened();
  }
  void Update() override {
    if (auto* e = eventManager.get()) e->MainMenuFrame(canRestartDailyEvent);
  }
};

inline void BuildTestMenu() {
  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  engine::GameObject* canvas = engine::ui::MakeCanvas("MenuCanvas");
  auto* menu = engine::GameObject::Create("MainMenu")->AddComponent<TestMenu_Script>();
  engine::Handle<TestMenu_Script> h(menu);
  EventsManager_Script::MenuLink link;
  link.UpdateCurrencies = [h](int coin, int gem) {
    if (auto* m = h.get()) m->countUps.push_back({coin, gem});
  };
  link.GoToSceneButton = [h](const std::string& name) {
    if (auto* m = h.get()) m->scenesOpened.push_back(name);
  };
  menu->eventManager = AddMenuEventsManager(canvas, link);
}

class EventsTest : public test_support::FreshEngineTest, public test_support::ScreenDriver {
 protected:
  EventsTest() : FreshEngineTest({.area = "events", .seed = 3, .clock = Start()}) {}

  // The device clock's start: a Tuesday morning in Tehran.
  static engine::DateTime Start() {
    return engine::DateTime::FromParts(2026, 3, 10, 9, 30, 0, 0, engine::DateTimeKind::Local, 210);
  }

  void SetUp() override {
    FreshEngineTest::SetUp();
    dir_ = folder();
    analytics_ = test_support::InstallRecordedAnalytics();
    RegisterGameScenes();
    engine::SceneManager::Register("MainMenu_Scene", BuildTestMenu);
    FirstRunRecords();
    engine::Log::ClearCaptured();
    engine::Audio::ClearRecorded();
  }

  static void ResetRecords() { test_support::ResetRecords(); }

  // The records a player has after the start scene's first launch, stored; past the onboarding
  // gate of the daily event.
  static void FirstRunRecords() {
    test_support::FirstRunRecords();
    SaveSystem::saveData->playingTime = 60;
    SaveSystem::saveData->tutorialPassed = true;
    SaveSystem::SaveTheGame();
  }

  static void OpenMenu(int frames = 2) {
    engine::SceneManager::LoadSceneNow("MainMenu_Scene");
    engine::Engine::RunFrames(frames);
  }
  static EventsManager_Script* MenuEvents() {
    return TestMenu_Script::instance ? TestMenu_Script::instance->eventManager.get() : nullptr;
  }

  static void Frames(int n) { engine::Engine::RunFrames(n); }
  static engine::DateTime Now() { return engine::DeviceClock::Now(); }

  // Design and resource events sent, as "design:<id>" and "resource:<flow>:<currency>:<amount>:
  // <itemType>:<itemId>".
  std::vector<std::string> AnalyticsLines() const {
    std::vector<std::string> out;
    for (const engine::Json& j : analytics_->Sent()) {
      const std::string type = j.value("type", "");
      if (type == "design") {
        out.push_back("design:" + j.value("eventId", ""));
      } else if (type == "resource") {
        out.push_back("resource:" + j.value("flow", "") + ":" + j.value("currency", "") + ":" +
                      std::to_string(static_cast<int>(j.value("amount", 0.0))) + ":" +
                      j.value("itemType", "") + ":" + j.value("itemId", ""));
      }
    }
    return out;
  }
  int CountAnalytics(const std::string& line) const {
    int n = 0;
    for (const std::string& l : AnalyticsLines()) n += l == line;
    return n;
  }

  static bool Logged(const std::string& text) { return engine::Log::Contains(text); }
  static int LogCount(const std::string& text) {
    int n = 0;
    for (const auto& e : engine::Log::Captured()) n += e.text == text;
    return n;
  }

  std::filesystem::path dir_;
  analytics::JsonLinesAnalytics* analytics_ = nullptr;
};
