// The snowy zone in the real run scene: entry, levels, the ball on cold and warm ground, the
// finish line with its mini-game and shot, the polar bear at each level, its rewards reaching the
// save through the results scene, and a death while the bear leaves.
#include <cmath>

#include "core/RunEventsLink.h"
#include "engine/backends/Backends.h"
#include "engine/backends/SoftwareSurface.h"
#include "engine/platform/Files.h"
#include "engine/platform/Png.h"
#include "engine/platform/Json.h"
#include "engine/platform/Random.h"
#include "run/IceCube_Script.h"
#include "run/PolarBear_Script.h"
#include "run/Snowball_Script.h"
#include "run/SnowyScene.h"
#include "tests/run/BallSceneFixture.h"

using namespace engine;

namespace {

Snowball_Script& Snow() { return *GameLogic::instance->snowballScript.get(); }

}  // namespace

class SnowyZoneTest : public BallSceneTest {
 protected:
  // A run with the tips already seen (unless `tips`), at zone level `level` through the
  // developer switch (0: by the goals).
  GameLogic& Run(int level, bool tips = false,
                 const std::function<void(GameData&, StableGameData&)>& edit = {}) {
    return StartRun([&](GameData& d, StableGameData& s) {
      d.snowyPermited = true;
      d.snowyTutorialDone = !tips;
      d.snowyTimeTutDone = !tips;
      d.bombTutorialDone = true;
      d.snowyTest = level > 0;
      d.snowyDiffLevel = level;
      d.bearDiffLevel = level;
      d.timedBear = true;
      if (edit) edit(d, s);
    });
  }

  // Takes the snowy key item and runs until the zone runs.
  static bool EnterZone(GameLogic& gl) {
    gl.StartCoroutine(gl.SnowyKeyItemPickedup(), "SnowyKeyItemPickedup");
    return RunUntil([] { return Snow().eventActive; }, 60 * 4) > 0;
  }

  static void SetSize(float s) {
    Snow().ballSizePivot->transform().localScale = {s, s, s};
  }

  // Seeds the random source so that its next draw of 0..99 is `r`.
  static void FixNextDraw(int r) {
    for (uint64_t seed = 1; seed < 100000; ++seed) {
      Random::InitState(seed);
      if (Random::Range(0, 100) == r) {
        Random::InitState(seed);
        return;
      }
    }
    FAIL() << "no seed draws " << r;
  }

  // Runs the zone's clock out and plays to the zone's end; `taps` taps on each bar once the
  // mini-game opens.
  static bool PlayToTheEnd(int taps) {
    Snow().runTime = 0.05f;
    bool tapped = false;
    return RunUntil(
               [&] {
                 Snowball_Script& s = Snow();
                 if (s.minigameActive && !tapped) {
                   tapped = true;
                   for (int i = 0; i < taps; ++i) {
                     s.LeftButtonMethod();
                     s.RightButtonMethod();
                   }
                 }
                 return !s.eventActive;
               },
               60 * 40) > 0;
  }
};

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

