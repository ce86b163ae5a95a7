#pragma once

// Shared by the main-menu tests: each test gets a fresh data folder, a fixed device clock and
// seed, a recording analytics client and a player's records as the start scene leaves them,
// stored; the real "MainMenu_Scene" opens on them.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "core/SaveSystem.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/loop/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"
#include "menu/CurrenciesAddup_Script.h"
#include "menu/MainMenu_Script.h"
#include "services/analytics/JsonLinesAnalytics.h"
#include "tests/support/RecordedAnalytics.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiTaps.h"

class MenuTest : public test_support::FreshEngineTest, public test_support::ScreenDriver {
 public:
  MenuTest() : FreshEngineTest({.area = "menu", .seed = 7, .clock = Start()}) {}

  static engine::DateTime Start() {
    return engine::DateTime::FromParts(2026, 3, 10, 9, 30, 0, 0, engine::DateTimeKind::Local, 210);
  }

  void SetUp() override {
    FreshEngineTest::SetUp();
    dir_ = folder();
    analytics_ = test_support::InstallRecordedAnalytics();
    RegisterGameScenes();
    FirstRunRecords();
    engine::Log::ClearCaptured();
    engine::Audio::ClearRecorded();
  }

  static void ResetRecords() { test_support::ResetRecords(); }

  // A new player's records after the start scene's first launch, stored.
  static void FirstRunRecords() {
    test_support::FirstRunRecords();
    SaveSystem::SaveTheGame();
  }

  // A player past the onboarding: every button open, the what's-new screen seen.
  static void ReturningPlayer(GameData& d, StableGameData& s) {
    d.onboarding = false;
    d.tutorialPassed = true;
    d.playingTime = 600;
    d.gameSessions = 12;
    d.totalGoals = 20;
    s.updateNo2Introduced = true;
  }




  // Opens the menu and runs its first `frames` frames.
  static void OpenMenu(int frames = 1) {
    engine::SceneManager::LoadSceneNow("MainMenu_Scene");
    engine::Engine::RunFrames(frames);
  }
  static void Frames(int n) { engine::Engine::RunFrames(n); }
  // A finger's tap once one can press the button: the menu blocks touches for its first 0.6 s
  // and its panels grow in, so a tap waits up to a second for them; a season's announcement
  // that a returning player meets over the menu is closed first with its own button.
  static bool Click(const std::string& name) {
    for (int closed = 0; closed < 8; ++closed) {
      std::string why = TapBlocker(name);
      for (int f = 0; f < 60 && !why.empty() && !AnnouncementClose(why); ++f) {
        Frames(1);
        why = TapBlocker(name);
      }
      const char* close = AnnouncementClose(why);
      if (!close || name == close || !ScreenDriver::Click(close)) break;
      Frames(1);
    }
    return ScreenDriver::Click(name);
  }
  // The close button of the announcement a tap's refusal names, if it names one.
  static const char* AnnouncementClose(const std::string& why) {
    struct Announcement {
      const char* part;
      const char* close;
    };
    // The match event's intro comes back a second after its × (a fault of the events' flows,
    // issue 38): a tap right after closing it still gets through, as a player's does.
    static const Announcement kAnnouncements[] = {{"\"PlantedKickIntro", "PlantedKickIntroButton"},
                                                  {"\"PlantedKickOutro", "PlantedKickFinishButton"},
                                                  {"\"GoalFestWelcome", "GoalFestWelcomeButton"},
                                                  {"\"MatchEventIntro", "MatchEventIntroClose"},
                                                  {"\"DailyEventIntro", "DailyEventIntroClose"}};
    for (const Announcement& a : kAnnouncements)
      if (why.find(a.part) != std::string::npos) return a.close;
    return nullptr;
  }
  static MainMenu_Script* Menu() { return MainMenu_Script::instance; }
  static CurrenciesAddup_Script* Companion() {
    return Menu() ? Menu()->currencyScript.get() : nullptr;
  }

  static std::string Prompt() {
    CurrenciesAddup_Script* c = Companion();
    return c && c->promptMessage ? c->promptMessage->text() : "<none>";
  }

  static bool Logged(const std::string& text) { return engine::Log::Contains(text); }
  static int PlayCount(const std::string& sound) { return engine::Audio::PlayCount(sound); }

  std::vector<std::string> DesignEvents() const {
    std::vector<std::string> out;
    for (const engine::Json& j : analytics_->Sent())
      if (j.value("type", "") == "design") out.push_back(j.value("eventId", ""));
    return out;
  }

  std::filesystem::path dir_;
  analytics::JsonLinesAnalytics* analytics_ = nullptr;
};
