// The end of a run through the real scene: death and its slow-down, the revive offer and the
// revive, the time-out and the end button, the hand-over to the results scene, the instant exit.
#include "engine/platform/SaveFile.h"
#include "core/MissionManager_Script.h"
#include "run/UI_Manager.h"
#include "tests/run/RunSceneFixture.h"

using engine::Engine;
using engine::GameObject;

namespace {

constexpr int kRunFps = 60;

class RunEndTest : public RunSceneTest {
 protected:
  GameLogic& StartQuietRun(const std::function<void(GameData&, StableGameData&)>& edit = {}) {
    GameLogic& gl = StartRun(edit);
    Engine::RunFrames(2 * kRunFps);  // some score and metres
    return gl;
  }
  static void Die(GameLogic& gl, bool abrupt = false, const char* cause = "Health") {
    gl.StartCoroutine(gl.Death(cause, abrupt ? "pitfall" : "playerBody", abrupt), "Death");
  }
  static bool InFinishScene() { return engine::SceneManager::activeSceneName() == "FinishScene"; }
  static bool OfferOpen(GameLogic& gl) {
    GameObject* screen = gl.uiManager->reviveScreen.get();
    return screen && screen->activeSelf();
  }
  // What the save file holds now, read as a later scene would.
  static std::pair<GameData, StableGameData> Stored() {
    auto d = SaveSystem::saveData;
    auto d2 = SaveSystem::saveData2;
    SaveSystem::LoadTheGame();
    std::pair<GameData, StableGameData> out{*SaveSystem::saveData, *SaveSystem::saveData2};
    SaveSystem::saveData = d;
    SaveSystem::saveData2 = d2;
    return out;
  }
};

TEST_F(RunEndTest, ADeathWithoutRevivesStopsTheWorldAndHandsTheRunToTheResults) {
  // No revive left: the run's own budget (a record holding 0 is refused by the balancing rules).
  GameLogic& gl = StartQuietRun();
  gl.reviveChance = 0;
  gl.coinsCollected = 17;
  gl.goals = 2;
  gl.currentRunTime = 41;
  Die(gl);
  EXPECT_TRUE(gl.gameOver);
  EXPECT_EQ(gl.gameState, GameState::Pause);
  EXPECT_TRUE(gl.eventManager->criticalMoment);
  const int stop = RunUntil([&] { return gl.generalSpeed <= 0; }, 4 * kRunFps);
  EXPECT_NEAR(stop, 2 * kRunFps, 8) << "a normal death slows to a stop in about 2 s";
  EXPECT_GE(gl.generalSpeed, 0) << "the world never scrolls backwards";
  const int score = gl.score;
  ASSERT_GT(score, 0);

  ASSERT_GT(RunUntil([&] { return gl.gameOverBox->activeSelf(); }, 2 * kRunFps), 0);
  EXPECT_FALSE(OfferOpen(gl)) << "no revive left: no offer";
  // The hand-over is saved half a second later, the results scene half a second after that.
  Engine::RunFrames(kRunFps / 2 + 2);
  const auto [g, s] = Stored();
  EXPECT_EQ(g.currentRunScore, score);
  EXPECT_EQ(s.collectedCoin, 17);
  EXPECT_EQ(s.currentRunGoals, 2);
  EXPECT_EQ(g.highestGoalsInARun, 2);
  EXPECT_EQ(g.longestRunTime, 41);
  EXPECT_GT(g.totalMetersRun, 0);
  EXPECT_FALSE(InFinishScene());
  EXPECT_GT(RunUntil(InFinishScene, kRunFps), 0);
}

TEST_F(RunEndTest, APitfallStopsTheWorldInAboutThreeTenths) {
  GameLogic& gl = StartQuietRun();
  Die(gl, true);
  // Three steps of a third, 0.1 s apart: still from 0.2 s, the routine goes on at 0.3 s.
  const int stop = RunUntil([&] { return gl.generalSpeed <= 0; }, kRunFps);
  EXPECT_GE(stop, 11);
  EXPECT_LE(stop, 19);
  auto* anim = gl.playerScript_A->charAnim.get();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->GetBool("Pitfall"));
}

