#pragma once

// Shared by the backend-connection tests: a fresh data folder, the real engine with a fixed
// device clock, an embedded backend on a private in-memory database (service clock fixed), the
// clock keeper and the connection built as a scene, and helpers to run frames until the
// backend has answered everything.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "core/GameTimer_Script.h"
#include "core/PlayFab_Login_Script.h"
#include "core/SaveSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/loop/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Network.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "services/backend/BackendService.h"
#include "services/backend/EmbeddedBackend.h"
#include "tests/support/TestEnvironment.h"

// Wednesday 2026-12-23 10:00 UTC: the daily period ends in 14 h, the weekly one on Monday.
inline engine::DateTime ServiceStart() {
  return engine::DateTime::FromParts(2026, 12, 23, 10, 0, 0, 0, engine::DateTimeKind::Utc);
}

class LoginTest : public test_support::FreshEngineTest {
 public:
  LoginTest()
      : FreshEngineTest({.area = "login",
                         .seed = 3,
                         .clock = engine::DateTime::FromParts(2026, 12, 23, 13, 30, 0, 0,
                                                              engine::DateTimeKind::Local, 210)}) {}

  // Frames: the connection starts in frame 1 and logs in one second later.
  static constexpr int kStartFrame = 1;
  static constexpr int kLoginFrame = kStartFrame + 60;

 protected:
  void SetUp() override {
    FreshEngineTest::SetUp();
    dir_ = folder();
    service = std::make_shared<backend::BackendService>(
        backend::BackendOptions{":memory:", backend::DefaultSeedFolder(), ServiceStart()});
    client = std::make_unique<backend::EmbeddedBackend>(service);
    backend::EmbeddedBackend::Install(client.get());
    engine::SceneManager::Register("LoginTestScene", [] {
      GameTimer_Script::CreateObject();
      PlayFab_Login_Script::CreateObject();
    });
    engine::Log::ClearCaptured();
  }

  void TearDown() override {
    FreshEngineTest::TearDown();  // uninstalls the client before it goes
    client.reset();
    service.reset();
  }

  // The clock keeper and the connection, started as a scene would start them.
  void StartConnection() {
    engine::SceneManager::LoadSceneNow("LoginTestScene");
    engine::Engine::RunFrames(1);
  }

  // Runs frames until nothing is pending at the backend (at most `limit` frames).
  void Settle(int limit = 30) {
    for (int i = 0; i < limit && client->PendingCount() > 0; ++i) engine::Engine::RunFrames(1);
    EXPECT_EQ(client->PendingCount(), 0u) << "the backend is still busy";
  }

  // Starts the connection and runs its whole login chain to the last reply.
  void StartAndLogIn() {
    StartConnection();
    engine::Engine::RunFrames(kLoginFrame - engine::Time::frameCount);
    ASSERT_TRUE(client->IsClientLoggedIn() || client->PendingCount() > 0);
    Settle();
    ASSERT_TRUE(client->IsClientLoggedIn());
  }

  PlayFab_Login_Script& Connection() {
    EXPECT_NE(PlayFab_Login_Script::instance, nullptr);
    return *PlayFab_Login_Script::instance;
  }
  GameTimer_Script& Timer() {
    EXPECT_NE(GameTimer_Script::instance, nullptr);
    return *GameTimer_Script::instance;
  }
  static GameData& Player() { return *SaveSystem::saveData; }
  static StableGameData& Stable() { return *SaveSystem::saveData2; }

  std::string PlayerId() const { return client->LoggedInPlayerId(); }

  backend::BackendService::PlayerDetails Details(const std::string& id) {
    auto details = service->GetPlayerDetails(id);
    EXPECT_TRUE(details.Ok());
    return details.Ok() ? details.Value() : backend::BackendService::PlayerDetails{};
  }

  // The frame of the first captured line equal to `text`; -1 when none.
  static int FrameOf(const std::string& text) {
    for (const auto& e : engine::Log::Captured())
      if (e.text == text) return e.frame;
    return -1;
  }

  engine::Json SaveFileJson() const {
    auto text = engine::ReadWholeFile(dir_ / "save.json");
    auto doc = text ? engine::ParseJson(*text) : std::nullopt;
    return doc ? *doc : engine::Json::object();
  }

  std::filesystem::path dir_;
  std::shared_ptr<backend::BackendService> service;
  std::unique_ptr<backend::EmbeddedBackend> client;
};
