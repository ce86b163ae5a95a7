// The end of a run: death with its slow-down and revive offer, the revive, the time-out, the end
// button, the hand-over of the results to the records and the instant exit.
#include <algorithm>

#include "core/SaveSystem.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "core/FinishedRun.h"
#include "engine/scene/SceneManager.h"
#include "core/MissionManager_Script.h"
#include "run/ChasingDanger_Script.h"
#include "run/EmojiBubble_Script.h"
#include "run/GameLogic.h"
#include "run/Penalty_Script.h"
#include "run/PlayerBody_Script.h"
#include "run/Player_Script.h"
#include "run/RunSound.h"
#include "run/Snowball_Script.h"
#include "run/UI_Manager.h"
#include "services/analytics/AnalyticsClient.h"

using namespace engine;

namespace {

constexpr Color kHeartsRefused{1, 0.92156863f, 0.015686275f, 1};
constexpr int kHeart = 2;  // consumable index of the heart


void PlayEffect(const Handle<ParticleEffect>& h, bool on) {
  if (ParticleEffect* p = h.get()) on ? p->Play() : p->Stop();
}

// What a death and a time-out both stop.
void StopTheWorldForEnd(GameLogic& gl) {
  if (auto* c = gl.chasingDanger_Script.get()) c->StopMeter();
  if (auto* body = gl.playerScript_A.get()) body->vulnarable = false;
  gl.gameOver = true;
  gl.gameState = GameState::Pause;
  if (auto* p = gl.player_Script.get()) p->meterCountActive = false;
  gl.speedIncreaseAllowed = false;
  Show(gl.pauseBtn, false);
}

// A rival still holding the ball at the end: the chase is lost without a foul.
void SettleATheftAtTheEnd(GameLogic& gl) {
  if (!gl.rivalHasTheBall) return;
  if (auto* pen = gl.penalty_Script.get()) {
    pen->chaseTimer = 1;
    pen->TackleResult(false, false);
  }
}

}  // namespace

Routine GameLogic::Death(std::string deathCause, std::string methodName, bool abrupt) {
  // A pitfall or a full chase meter during the slow-down of a death or a time-out must not start
  // a second ending: it would offer a second revive and hand the run over twice.
  if (gameOver) {
    Log::Info("Death by " + deathCause + " from " + methodName +
              " ignored: the run is already ending");
    co_return;
  }
  eventManager->criticalMoment = true;
  Snowball_Script* snow = snowballScript.get();
  if (snow) PlayEffect(snow->snowTrail, false);
  if (snow) snow->EndMinigameNow();
  Log::Info(methodName);
  if (deathCause == "YellowCard")
    if (auto* pen = penalty_Script.get()) pen->chaseTimer = 3;
  if (auto* body = playerScript_A.get())
    if (Animator* a = body->charAnim.get()) {
      a->SetBool("Pitfall", abrupt);
      a->SetTrigger("Fail");
    }
  runsound::Play("OhNo1");
  _DeathCause = deathCause;
  speedAtDeath = generalSpeed;
  if ((snow = snowballScript.get())) snow->snowballImmune = true;
  StopTheWorldForEnd(*this);
  // The world slows to a stop: 20 steps, or 3 for a pitfall.
  const float step = abrupt ? generalSpeed / 3 : generalSpeed / 20;
  while (generalSpeed > 0 && step > 0) {
    // Never below 0: a negative speed would scroll the world backwards for a moment.
    generalSpeed = std::max(0.0f, generalSpeed - step);
    co_await WaitForSeconds(0.1f);
  }
  if (auto* p = player_Script.get())
    if (auto* e = p->emojiScript.get()) e->StartCoroutine(e->ShowEmoji("Specific", 17, 2));
  generalSpeed = 0;
  PlayEffect(windParticle, false);
  if (auto* body = playerScript_A.get()) PlayEffect(body->runnigDust, false);
  SettleATheftAtTheEnd(*this);
  co_await WaitForSeconds(1);
  if (reviveChance <= 0) {
    Show(gameOverBox, true);
    StartCoroutine(FinishTheRun(), "FinishTheRun");
    co_return;
  }
  // The revive offer.
  float timeLeft = 5.5f;
  if (Label* l = heartsLeftText.get()) {
    l->color = Color::white();
    l->SetText(std::to_string(SaveSystem::saveData->consumableAmount[kHeart]));
  }
  if (auto* ui = uiManager.get()) ui->StartCoroutine(ui->ShowReviveScreen(), "ShowReviveScreen");
  reviveOffered_ = true;
  for (;;) {
    if (revived) {
      revived = false;
      reviveOffered_ = false;
      StartCoroutine(Revival(reviveType), "Revival");
      co_return;
    }
    timeLeft -= Time::deltaTime;
    if (Image* img = reviverTimerImage.get()) img->SetFill(std::min(1.0f, timeLeft / 5));
    if (timeLeft <= 0) {
      reviveOffered_ = false;
      Show(reviveScreen, false);
      if (auto* ui = uiManager.get()) Show(ui->reviveScreen, false);
      Show(gameOverBox, true);
      StartCoroutine(FinishTheRun(), "FinishTheRun");
      co_return;
    }
    co_await NextFrame{};
  }
}

