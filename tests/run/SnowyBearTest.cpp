// The polar bear of the snowy zone in the real run scene: each level, its rewards reaching the
// save through the results scene, the ice cube and the bomb, a death while the bear leaves; the
// zone's data out of range, and screenshots of the zone, the mini-game and a bear.
#include <cmath>

#include "core/RunEventsLink.h"
#include "engine/backends/Backends.h"
#include "engine/backends/SoftwareSurface.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Png.h"
#include "engine/platform/Random.h"
#include "run/IceCube_Script.h"
#include "run/PolarBear_Script.h"
#include "run/SnowyScene.h"
#include "tests/run/SnowyZoneFixture.h"
#include "tests/support/LookedAtSurface.h"

using namespace engine;

// Each case runs on a fresh fixture and checks one departure, either by defeat or by running out
// of time. Level 3 appears twice because a defeat there adds 10 percent to the ball and a bear
// that merely leaves adds 3.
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
    // A known ball size before the bear makes the size after it predictable, since the bonus is
    // added to whatever the ball measured.
    SetSize(1.2f);
    ASSERT_TRUE(BringTheBear());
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
      // The hits start back to back with no frame between them, as many as the bear has health, so
      // the last one defeats it.
      for (int i = 0; i < c.health; ++i) bear.StartCoroutine(bear.GetHit({10, 0, 0}));
    } else {
      // Cutting the remaining time makes the bear leave undefeated without running its full 50.
      bear.bearTime = 0.05f;
    }
    ASSERT_GT(RunUntil([&] { return !s.thePolarBear; }, 60 * 12), 0);
    const float T = s.TargetSize();
    // The bonus is a percentage of the target's growth above size 1, not of the ball. With a
    // target of 1.8 and 7 percent, the ball goes from 1.2 to 1.2 + 0.8 / 100 * 7 = 1.256.
    EXPECT_NEAR(s.BallSize(), 1.2f + (T - 1) / 100 * c.bonusPercent, 1e-4f);
    EXPECT_FALSE(s.pauseTheTime);
    EXPECT_FALSE(tracker->bearPresent);
    EXPECT_FALSE(s.forbiddenLanes[0] || s.forbiddenLanes[1] || s.forbiddenLanes[2]);
    EXPECT_FLOAT_EQ(s.fireEffect, 1.0f) << "the ground factors before the bear come back";
    // The departure saved: the level counts as introduced, the defeat as a defeat.
    const Json saved = *ParseJson(*ReadWholeFile(dir / "save.json", 1 << 24));
    // Levels count from 1 and the saved list from 0, so level 3 is read at index 2.
    EXPECT_TRUE(saved["Data"]["bearLevelsIntroduced"][c.level - 1].get<bool>());
    EXPECT_EQ(saved["Data"]["bearDefeats"].get<int>(), c.defeat ? 1 : 0);
    // The fixture is rebuilt by hand so that the next case starts with no defeats and no
    // introduced levels. SetUp must follow TearDown here because the test framework calls TearDown
    // once more after the last case. References such as gl, s and bear belong to one pass only.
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
  // Only level 1 has been introduced, so the first false entry, index 1, must give level 2.
  d.bearLevelsIntroduced = {true, false, false};
  Snow().SetBearDifficulty();
  EXPECT_EQ(Snow().bearDifficulty, 2);
  d.bearLevelsIntroduced = {true, true, true};  // the flag was never set
  gl.goals = 3;
  Snow().SetBearDifficulty();
  EXPECT_EQ(Snow().bearDifficulty, 3);
}

// Which kind a hit pays is left to chance here, so the test counts payments rather than expecting
// a certain kind.
TEST_F(SnowyZoneTest, HitRewardsFollowTheTableAndLateBombsCountTheDefeatOnce) {
  GameLogic& gl = Run(2);
  ASSERT_TRUE(EnterZone(gl));
  Snowball_Script& s = Snow();
  ASSERT_TRUE(BringTheBear());
  PolarBear_Script& bear = *s.bearScript.get();
  const StableGameData& sd = *SaveSystem::saveData2;
  // No frame runs between this reading and the sum below, so coins picked up on the track cannot
  // be mistaken for a reward.
  const int coins = gl.coinsCollected;
  bear.StartCoroutine(bear.GetHit({10, 0, 0}));
  bear.StartCoroutine(bear.GetHit({10, 0, 0}));
  bear.StartCoroutine(bear.GetHit({10, 0, 0}));  // a late bomb: no reward, no second defeat
  // Dividing each kind's gain by the size of one reward gives the number of payments of that kind.
  // A coin hit and a gem hit give 1 + 0 + 0 + 1 in some order, and two coin hits give 2. The saved
  // totals are used without a starting value, so they must be zero before the first hit. The max
  // with 1 avoids dividing by a reward of zero.
  const int paid = (gl.coinsCollected - coins) / std::max(1, s.bearCoinReward) +
                   sd.bearGemReward / std::max(1, s.bearGemReward) +
                   sd.bearTokenReward / std::max(1, s.bearTokenReward) +
                   sd.bearTicketReward / std::max(1, s.bearTicketReward);
  EXPECT_EQ(paid, 2) << "one reward for each of the two hits that count";
  // The amounts waiting to be added must match the bear's own totals, whichever kinds were drawn.
  EXPECT_EQ(sd.gemsToAdd, sd.bearGemReward);
  EXPECT_EQ(sd.characterTokenToAdd, sd.bearTokenReward);
  EXPECT_EQ(sd.ticketToAdd, sd.bearTicketReward);
  ASSERT_GT(RunUntil([&] { return !s.thePolarBear; }, 60 * 12), 0);
  EXPECT_EQ(SaveSystem::saveData->bearDefeats, 1);
}

