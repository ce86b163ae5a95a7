// The snowy zone in the real run scene: entry, levels, the ball on cold and warm ground, and the
// finish line with its mini-game and shot. The polar bear is in SnowyBearTest.cpp.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/run/SnowyZoneFixture.h"

using namespace engine;

TEST_F(SnowyZoneTest, EntryAppliesTheAdvantagesOnceAndTheEndRestoresTheValuesBefore) {
  GameLogic& gl = Run(1);
  gl.generalSpeedMax = 23;  // a value of this run, not of the balancing record
  const int rewardBefore = gl.obstacleRewardChance;
  const float minBefore = gl.obstacleSpawnTimeMin;
  ASSERT_TRUE(EnterZone(gl));
  EXPECT_EQ(gl.keyId, "Snowball");
  EXPECT_TRUE(gl.hasTheKey);
  EXPECT_EQ(gl.obsSpawnerScript->snowyCredit, 0);
  EXPECT_TRUE(SaveSystem::saveData->snowyIntroduced);
  EXPECT_EQ(gl.generalSpeedMax, Snow().generalSpeedLimit);
  EXPECT_EQ(gl.obstacleRewardChance, rewardBefore + Snow().coinChanceAdvantage);
  // A second start (the offer screen's yes during a zone) changes nothing.
  Snow().StartCoroutine(Snow().StartTheRun());
  Engine::RunFrames(2);
  EXPECT_EQ(gl.obstacleRewardChance, rewardBefore + Snow().coinChanceAdvantage);
  EXPECT_TRUE(tracker->hasSnowball);

  ASSERT_TRUE(PlayToTheEnd(0));  // ball size 1: too small, no shot
  EXPECT_EQ(gl.keyId, "none");
  EXPECT_EQ(gl.generalSpeedMax, 23);
  EXPECT_EQ(gl.obstacleRewardChance, rewardBefore);
  EXPECT_FLOAT_EQ(gl.obstacleSpawnTimeMin, minBefore);
  EXPECT_EQ(gl.goals, 0);
  EXPECT_FALSE(Snow().shotTaken());
}

TEST_F(SnowyZoneTest, ZoneLevelFollowsTheGoalsAndTheRecords) {
  // Each row's bounds with the level's draw fixed on either side of them.
  struct Case {
    bool test;
    int testLevel, goals, totalSnowy, high, draw, want;
  } cases[] = {
      {true, 7, 0, 0, 30, 0, 3},  // a stored level out of range is clamped
      {true, -2, 0, 0, 30, 99, 1},
      {false, 0, 0, 9, 30, 99, 1},
      {false, 0, 1, 1, 30, 99, 1},  // one snowy goal so far: level 1 whatever the draw
      {false, 0, 1, 2, 30, 49, 1},
      {false, 0, 1, 2, 30, 50, 2},
      {false, 0, 1, 4, 30, 49, 1},
      {false, 0, 1, 4, 30, 50, 2},
      {false, 0, 1, 5, 30, 39, 1},
      {false, 0, 1, 5, 30, 40, 2},
      {false, 0, 1, 5, 30, 79, 2},
      {false, 0, 1, 5, 30, 80, 3},
      {false, 0, 2, 0, 30, 30, 3},  // a draw equal to the chance: the bound is inclusive
      {false, 0, 2, 0, 30, 31, 2},
      {false, 0, 2, 0, 0, 0, 3},
      {false, 0, 2, 0, 0, 1, 2},
      {false, 0, 3, 0, 0, 99, 3},
      {false, 0, 5, 0, 0, 50, 3},
  };
  GameLogic& gl = Run(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "goals " << c.goals << " snowy goals " << c.totalSnowy
                                    << " chance " << c.high << " draw " << c.draw);
    SaveSystem::saveData->snowyTest = c.test;
    SaveSystem::saveData->snowyDiffLevel = c.testLevel;
    SaveSystem::saveData->snowyTotalGoals = c.totalSnowy;
    gl.goals = c.goals;
    Snow().highDiffChance = c.high;
    Snow().canSpawnBear = false;
    FixNextDraw(c.draw);
    Snow().SetDifficultyLevel();
    EXPECT_EQ(Snow().difficultyLevel, c.want);
    EXPECT_EQ(Snow().canSpawnBear, c.want >= 2);
  }
}

