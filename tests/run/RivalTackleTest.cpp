// Rivals: the theft and its safe seconds, the taunt and the chase with lane changes on real time,
// the tackle meter, the tackle with its foul zone and its four outcomes, cards and the escape.
#include "BallSceneFixture.h"
#include "events/EventsManager_Script.h"
#include "run/RivalPlayerOutfit.h"

using namespace engine;

namespace {

// A sliding rival in `lane`, placed behind the player as the spawner places one.
Rival_Script* SlidingRival(int lane) {
  Prefab tpl = ballscene::RivalTemplate(rundata::Child(rundata::Load("run/ball.json"), "rival"));
  GameLogic& gl = *GameLogic::instance;
  GameObject* r = Instantiate(tpl, {-14, gl.lanesPos[lane].y, 0});
  r->GetComponent<LayerOrder_Script>()->laneID = lane;
  Rival_Script* rs = r->GetComponent<Rival_Script>();
  rs->isSliding = true;
  return rs;
}

}  // namespace

class RivalTest : public BallSceneTest {
 protected:
  // Chased rival in the player's lane with the tackle meter full: a slide opens the tackle.
  Handle<Rival_Script> ChasedRival() {
    Rival_Script* r = RivalWithBall(1);
    Handle<Rival_Script> h(r);
    EXPECT_TRUE(ToTheChase(r));
    FillTackleMeter();
    return h;
  }
  // Slides into the tackle and waits for the foul zone.
  void OpenTackle() {
    Press(KeyCode::A);
    Engine::RunFrames(2);
  }
  // A handle position inside the target, inside or outside the foul zone.
  float AimForFoul(bool foul) {
    Penalty_Script& p = Pen();
    const float fx = (p.foulAreaRange.x + p.foulAreaRange.y) / 2;
    if (foul) return fx;
    const float t = TargetX();
    const float a = t - 45, b = t + 45;
    return std::abs(a - fx) > std::abs(b - fx) ? a : b;
  }
};

TEST_F(RivalTest, SlidingRivalTakesTheBallAndThePlayerIsSafeForSevenSeconds) {
  GameLogic& gl = StartRun();
  gl.GotTheBall(false);
  Engine::RunFrames(30);
  Penalty_Script& p = Pen();
  const float covered = p.distanceMeterFill;
  Handle<Rival_Script> r(SlidingRival(1));
  ASSERT_GT(RunUntil([&] { return gl.rivalHasTheBall; }, 60 * 5), 0);
  EXPECT_FALSE(gl.hasTheBall);
  EXPECT_FALSE(gl.hasTheKey);  // the theft takes the key with the ball
  EXPECT_EQ(gl.keyId, "none");
  EXPECT_TRUE(p.alreadyHadTheBall);
  EXPECT_GT(p.distanceBeforeLosingBall, covered);  // what was covered when the rival struck
  ASSERT_TRUE(r.get());
  EXPECT_TRUE(r->hasTheBall);
  EXPECT_EQ(p.rival_Script.get(), r.get());
  EXPECT_TRUE(tracker->chasing);
  EXPECT_FALSE(gl.playerScript_A->vulnarable);
  EXPECT_FALSE(gl.chasingDanger_Script->meterActive);
  EXPECT_GE(Audio::PlayCount("OhNo1"), 1);
  Engine::RunFrames(7 * 60 - 20);
  EXPECT_FALSE(gl.playerScript_A->vulnarable);
  Engine::RunFrames(25);
  EXPECT_TRUE(gl.playerScript_A->vulnarable);
  EXPECT_TRUE(gl.chasingDanger_Script->meterActive);
}

