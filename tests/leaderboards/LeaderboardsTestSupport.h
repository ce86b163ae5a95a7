#pragma once

// Shared by the leaderboards tests: a fresh data folder, the real engine with a fixed device
// clock, an embedded backend on a private in-memory database with 35 other players, the game's
// scenes, the backend connection logged in, and the first-run records of this player, stored.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "core/GameTimer_Script.h"
#include "core/PlayFab_Login_Script.h"
#include "core/SaveSystem.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"
#include "engine/loop/Time.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Network.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"
#include "leaderboards/LeaderboardsScene_Script.h"
#include "leaderboards/LeaderboardsScenes.h"
#include "services/backend/BackendService.h"
#include "services/backend/EmbeddedBackend.h"
#include "tests/support/TestEnvironment.h"

// Wednesday 2026-12-23 10:00 UTC: the daily boards end in 14 h, the weekly one on Monday.
inline engine::DateTime LbServiceStart() {
  return engine::DateTime::FromParts(2026, 12, 23, 10, 0, 0, 0, engine::DateTimeKind::Utc);
}

class LeaderboardsTest : public test_support::FreshEngineTest {
 protected:
  // 13:30 at +03:30 is 10:00 UTC, the service's time.
  LeaderboardsTest()
      : FreshEngineTest({.area = "lb",
                         .seed = 5,
                         .clock = engine::DateTime::FromParts(2026, 12, 23, 13, 30, 0, 0,
                                                              engine::DateTimeKind::Local, 210)}) {}

  void SetUp() override {
    FreshEngineTest::SetUp();
    service = std::make_shared<backend::BackendService>(
        backend::BackendOptions{":memory:", backend::DefaultSeedFolder(), LbServiceStart()});
    backend::BackendService::SeedOptions seed;
    seed.count = 35;
    seed.randomSeed = 11;
    auto ids = service->SeedPlayers(seed);
    ASSERT_TRUE(ids.Ok());
    others = ids.Value();
    client = std::make_unique<backend::EmbeddedBackend>(service);
    backend::EmbeddedBackend::Install(client.get());
    RegisterGameScenes();
    engine::SceneManager::Register("LbTestStart", [] {
      GameTimer_Script::CreateObject();
      PlayFab_Login_Script::CreateObject();
    });
    test_support::FirstRunRecords();
    SaveSystem::saveData->playerName = "بازیکن آزمون";
    SaveSystem::SaveTheGame();
    engine::Log::ClearCaptured();
    engine::Audio::ClearRecorded();
  }

  void TearDown() override {
    FreshEngineTest::TearDown();  // uninstalls the client before it goes
    client.reset();
    service.reset();
  }

  // Runs frames until nothing is pending at the backend (at most `limit` frames).
  void Settle(int limit = 60) {
    for (int i = 0; i < limit && client->PendingCount() > 0; ++i) engine::Engine::RunFrames(1);
    EXPECT_EQ(client->PendingCount(), 0u) << "the backend is still busy";
  }

  // The connection as the start scene leaves it, logged in, its login chain answered.
  void LogIn() {
    engine::SceneManager::LoadSceneNow("LbTestStart");
    engine::Engine::RunFrames(62);
    Settle();
    ASSERT_TRUE(client->IsClientLoggedIn());
    // The connection's replies write the records without saving; the menu saves them.
    SaveSystem::SaveTheGame();
  }

  // Opens the leaderboards scene and lets its requests and the table animations finish.
  void OpenBoards(int frames = 150) {
    engine::SceneManager::LoadScene(kLeaderboardsSceneName);
    engine::Engine::RunFrames(2);
    Settle();
    engine::Engine::RunFrames(frames);
  }

  static LeaderboardsScene_Script& Scene() {
    auto* s = engine::World::Get().FindObjectOfType<LeaderboardsScene_Script>();
    EXPECT_NE(s, nullptr);
    return *s;
  }
  static LeaderboardList_Script& Record() { return *SaveSystem::dailyGoalBoardList; }
  std::string PlayerId() const { return client->LoggedInPlayerId(); }

  std::shared_ptr<backend::BackendService> service;
  std::unique_ptr<backend::EmbeddedBackend> client;
  std::vector<std::string> others;
};