void GameLogic::ReviveButton(int _RType) {
  // Two presses in one frame (both buttons, a double tap) would each take hearts.
  if (!reviveOffered_ || revived) {
    Log::Info("Revive button ignored: no revive offer is open");
    return;
  }
  const int cost = _RType + 1;
  GameData& g = *SaveSystem::saveData;
  if (g.consumableAmount[kHeart] < cost) {
    if (auto* ui = uiManager.get()) ui->PromptBoxShowsUp(2);
    runsound::Play("Error1");
    if (Label* l = heartsLeftText.get()) {
      l->color = kHeartsRefused;
      GameObject* go = l->gameObject();
      go->transform().localScale = {0, 0, 0};
      Tween::Scale(go, {2, 2, 2}, 0.4f).SetEase(Ease::OutElastic);
      Tween::Scale(go, {1, 1, 1}, 0.4f).SetDelay(0.5f);
    }
    return;
  }
  g.consumableAmount[kHeart] -= cost;
  analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Sink, "Heart", cost, "Grind",
                                       "Revive");
  revived = true;
  reviveType = _RType;
  if (auto* body = playerScript_A.get()) body->vulnarable = false;
  if (_DeathCause == "YellowCard") yellowCards -= 1;
  StartCoroutine(SearchAndDestroyObstacles(), "Sweep");
}

Routine GameLogic::Revival(int type) {
  Show(reviveScreen, false);
  if (auto* ui = uiManager.get()) Show(ui->reviveScreen, false);
  if (auto* body = playerScript_A.get())
    if (Animator* a = body->charAnim.get()) a->SetTrigger("Revive");
  PlayEffect(windParticle, true);
  if (keyId == "Snowball")
    if (auto* snow = snowballScript.get()) PlayEffect(snow->snowTrail, true);
  if (auto* body = playerScript_A.get()) PlayEffect(body->runnigDust, true);
  FlashingScreen(1, true);
  runsound::Play("Upgrade1");
  if (type == 1) {
    if (auto* c = chasingDanger_Script.get()) c->chaseMeterAmount = 0;
    runsound::Play("Powerup1");
    ActivatePowerup(1);
    canDash = true;
    FillingDashMeter(dashMeterMax);
  } else {
    if (auto* c = chasingDanger_Script.get())
      c->chaseMeterAmount = std::min(c->chaseMeterAmount, 50.0f);
  }
  // The speed comes back in about 100 frames.
  while (generalSpeed < speedAtDeath) {
    generalSpeed += speedAtDeath / 100;
    co_await NextFrame{};
  }
  generalSpeed = speedAtDeath;
  health = 1;
  if (auto* c = chasingDanger_Script.get()) c->meterActive = true;
  gameOver = false;
  gameState = GameState::Playing;
  if (auto* p = player_Script.get()) p->meterCountActive = true;
  speedIncreaseAllowed = true;
  Show(pauseBtn, true);
  if (auto* ui = uiManager.get()) ui->UpdateLives();
  if (canSave)
    SaveSystem::SaveTheGame();
  else
    Log::Info("-- SAVING IS OFF --");
  // One more second of safety.
  co_await NextFrame{};
  reviveChance -= 1;
  co_await WaitForSeconds(1);
  if (auto* body = playerScript_A.get()) body->vulnarable = true;
  if (auto* snow = snowballScript.get()) snow->snowballImmune = false;
  eventManager->criticalMoment = false;
}