// A pitfall or a full chase meter during the slow-down, or the match clock running out, must not
// start a second ending: one offer, one hand-over, the metres added once.
TEST_F(RunEndTest, ASecondDeathOrTimeOutWhileTheRunEndsChangesNothing) {
  GameLogic& gl = StartQuietRun([](GameData& g, StableGameData&) { g.consumableAmount[2] = 0; });
  const int metersBefore = SaveSystem::saveData->totalMetersRun;
  Die(gl);
  Engine::RunFrames(10);
  Die(gl, true);
  gl.StartCoroutine(gl.RunningOutOfTime(), "RunningOutOfTime");
  ASSERT_GT(RunUntil([&] { return OfferOpen(gl); }, 5 * kRunFps), 0);
  Die(gl, true);  // during the offer
  ASSERT_GT(RunUntil(InFinishScene, 10 * kRunFps), 0);
  EXPECT_EQ(engine::Log::Count("Meters run: "), 1u);
  EXPECT_EQ(engine::Log::Count("ignored: the run is already ending"), 3u);
  EXPECT_EQ(engine::Audio::PlayCount("OhNo1"), 1);
  const GameData g = Stored().first;
  EXPECT_GT(g.totalMetersRun, metersBefore);
  EXPECT_LT(g.totalMetersRun - metersBefore, 100) << "two seconds of running, counted once";
}

TEST_F(RunEndTest, TwoHeartsReviveWithAShieldAReadyDashAndAnEmptyChaseMeter) {
  GameLogic& gl = StartQuietRun([](GameData& g, StableGameData&) { g.consumableAmount[2] = 3; });
  gl.chasingDanger_Script->chaseMeterAmount = 80;
  const float speed = gl.generalSpeed;
  Die(gl);
  ASSERT_GT(RunUntil([&] { return OfferOpen(gl); }, 5 * kRunFps), 0);
  EXPECT_EQ(gl.heartsLeftText->text(), "3");
  EXPECT_FLOAT_EQ(gl.speedAtDeath, speed);
  Engine::RunFrames(kRunFps);

  gl.ReviveButton(1);
  EXPECT_EQ(SaveSystem::saveData->consumableAmount[2], 1);
  EXPECT_TRUE(Sent("Heart:Revive"));
  ASSERT_GT(RunUntil([&] { return !gl.gameOver; }, 3 * kRunFps), 0);
  EXPECT_FALSE(OfferOpen(gl));
  EXPECT_FLOAT_EQ(gl.generalSpeed, speed);
  EXPECT_EQ(gl.health, 1);
  EXPECT_EQ(gl.gameState, GameState::Playing);
  EXPECT_TRUE(gl.chasingDanger_Script->meterActive);
  EXPECT_LT(gl.chasingDanger_Script->chaseMeterAmount, 1.0f);
  EXPECT_EQ(gl.playerScript_A->shieldHealth, 1);
  EXPECT_TRUE(gl.canDash);
  EXPECT_TRUE(gl.pauseBtn->activeSelf());
  EXPECT_EQ(Stored().first.consumableAmount[2], 1) << "the revive saves";
  // One more second of safety, then the run is as before with no revive left.
  EXPECT_FALSE(gl.playerScript_A->vulnarable);
  Engine::RunFrames(2);
  EXPECT_EQ(gl.reviveChance, 0);
  ASSERT_GT(RunUntil([&] { return gl.playerScript_A->vulnarable; }, 2 * kRunFps), 0);
  EXPECT_FALSE(gl.eventManager->criticalMoment);
  EXPECT_FALSE(InFinishScene());
}

TEST_F(RunEndTest, OneHeartRevivesWithTheChaseMeterCappedAtHalf) {
  GameLogic& gl = StartQuietRun([](GameData& g, StableGameData&) { g.consumableAmount[2] = 1; });
  gl.chasingDanger_Script->chaseMeterAmount = 80;
  Die(gl, false, "YellowCard");
  gl.yellowCards = 2;
  ASSERT_GT(RunUntil([&] { return OfferOpen(gl); }, 5 * kRunFps), 0);
  gl.ReviveButton(0);
  ASSERT_GT(RunUntil([&] { return !gl.gameOver; }, 3 * kRunFps), 0);
  EXPECT_FLOAT_EQ(gl.chasingDanger_Script->chaseMeterAmount, 50);
  EXPECT_EQ(gl.health, 1);
  EXPECT_EQ(gl.yellowCards, 1) << "a yellow-card death undone takes one card back";
  EXPECT_EQ(SaveSystem::saveData->consumableAmount[2], 0);
}

