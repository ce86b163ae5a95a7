#pragma once
// The real "MainScene" in a fresh data folder with first-run records, the mission tracker, and
// helpers that drive the ball phase: take the ball, reach the goal, aim the bar's handle, press,
// bring in a rival with the ball and fill the tackle meter.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/GameScenes.h"
#include "core/SaveSystem.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/loop/Time.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "core/MissionManager_Script.h"
#include "run/Camera_Script.h"
#include "run/ChasingDanger_Script.h"
#include "run/GameLogic.h"
#include "run/LayerOrder_Script.h"
#include "run/ObstacleSpawner_Script.h"
#include "run/Penalty_Script.h"
#include "run/Penalty_ScriptScene.h"
#include "run/PlayerBody_Script.h"
#include "run/Player_Script.h"
#include "run/Rival_Script.h"
#include "run/RunData.h"
#include "run/ShootingBarSweep.h"
#include "tests/support/Frames.h"
#include "tests/support/TestEnvironment.h"

class BallSceneTest : public test_support::FreshEngineTest {
 protected:
  BallSceneTest()
      : FreshEngineTest({.area = "ball",
                         .seed = 7,
                         .clock = engine::DateTime::FromParts(2026, 12, 26, 9, 0, 0, 0,
                                                              engine::DateTimeKind::Local, 210)}) {}

  void SetUp() override {
    FreshEngineTest::SetUp();
    dir = folder();
    RegisterGameScenes();
  }

  void TearDown() override {
    FreshEngineTest::TearDown();
    GameLogic::instance = nullptr;
  }

  // First-run records with the tutorial passed; `edit` adjusts them before they are saved.
  void WriteRecords(const std::function<void(GameData&, StableGameData&)>& edit) {
    test_support::FirstRunRecords();
    GameData& g = *SaveSystem::saveData;
    g.tutorialPassed = true;
    g.missionsCount = 26;
    g.missionsPerDay = 3;
    g.charactersCount = 20;
    if (edit) edit(g, *SaveSystem::saveData2);
    SaveSystem::SaveTheGame();
  }

  // Opens the run with the mission tracker alive, starts it and runs to the first frame of play.
  // The chase meter and the spawner stay out unless a test brings them in.
  GameLogic& StartRun(const std::function<void(GameData&, StableGameData&)>& edit = {}) {
    WriteRecords(edit);
    engine::SceneManager::LoadSceneNow("MainScene");
    if (!MissionManager_Script::instance) MissionManager_Script::CreateTrackerObject();
    tracker = MissionManager_Script::instance;
    engine::Engine::RunFrames(1);
    GameLogic* gl = GameLogic::instance;
    EXPECT_NE(gl, nullptr);
    if (auto* c = gl->chasingDanger_Script.get()) c->SetEnabled(false);
    if (auto* s = gl->obsSpawnerScript.get()) s->SetEnabled(false);
    gl->StartButton();
    RunUntil([&] { return gl->gameState == GameState::Playing; }, 400);
    return *gl;
  }

  // Makes mission `id` one of today's in `slot` with the given target.
  static void ActivateMission(int id, int slot, int target) {
    StableGameData& s = *SaveSystem::saveData2;
    s.activeMission[id] = true;
    s.turnedOn[id] = true;
    s.missionWon[id] = false;
    s.storageID[id] = slot;
    s.currentDayMissions[slot] = id;
    s.firstInt[slot] = 0;
    s.secondInt[slot] = target;
  }

  static Penalty_Script& Pen() { return *GameLogic::instance->penalty_Script.get(); }

  static int RunUntil(const std::function<bool()>& done, int limit) {
    return test_support::RunUntil(done, limit);
  }
  static void Press(engine::KeyCode k) { test_support::PressKey(k); }

  // Takes the ball and lets the meter run out at once: the finish line comes next frame.
  static void ToTheFinishLine(GameLogic& gl) {
    gl.GotTheBall(false);
    Pen().rawDistance = 0.01f;
  }

  // Runs from the finish line until the bar takes presses (the penalty area).
  static bool ToTheBar() {
    return RunUntil([] { return Pen().shootingBarActive; }, 60 * 12) > 0;
  }

  // Stops the handle's sweep and holds it at bar x `x` (the next frame reads it).
  static void HoldHandleAt(float x) {
    Penalty_Script& p = Pen();
    engine::GameObject* h = p.handle->gameObject();
    if (auto* s = h->GetComponent<ShootingBarSweep>()) s->SetEnabled(false);
    h->transform().localPosition.x = x;
    engine::Engine::Step();
  }
  static float TargetX() { return Pen().triggers[0]->transform().localPosition.x; }
  static void HoldHandleInTarget() { HoldHandleAt(TargetX()); }

  // A rival that brings the ball in from behind in `lane`, as the spawner places one.
  static Rival_Script* RivalWithBall(int lane) {
    engine::Prefab tpl = ballscene::RivalTemplate(rundata::Child(rundata::Load("run/ball.json"), "rival"));
    GameLogic& gl = *GameLogic::instance;
    Pen().alreadyHadTheBall = false;
    Pen().distanceBeforeLosingBall = 0;
    engine::GameObject* r = engine::Instantiate(tpl, {-14, gl.lanesPos[lane].y, 0});
    r->GetComponent<LayerOrder_Script>()->laneID = lane;
    Rival_Script* rs = r->GetComponent<Rival_Script>();
    rs->hasTheBall = true;
    return rs;
  }

  // Runs until the rival with the ball is chased at the right edge.
  static bool ToTheChase(Rival_Script* r) {
    engine::Handle<Rival_Script> h(r);
    return RunUntil([&] { return h.get() && h->beingChased; }, 60 * 20) > 0;
  }

  // Fills the tackle meter as if the player stood in the rival's tackle area.
  static void FillTackleMeter() {
    Penalty_Script& p = Pen();
    p.inTackleArea = true;
    RunUntil([&] { return p.tackleMiniGame; }, 60 * 5);
  }

  std::filesystem::path dir;
  MissionManager_Script* tracker = nullptr;
};