TEST_F(SnowyZoneTest, BearAtEachLevelHasItsHealthTimeAndLeavesOrIsDefeated) {
  struct Case {
    int level;
    bool defeat;
    int health;
    float time;
    int bonusPercent;
  } cases[] = {{1, true, 1, 40, 5}, {2, true, 2, 50, 7}, {3, true, 2, 50, 10}, {3, false, 2, 50, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    GameLogic& gl = Run(c.level);
    ASSERT_TRUE(EnterZone(gl));
    Snowball_Script& s = Snow();
    SetSize(1.2f);
    s.runTime = s.bearSpawnTime + 0.01f;
    s.canSpawnBear = true;
    ASSERT_GT(RunUntil([&] { return s.bearScript && s.bearScript->active; }, 60 * 12), 0);
    PolarBear_Script& bear = *s.bearScript.get();
    EXPECT_TRUE(s.pauseTheTime);
    EXPECT_TRUE(tracker->bearPresent);
    EXPECT_EQ(bear.health, c.health);
    EXPECT_FLOAT_EQ(bear.bearTime, c.time);
    EXPECT_EQ(bear.doubleFlameChance, c.level == 2 ? 35 : (c.level == 3 ? 50 : 0));
    const float zoneClock = s.runTime;
    Engine::RunFrames(30);
    EXPECT_FLOAT_EQ(s.runTime, zoneClock) << "the zone clock stands while the bear fights";
    if (c.defeat) {
      for (int i = 0; i < c.health; ++i) bear.StartCoroutine(bear.GetHit({10, 0, 0}));
    } else {
      bear.bearTime = 0.05f;
    }
    ASSERT_GT(RunUntil([&] { return !s.thePolarBear; }, 60 * 12), 0);
    const float T = s.TargetSize();
    EXPECT_NEAR(s.BallSize(), 1.2f + (T - 1) / 100 * c.bonusPercent, 1e-4f);
    EXPECT_FALSE(s.pauseTheTime);
    EXPECT_FALSE(tracker->bearPresent);
    EXPECT_FALSE(s.forbiddenLanes[0] || s.forbiddenLanes[1] || s.forbiddenLanes[2]);
    EXPECT_FLOAT_EQ(s.fireEffect, 1.0f) << "the ground factors before the bear come back";
    // The departure saved: the level counts as introduced, the defeat as a defeat.
    const Json saved = *ParseJson(*ReadWholeFile(dir / "save.json", 1 << 24));
    EXPECT_TRUE(saved["Data"]["bearLevelsIntroduced"][c.level - 1].get<bool>());
    EXPECT_EQ(saved["Data"]["bearDefeats"].get<int>(), c.defeat ? 1 : 0);
    TearDown();
    SetUp();
  }
}

TEST_F(SnowyZoneTest, FirstBearsIntroduceTheLevelsInTurnAndAllIntroducedCountsAsComplete) {
  GameLogic& gl = Run(0);
  ASSERT_TRUE(EnterZone(gl));
  GameData& d = *SaveSystem::saveData;
  gl.goals = 1;
  d.bearIntroComplete = false;
  d.bearLevelsIntroduced = {true, false, false};
  Snow().SetBearDifficulty();
  EXPECT_EQ(Snow().bearDifficulty, 2);
  d.bearLevelsIntroduced = {true, true, true};  // the flag was never set
  gl.goals = 3;
  Snow().SetBearDifficulty();
  EXPECT_EQ(Snow().bearDifficulty, 3);
}

TEST_F(SnowyZoneTest, HitRewardsFollowTheTableAndLateBombsCountTheDefeatOnce) {
  GameLogic& gl = Run(2);
  ASSERT_TRUE(EnterZone(gl));
  Snowball_Script& s = Snow();
  s.runTime = s.bearSpawnTime + 0.01f;
  s.canSpawnBear = true;
  ASSERT_GT(RunUntil([&] { return s.bearScript && s.bearScript->active; }, 60 * 12), 0);
  PolarBear_Script& bear = *s.bearScript.get();
  const StableGameData& sd = *SaveSystem::saveData2;
  const int coins = gl.coinsCollected;
  bear.StartCoroutine(bear.GetHit({10, 0, 0}));
  bear.StartCoroutine(bear.GetHit({10, 0, 0}));
  bear.StartCoroutine(bear.GetHit({10, 0, 0}));  // a late bomb: no reward, no second defeat
  const int paid = (gl.coinsCollected - coins) / std::max(1, s.bearCoinReward) +
                   sd.bearGemReward / std::max(1, s.bearGemReward) +
                   sd.bearTokenReward / std::max(1, s.bearTokenReward) +
                   sd.bearTicketReward / std::max(1, s.bearTicketReward);
  EXPECT_EQ(paid, 2) << "one reward for each of the two hits that count";
  EXPECT_EQ(sd.gemsToAdd, sd.bearGemReward);
  EXPECT_EQ(sd.characterTokenToAdd, sd.bearTokenReward);
  EXPECT_EQ(sd.ticketToAdd, sd.bearTicketReward);
  ASSERT_GT(RunUntil([&] { return !s.thePolarBear; }, 60 * 12), 0);
  EXPECT_EQ(SaveSystem::saveData->bearDefeats, 1);
}

TEST_F(SnowyZoneTest, EachHitAtEachBandEdgeOfTheRewardTablePaysItsKind) {
  enum Kind { Coins, Gems, Tokens, Tickets };
  struct Case {
    int hits, draw;
    Kind kind;
  } cases[] = {
      {1, 0, Coins},   {1, 79, Coins},  {1, 80, Gems},    {1, 86, Gems},    {1, 87, Tokens},
      {1, 93, Tokens}, {1, 94, Tickets}, {1, 99, Tickets}, {2, 0, Coins},    {2, 66, Coins},
      {2, 67, Gems},   {2, 76, Gems},   {2, 77, Tokens},  {2, 86, Tokens},  {2, 87, Tickets},
      {2, 99, Tickets},
  };
  GameLogic& gl = Run(2);
  ASSERT_TRUE(EnterZone(gl));
  Snowball_Script& s = Snow();
  s.runTime = s.bearSpawnTime + 0.01f;
  s.canSpawnBear = true;
  ASSERT_GT(RunUntil([&] { return s.bearScript && s.bearScript->active; }, 60 * 12), 0);
  PolarBear_Script& bear = *s.bearScript.get();
  const StableGameData& sd = *SaveSystem::saveData2;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hit " << c.hits << " draw " << c.draw);
    const int paidBefore[4] = {gl.coinsCollected, sd.bearGemReward, sd.bearTokenReward,
                               sd.bearTicketReward};
    const int reward[4] = {s.bearCoinReward, s.bearGemReward, s.bearTokenReward,
                           s.bearTicketReward};
    bear.hits = c.hits;
    FixNextDraw(c.draw);
    bear.HitReward();
    const int paidAfter[4] = {gl.coinsCollected, sd.bearGemReward, sd.bearTokenReward,
                              sd.bearTicketReward};
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(paidAfter[k] - paidBefore[k], k == c.kind ? reward[k] : 0) << "kind " << k;
  }
}

