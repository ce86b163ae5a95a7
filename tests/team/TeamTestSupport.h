#pragma once
// Shared by the team-management tests: a fresh data folder, a fixed clock and seed and a new
// player's records, stored; the real scene opens on them. A stand-in "MatchMakingScene" records
// that the match start arrived there.
#include <gtest/gtest.h>

#include <string>

#include "app/GameScenes.h"
#include "core/SaveSystem.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"
#include "team/ShowingGatekeeperInfo_Script.h"
#include "team/TeamManagement_Script.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UiTaps.h"

class TeamTest : public test_support::FreshEngineTest, public test_support::ScreenDriver {
 public:
  static test_support::Launch TeamLaunch() {
    test_support::Launch l;
    l.area = "team";
    l.seed = 26;
    l.clock =
        engine::DateTime::FromParts(2026, 3, 10, 9, 30, 0, 0, engine::DateTimeKind::Local, 210);
    return l;
  }
  TeamTest() : FreshEngineTest(TeamLaunch()) {}

  void SetUp() override {
    FreshEngineTest::SetUp();
    RegisterGameScenes();
    if (!engine::SceneManager::IsRegistered("MatchMakingScene"))
      engine::SceneManager::Register("MatchMakingScene", [] {});
    SaveSystem::ResetAllData2();
    SaveSystem::saveData2->stableDataIsSet = true;
    SaveSystem::ResetAllData();
    SaveSystem::SaveTheGame();
    engine::Log::ClearCaptured();
    engine::Audio::ClearRecorded();
  }

  // A full squad of owned characters 1..7 (fit) and owned gatekeeper 2 at full energy.
  static void FitSquad(GameData& d, StableGameData&) {
    for (int k = 0; k < 7; ++k) {
      d.tp_Set[k] = true;
      d.tp_PlayerID[k] = k + 1;
      d.character_AUnlocked[k + 1] = true;
    }
    d.gk_Set = true;
    d.gk_ID = 2;
    d.gk_unlocked[2] = true;
    d.gk_Energy[2] = 100;
  }

  static void Open(int frames = 30) {
    engine::SceneManager::LoadSceneNow("TeamManagementScene");
    engine::Engine::RunFrames(frames);
  }
  static void Frames(int n) { engine::Engine::RunFrames(n); }
  static TeamManagement_Script* Team() { return TeamManagement_Script::instance; }
  static ShowingGatekeeperInfo_Script* Keeper() { return Team()->gkInfoScript; }
  // The text of the screen's label of that name, hidden or shown (the screen driver's Text
  // finds active objects only).
  static std::string Text(const std::string& name) {
    engine::Label* l = Team()->L(name);
    return l ? l->text() : "<none>";
  }
  static std::string Popup() { return Text("PopupText"); }
  static bool Logged(const std::string& text) { return engine::Log::Contains(text); }
};
