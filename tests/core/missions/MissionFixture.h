#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "core/SaveSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "core/MissionManager_Script.h"
#include "tests/support/TestEnvironment.h"

// A fresh engine and data folder, first-run records with the values every launch forces, and
// the tracker built from the shipped editor values.
class MissionTest : public test_support::FreshEngineTest {
 protected:
  MissionTest() : FreshEngineTest({.area = "missions", .seed = 3}) {}
  void SetUp() override {
    FreshEngineTest::SetUp();
    dir_ = folder();
    SaveSystem::ResetAllData();
    SaveSystem::ResetAllData2();
    auto& d = *SaveSystem::saveData;
    d.missionsCount = 26;
    d.missionsPerDay = 3;
    d.charactersCount = 20;
    tracker = MissionManager_Script::CreateTrackerObject()->GetComponent<MissionManager_Script>();
  }

  static GameData& G() { return *SaveSystem::saveData; }
  static StableGameData& S() { return *SaveSystem::saveData2; }

  // Makes mission `id` one of today's, in `slot`, with progress 0 and the given target.
  static void Activate(int id, int slot, int target) {
    auto& s = S();
    s.activeMission[id] = true;
    s.turnedOn[id] = true;
    s.missionWon[id] = false;
    s.storageID[id] = slot;
    if (slot >= 0 && slot < static_cast<int>(s.currentDayMissions.size()))
      s.currentDayMissions[slot] = id;
    if (slot >= 0 && slot < 10) {
      s.firstInt[slot] = 0;
      s.secondInt[slot] = target;
    }
  }

  std::filesystem::path dir_;
  MissionManager_Script* tracker = nullptr;
};