TEST_F(RunEndTest, TwoPressesInOneFrameSpendHeartsOnce) {
  GameLogic& gl = StartQuietRun([](GameData& g, StableGameData&) { g.consumableAmount[2] = 5; });
  Die(gl);
  ASSERT_GT(RunUntil([&] { return OfferOpen(gl); }, 5 * kRunFps), 0);
  // Both buttons of the offer, and the two-heart one twice, in one frame.
  auto* one = gl.uiManager->reviveScreenElements[3]->GetComponent<engine::Button>();
  auto* two = gl.uiManager->reviveScreenElements[4]->GetComponent<engine::Button>();
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  two->Click();
  two->Click();
  one->Click();
  EXPECT_EQ(SaveSystem::saveData->consumableAmount[2], 3);
  EXPECT_EQ(gl.reviveType, 1);
  ASSERT_GT(RunUntil([&] { return !gl.gameOver; }, 3 * kRunFps), 0);
  gl.ReviveButton(0);  // no offer open any more
  EXPECT_EQ(SaveSystem::saveData->consumableAmount[2], 3);
}

TEST_F(RunEndTest, TooFewHeartsAreRefusedAndTheOfferRunsOutAfterFiveAndAHalfSeconds) {
  GameLogic& gl = StartQuietRun([](GameData& g, StableGameData&) { g.consumableAmount[2] = 1; });
  Die(gl);
  ASSERT_GT(RunUntil([&] { return OfferOpen(gl); }, 5 * kRunFps), 0);
  engine::Image* timer = gl.reviverTimerImage.get();
  ASSERT_NE(timer, nullptr);
  Engine::RunFrames(kRunFps / 4);
  EXPECT_FLOAT_EQ(timer->fillAmount, 1) << "full during the first half second";
  const int errors = engine::Audio::PlayCount("Error1");
  gl.ReviveButton(1);  // two hearts wanted, one owned
  EXPECT_EQ(SaveSystem::saveData->consumableAmount[2], 1);
  EXPECT_EQ(gl.uiManager->promptText->text(), "کافی نداری");
  EXPECT_GE(engine::Audio::PlayCount("Error1"), errors + 1);
  Engine::RunFrames(2 * kRunFps);
  EXPECT_NEAR(timer->fillAmount, (5.5f - 2.25f) / 5, 0.02f);
  const int left = RunUntil([&] { return !OfferOpen(gl); }, 5 * kRunFps);
  EXPECT_NEAR(left, static_cast<int>(3.25f * kRunFps), 3);
  EXPECT_TRUE(gl.gameOverBox->activeSelf());
  EXPECT_GT(RunUntil(InFinishScene, 2 * kRunFps), 0);
}

TEST_F(RunEndTest, TheEndButtonIsRefusedInACriticalMomentAndOtherwiseEndsWithoutAnOffer) {
  GameLogic& gl = StartQuietRun([](GameData& g, StableGameData&) { g.consumableAmount[2] = 4; });
  gl.PauseTheGame();
  gl.eventManager->criticalMoment = true;
  gl.EndTheRunButton();
  EXPECT_TRUE(engine::Log::Contains("Critical Moment!"));
  EXPECT_FALSE(gl.gameOver);
  gl.eventManager->criticalMoment = false;
  gl.obstaclesSwitch = false;
  gl.EndTheRunButton();
  EXPECT_FALSE(gl.gameOver);
  EXPECT_EQ(engine::Audio::PlayCount("Error1"), 2);

  gl.obstaclesSwitch = true;
  gl.EndTheRunButton();
  EXPECT_EQ(gl.reviveChance, 0);
  EXPECT_EQ(engine::Time::timeScale, 1);
  EXPECT_FALSE(gl.pauseMenu->activeSelf());
  EXPECT_TRUE(gl.gameOver);
  bool offered = false;
  ASSERT_GT(RunUntil(
                [&] {
                  if (InFinishScene()) return true;  // the run scene and its objects are gone
                  offered = offered || OfferOpen(gl);
                  return false;
                },
                5 * kRunFps),
            0);
  EXPECT_FALSE(offered) << "the end button gives up the revives";
}

TEST_F(RunEndTest, TheCoinsOfTheLastSecondsCountForTheMissionsBeforeTheRunSaves) {
  GameLogic& gl = StartQuietRun([](GameData&, StableGameData& s) {
    s.activeMission[8] = true;
    s.storageID[8] = 0;
    s.currentDayMissions[0] = 8;
    s.secondInt[0] = 1000;
  });
  gl.reviveChance = 0;
  MissionManager_Script* tracker = MissionManager_Script::instance;
  ASSERT_NE(tracker, nullptr);
  tracker->CancelInvoke("ProcessTheCoins");  // only the run's end may count them
  for (int i = 0; i < 3; ++i) tracker->CoinCollected();
  Die(gl);
  ASSERT_GT(RunUntil(InFinishScene, 6 * kRunFps), 0);
  EXPECT_EQ(Stored().second.firstInt[0], 3);
  EXPECT_EQ(tracker->tempCoins, 0);
}

