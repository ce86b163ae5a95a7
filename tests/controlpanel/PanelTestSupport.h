#pragma once

// Shared by the control-panel tests: a fresh data folder, a fixed device clock and seed, a new
// player's records as the start scene leaves them (stored), and "ControlPanelScene" opened on
// them with the developer tools on or off.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameScenes.h"
#include "controlpanel/ControlPanel_Script.h"
#include "core/RecordJson.h"
#include "core/SaveSystem.h"
#include "engine/audio/Audio.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiTaps.h"

class PanelTest : public test_support::FreshEngineTest, public test_support::ScreenDriver {
 public:
  static engine::DateTime Start() {
    return engine::DateTime::FromParts(2026, 3, 10, 9, 30, 0, 0, engine::DateTimeKind::Local, 210);
  }

  PanelTest() : FreshEngineTest({.area = "panel", .seed = 11, .clock = Start()}) {}

  void SetUp() override {
    FreshEngineTest::SetUp();
    dir_ = folder();
    RegisterGameScenes();
    test_support::FirstRunRecords();
    SaveSystem::SaveTheGame();
    engine::Log::ClearCaptured();
    engine::Audio::ClearRecorded();
  }


  static engine::Json RecordsJson(const GameData& d, const StableGameData& s) {
    return {{"Data", RecordToJson(d)}, {"Data2", RecordToJson(s)}};
  }
  // The records in the save file, leaving the current ones in place.
  static engine::Json StoredJson() {
    const test_support::StoredRecords stored = test_support::ReadStored();
    return RecordsJson(stored.data, stored.stable);
  }
  // The current records (what the panel has changed, saved or not).
  static engine::Json CurrentJson() {
    return RecordsJson(*SaveSystem::saveData, *SaveSystem::saveData2);
  }

  // The members of both records that differ between a and b ("" when none), for short failures.
  static std::string Diff(const engine::Json& a, const engine::Json& b) {
    std::string out;
    for (const char* record : {"Data", "Data2"})
      for (auto it = a[record].begin(); it != a[record].end(); ++it)
        if (!b[record].contains(it.key()) || b[record][it.key()] != it.value())
          out += std::string(record) + "." + it.key() + ": " + it.value().dump() + " / " +
                 (b[record].contains(it.key()) ? b[record][it.key()].dump() : "-") + "\n";
    return out;
  }


  // Opens the panel on the stored records with the developer tools as given.
  static void OpenPanel(bool developerTools = true) {
    EditStored([&](GameData&, StableGameData& s) { s.developerTools = developerTools; });
    engine::SceneManager::LoadSceneNow("ControlPanelScene");
    engine::Engine::RunFrames(1);
    engine::Log::ClearCaptured();
    engine::Audio::ClearRecorded();
  }
  static ControlPanel_Script* Panel() { return ControlPanel_Script::instance; }
  static void Frames(int n) { engine::Engine::RunFrames(n); }

  static void Type(const std::string& fieldName, const std::string& text) {
    engine::GameObject* g = Find(fieldName);
    ASSERT_NE(g, nullptr) << fieldName;
    g->GetComponent<engine::InputField>()->text = text;
  }
  static std::string FieldText(const std::string& fieldName) {
    engine::GameObject* g = Find(fieldName);
    auto* f = g ? g->GetComponent<engine::InputField>() : nullptr;
    return f ? f->text : "<none>";
  }
  static engine::Color ColorOf(const std::string& name) {
    engine::GameObject* g = Find(name);
    auto* i = g ? g->GetComponent<engine::Image>() : nullptr;
    return i ? i->color : engine::Color{0, 0, 0, 0};
  }
  static bool Logged(const std::string& text) { return engine::Log::Contains(text); }
  static int PlayCount(const std::string& sound) { return engine::Audio::PlayCount(sound); }

  std::filesystem::path dir_;
};
