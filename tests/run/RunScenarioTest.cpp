// Whole runs on the real run scene with the full spawner: a seeded player that changes lanes,
// jumps, slides and dashes at random, and a run ends by hits or by the chase.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "app/GameScenes.h"
#include "core/SaveSystem.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "run/ChasingDanger_Script.h"
#include "run/GameLogic.h"
#include "run/LayerOrder_Script.h"
#include "run/ObstacleSpawner_Script.h"
#include "run/Obstacle_Script.h"
#include "run/Penalty_Script.h"
#include "run/UI_Manager.h"
#include "tests/support/TestEnvironment.h"

using engine::Engine;
using engine::KeyCode;

namespace {

// Each test gets a fresh engine with a fixed seed and clock, plus first-run records with the
// tutorial passed. Tests load the real scene themselves, so they can change and save records
// first.
class RunScenarioTest : public test_support::FreshEngineTest {
 protected:
  RunScenarioTest()
      : FreshEngineTest({.area = "run-scenario",
                         .seed = 5,
                         .clock = engine::DateTime::FromParts(2026, 12, 26, 9, 0, 0, 0,
                                                              engine::DateTimeKind::Local, 210)}) {}
  void SetUp() override {
    FreshEngineTest::SetUp();
    RegisterGameScenes();
    test_support::FirstRunRecords();
    SaveSystem::saveData->tutorialPassed = true;
    SaveSystem::SaveTheGame();
  }
  void TearDown() override {
    FreshEngineTest::TearDown();
    // The static pointer outlives the fixture, so it is cleared to keep a later test from picking
    // up this run's controller.
    GameLogic::instance = nullptr;
  }

  // Presses start, then steps until the state turns to Playing. The consumables window lasts about
  // 4.45 s, some 267 frames, so the limit of 400 leaves room. Frames counted by callers therefore
  // begin after that window.
  GameLogic& StartRun() {
    engine::SceneManager::LoadSceneNow("MainScene");
    Engine::RunFrames(1);
    GameLogic* gl = GameLogic::instance;
    EXPECT_NE(gl, nullptr);
    gl->StartButton();
    for (int i = 0; i < 400 && gl->gameState != GameState::Playing; ++i) Engine::Step();
    EXPECT_EQ(gl->gameState, GameState::Playing);
    return *gl;
  }

  // Costs exactly one frame, the same as a plain step, so the caller's frame count stays true. The
  // release is only queued here and waits for a later step.
  static void Tap(KeyCode k) {
    engine::Input::QueueKey(k, true);
    Engine::Step();
    engine::Input::QueueKey(k, false);
  }