TEST_F(RivalTest, SpawnerBringsInTheRivalWithTheBallAndSlidingRivals) {
  GameLogic& gl = StartRun();
  ObstacleSpawner_Script& spawner = *gl.obsSpawnerScript.get();
  gl.rivalWithBallChance = 100;  // the ball always comes with a rival
  spawner.SpawnBallKeyItem();
  Engine::Step();
  auto rivals = World::Get().FindObjectsOfType<Rival_Script>();
  ASSERT_EQ(rivals.size(), 1u);
  EXPECT_TRUE(rivals[0]->hasTheBall);
  EXPECT_FALSE(rivals[0]->isSliding);
  EXPECT_TRUE(gl.rivalHasTheBall);
  EXPECT_EQ(rivals[0]->gameObject()->name, "Rival(Clone)");

  // A sliding-rival attack while the player carries the ball.
  Destroy(rivals[0]->gameObject());
  gl.rivalHasTheBall = false;
  gl.GotTheBall(false);
  spawner.StartCoroutine(spawner.SpawnSlidingRival(), "SpawnSlidingRival");
  ASSERT_GT(RunUntil([] {
              for (Rival_Script* r : World::Get().FindObjectsOfType<Rival_Script>())
                if (r->isSliding) return true;
              return false;
            },
            60 * 5),
            0);
}

TEST_F(RivalTest, DashDuringTheChaseBringsTheRivalBack) {
  GameLogic& gl = StartRun();
  Rival_Script* raw = RivalWithBall(1);
  Handle<Rival_Script> r(raw);
  ASSERT_TRUE(ToTheChase(raw));
  gl.Dash();
  ASSERT_GT(RunUntil([&] { return r->speed == r->speedDuringPlayerDash; }, 60), 0);
  ASSERT_GT(RunUntil([&] { return r->speed != r->speedDuringPlayerDash; }, 60 * 3), 0);
  EXPECT_FLOAT_EQ(r->speed, -0.6f);
}

TEST_F(RivalTest, SlidingRivalTakesNothingFromAPlayerWithoutTheBall) {
  GameLogic& gl = StartRun();
  Handle<Rival_Script> r(SlidingRival(1));
  Engine::RunFrames(60 * 4);
  EXPECT_FALSE(gl.rivalHasTheBall);
  if (Rival_Script* rs = r.get()) {
    EXPECT_FALSE(rs->hasTheBall);
  }
}

TEST_F(RivalTest, SlidingRivalsVanishWhileRivalsAreBarred) {
  GameLogic& gl = StartRun();
  Handle<Rival_Script> r(SlidingRival(0));
  Engine::RunFrames(5);
  gl.eventManager->noRivalAllowed = true;
  Engine::RunFrames(20);
  EXPECT_EQ(r.get(), nullptr);
}

TEST_F(RivalTest, RestoreAfterATheftStaysOffOnceTheRunHasEnded) {
  GameLogic& gl = StartRun();
  RivalWithBall(2);
  Engine::RunFrames(30);
  ASSERT_TRUE(gl.rivalHasTheBall);
  gl.gameOver = true;
  Engine::RunFrames(8 * 60);
  EXPECT_FALSE(gl.playerScript_A->vulnarable);
  EXPECT_FALSE(gl.chasingDanger_Script->meterActive);
}

TEST_F(RivalTest, RivalTauntsRunsAwayAndIsChasedAtTheRightEdge) {
  GameLogic& gl = StartRun();
  Rival_Script* raw = RivalWithBall(0);
  Handle<Rival_Script> r(raw);
  ASSERT_GT(RunUntil([&] { return r->reachedCenter; }, 60 * 10), 0);
  EXPECT_GE(r->transform().position().x, 0);
  const bool obstaclesDuringTaunt = gl.obstaclesSwitch;
  Engine::RunFrames(40);
  EXPECT_TRUE(Log::Contains("CATCH ME IF YOU CAN!"));
  EXPECT_TRUE(r->emojiBubble->activeSelf());
  const float x = r->transform().position().x;
  Engine::RunFrames(30);
  EXPECT_FLOAT_EQ(r->transform().position().x, x);  // stands still while it taunts
  ASSERT_TRUE(ToTheChase(raw));
  EXPECT_EQ(gl.obstaclesSwitch, !obstaclesDuringTaunt);  // switched back on after the taunt
  Penalty_Script& p = Pen();
  EXPECT_TRUE(p.chasing);
  EXPECT_TRUE(p.chaseTimerSwitch);
  EXPECT_FLOAT_EQ(p.chaseTimer, p.chaseTimerAmount);
  EXPECT_TRUE(r->tackleArea->activeSelf());
  EXPECT_TRUE(r->rivalCanvas->activeSelf());
  EXPECT_TRUE(Log::Contains("TIME TO GET THE BALL BACK!"));
  // Held between -6.3 and 10 while chased.
  Engine::RunFrames(120);
  EXPECT_LE(r->transform().position().x, 10.0f + 1e-4f);
  EXPECT_GE(r->transform().position().x, -6.3f - 1e-4f);
}