TEST_F(SnowyZoneTest, ColdGroundGrowsTheBallToTheTargetAndWarmGroundMeltsItToOne) {
  GameLogic& gl = Run(1);
  ASSERT_TRUE(EnterZone(gl));
  Snowball_Script& s = Snow();
  s.pauseTheTime = true;
  Engine::RunFrames(120);  // the ball has come to its spot beside the footballer
  // Cold ground under the ball in the player's lane, travelling with the ball.
  GameObject* ground = Instantiate(gl.obsSpawnerScript->coldSurfaces[0], s.theSnowball->transform().position());
  ground->GetComponent<LayerOrder_Script>()->laneID = gl.activeLane;
  ground->GetComponent<LayerOrder_Script>()->autoMove = false;
  ASSERT_GT(RunUntil([&] { return s.cooling; }, 30), 0) << "the ball touches the cold ground";
  Engine::RunFrames(60);
  EXPECT_GT(s.BallSize(), 1.0f);
  EXPECT_NEAR(s.BallSize() - 1, s.growRate * s.iceEffect * 1.0f, 0.02f);
  s.growRate = 10;
  Engine::RunFrames(30);
  EXPECT_LE(s.BallSize(), s.TargetSize() + 10 * s.iceEffect / 60.0f);
  EXPECT_GE(s.freezBar->fillAmount, 0.99f);

  Destroy(ground);
  ASSERT_GT(RunUntil([&] { return !s.cooling; }, 10), 0) << "leaving the ground ends the growth";
  s.FreezOrBurn("Warm", true);
  s.shrinkRate = 20;
  Engine::RunFrames(60);
  EXPECT_LE(s.BallSize(), 1.0f);
  EXPECT_GT(s.BallSize(), 1.0f - 20 * 2 * s.fireEffect / 60.0f);
  // An immune ball does not melt.
  SetSize(1.3f);
  s.snowballImmune = true;
  Engine::RunFrames(30);
  EXPECT_FLOAT_EQ(s.BallSize(), 1.3f);
}

TEST_F(SnowyZoneTest, SizeBonusIsAShareOfTheRangeAndNeverPassesTheTarget) {
  GameLogic& gl = Run(2);
  Snow().BallSizeBonus(10);  // no level yet: nothing
  EXPECT_FLOAT_EQ(Snow().BallSize(), 1.0f);
  ASSERT_TRUE(EnterZone(gl));
  const float T = Snow().TargetSize();
  Press(KeyCode::Y);
  EXPECT_NEAR(Snow().BallSize(), 1 + (T - 1) / 10, 1e-4f);
  for (int i = 0; i < 12; ++i) Snow().BallSizeBonus(10);
  EXPECT_FLOAT_EQ(Snow().BallSize(), T);
}

TEST_F(SnowyZoneTest, ABonusThatWouldPassTheTargetEndsOnIt) {
  GameLogic& gl = Run(3);
  ASSERT_TRUE(EnterZone(gl));
  Snow().canSpawnBear = false;
  const float T = Snow().TargetSize();
  const float step = (T - 1) / 10;  // a 10 % bonus
  SetSize(T - step * 0.4f);         // 4 % short of the target
  Snow().BallSizeBonus(10);
  const Vec3 scale = Snow().ballSizePivot->transform().localScale;
  EXPECT_EQ(scale.x, T);
  EXPECT_EQ(scale.y, T);
  EXPECT_EQ(scale.z, T);
  // Short of the target it adds the whole share.
  SetSize(1.0f);
  Snow().BallSizeBonus(3);
  EXPECT_NEAR(Snow().BallSize(), 1 + (T - 1) * 0.03f, 1e-5f);
}