Routine GameLogic::RunningOutOfTime() {
  if (gameOver) {
    Log::Info("Time-out ignored: the run is already ending");
    co_return;
  }
  StopTheWorldForEnd(*this);
  const float step = generalSpeed / 20;
  while (generalSpeed > 0 && step > 0) {
    generalSpeed = std::max(0.0f, generalSpeed - step);
    co_await WaitForSeconds(0.1f);
  }
  generalSpeed = 0;
  if (auto* body = playerScript_A.get()) {
    if (Animator* a = body->charAnim.get()) a->SetBool("Run", false);
    PlayEffect(body->runnigDust, false);
  }
  PlayEffect(windParticle, false);
  SettleATheftAtTheEnd(*this);
  StartCoroutine(FinishTheRun(), "FinishTheRun");
}

void GameLogic::EndTheRunButton() {
  if (eventManager->criticalMoment || !obstaclesSwitch) {
    if (eventManager->criticalMoment) Log::Info("Critical Moment!");
    runsound::Play("Error1");
    return;
  }
  reviveChance = 0;
  ResumeTheGame();
  if (auto* snow = snowballScript.get()) snow->EndMinigameNow();
  StartCoroutine(RunningOutOfTime(), "RunningOutOfTime");
  Show(pauseMenu, false);
}

void GameLogic::CheckCriticalMomentStatus() {
  Image* img = endTheRunImage.get();
  if (!img) return;
  const size_t entry = (!eventManager->criticalMoment && obstaclesSwitch) ? 0 : 1;
  if (entry < endTheRunSprites.size()) img->sprite = endTheRunSprites[entry];
}

Routine GameLogic::FinishTheRun() {
  // The hand-over adds the run's metres to the totals and a leaderboard score: once per run.
  if (runFinishing_) {
    Log::Info("FinishTheRun ignored: the run's results are already being handed over");
    co_return;
  }
  runFinishing_ = true;
  co_await WaitForSeconds(0.5f);
  GameData& g = *SaveSystem::saveData;
  StableGameData& s = *SaveSystem::saveData2;
  g.currentRunScore = score;
  s.collectedCoin = coinsCollected;
  s.currentRunGoals = goals;
  if (auto* p = player_Script.get()) p->GetFinalMeterValues();
  g.highestGoalsInARun = std::max(g.highestGoalsInARun, goals);
  g.longestRunTime = std::max(g.longestRunTime, currentRunTime);
  float finalWait = 0.5f;
  if (g.activeEventName && *g.activeEventName == "Match") {
    eventManager->SaveTheMatchResult();
    const GameData& gm = *SaveSystem::saveData;
    const int id = gm.matchEventMatchID;
    const int result = id >= 0 && id < static_cast<int>(gm.matchEventMatchResult.size())
                           ? gm.matchEventMatchResult[id]
                           : 0;
    co_await NextFrame{};
    Show(eventManager->startAndResultScreen, true);
    if (Animator* a = eventManager->resultScreenAnim.get()) a->SetInteger("Result", result);
    co_await NextFrame{};
    SaveSystem::saveData->matchEventMatchNews = true;
    if (hasTheBall)
      if (auto* pen = penalty_Script.get()) pen->StopTheRun();
    finalWait = 6.5f;
  }
  // Coins of the last seconds are still in the tracker's batch; count them before the save.
  if (auto* m = MissionManager_Script::instance) {
    m->ProcessTheCoins();
    m->Location(0);
  }
  SaveSystem::SaveTheGame();
  if (auto* m = MissionManager_Script::instance) m->hasTheBall = false;
  co_await WaitForSeconds(finalWait);
  // The results scene commits what this run hands over, once.
  SaveSystem::SaveTheGame();
  SceneManager::LoadScene("FinishScene", FinishedRun{score, coinsCollected, goals});
}

void GameLogic::InstantExit() {
  if (runFinishing_) {
    // The results are already handed over; the results scene pays them out.
    Log::Info("Instant exit ignored: the run is finishing");
    return;
  }
  GameData& g = *SaveSystem::saveData;
  if (g.goalFestStarted) {
    // Only what this run added comes off; a counter never goes below zero.
    g.goalFestNewGoals = std::max(0, g.goalFestNewGoals - goals);
    if (g.goalFestAlertRewardsUnlocked < 30)
      g.goalFestMainMenuGoalCounter = std::max(0, g.goalFestMainMenuGoalCounter - goals);
  }
  coinsCollected = 0;
  rawScore = 0;
  goals = 0;
  if (auto* m = MissionManager_Script::instance) m->ProcessTheCoins();
  GoToSceneButton("MainMenu_Scene");
}