TEST_F(SnowyZoneTest, EachHitAtEachBandEdgeOfTheRewardTablePaysItsKind) {
  // The order of the kinds is also the index order of the paid and reward arrays below, so they
  // must change together.
  enum Kind { Coins, Gems, Tokens, Tickets };
  // The draws sit on both ends of each band. On hit 1, 0 to 79 pays coins, 80 to 86 gems, 87 to 93
  // tokens and 94 to 99 tickets. On hit 2 the bands are 0 to 66, 67 to 76, 77 to 86 and 87 to 99.
  // A draw of 86 therefore pays gems on the first hit and tokens on the second.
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
  ASSERT_TRUE(BringTheBear());
  PolarBear_Script& bear = *s.bearScript.get();
  const StableGameData& sd = *SaveSystem::saveData2;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hit " << c.hits << " draw " << c.draw);
    const int paidBefore[4] = {gl.coinsCollected, sd.bearGemReward, sd.bearTokenReward,
                               sd.bearTicketReward};
    const int reward[4] = {s.bearCoinReward, s.bearGemReward, s.bearTokenReward,
                           s.bearTicketReward};
    // Setting the hit number and calling HitReward directly leaves GetHit out, so one bear can
    // serve all the cases.
    bear.hits = c.hits;
    // The draw is fixed right before the reward, so that no other random draw can use it up first.
    FixNextDraw(c.draw);
    bear.HitReward();
    const int paidAfter[4] = {gl.coinsCollected, sd.bearGemReward, sd.bearTokenReward,
                              sd.bearTicketReward};
    // All four kinds are compared, so paying the right kind and another one as well also fails.
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(paidAfter[k] - paidBefore[k], k == c.kind ? reward[k] : 0) << "kind " << k;
  }
}

TEST_F(SnowyZoneTest, ADashBreaksTheIceCubeOnlyInItsOwnLaneAndThrowsTheBomb) {
  GameLogic& gl = Run(2);
  ASSERT_TRUE(EnterZone(gl));
  Snowball_Script& s = Snow();
  ASSERT_TRUE(BringTheBear());
  PolarBear_Script& bear = *s.bearScript.get();
  bear.spawnTimer = 1000;  // no placements of its own in the way
  // This picks an outer lane that is never the player's: lane 2 when the player is in lane 0,
  // otherwise lane 0.
  const int cubeLane = gl.activeLane == 0 ? 2 : 0;
  GameObject* cube = Instantiate(bear.obsPrefabs[0], {-5, gl.lanesPos[cubeLane].y, 0});
  ASSERT_NE(cube, nullptr);
  ASSERT_NE(cube->GetComponent<IceCube_Script>(), nullptr) << "entry 0 is the ice cube";
  cube->GetComponent<LayerOrder_Script>()->laneID = cubeLane;
  cube->GetComponent<LayerOrder_Script>()->autoMove = false;
  // The cube is expected to be destroyed later, so its survival is asked through a handle and not
  // through the raw pointer.
  Handle<GameObject> cubeHandle(cube);
  Engine::RunFrames(20);  // the cube has taken its lane

  gl.dashing = true;  // a dash in the player's lane, not the cube's
  Engine::RunFrames(10);
  EXPECT_TRUE(cubeHandle.get()) << "the cube stands";
  EXPECT_FALSE(s.theBomb.get()) << "no bomb";
  EXPECT_EQ(bear.hits, 0);
  EXPECT_EQ(bear.health, 2);

  // Only the active lane changes while the dash stays on, so the lane alone decides whether the
  // cube breaks.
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
  // A reward of 3 on top of the 10 gems in the save makes the expected total 13.
  s.bearGemReward = 3;
  ASSERT_TRUE(BringTheBear());
  // Two hits that pay gems: roll the reward table's gem band.
  PolarBear_Script& bear = *s.bearScript.get();
  int gems = 0;
  // Seeds are tried until one draw lands in the gem band, so the test does not depend on what a
  // given seed yields. Other kinds paid on the way do not matter, because only the gem total is
  // compared.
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
  // The results scene gets a few frames to pay the rewards and save before the file is read.
  Engine::RunFrames(5);
  const Json saved = *ParseJson(*ReadWholeFile(dir / "save.json", 1 << 24));
  EXPECT_EQ(saved["Data"]["totalGem"].get<int>(), 10 + gems);
  // The pending reward must be back at zero in the save, or the same gems could be added again
  // after a later run.
  EXPECT_EQ(saved["Data2"]["bearGemReward"].get<int>(), 0) << "paid once";
}

