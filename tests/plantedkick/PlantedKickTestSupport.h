#pragma once
// Shared by the planted-kick tests: a fresh data folder, the real engine with a fixed seed and
// device clock, the game's scenes, first-run records with a running season, and helpers that
// open the scene, start a game and kick.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameScenes.h"
#include "core/MissionManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/loop/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "plantedkick/PlantedKick_Script.h"
#include "tests/support/TestEnvironment.h"

inline engine::DateTime PkClock() {
  return engine::DateTime::FromParts(2026, 12, 23, 13, 30, 0, 0, engine::DateTimeKind::Local, 210);
}

class PlantedKickTest : public test_support::FreshEngineTest {
 protected:
  PlantedKickTest()
      : FreshEngineTest({.area = "pk", .seed = 7, .clock = PkClock(), .offline = true}) {}

  void SetUp() override {
    FreshEngineTest::SetUp();
    dir_ = folder();
    RegisterGameScenes();
    test_support::FirstRunRecords();
    OpenSeason();
    SaveSystem::SaveTheGame();
    engine::Audio::ClearRecorded();
  }

  // The season fields as a season start leaves them (three days to run).
  static void OpenSeason() {
    GameData& d = *SaveSystem::saveData;
    d.plantedKickStarted = true;
    d.plantedKickFinished = false;
    d.plantedKickCanStart = false;
    d.plantedKickClock = PkClock().AddDays(3);
    d.minimumScore = 1;
    d.newMissionSelected = false;
  }

  static GameData& D() { return *SaveSystem::saveData; }
  static PlantedKick_Script& Pk() { return *PlantedKick_Script::instance; }

  // Opens the scene with the given mission chosen for the season and lets the start menu settle.
  void Open(int missionID = -1) {
    if (missionID >= 0) {
      D().missionID = missionID;
      D().newMissionSelected = true;
      SaveSystem::SaveTheGame();
    }
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(kPlantedKickSceneName));
    engine::Engine::RunFrames(60);
    ASSERT_NE(PlantedKick_Script::instance, nullptr);
  }

  // Pays the ticket and waits until the kick controls show.
  void StartGame() {
    Pk().StartButton();
    engine::Engine::RunFrames(200);
  }

  // A kick at this aim angle and power, through the run-up; returns when the try is decided
  // and the next try (or the finish) has begun.
  void Kick(float angle, float power, int settleFrames = 600) {
    Pk().startAndEndPoints[0]->transform().SetRotationZ(angle);
    Pk().kickPower = power;
    Pk().StartCoroutine(Pk().StartCharacterAnimation());
    engine::Engine::RunFrames(settleFrames);
  }

  bool Logged(const std::string& text) const {
    for (const auto& l : engine::Log::Captured())
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path dir_;
};