TEST_F(SnowyZoneTest, ADashBreaksTheIceCubeOnlyInItsOwnLaneAndThrowsTheBomb) {
  GameLogic& gl = Run(2);
  ASSERT_TRUE(EnterZone(gl));
  Snowball_Script& s = Snow();
  s.runTime = s.bearSpawnTime + 0.01f;
  s.canSpawnBear = true;
  ASSERT_GT(RunUntil([&] { return s.bearScript && s.bearScript->active; }, 60 * 12), 0);
  PolarBear_Script& bear = *s.bearScript.get();
  bear.spawnTimer = 1000;  // no placements of its own in the way
  const int cubeLane = gl.activeLane == 0 ? 2 : 0;
  GameObject* cube = Instantiate(bear.obsPrefabs[0], {-5, gl.lanesPos[cubeLane].y, 0});
  ASSERT_NE(cube, nullptr);
  ASSERT_NE(cube->GetComponent<IceCube_Script>(), nullptr) << "entry 0 is the ice cube";
  cube->GetComponent<LayerOrder_Script>()->laneID = cubeLane;
  cube->GetComponent<LayerOrder_Script>()->autoMove = false;
  Handle<GameObject> cubeHandle(cube);
  Engine::RunFrames(20);  // the cube has taken its lane

  gl.dashing = true;  // a dash in the player's lane, not the cube's
  Engine::RunFrames(10);
  EXPECT_TRUE(cubeHandle.get()) << "the cube stands";
  EXPECT_FALSE(s.theBomb.get()) << "no bomb";
  EXPECT_EQ(bear.hits, 0);
  EXPECT_EQ(bear.health, 2);

  gl.activeLane = cubeLane;  // the dash now runs through the cube's lane
  Engine::RunFrames(2);
  EXPECT_FALSE(cubeHandle.get()) << "the cube breaks";
  EXPECT_TRUE(s.theBomb.get()) << "and the snowball throws the bomb";
  gl.dashing = false;
  ASSERT_GT(RunUntil([&] { return bear.hits == 1; }, 60 * 3), 0) << "the bomb reaches the bear";
  EXPECT_EQ(bear.health, 1);
}

TEST_F(SnowyZoneTest, BearRewardsReachTheSaveThroughTheResultsScene) {
  GameLogic& gl = Run(2, false, [](GameData& d, StableGameData&) { d.totalGem = 10; });
  ASSERT_TRUE(EnterZone(gl));
  Snowball_Script& s = Snow();
  s.bearGemReward = 3;
  s.runTime = s.bearSpawnTime + 0.01f;
  s.canSpawnBear = true;
  ASSERT_GT(RunUntil([&] { return s.bearScript && s.bearScript->active; }, 60 * 12), 0);
  // Two hits that pay gems: roll the reward table's gem band.
  PolarBear_Script& bear = *s.bearScript.get();
  int gems = 0;
  for (int seed = 0; gems == 0 && seed < 200; ++seed) {
    Random::InitState(seed);
    const int before = SaveSystem::saveData2->bearGemReward;
    bear.hits = 1;
    bear.HitReward();
    gems += SaveSystem::saveData2->bearGemReward - before;
  }
  ASSERT_GT(gems, 0);
  SaveSystem::SaveTheGame();
  gl.EndTheRunButton();
  ASSERT_GT(RunUntil([] { return SceneManager::activeSceneName() == "FinishScene"; }, 60 * 30), 0);
  Engine::RunFrames(5);
  const Json saved = *ParseJson(*ReadWholeFile(dir / "save.json", 1 << 24));
  EXPECT_EQ(saved["Data"]["totalGem"].get<int>(), 10 + gems);
  EXPECT_EQ(saved["Data2"]["bearGemReward"].get<int>(), 0) << "paid once";
}