TEST_F(RivalTest, LaneChangesKeepTheirPaceOnRealTimeAndTheTackleAreaFollowsTheLane) {
  GameLogic& gl = StartRun();
  Rival_Script* raw = RivalWithBall(1);
  Handle<Rival_Script> r(raw);
  ASSERT_TRUE(ToTheChase(raw));
  Time::timeScale = 0.5f;
  const int lane = r->layerOrder_Script->laneID;
  const int frames = static_cast<int>(r->laneChangeTimeRange.x * 60);
  Engine::RunFrames(frames - 3);
  EXPECT_EQ(r->layerOrder_Script->laneID, lane);
  Engine::RunFrames(4);
  EXPECT_NE(r->layerOrder_Script->laneID, lane);
  Engine::Step();
  EXPECT_EQ(r->tackleCollider->enabled(), r->layerOrder_Script->laneID == gl.activeLane);
  // It arrives at its lane's height.
  const int newLane = r->layerOrder_Script->laneID;
  Engine::RunFrames(60);
  EXPECT_NEAR(r->transform().position().y, gl.lanesPos[newLane].y, 1e-3f);
  Time::timeScale = 1;
}

TEST_F(RivalTest, LaneChangesDuringAPauseEndInOneLaneAfterTheResume) {
  GameLogic& gl = StartRun();
  Rival_Script* raw = RivalWithBall(1);
  Handle<Rival_Script> r(raw);
  ASSERT_TRUE(ToTheChase(raw));
  gl.PauseTheGame();
  // The lane-change clock keeps real time behind the pause menu: two changes are asked for, to
  // different lanes; only the last may pull the rival once the game goes on.
  Engine::RunFrames(static_cast<int>(r->laneChangeTimeRange.x * 60 * 2.3f));
  gl.ResumeTheGame();
  Engine::RunFrames(50);
  const int lane = r->layerOrder_Script->laneID;
  EXPECT_NEAR(r->transform().position().y, gl.lanesPos[lane].y, 1e-3f);
}

