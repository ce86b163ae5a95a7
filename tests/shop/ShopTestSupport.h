#pragma once
// Shared by the shop tests: a fresh data folder, a fixed device clock and seed, a recording
// analytics client, the local advert network and a local store the test controls, and a
// returning player's records, stored; the real "ShopScene" opens on them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameScenes.h"
#include "core/SaveSystem.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"
#include "services/ads/AdsConfig.h"
#include "services/ads/LocalAdNetwork.h"
#include "services/analytics/JsonLinesAnalytics.h"
#include "tests/support/RecordedAnalytics.h"
#include "services/store/LocalStore.h"
#include "shop/Shop_Script.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiTaps.h"

class ShopTest : public test_support::FreshEngineTest, public test_support::ScreenDriver {
 public:
  static constexpr uint64_t kSeed = 11;
  static engine::DateTime Start() {
    return engine::DateTime::FromParts(2026, 3, 10, 9, 30, 0, 0, engine::DateTimeKind::Local, 210);
  }
  static test_support::Launch ShopLaunch() {
    test_support::Launch l;
    l.area = "shop";
    l.seed = kSeed;
    l.clock = Start();
    return l;
  }
  ShopTest() : FreshEngineTest(ShopLaunch()) {}

  void SetUp() override {
    FreshEngineTest::SetUp();
    StartServices();
    SaveSystem::ResetAllData2();
    SaveSystem::saveData2->stableDataIsSet = true;
    SaveSystem::ResetAllData();
    auto& d = *SaveSystem::saveData;
    d.tutorialPassed = true;
    d.onboarding = false;
    d.totalCoin = 1000;
    d.totalGem = 300;
    SaveSystem::SaveTheGame();
    engine::Log::ClearCaptured();
    engine::Audio::ClearRecorded();
  }

  void TearDown() override {
    store::SetClient(nullptr);
    FreshEngineTest::TearDown();
  }

  // A restart of the game on the same data folder is StopProcess + StartProcess: nothing of the
  // last launch survives but its files (an answer still on its way is lost with it).
  void StartProcess() {
    Relaunch(kSeed);
    StartServices();
  }
  void StopProcess() {
    engine::Engine::Reset();
    engine::MainThread::RunPending();
    analytics::SetClient(nullptr);
    ads::SetClient(nullptr);
    store::SetClient(nullptr);
  }

  // What the shop needs around the engine: a recording analytics client, the local advert
  // network (short videos) and a local store the test controls, then the scenes and the records.
  void StartServices() {
    analytics_ = test_support::InstallRecordedAnalytics();
    auto network = std::make_unique<ads::LocalAdNetwork>(ads::AdsConfig::Shipped());
    ads_ = network.get();
    ads::SetClient(std::move(network));
    ads_->Initialize(
        ads::AdsConfig::Shipped().applicationKey, [](const std::string&) {},
        [](const std::string&) {});
    engine::Engine::Step();
    ads_->controls().videoSeconds = 0.2f;
    auto local = std::make_unique<store::LocalStore>(folder() / "store.json");
    store_ = local.get();
    store::SetClient(std::move(local));
    RegisterGameScenes();
    SaveSystem::LoadTheGame();
  }

  static void OpenShop(int frames = 1) {
    engine::SceneManager::LoadSceneNow("ShopScene");
    engine::Engine::RunFrames(frames);
  }
  static void Frames(int n) { engine::Engine::RunFrames(n); }
  // A finger's tap; the shop's goods lie along one scroll view, dragged to the good first.
  static bool Click(const std::string& name) {
    test_support::ScrollIntoView(name);
    return ScreenDriver::Click(name);
  }
  static Shop_Script* Shop() { return Shop_Script::instance; }
  static std::string Prompt() {
    Shop_Script* shop = Shop_Script::instance;
    PromptBox* box = shop ? shop->promptMessageBox.get() : nullptr;
    engine::Label* l = box ? box->message.get() : nullptr;
    return l ? l->text() : "<none>";
  }
  static bool Logged(const std::string& text) { return engine::Log::Contains(text); }
  static int PlayCount(const std::string& sound) { return engine::Audio::PlayCount(sound); }

  int ResourceEvents(const std::string& itemId) const {
    int n = 0;
    for (const engine::Json& j : analytics_->Sent())
      if (j.dump().find("\"" + itemId + "\"") != std::string::npos) ++n;
    return n;
  }

  analytics::JsonLinesAnalytics* analytics_ = nullptr;
  ads::LocalAdNetwork* ads_ = nullptr;
  store::LocalStore* store_ = nullptr;
};