TEST_F(SnowyZoneTest, DeathWhileTheBearLeavesEndsTheRunOnce) {
  GameLogic& gl = Run(2);
  if (auto* c = gl.chasingDanger_Script.get()) c->SetEnabled(true);
  ASSERT_TRUE(EnterZone(gl));
  Snowball_Script& s = Snow();
  ASSERT_TRUE(BringTheBear());
  // The time runs out within the three frames, so the hit below lands while the bear is on its way
  // out but still present.
  s.bearScript->bearTime = 0.02f;
  Engine::RunFrames(3);  // leaving
  gl.chasingDanger_Script->chaseMeterAmount = 100;
  // With no chance of a revive, the death has to go on to the results scene.
  gl.reviveChance = 0;
  gl.playerScript_A->GetHit(true, false);
  const int metersBefore = SaveSystem::saveData->totalMetersRun;
  // The bear finishes leaving during the death. Its departure normally restores the run's state,
  // which here must not switch the chase meter or the player's vulnerability back on.
  ASSERT_GT(RunUntil([&] { return !s.thePolarBear; }, 60 * 12), 0);
  EXPECT_FALSE(gl.chasingDanger_Script->meterActive) << "nothing is handed back while dying";
  EXPECT_FALSE(gl.playerScript_A->vulnarable);
  ASSERT_GT(RunUntil([] { return SceneManager::activeSceneName() == "FinishScene"; }, 60 * 30), 0);
  // The metres and the board score are added by the one run end.
  const std::string log = test_support::ReadFile(dir / "velkara.log");
  // Counts how often a text occurs in the log; a run that ended twice would write its metres line
  // twice.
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
  // The values are applied to a bare script without a scene. One bad entry must not leak into a
  // list: 5 comes out as 40, and the 0.9 in targetSize leaves the whole list at 1.6, 1.8 and 2.0,
  // so the 1.5 beside it is not taken either.
  snowyscene::ApplySnowyValues(s, doc, &problems);
  EXPECT_EQ(s.difficutlyTimes, (std::vector<float>{40, 60, 70}));
  EXPECT_EQ(s.targetSize, (std::vector<float>{1.6f, 1.8f, 2.0f}));
  EXPECT_EQ(s.highDiffChance, 30);
  EXPECT_GT(s.growRate, 0);
  EXPECT_GT(s.tapPower, 0);
  // The document gives two bar targets where three are needed, so the list must keep its three
  // entries.
  EXPECT_EQ(s.barsTargetAmount.size(), 3u);
  // The bear's three entries are checked only through this count. It is a lower bound, so
  // additional messages do not fail the test.
  EXPECT_GE(problems.size(), 8u);
}

// Pictures of the zone with its snowball tip, the mini-game and a bear; VELKARA_SNOWY_SHOTS names a
// folder to keep them in.
TEST_F(SnowyZoneTest, ScreenshotsOfTheZoneTheMiniGameAndABear) {
  GameLogic& gl = Run(2, true);
  test_support::LookedAtSurface surface(1280, 592);
  // The engine is given a pointer to a local surface, so the renderer is set back to null before
  // the test ends.
  Engine::SetRenderer(&surface);
  const char* keep = std::getenv("VELKARA_SNOWY_SHOTS");
  auto shoot = [&](const std::string& name) {
    // One more frame is drawn first, so that the picture shows the state just set up.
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
  ASSERT_TRUE(BringTheBear());
  RunUntil([&] { return s.bearScript->throwersActive; }, 60 * 10);
  Engine::RunFrames(100);
  shoot("snowy_bear");
  // Two hits use up the health of a level 2 bear, which clears the way for the end of the zone.
  s.bearScript->StartCoroutine(s.bearScript->GetHit({10, 0, 0}));
  s.bearScript->StartCoroutine(s.bearScript->GetHit({10, 0, 0}));
  ASSERT_GT(RunUntil([&] { return !s.thePolarBear; }, 60 * 12), 0);
  // A ball at the target size and an almost finished clock lead through the size result to the
  // mini-game. The size is set only after the bear has gone, because its departure changes the
  // ball.
  SetSize(s.TargetSize());
  s.runTime = 0.05f;
  // Waiting for the scale to pass 0.99 keeps the panel from being photographed while it is still
  // growing.
  ASSERT_GT(RunUntil([&] { return s.sizeRes->activeSelf() && s.sizeRes->transform().localScale.x > 0.99f; }, 60 * 10), 0);
  shoot("snowy_size_result");
  ASSERT_GT(RunUntil([&] { return s.minigameActive; }, 60 * 10), 0);
  // Unequal taps, six left and three right, make the two sides differ in the picture.
  for (int i = 0; i < 6; ++i) s.LeftButtonMethod();
  for (int i = 0; i < 3; ++i) s.RightButtonMethod();
  Engine::RunFrames(2);
  shoot("snowy_minigame");
  EXPECT_EQ(s.ballSizeResultText[0]->text(), "گلوله برفی بزرگ");
  Engine::SetRenderer(nullptr);
}