TEST_F(SnowyZoneTest, BigBallWinsTheMiniGameScoresAndReturnsToTheRun) {
  GameLogic& gl = Run(1, true);
  SaveSystem::saveData->goalFestStarted = true;
  ASSERT_TRUE(EnterZone(gl));
  // The snowball tip stopped the game; its skip button resumes it.
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_TRUE(Snow().tutorialScreen->activeSelf());
  Snow().SkipTutorialButton();
  EXPECT_EQ(Time::timeScale, 1.0f);
  SaveSystem::saveData->snowyTimeTutDone = true;  // the time tip is another test's
  SetSize(Snow().TargetSize() - Snow().finLineAdvntgAmnt);  // exactly enough with the bonus
  const int goalsBefore = tracker->goalCount;
  ASSERT_TRUE(PlayToTheEnd(static_cast<int>(Snow().BarTarget() / Snow().tapPower) + 1));
  EXPECT_TRUE(Snow().minigameResult) << "shot " << Snow().shotTaken() << " size " << Snow().BallSize();
  EXPECT_EQ(gl.goals, 1);
  EXPECT_EQ(tracker->goalCount, goalsBefore + 1);
  const GameData& d = *SaveSystem::saveData;
  EXPECT_EQ(d.snowyTotalGoals, 1);
  EXPECT_TRUE(d.snowyTutorialDone);
  EXPECT_TRUE(d.snowyTimeTutDone);
  EXPECT_EQ(d.goalFestNewGoals, 1);
  EXPECT_EQ(gl.keyId, "none");
  EXPECT_FALSE(gl.hasTheKey);
  // The run goes back to normal: speed, obstacles and the chase meter.
  ASSERT_GT(RunUntil([&] { return !gl.eventManager->criticalMoment; }, 60 * 20), 0);
  EXPECT_TRUE(gl.obstaclesSwitch);
  EXPECT_TRUE(gl.speedIncreaseAllowed);
  EXPECT_GE(gl.generalSpeed, Snow().currentRunSpeed);
  EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST_F(SnowyZoneTest, UntappedMiniGameIsAMissCountedOnceAndTheRunGoesOn) {
  GameLogic& gl = Run(3);
  ASSERT_TRUE(EnterZone(gl));
  Snow().canSpawnBear = false;  // this one is about the shot
  SetSize(Snow().TargetSize());
  ASSERT_TRUE(PlayToTheEnd(0));
  EXPECT_FALSE(Snow().minigameResult);
  EXPECT_TRUE(Snow().shotTaken());
  EXPECT_EQ(gl.goals, 0);
  EXPECT_EQ(SaveSystem::saveData->snowyTotalGoals, 0);
  // A second shoot-point contact after the shot does nothing.
  Snow().StartCoroutine(Snow().MinigameResult(true));
  Engine::RunFrames(200);
  EXPECT_EQ(gl.goals, 0);
  ASSERT_GT(RunUntil([&] { return gl.obstaclesSwitch; }, 60 * 20), 0);
}

TEST_F(SnowyZoneTest, LatchIsReleasedBelowNinetyPercentAndWinNeedsBothLatches) {
  GameLogic& gl = Run(1);
  ASSERT_TRUE(EnterZone(gl));
  Snowball_Script& s = Snow();
  s.barDrainRate = 2;
  const float B = s.BarTarget();
  s.latchSaftyAmount = 0.9f * B;
  s.minigameActive = true;
  for (int i = 0; i < static_cast<int>(B / s.tapPower) + 1; ++i) s.LeftButtonMethod();
  EXPECT_TRUE(s.leftLatch);
  EXPECT_FLOAT_EQ(s.leftBarAmount, B + 1);
  // It holds for (0.1 B + 1) / drain seconds of real time.
  const float hold = (0.1f * B + 1) / s.barDrainRate;
  Engine::RunFrames(static_cast<int>(hold * 60) - 3);
  EXPECT_TRUE(s.leftLatch);
  Engine::RunFrames(6);
  EXPECT_FALSE(s.leftLatch);
  EXPECT_FALSE(s.decisionAlreadyMade);
  for (int i = 0; i < static_cast<int>(B / s.tapPower) + 1; ++i) {
    s.LeftButtonMethod();
    s.RightButtonMethod();
  }
  Engine::RunFrames(1);
  EXPECT_TRUE(s.minigameResult);
  EXPECT_FALSE(s.minigameActive);
}
