#pragma once
// A small run scene for the spawner and economy tests: the run controller, the chase meter and,
// when asked for, the track spawner with the shipped scene data. Records are written before the
// controller starts, as the start scene would leave them.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/AudioManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "run/ChasingDanger_Script.h"
#include "run/GameLogic.h"
#include "run/ObstacleSpawner_Script.h"
#include "run/ObstacleSpawner_ScriptData.h"
#include "tests/support/TestEnvironment.h"

class RunTest : public test_support::FreshEngineTest {
 protected:
  RunTest() : FreshEngineTest({.area = "run-track", .seed = 11}) {}
  void SetUp() override {
    FreshEngineTest::SetUp();
    dir_ = folder();
    test_support::FirstRunRecords();
    SaveSystem::saveData->tutorialPassed = true;
  }

  // Saves the records (after the test's own changes) and builds the scene; one frame runs.
  void Build(bool withSpawner) {
    SaveSystem::SaveTheGame();
    if (!AudioManager_Script::instance) {
      // As a scene builder would: the sound player wakes once its table is set.
      engine::World::Get().BeginBuild();
      AudioManager_Script::CreateObject();
      engine::World::Get().EndBuild();
    }
    gl = engine::GameObject::Create("GameLogic")->AddComponent<GameLogic>();
    gl->lanesPos = {engine::Vec3{-8, 0.5f, 0}, engine::Vec3{-8, -0.8f, 0},
                    engine::Vec3{-8, -2.1f, 0}};
    chase = engine::GameObject::Create("ChasingDanger")->AddComponent<ChasingDanger_Script>();
    gl->chasingDanger_Script = chase;
    if (withSpawner) {
      spawner =
          engine::GameObject::Create("ObstacleSpawner")->AddComponent<ObstacleSpawner_Script>();
      std::string err;
      ASSERT_TRUE(spawnerdata::LoadSpawnerData(*spawner,
                                               engine::Engine::DataPath("run/spawner.json"), &err))
          << err;
    }
    engine::Engine::RunFrames(1);
  }

  // The state the end of the consumables window leaves.
  void Play(float speed = 11) {
    gl->gameState = GameState::Playing;
    gl->generalSpeed = speed;
    gl->obstaclesSwitch = true;
    chase->meterActive = true;
  }

  template <class T>
  static int Count() {
    return static_cast<int>(engine::World::Get().FindObjectsOfType<T>().size());
  }

  std::filesystem::path dir_;
  GameLogic* gl = nullptr;
  ChasingDanger_Script* chase = nullptr;
  ObstacleSpawner_Script* spawner = nullptr;
};