TEST_F(RivalTest, TackleMeterFillsInTheAreaHoldsThenDrainsOutside) {
  StartRun();
  Rival_Script* raw = RivalWithBall(1);
  ASSERT_TRUE(ToTheChase(raw));
  Penalty_Script& p = Pen();
  p.inTackleArea = true;
  Engine::RunFrames(30);
  EXPECT_NEAR(p.tackleMeterAmount, p.tackleMeterRate * 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(raw->tackleBarJuice->fillAmount, p.tackleMeterAmount);
  FillTackleMeter();
  EXPECT_TRUE(p.canTackle);
  EXPECT_TRUE(p.tackleMiniGame);
  p.inTackleArea = false;
  Engine::Step();
  EXPECT_FALSE(p.tackleMiniGame);
  const float held = p.tackleMeterAmount;
  Engine::RunFrames(static_cast<int>(p.tackleAreaLeaveTime * 60) - 2);
  EXPECT_FLOAT_EQ(p.tackleMeterAmount, held);
  Engine::RunFrames(30);
  EXPECT_LT(p.tackleMeterAmount, held);
  EXPECT_FALSE(p.canTackle);
}

TEST_F(RivalTest, PlayerInTheRivalsLaneMeetsItsTackleArea) {
  GameLogic& gl = StartRun();
  Rival_Script* raw = RivalWithBall(1);
  Handle<Rival_Script> r(raw);
  ASSERT_TRUE(ToTheChase(raw));
  // A dash brings the rival back toward the player.
  r->StartCoroutine(r->PlayerIsDashing(), "PlayerIsDashing");
  EXPECT_FLOAT_EQ(r->speed, r->speedDuringPlayerDash);
  r->laneChangeTimer = 100;  // keep it in the player's lane
  ASSERT_GT(RunUntil([&] { return Pen().inTackleArea; }, 130), 0);
  EXPECT_EQ(gl.activeLane, r->layerOrder_Script->laneID);
  ASSERT_GT(RunUntil([&] { return r->speed != r->speedDuringPlayerDash; }, 130), 0);
  EXPECT_FLOAT_EQ(r->speed, -0.6f);  // back after 2 s
}

TEST_F(RivalTest, TackleWonGivesTheBallBackWithAHeadStart) {
  GameLogic& gl = StartRun();
  ActivateMission(14, 2, 5);  // retrieve the ball
  Handle<Rival_Script> r = ChasedRival();
  Penalty_Script& p = Pen();
  p.alreadyHadTheBall = true;
  p.distanceBeforeLosingBall = 40;
  OpenTackle();
  ASSERT_TRUE(p.tackle);
  EXPECT_FLOAT_EQ(Time::timeScale, 0.15f);
  EXPECT_TRUE(gl.eventManager->criticalMoment);
  EXPECT_EQ(p.requiredScore, 1);
  EXPECT_FLOAT_EQ(r->speed, 0);
  EXPECT_FALSE(p.chaseTimerSwitch);
  EXPECT_TRUE(p.sweetspotImages[1]->activeSelf());
  EXPECT_FALSE(p.sweetspotImages[0]->activeSelf());
  EXPECT_TRUE(p.yellowCardsSignsObj->activeSelf());
  EXPECT_FALSE(p.scoresMarksObj->activeSelf());
  EXPECT_FLOAT_EQ(p.gateIconSize, 1);
  EXPECT_TRUE(p.foulArea->activeSelf());
  EXPECT_NEAR(p.foulAreaRange.y - p.foulAreaRange.x, 2 * p.foulAreaLimit, 1e-3f);
  EXPECT_FALSE(gl.player_Script->inputAllowed);

  HoldHandleAt(AimForFoul(false));
  Press(KeyCode::Space);
  EXPECT_TRUE(gl.hasTheBall);
  EXPECT_FALSE(gl.rivalHasTheBall);
  EXPECT_EQ(gl.yellowCards, 0);
  EXPECT_FALSE(p.tackle);
  EXPECT_EQ(SaveSystem::saveData->totalBallRetrieves, 1);
  EXPECT_EQ(SaveSystem::saveData2->firstInt[2], 1);
  EXPECT_FALSE(gl.eventManager->criticalMoment);
  EXPECT_TRUE(gl.player_Script->inputAllowed);
  EXPECT_FALSE(gl.playerScript_A->vulnarable);  // blinking after the tackle
  // The new approach starts 20 % in, plus half of what was covered before the theft.
  EXPECT_FLOAT_EQ(p.distanceMeterFill, 260 * 0.2f + 20);
  ASSERT_TRUE(r.get());
  EXPECT_FALSE(r->beingChased);
  ASSERT_GT(RunUntil([&] { return !r.get(); }, 60 * 5), 0);  // it fell behind and was removed
}

TEST_F(RivalTest, TackleLostByTimeOutLetsTheRivalSprintAway) {
  GameLogic& gl = StartRun();
  Handle<Rival_Script> r = ChasedRival();
  Penalty_Script& p = Pen();
  OpenTackle();
  ASSERT_TRUE(p.tackle);
  p.inTackleArea = false;  // the meter holds a while outside the area
  const float chaseLeft = p.chaseTimer;
  Engine::RunFrames(5 * 60 - 4);
  EXPECT_TRUE(p.tackle);
  Engine::RunFrames(3);
  EXPECT_FALSE(p.tackle);
  EXPECT_FALSE(p.shootingBarActive);
  EXPECT_NEAR(p.tackleMeterAmount, 0.5f, 0.01f);  // then draining again outside the area
  EXPECT_FLOAT_EQ(r->speed, -0.6f * 15);  // its speed back, sprinting
  EXPECT_TRUE(p.chaseTimerSwitch);
  EXPECT_NEAR(p.chaseTimer, chaseLeft, 0.05f);  // the chase clock resumes where it stopped
  EXPECT_TRUE(gl.rivalHasTheBall);
  EXPECT_GE(Audio::PlayCount("Button2"), 1);
  EXPECT_FALSE(gl.eventManager->criticalMoment);
  EXPECT_TRUE(gl.player_Script->inputAllowed);
  ASSERT_GT(RunUntil([&] { return r->speed == -0.6f; }, 60 * 4), 0);
}

TEST_F(RivalTest, FouledTwiceIsARedCardThatEndsTheRunCleanly) {
  GameLogic& gl = StartRun();
  ASSERT_EQ(gl.yellowCardsLimit, 2);
  Handle<Rival_Script> first = ChasedRival();
  Penalty_Script& p = Pen();
  OpenTackle();
  HoldHandleAt(AimForFoul(true));
  Press(KeyCode::Space);
  EXPECT_EQ(gl.yellowCards, 1);
  EXPECT_TRUE(Log::Contains("--BE CAREFUL!--"));
  EXPECT_EQ(p.yellowCardsRenderers[0]->sprite, p.yellowCardsSprites[1]);
  ASSERT_GT(RunUntil([&] { return gl.hasTheBall; }, 60 * 3), 0);  // a foul still wins the ball
  EXPECT_FALSE(gl.gameOver);

  p.StopTheRun();
  Engine::RunFrames(60 * 2);
  Handle<Rival_Script> second = ChasedRival();
  OpenTackle();
  ASSERT_TRUE(p.tackle);
  HoldHandleAt(AimForFoul(true));
  Press(KeyCode::Space);
  EXPECT_EQ(gl.yellowCards, 2);
  EXPECT_TRUE(Log::Contains("--RED CARD!--"));
  EXPECT_TRUE(gl.gameOver);
  EXPECT_EQ(gl._DeathCause, "YellowCard");
  Engine::RunFrames(90);  // the 0.15 s of the red card, at slow motion
  EXPECT_FALSE(gl.hasTheBall);  // the red card's tackle counts as lost
  EXPECT_TRUE(gl.rivalHasTheBall);
  // A run end settles the chase once more; neither result brings the dead run back.
  p.TackleResult(false, false);
  Engine::RunFrames(6 * 60);
  EXPECT_FALSE(gl.player_Script->inputAllowed);
  EXPECT_FALSE(gl.playerScript_A->vulnarable);
  EXPECT_TRUE(gl.eventManager->criticalMoment);
  EXPECT_FALSE(gl.pauseBtn->activeSelf());
}

TEST_F(RivalTest, RedCardPressedBehindThePauseMenuKeepsTheRunEndedOnResume) {
  GameLogic& gl = StartRun();
  gl.yellowCards = gl.yellowCardsLimit - 1;
  Handle<Rival_Script> r = ChasedRival();
  OpenTackle();
  gl.PauseTheGame();
  HoldHandleAt(AimForFoul(true));
  Press(KeyCode::Space);
  ASSERT_TRUE(gl.gameOver);
  gl.ResumeTheGame();
  EXPECT_EQ(gl.gameState, GameState::Pause);
  EXPECT_FALSE(gl.player_Script->meterCountActive);
  Engine::RunFrames(60 * 5);
  EXPECT_EQ(gl.gameState, GameState::Pause);
  EXPECT_FALSE(gl.player_Script->inputAllowed);
}

TEST_F(RivalTest, FoulAtTheLastMomentIsSettledOnce) {
  GameLogic& gl = StartRun();
  Handle<Rival_Script> r = ChasedRival();
  Penalty_Script& p = Pen();
  OpenTackle();
  // Press in the foul zone with a quarter of a real second left: the foul's 0.15 s of game
  // time outlasts the tackle clock.
  Engine::RunFrames(5 * 60 - 20);
  HoldHandleAt(AimForFoul(true));
  Press(KeyCode::Space);
  ASSERT_TRUE(p.settlingTackle());
  const int losses = Audio::PlayCount("Button2");
  Engine::RunFrames(30);
  EXPECT_TRUE(Log::Contains("Tackle already being settled"));
  ASSERT_GT(RunUntil([&] { return !p.settlingTackle(); }, 120), 0);
  EXPECT_EQ(Audio::PlayCount("Button2"), losses);  // no lost branch
  EXPECT_TRUE(gl.hasTheBall);
  EXPECT_EQ(gl.yellowCards, 1);
  EXPECT_NE(p.tackleMeterAmount, 0.5f);
}

TEST_F(RivalTest, ChaseClockRunningOutLetsTheRivalEscape) {
  GameLogic& gl = StartRun();
  Rival_Script* raw = RivalWithBall(0);
  Handle<Rival_Script> r(raw);
  ASSERT_TRUE(ToTheChase(raw));
  Penalty_Script& p = Pen();
  p.alreadyHadTheBall = true;
  p.distanceBeforeLosingBall = 30;
  p.chaseTimer = 0.05f;
  Engine::RunFrames(5);
  EXPECT_FALSE(p.chasing);
  EXPECT_TRUE(r->chaseWon);
  EXPECT_FLOAT_EQ(r->speed, -5);
  EXPECT_FALSE(p.alreadyHadTheBall);
  EXPECT_FLOAT_EQ(p.distanceBeforeLosingBall, 0);
  ASSERT_GT(RunUntil([&] { return !gl.rivalHasTheBall; }, 60 * 3), 0);
  EXPECT_FALSE(tracker->chasing);
  Engine::RunFrames(70);
  EXPECT_EQ(r.get(), nullptr);
}

TEST_F(RivalTest, RivalKitTakesTheCountryColoursInAMatchAndTheDefaultsOtherwise) {
  GameLogic& gl = StartRun();
  auto* events = GameObject::Create("Events")->AddComponent<EventsManager_Script>();
  gl.eventManager = events;
  Engine::Step();  // its start draws a default kit; this test sets its own
  events->countriesShirtColor = {{0, 0, 1, 1}, {0, 1, 0, 1}};
  events->countriesPantsColor = {{0, 0, 0, 1}, {1, 1, 0, 1}};
  events->countriesSocksColor = {{1, 0, 1, 1}, {0, 1, 1, 1}};
  events->rivalDefaultColors = {{1, 0, 0, 1}, {1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}};
  events->rivalDefaultOutfitColors = {2, 1, 0};
  SaveSystem::saveData->activeEventName = "Match";
  SaveSystem::saveData->matchEventMatchID = 0;
  SaveSystem::saveData->rivalTeamsFlagID[0] = 1;
  Rival_Script* matchRival = RivalWithBall(0);
  Engine::RunFrames(2);
  RivalPlayerOutfit* kit = matchRival->outfitScript.get();
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(kit->shirt[0]->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(kit->Pants[0]->color, (Color{1, 1, 0, 1}));
  EXPECT_EQ(kit->socks[1]->color, (Color{0, 1, 1, 1}));
  EXPECT_EQ(kit->shoes[0]->sprite, kit->shoes[1]->sprite);

  // A country the tables do not hold (a damaged save) falls back to the default kit.
  SaveSystem::saveData->rivalTeamsFlagID[0] = 57;
  Rival_Script* damaged = SlidingRival(2);
  Engine::RunFrames(2);
  EXPECT_EQ(damaged->outfitScript->shirt[0]->color, (Color{0.5f, 0.5f, 0.5f, 1}));

  SaveSystem::saveData->activeEventName = "Daily";
  Rival_Script* daily = SlidingRival(1);
  Engine::RunFrames(2);
  EXPECT_EQ(daily->outfitScript->shirt[0]->color, (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(daily->outfitScript->Pants[0]->color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(daily->outfitScript->socks[0]->color, (Color{1, 0, 0, 1}));
}
