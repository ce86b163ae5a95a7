/*
 * Gives each test a scene to drive and ways to read the outcome. SetUp builds the saved state, a
 * test edits it and calls Open, and Open loads the scene and runs frames so that its scripts have
 * time to start before anything is tapped or read. The accessors fetch the scene scripts through
 * their static instances on each call, so they follow a reload. Analytics are read as a growing
 * list, from a mark that starts at zero and moves with MarkEvents.
 */
#pragma once

// Shared by the character, outfit and upgrade tests: a fresh data folder, a fixed clock and seed,
// a recording analytics client and a new player's records, stored; the real scenes open on them.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScenes.h"
#include "characters/CharacterScene_Script.h"
#include "characters/SkinEditor_Script.h"
#include "characters/Upgrading_Script.h"
#include "core/ChangeOutfit_Script.h"
#include "core/SaveSystem.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"
#include "services/analytics/JsonLinesAnalytics.h"
#include "tests/support/RecordedAnalytics.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiTaps.h"
#include "tests/support/Frames.h"

class CharactersTest : public test_support::FreshEngineTest, public test_support::ScreenDriver {
 public:
  CharactersTest()
      : FreshEngineTest({.area = "characters",
                         .seed = 11,
                         .clock = engine::DateTime::FromParts(2026, 3, 10, 9, 30, 0, 0,
                                                              engine::DateTimeKind::Local, 210)}) {}

  // The new player's records are saved before any scene opens. The log and the sounds are cleared
  // last, so a test counts what it caused itself and not what the set-up did.
  void SetUp() override {
    FreshEngineTest::SetUp();
    dir_ = folder();
    analytics_ = test_support::InstallRecordedAnalytics();
    RegisterGameScenes();
    test_support::FirstRunRecords();
    SaveSystem::SaveTheGame();
    engine::Log::ClearCaptured();
    engine::Audio::ClearRecorded();
  }


  static void Open(const std::string& scene, int frames = 30) {
    engine::SceneManager::LoadSceneNow(scene);
    engine::Engine::RunFrames(frames);
  }
  static void Frames(int n) { engine::Engine::RunFrames(n); }
  static CharacterScene_Script* Scene() { return CharacterScene_Script::instance; }
  // Gives null when no character scene is up, instead of reaching through a null instance.
  static SkinEditor_Script* Editor() { return Scene() ? Scene()->skinEditor.get() : nullptr; }
  static Upgrading_Script* Upgrade() { return Upgrading_Script::instance; }

  static void PressKey(engine::KeyCode k) { test_support::TapKey(k); }
  static std::string Prompt() { return Text("PromptMessage"); }
  static bool Logged(const std::string& text) { return engine::Log::Contains(text); }
  static int PlayCount(const std::string& sound) { return engine::Audio::PlayCount(sound); }

  // The figures on show in the character scene.
  static int FiguresShown() {
    // Counts direct children by their own active flag. A missing spot gives 0, the same as an
    // empty one.
    int n = 0;
    engine::GameObject* spot = Find("FigureSpot");
    if (!spot) return 0;
    for (engine::Transform* t : spot->transform().children())
      if (t->gameObject()->activeSelf()) ++n;
    return n;
  }

  // Events of `type` sent since the mark.
  std::vector<engine::Json> Events(const std::string& type) const {
    // Copies the matches in sending order. An event without a type reads as "", so it matches no
    // named type.
    std::vector<engine::Json> out;
    const auto& sent = analytics_->Sent();
    for (size_t k = mark_; k < sent.size(); ++k)
      if (sent[k].value("type", "") == type) out.push_back(sent[k]);
    return out;
  }

  void MarkEvents() { mark_ = analytics_->Sent().size(); }

  std::filesystem::path dir_;
  analytics::JsonLinesAnalytics* analytics_ = nullptr;
  size_t mark_ = 0;
};