  std::filesystem::path dir_;
};

// The obstacle in the player's lane coming next within `ahead` units, or null.
LayerOrder_Script* NextInLane(const GameLogic& gl, float ahead) {
  const float px = gl.lanesPos[1].x;
  LayerOrder_Script* best = nullptr;
  for (auto* o : engine::World::Get().FindObjectsOfType<Obstacle_Script>()) {
    auto* l = o->GetComponent<LayerOrder_Script>();
    if (!l || l->laneID != gl.activeLane) continue;
    float x = l->transform().position().x;
    // Keeps obstacles up to half a unit behind the player, as those may still be passing. With px
    // at -8 and ahead at 3.32, x must lie between -8.5 and -4.68.
    if (x < px - 0.5f || x > px + ahead) continue;
    if (!best || x < best->transform().position().x) best = l;
  }
  return best;
}

TEST_F(RunScenarioTest, ThreeMinutesWithObstaclesEndInADeath) {
  GameLogic& gl = StartRun();
  ASSERT_NE(gl.obsSpawnerScript.get(), nullptr);
  ASSERT_FALSE(gl.obsSpawnerScript->obstacles.empty());
  // A seeded player of its own (apart from the game's random source): it jumps or slides the
  // obstacle ahead of it most of the time, dashes when it can and wanders between lanes.
  std::mt19937 rng(42);
  int frames = 0, placed = 0, present = 0;
  const int threeMinutes = 3 * 60 * 60;
  while (frames < threeMinutes && !gl.gameOver) {
    KeyCode key = KeyCode::None;
    // The reach grows with speed: at 11 it is 2 + 1.32 = 3.32 units. The one-in-six miss is rolled
    // again on each frame with an obstacle in reach, so it delays a reaction rather than ruling it
    // out.
    if (auto* next = NextInLane(gl, 2.0f + gl.generalSpeed * 0.12f); next && rng() % 6 != 0) {
      const std::string& n = next->gameObject()->name;
      // rfind from position 0 is a prefix test, so any suffix on the object's name does not
      // matter.
      if (n.rfind("HighBar", 0) == 0 || n.rfind("Banner", 0) == 0)
        key = KeyCode::A;
      else if (n.rfind("Mud", 0) == 0)
        key = gl.activeLane == 2 ? KeyCode::W : KeyCode::S;
      else
        key = KeyCode::Space;
    } else if (gl.canDash && rng() % 30 == 0) {
      // One chance in 30 per frame means a ready dash waits about half a second on average.
      key = KeyCode::D;
    } else if (rng() % 90 == 0) {
      key = rng() % 2 ? KeyCode::W : KeyCode::S;
    }
    if (key != KeyCode::None)
      Tap(key);
    else
      Engine::Step();
    ++frames;
    int now = static_cast<int>(engine::World::Get().FindObjectsOfType<Obstacle_Script>().size());
    // Adds only net growth, so an obstacle appearing in the frame another vanishes is missed and
    // the total is a lower bound. Counts of 4, 6, 5, 6 add 2, 0 and 1 after the first.
    placed += std::max(0, now - present);
    present = now;
  }
  EXPECT_TRUE(gl.gameOver) << "still running after " << frames << " frames";
  EXPECT_EQ(gl._DeathCause, "Health");
  EXPECT_GT(frames, 20 * 60) << "the seeded player should survive a while";
  EXPECT_GT(placed, 10);
  EXPECT_GT(gl.coinsCollected, 0);
  // A death by hits leaves no lives; the chase catches with the meter full.
  auto* chase = gl.chasingDanger_Script.get();
  ASSERT_NE(chase, nullptr);
  // The cause cannot tell the two endings apart, since a chase catch also reports "Health"; the
  // lives and the meter can.
  EXPECT_TRUE(gl.health <= 0 || chase->chaseMeterAmount >= 100);
  std::cout << "run ended after " << frames / 60.0f << " s: score " << gl.score << ", coins "
            << gl.coinsCollected << ", obstacles " << placed << ", chase "
            << chase->chaseMeterAmount << ", lives " << gl.health << "\n";
}

TEST_F(RunScenarioTest, AnUntouchedRunIsCaughtByTheChase) {
  GameLogic& gl = StartRun();
  gl.obstaclesSwitch = false;  // nothing on the track: only the chase can end it
  if (auto* sp = gl.obsSpawnerScript.get()) sp->SetEnabled(false);
  int frames = 0;
  while (!gl.gameOver && frames < 80 * 60) {
    Engine::Step();
    ++frames;
  }
  EXPECT_TRUE(gl.gameOver);
  // 100 points at 1.44 a second take 69.4 s, about 4167 frames, well inside the loop's limit of
  // 4800. The tolerance is 12 frames.
  EXPECT_NEAR(frames / 60.0f, 100 / 1.44f, 0.2f);
  EXPECT_EQ(gl._DeathCause, "Health");
  EXPECT_TRUE(SaveSystem::saveData2->dashReminderTip);
}

TEST_F(RunScenarioTest, TalentTwelveBringsTheGoalCloserOnADashWithTheBall) {
  // Talent 1 is the control: the same dash must leave both distance values alone.
  for (int talent : {12, 1}) {
    SaveSystem::saveData->talentID = talent;
    SaveSystem::SaveTheGame();
    GameLogic& gl = StartRun();
    auto* p = gl.penalty_Script.get();
    ASSERT_NE(p, nullptr);
    gl.hasTheBall = true;
    p->rawDistance = 100;
    p->distanceMeterFill = 0;
    gl.FillingDashMeter(gl.dashMeterMax);
    gl.Dash();
    EXPECT_FLOAT_EQ(p->rawDistance, talent == 12 ? 90 : 100) << talent;
    EXPECT_FLOAT_EQ(p->distanceMeterFill, talent == 12 ? 10 : 0) << talent;
    // The distance talent's entry point (animation events) hands over to the ball phase.
    p->distance = 100;
    // Put back to 100 because the dash took 10 off under talent 12. Both passes then expect 90, so
    // this path must not depend on the talent chosen.
    p->rawDistance = 100;
    SaveSystem::saveData2->talentDistanceDiscount = 20;
    gl.CharacterDistanceTalent(50);
    engine::Engine::RunFrames(70);
    EXPECT_NEAR(p->rawDistance, 90, 0.01f) << talent;
    gl.hasTheBall = false;
  }
}

TEST_F(RunScenarioTest, ConsumablesPromptWhenNoneAreLeftAndShowTheirCounts) {
  SaveSystem::saveData->consumableAmount[0] = 0;
  SaveSystem::saveData->consumableAmount[1] = 2;
  SaveSystem::saveData->consumableAmount[2] = 0;
  SaveSystem::SaveTheGame();
  engine::SceneManager::LoadSceneNow("MainScene");
  Engine::RunFrames(1);
  GameLogic& gl = *GameLogic::instance;
  ASSERT_EQ(gl.consumableQuantity.size(), 3u);
  EXPECT_EQ(gl.consumableQuantity[1]->text(), "2");
  gl.StartButton();
  // StartRun is not used here because it returns only once play has begun, when the window is
  // over.
  Engine::RunFrames(30);  // inside the window
  auto* ui = gl.uiManager.get();
  ASSERT_NE(ui, nullptr);
  // Forgets earlier sounds so that the error counts below start from zero.
  engine::Audio::ClearRecorded();
  gl.ConsumablesButton(0);
  EXPECT_EQ(engine::Audio::PlayCount("Error1"), 1);
  EXPECT_EQ(ui->promptText->text(), "کافی نداری");
  EXPECT_EQ(gl.powerupsDurationBonus, 0);
  gl.ConsumablesButton(1);
  gl.ConsumablesButton(1);
  gl.ConsumablesButton(1);  // none left: a prompt, nothing spent
  EXPECT_EQ(gl.multiplierDurationBonus, 2);
  EXPECT_FLOAT_EQ(gl.multiplierPercentage, 75);
  EXPECT_EQ(gl.consumableQuantity[1]->text(), "0");
  EXPECT_EQ(engine::Audio::PlayCount("Error1"), 2);
  EXPECT_EQ(SaveSystem::saveData->consumableAmount[1], 0);
}

}  // namespace
