#pragma once
// A fresh data folder with the first-run records (tutorial passed unless a test says otherwise),
// the real "MainScene" loaded through the engine, and helpers to start and watch the run.
#include <gtest/gtest.h>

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
#include "engine/platform/DataFolder.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "run/ChasingDanger_Script.h"
#include "run/GameLogic.h"
#include "run/ObstacleSpawner_Script.h"
#include "run/PlayerBody_Script.h"
#include "services/analytics/AnalyticsClient.h"
#include "run/Player_Script.h"
#include "tests/support/Frames.h"
#include "tests/support/TestEnvironment.h"

// Keeps the ids of design events and "currency:itemId" of resource events.
class RecordingAnalytics : public analytics::AnalyticsClient {
 public:
  std::vector<std::string> events;
  void Initialize() override {}
  void NewDesignEvent(const std::string& id) override { events.push_back(id); }
  void NewDesignEvent(const std::string& id, float) override { events.push_back(id); }
  void NewResourceEvent(analytics::ResourceFlowType, const std::string& currency, float,
                        const std::string&, const std::string& itemId) override {
    events.push_back(currency + ":" + itemId);
  }
};

class RunSceneTest : public test_support::FreshEngineTest {
 protected:
  RunSceneTest()
      : FreshEngineTest({.area = "run",
                         .seed = 1,
                         .clock = engine::DateTime::FromParts(2026, 12, 26, 9, 0, 0, 0,
                                                              engine::DateTimeKind::Local, 210)}) {}

  void SetUp() override {
    FreshEngineTest::SetUp();
    dir = folder();
    auto recorder = std::make_unique<RecordingAnalytics>();
    analyticsEvents = &recorder->events;
    analytics::SetClient(std::move(recorder));
    RegisterGameScenes();
  }

  void TearDown() override {
    FreshEngineTest::TearDown();
    GameLogic::instance = nullptr;
  }

  // The records a player has after the start scene; `edit` adjusts them before they are saved.
  void WriteRecords(const std::function<void(GameData&, StableGameData&)>& edit = {}) {
    test_support::FirstRunRecords();
    SaveSystem::saveData->tutorialPassed = true;
    if (edit) edit(*SaveSystem::saveData, *SaveSystem::saveData2);
    SaveSystem::SaveTheGame();
  }

  // Opens the run scene and runs its first frame (the scene start).
  GameLogic& OpenRun(const std::function<void(GameData&, StableGameData&)>& edit = {}) {
    WriteRecords(edit);
    engine::SceneManager::LoadSceneNow("MainScene");
    engine::Engine::RunFrames(1);
    GameLogic* gl = GameLogic::instance;
    EXPECT_NE(gl, nullptr);
    return *gl;
  }

  // Starts the run and runs to the first frame of play. The chase meter and the spawner are kept
  // out, so only what a test places on the track can reach the player.
  GameLogic& StartRun(const std::function<void(GameData&, StableGameData&)>& edit = {}) {
    GameLogic& gl = OpenRun(edit);
    Quiet(gl);
    gl.StartButton();
    RunUntil([&] { return gl.gameState == GameState::Playing; }, 400);
    return gl;
  }

  static void Quiet(GameLogic& gl) {
    if (auto* c = gl.chasingDanger_Script.get()) c->SetEnabled(false);
    if (auto* s = gl.obsSpawnerScript.get()) s->SetEnabled(false);
  }

  // Runs frames until `done` holds (checked after each frame); returns the frames run, or -1.
  static int RunUntil(const std::function<bool()>& done, int limit) {
    return test_support::RunUntil(done, limit);
  }
  static void Press(engine::KeyCode k) { test_support::PressKey(k); }

  bool Sent(const std::string& eventId) const {
    for (const std::string& e : *analyticsEvents)
      if (e == eventId) return true;
    return false;
  }
  int SentWithPrefix(const std::string& prefix) const {
    int n = 0;
    for (const std::string& e : *analyticsEvents) n += e.rfind(prefix, 0) == 0;
    return n;
  }

  std::filesystem::path dir;
  std::vector<std::string>* analyticsEvents = nullptr;
};