TEST_F(RunEndTest, AMatchRunWaitsSixAndAHalfSecondsOnItsResult) {
  GameLogic& gl = StartQuietRun();
  gl.reviveChance = 0;
  SaveSystem::saveData->activeEventName = "Match";
  Die(gl);
  const int frames = RunUntil(InFinishScene, 15 * kRunFps);
  // Slow-down about 2 s, 1 s, then 0.5 s, the hand-over, two frames and 6.5 s.
  EXPECT_NEAR(frames, static_cast<int>((2.1f + 1 + 0.5f + 6.5f) * kRunFps), 12);
}

TEST_F(RunEndTest, AnInstantExitDropsTheRunAndNeverTakesACounterBelowZero) {
  GameLogic& gl = StartQuietRun([](GameData& g, StableGameData&) {
    g.goalFestStarted = true;
    g.goalFestNewGoals = 1;
    g.goalFestMainMenuGoalCounter = 5;
    g.goalFestAlertRewardsUnlocked = 3;
    g.currentRunScore = 777;
  });
  gl.goals = 3;
  gl.coinsCollected = 40;
  gl.InstantExit();
  EXPECT_EQ(SaveSystem::saveData->goalFestNewGoals, 0);
  EXPECT_EQ(SaveSystem::saveData->goalFestMainMenuGoalCounter, 2);
  EXPECT_EQ(gl.coinsCollected, 0);
  Engine::Step();
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu_Scene");
  const auto [g, s] = Stored();
  EXPECT_EQ(g.currentRunScore, 777) << "nothing is handed to the results scene";
  EXPECT_EQ(g.goalFestNewGoals, 0);
}

TEST_F(RunEndTest, WithoutTheGoalFestivalAnInstantExitLeavesItsCountersAlone) {
  GameLogic& gl = StartQuietRun([](GameData& g, StableGameData&) { g.goalFestNewGoals = 4; });
  gl.goals = 2;
  gl.InstantExit();
  EXPECT_EQ(SaveSystem::saveData->goalFestNewGoals, 4);
}

// ---- whole runs with nothing pressed ----

TEST_F(RunEndTest, AHeadlessRunWithNoInputEndsByItsHitsAndOpensTheResults) {
  GameLogic& gl = OpenRun();
  const int totalCoinBefore = SaveSystem::saveData->totalCoin;
  gl.StartButton();
  int died = -1, frame = 0, healthAtDeath = -1;
  const int frames = RunUntil(
      [&] {
        ++frame;
        if (InFinishScene()) return true;  // the run scene and its objects are gone
        if (died < 0 && gl.gameOver) {
          died = frame;
          healthAtDeath = gl.health;
        }
        return false;
      },
      300 * kRunFps);
  ASSERT_GT(frames, 0) << "the run never ended";
  // The obstacles took both lives before the chase meter (about 74 s) could end it.
  EXPECT_GT(died, 0);
  EXPECT_LT(died, 70 * kRunFps);
  EXPECT_EQ(healthAtDeath, 0);
  Engine::RunFrames(2);  // the results scene starts and commits the run
  EXPECT_EQ(SaveSystem::saveData2->currentRunGoals, 0);
  const auto [g, s] = Stored();
  EXPECT_GT(g.currentRunScore, 0);
  EXPECT_GE(g.totalCoin, totalCoinBefore + s.collectedCoin)
      << "the results scene adds the run's coins to the total";
  EXPECT_GT(g.totalMetersRun, 0);
}

TEST_F(RunEndTest, WithObstaclesOffTheChaseMeterEndsTheRunAboutSeventyFourSecondsIn) {
  GameLogic& gl = OpenRun();
  gl.obsSpawnerScript->SetEnabled(false);
  gl.StartButton();
  const int died = RunUntil([&] { return gl.gameOver; }, 120 * kRunFps);
  ASSERT_GT(died, 0);
  // 4.45 s of consumables window, then 100 points at 1.44 a second.
  EXPECT_NEAR(died / static_cast<float>(kRunFps), 4.45f + 100 / 1.44f, 0.3f);
  EXPECT_EQ(gl._DeathCause, "Health");
  ASSERT_GT(RunUntil(InFinishScene, 15 * kRunFps), 0);
}

}  // namespace