TEST_F(SnowyZoneTest, DeathWhileTheBearLeavesEndsTheRunOnce) {
  GameLogic& gl = Run(2);
  if (auto* c = gl.chasingDanger_Script.get()) c->SetEnabled(true);
  ASSERT_TRUE(EnterZone(gl));
  Snowball_Script& s = Snow();
  s.runTime = s.bearSpawnTime + 0.01f;
  s.canSpawnBear = true;
  ASSERT_GT(RunUntil([&] { return s.bearScript && s.bearScript->active; }, 60 * 12), 0);
  s.bearScript->bearTime = 0.02f;
  Engine::RunFrames(3);  // leaving
  gl.chasingDanger_Script->chaseMeterAmount = 100;
  gl.reviveChance = 0;
  gl.playerScript_A->GetHit(true, false);
  const int metersBefore = SaveSystem::saveData->totalMetersRun;
  ASSERT_GT(RunUntil([&] { return !s.thePolarBear; }, 60 * 12), 0);
  EXPECT_FALSE(gl.chasingDanger_Script->meterActive) << "nothing is handed back while dying";
  EXPECT_FALSE(gl.playerScript_A->vulnarable);
  ASSERT_GT(RunUntil([] { return SceneManager::activeSceneName() == "FinishScene"; }, 60 * 30), 0);
  // The metres and the board score are added by the one run end.
  const std::string log = test_support::ReadFile(dir / "velkara.log");
  auto count = [&log](const std::string& what) {
    int n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("Meters run: "), 1);
  EXPECT_EQ(count("ignored: the run is already ending"), 0) << "no second death was started";
  (void)metersBefore;
}

TEST_F(SnowyZoneTest, DataOutsideItsRangeKeepsTheDefaults) {
  Snowball_Script s;
  std::vector<std::string> problems;
  const Json doc = Json::parse(R"({"zone": {"difficutlyTimes": [5, 60, 70], "targetSize": [1.5, 0.9, 2],
      "highDiffChance": 140, "growRate": -1},
      "minigame": {"tapPower": 0, "barsTargetAmount": [10, 12]},
      "bear": {"flamesTimeMin": 1, "powerupChance": 50, "obsChance": 10}})");
  snowyscene::ApplySnowyValues(s, doc, &problems);
  EXPECT_EQ(s.difficutlyTimes, (std::vector<float>{40, 60, 70}));
  EXPECT_EQ(s.targetSize, (std::vector<float>{1.6f, 1.8f, 2.0f}));
  EXPECT_EQ(s.highDiffChance, 30);
  EXPECT_GT(s.growRate, 0);
  EXPECT_GT(s.tapPower, 0);
  EXPECT_EQ(s.barsTargetAmount.size(), 3u);
  EXPECT_GE(problems.size(), 8u);
}

// Pictures of the zone with its snowball tip, the mini-game and a bear; VELKARA_SNOWY_SHOTS names a
// folder to keep them in.
TEST_F(SnowyZoneTest, ScreenshotsOfTheZoneTheMiniGameAndABear) {
  GameLogic& gl = Run(2, true);
  engine::SoftwareSurface surface(1280, 592);
  Engine::SetRenderer(&surface);
  const char* keep = std::getenv("VELKARA_SNOWY_SHOTS");
  auto shoot = [&](const std::string& name) {
    Engine::RunFrames(1);
    const std::string file = (dir / (name + ".png")).string();
    EXPECT_TRUE(engine::SaveScreenshot(&surface, file));
    if (keep)
      std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
  };
  ASSERT_TRUE(EnterZone(gl));
  Engine::RunFrames(40);  // the tip screen has grown in (real time)
  shoot("snowy_tip");
  Snow().SkipTutorialButton();
  SaveSystem::saveData->snowyTimeTutDone = true;
  Engine::RunFrames(60);
  shoot("snowy_zone");
  Snowball_Script& s = Snow();
  s.runTime = s.bearSpawnTime + 0.01f;
  s.canSpawnBear = true;
  ASSERT_GT(RunUntil([&] { return s.bearScript && s.bearScript->active; }, 60 * 12), 0);
  RunUntil([&] { return s.bearScript->throwersActive; }, 60 * 10);
  Engine::RunFrames(100);
  shoot("snowy_bear");
  s.bearScript->StartCoroutine(s.bearScript->GetHit({10, 0, 0}));
  s.bearScript->StartCoroutine(s.bearScript->GetHit({10, 0, 0}));
  ASSERT_GT(RunUntil([&] { return !s.thePolarBear; }, 60 * 12), 0);
  SetSize(s.TargetSize());
  s.runTime = 0.05f;
  ASSERT_GT(RunUntil([&] { return s.sizeRes->activeSelf() && s.sizeRes->transform().localScale.x > 0.99f; }, 60 * 10), 0);
  shoot("snowy_size_result");
  ASSERT_GT(RunUntil([&] { return s.minigameActive; }, 60 * 10), 0);
  for (int i = 0; i < 6; ++i) s.LeftButtonMethod();
  for (int i = 0; i < 3; ++i) s.RightButtonMethod();
  Engine::RunFrames(2);
  shoot("snowy_minigame");
  EXPECT_EQ(s.ballSizeResultText[0]->text(), "گلوله برفی بزرگ");
  Engine::SetRenderer(nullptr);
}
