/*
 * Drives a run from scene load onwards. Start loads the save, applies the tuning and leaves the
 * state at Pause; StartButton launches StartTheGame, which plays a lead-in and then switches to
 * Playing. From there Update adds score and raises the speed in steps, while repeating observers
 * count playing time and pass progress to the missions. gameState gates these counters, and the
 * two SaveSystem records carry settings and progress between the methods and from run to run.
 */
#include "run/GameLogic.h"

#include <algorithm>
#include <cmath>

#include "core/SaveSystem.h"
#include "run/RunSound.h"
#include "engine/scene/Singletons.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "services/analytics/AnalyticsClient.h"
#include "core/MissionManager_Script.h"
#include "run/Camera_Script.h"
#include "run/ChasingDanger_Script.h"
#include "run/Environment_Script.h"
#include "run/Joystick.h"
#include "run/ObstacleSpawner_Script.h"
#include "run/PlayerBody_Script.h"
#include "run/Player_Script.h"
#include "run/TutorialManager_Script.h"
#include "run/UI_Manager.h"

using namespace engine;

GameLogic* GameLogic::instance = nullptr;

namespace {


// A data folder that never went through the start scene (a run opened directly, as tests and the
// headless demo do) holds empty records: a run on them has no speed and no lives.
void EnsureStartupRecords() {
  if (SaveSystem::saveData2->stableDataIsSet) return;
  Log::Warning("No start-up records in this data folder: writing the first-run values");
  SaveSystem::ResetAllData2();
  SaveSystem::saveData2->stableDataIsSet = true;
  SaveSystem::ResetAllData();
  SaveSystem::SaveTheGame();
}

}  // namespace

void GameLogic::Awake() {
  engine::SetSingleton(instance, this);
  RunControllerLink::SetCurrent(this);
  // Later calls use eventManager without a null check, so it has to point at something from here
  // on.
  if (!eventManager) eventManager = &fallbackEvents_;
}

void GameLogic::OnDestroy() {
  // Cleared only while it still points here, so a GameLogic that has already taken over the slot
  // keeps it. The mission manager's link below is guarded in the same way.
  if (instance == this) instance = nullptr;
  RunControllerLink::ClearCurrent(this);
  if (auto* m = MissionManager_Script::instance; m && m->mainSceneScrpt.get() == this)
    m->mainSceneScrpt = nullptr;
}

void GameLogic::Start() {
  sceneName = SceneManager::activeSceneName();
  Show(dashMeterObj, false);
  Show(livesDisplay, false);
  // The scale is static and PauseTheGame sets it to 0, so a scene reloaded from a pause could
  // otherwise begin frozen.
  Time::timeScale = 1;
  // Loading comes first: the records check reads the loaded flag, and the setup below reads the
  // records.
  SaveSystem::LoadTheGame();
  EnsureStartupRecords();
  GameData& g = *SaveSystem::saveData;
  StableGameData& s = *SaveSystem::saveData2;
  if (auto* env = environmentScript.get()) env->GrassAndWeatherSwitch();
  AspectRatioManager();
  CharacterTalentCheck();
  ControlMethod();
  // A save file or a cloud copy may hold values the panel would refuse: this run uses the
  // first-run value in their place and the record keeps what it holds.
  const RunTuning tuning = AcceptedRunTuning(g, s);
  if (auto* body = playerScript_A.get()) {
    body->jumpPauseDuration = tuning.stable.jumpPauseDuration;
    body->gravity = tuning.stable.gravity;
    body->jumpPower = tuning.stable.jumpPower;
  }
  // AspectRatioManager has to run before this, since it picks the size for the current screen.
  if (Camera::main) Camera::main->orthographicSize = s.cameraPlaySize;
  if (auto* body = playerScript_A.get()) body->SetSelectedCharacter();
  UsingFinalizedData(useFinalizedData, tuning);
  g.scoreLastChance = false;
  UpdateConsumablesInfo();
  if (auto* ui = uiManager.get()) ui->SettingCameraStartingValues();
  if (auto* p = windParticle.get()) p->Stop();
  if (auto* p = speedParticle.get()) p->Stop();
  // Only the state says pause here; the time scale stays 1, so the lead-in can run. Score, speed
  // and playing time stand still until StartTheGame sets Playing.
  gameState = GameState::Pause;
  engine::SetText(totalCoinText, std::to_string(g.totalCoin));
  engine::SetText(totalGemText, std::to_string(g.totalGem));
  timer = speedIncraseInterval;
  engine::SetText(scoreText, std::to_string(score));
  const bool anthem = g.selectedCharacterName &&
                      (*g.selectedCharacterName == "Kestrin" || *g.selectedCharacterName == "Dovano");
  if (anthem) {
    runsound::Play("Anthemora", 1, 0.15f);
    runsound::Stop("Music1");
  } else {
    // All listed tracks are stopped before one is picked, so a track left from an earlier run does
    // not play under the new one.
    for (const std::string& m : musicNames) runsound::Stop(m);
    if (!musicNames.empty())
      runsound::Play(musicNames[Random::Range(0, static_cast<int>(musicNames.size()))], 1, 0.12f);
    runsound::Stop("Anthemora");
  }
  MissionsReleatedStuff();
  InvokeRepeating("PulsingAlertSigns", [this] { PulsingAlertSigns(); }, 1, 1);
  InvokeRepeating("ScoreCoinAndMeterObserver", [this] { ScoreCoinAndMeterObserver(); }, 1, 5);
  // A credit left by a process that ended before its match run began, or one that outlived its
  // event, plays an ordinary run instead of writing a result into an event that is over.
  if (g.matchEventCredit == 1 && (!g.matchEventStarted || g.matchEventMatchesFinished > 2)) {
    Log::Warning("Stale match credit cleared: the event is not running");
    g.matchEventCredit = 0;
    SaveSystem::SaveTheGame();
  }
  if (g.matchEventCredit == 1) {
    g.activeEventName = "Match";
    Show(instantExitBTN, false);
    eventManager->SetupSelectedEvent("Match");
  } else {
    g.activeEventName = "Daily";
    if (s.autoPlay) StartButton();
  }
  StartCoroutine(BlockingInteraction(), "BlockingInteraction");
  // Without a passed tutorial this repeat is not set up, so such a run adds neither playing time
  // nor a session through it.
  if (g.tutorialPassed)
    InvokeRepeating("PlayingTimeObserver", [this] { PlayingTimeObserver(); }, 1, 1);
}

void GameLogic::Update() {
  ScoreCounter();
  const StableGameData& s = *SaveSystem::saveData2;
  // Test keys act only with the developer tools on; play keys belong to the player.
  if (s.developerTools) {
    if (Input::GetKeyDown(KeyCode::Q)) obstaclesSwitch = !obstaclesSwitch;
    if (Input::GetKeyDown(KeyCode::L)) SaveSystem::SaveTheGame();
    if (Input::GetKeyDown(KeyCode::X)) StartCoroutine(SearchAndDestroyObstacles(), "Sweep");
    if (Input::GetKeyDown(KeyCode::G)) {
      GameData& g = *SaveSystem::saveData;
      goals += 1;
      g.goalFestNewGoals += 1;
      if (g.goalFestAlertRewardsUnlocked < 30) g.goalFestMainMenuGoalCounter += 1;
    }
    if (Input::GetKeyDown(KeyCode::R)) SceneRestart();
  }
  ManagingGameSpeed();
}

// ---------------------------------------------------------------- scene start helpers

void GameLogic::AspectRatioManager() {
  struct Row {
    float ratio, play, menu;
  };
  static constexpr Row rows[] = {{2.44f, 5.5f, 3.0f}, {2.33f, 5.7f, 3.0f}, {2.22f, 6.0f, 3.0f},
                                 {2.16f, 6.1f, 3.2f}, {2.11f, 6.25f, 3.2f}, {2.0f, 6.5f, 3.3f},
                                 {1.77f, 7.5f, 3.3f}, {1.6f, 8.0f, 4.0f},   {1.45f, 9.0f, 4.5f}};
  const float aspect = Camera::main ? Camera::main->aspect() : 0.0f;
  StableGameData& s = *SaveSystem::saveData2;
  // The rows run from the widest screen to the narrowest and the first match wins: an aspect of
  // 2.2 fails 2.44, 2.33 and 2.22 and takes the 2.16 row, play size 6.1. Below 1.45, or without a
  // camera, the saved sizes stay.
  for (const Row& r : rows) {
    if (aspect >= r.ratio) {
      s.cameraPlaySize = r.play;
      s.cameraMenuSize = r.menu;
      break;
    }
  }
  SaveSystem::SaveTheGame();
}

void GameLogic::ControlMethod() {
  const bool full = SaveSystem::saveData2->fullSwipeControl;
  if (auto* j = joystickBoth.get()) j->gameObject()->SetActive(full);
  if (auto* j = joystickVertical.get()) j->gameObject()->SetActive(!full);
  if (auto* p = player_Script.get()) {
    // The player reads the stick assigned here, so it must be the one just made active; full swipe
    // control also gets twice the dead zone.
    p->joystick = full ? joystickBoth : joystickVertical;
    p->joystickDeadzoneValue = full ? 0.2f : 0.1f;
  }
}

void GameLogic::UsingFinalizedData(bool use, const RunTuning& tuning) {
  // With the switch off, the values set in the scene stay in force. With it on, they are replaced
  // from the accepted tuning, not from the raw records, so a refused value does not reach the run.
  if (!use) return;
  const StableGameData& s = tuning.stable;
  const GameData& g = tuning.player;
  if (auto* c = chasingDanger_Script.get()) c->meterDecreaseRate = s.chasingDangerSpeed;
  yellowCardsLimit = s.yellowCardLimit;
  keySpawnTime = s.keyItemSpawnTime;
  keyItemAppearChance = s.keyItemAppearChance;
  rivalWithBallChance = s.rivalWithBallChance;
  boosterSpawnTime = s.boosterSpawnTime;
  // Talents are applied while copying: talent 15 raises the booster chance here, and talent 2
  // lowers the dash meter's maximum below. The records themselves are not changed.
  boosterAppearChance = s.boosterAppearChance + (g.talentID == 15 ? s.talentPowerupsChance : 0);
  generalSpeedMax = s.generalSpeedMax;
  generalSpeedMin = s.generalSpeedMin;
  speedIncraseInterval = s.speedIncraseInterval;
  diffLevelSpeedIncrease = s.diffLevelSpeedIncrease;
  speedIncreaseAmount = s.speedIncreaseAmount;
  obstacleRewardChance = s.obstacleRewardChance;
  health = s.health;
  reviveChance = s.reviveChance;
  if (auto* p = player_Script.get()) p->laneSwitchSpeed = s.laneSwitchSpeed;
  dashMeterMax = g.dashMeterMax - (g.talentID == 2 ? s.talentDashMeterDiscount : 0);
  testMode = g.testMode;
}

void GameLogic::MissionsReleatedStuff() {
  if (auto* m = MissionManager_Script::instance) {
    m->mainSceneScrpt = this;
    m->goalCount = 0;
    m->dashing = false;
  }
  StableGameData& s = *SaveSystem::saveData2;
  // The smallest of the three counts bounds the loop, so neither list is read past its end. Slots
  // marked oneRun start again from 0 with this run; the others keep their value.
  const int slots = std::min({SaveSystem::saveData->missionsPerDay, static_cast<int>(s.oneRun.size()),
                              static_cast<int>(s.firstInt.size())});
  for (int i = 0; i < slots; ++i)
    if (s.oneRun[i]) s.firstInt[i] = 0;
}

Routine GameLogic::BlockingInteraction() {
  Show(touchBlocker, true);
  co_await WaitForSeconds(0.6f);
  Show(touchBlocker, false);
}

// ---------------------------------------------------------------- start of the run

void GameLogic::StartButton() {
  // The start button, auto-play and a match run can all ask; the run starts once.
  if (runStarted_) {
    Log::Info("StartButton: the run has already started");
    return;
  }
  runStarted_ = true;
  // While this is off, DailyEventTimeChecker does not activate a daily event.
  canRestartDailyEvent = false;
  StartCoroutine(StartTheGame(), "StartTheGame");
  if (auto* ui = uiManager.get()) {
    ui->MoveUiElementsInPosition();
    ui->UpdateJumpSettings();
  }
  for (int i = 0; i < 4 && i < static_cast<int>(mainMenuElements.size()); ++i)
    Show(mainMenuElements[i], false);
  if (mainMenuElements.size() > 4) Show(mainMenuElements[4], true);
  if (SaveSystem::saveData2->developerTools) {
    for (auto& t : bypassingTools) Show(t, true);
    Show(pauseMenuButtons, false);
  } else {
    for (auto& t : bypassingTools) Show(t, false);
  }
}

// Plays the lead-in, then sets up and opens the run. After the tutorial the buttons take three
// waits of 0.15 s and then 4 s pass, 4.45 s in all; in the tutorial it is 0.4 s and 4 s, 4.4 s in
// all.
Routine GameLogic::StartTheGame() {
  if (auto* ui = uiManager.get()) ui->SettingCameraPlayViewValues(0.03f, 2.5f);
  if (SaveSystem::saveData->tutorialPassed) {
    // Buttons 1 to 3 are shrunk before entry 0 is shown on the first pass below, so they are not
    // seen at full size before they pop in one by one.
    for (size_t i = 1; i < consumablesButtons.size() && i <= 3; ++i)
      if (GameObject* b = consumablesButtons[i].get()) b->transform().localScale = {0, 0, 0};
    for (size_t i = 1; i <= 3; ++i) {
      co_await WaitForSeconds(0.15f);
      if (i == 1 && !consumablesButtons.empty()) Show(consumablesButtons[0], true);
      if (i < consumablesButtons.size())
        if (GameObject* b = consumablesButtons[i].get())
          Tween::Scale(b, {1, 1, 1}, 0.4f).SetEase(Ease::OutElastic);
      runsound::Play("Pop1");
    }
    co_await WaitForSeconds(4);
  } else {
    co_await WaitForSeconds(0.4f);
    co_await WaitForSeconds(4);
  }

  GameData& g = *SaveSystem::saveData;
  const StableGameData& s = *SaveSystem::saveData2;
  if (auto* t = tutorialManager.get()) t->CheckTutorialStatus();
  if (!consumablesButtons.empty()) Show(consumablesButtons[0], false);
  if (powerupsDurationBonus > 0)
    analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Sink, "Watch",
                                         powerupsDurationBonus, "Grind", "PowerupsExtraTime");
  if (multiplierDurationBonus > 0)
    analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Sink, "Multiplier",
                                         multiplierDurationBonus, "Grind", "ExtraScore");
  Show(livesDisplay, true);
  FinalizingPowerupsDuration();
  // Players with more than 15 sessions and 600 counted seconds meet the first speed step after 4
  // s. This shortens the first wait only; ManagingGameSpeed reloads the timer from the interval.
  timer = (g.gameSessions > 15 && g.playingTime > 600) ? 4.0f : speedIncraseInterval;
  obstaclesSwitch = true;
  if (auto* m = MissionManager_Script::instance) m->Location(1);
  // No wait follows this line, so the rest of the setup is done before the next Update sees
  // Playing.
  gameState = GameState::Playing;
  if (auto* p = player_Script.get()) p->meterCountActive = true;
  generalSpeed = generalSpeedMin;
  if (auto* body = playerScript_A.get()) {
    if (auto* a = body->charAnim.get()) a->SetBool("Run", true);
    if (auto* d = body->runnigDust.get()) d->Play();
  }
  // The speed lines are the dash's alone; running starts only the wind.
  if (auto* p = windParticle.get()) p->Play();
  speedIncreaseAllowed = true;
  if (auto* c = chasingDanger_Script.get()) c->meterActive = true;
  if (auto* p = player_Script.get()) p->InputPermit(true);
  for (auto& j : joysticks) Show(j, true);
  if (!g.tutorialPassed) {
    StartCoroutine(SearchAndDestroyObstacles(), "Sweep");
  } else if (!s.fullSwipeControl) {
    if (auto* body = playerScript_A.get()) {
      Show(body->jumpButton, true);
      Show(body->slideButton, true);
    }
  }
  if (g.activeEventName && *g.activeEventName == "Match") {
    eventManager->StartTheMatch();
    // The credit is spent only once the match has begun, and the save below records it. A process
    // that ends during the lead-in leaves the credit for Start to judge next time.
    g.matchEventCredit = 0;
  }
  SaveSystem::SaveTheGame();
}

// ---------------------------------------------------------------- per frame

void GameLogic::ScoreCounter() {
  if (gameState != GameState::Playing) return;
  // With a tutorial manager present, no score is added before its step 6.
  if (auto* t = tutorialManager.get(); t && t->tutorialStep < 6) return;
  // The multiplier is a percentage on top of the speed: speed 10 with 20 percent gives 10 + 0.1 *
  // 20 = 12 points a second.
  scoreRate = generalSpeed + generalSpeed / 100 * multiplierPercentage;
  const float add = Time::deltaTime * scoreRate;
  // rawScore keeps the fractions that the whole-number score drops, so small frame amounts are not
  // lost. tempScore collects the same points until ScoreCoinAndMeterObserver reports and clears
  // them.
  rawScore += add;
  tempScore += add;
  score = static_cast<int>(rawScore);
  engine::SetText(scoreText, std::to_string(score));
  if (SaveSystem::saveData->eventTimeup) SaveSystem::saveData->scoreLastChance = true;
}

void GameLogic::ManagingGameSpeed() {
  // Level 4 can still step up to 5; after that the speed gets no further steps from here.
  if (gameState != GameState::Playing || !speedIncreaseAllowed || speedDifficultyLevel > 4) return;
  timer -= Time::deltaTime;
  if (timer > 0) return;
  // The interval changes before it reloads the timer. With an interval of 20 and an increase of 5
  // the steps come after 20, 25 and 30 s; a shortened first wait of 4 s is also followed by 25.
  speedIncraseInterval += diffLevelSpeedIncrease;
  timer = speedIncraseInterval;
  speedDifficultyLevel += 1;
  if (SaveSystem::saveData->tutorialPassed)
    analytics::Client().NewDesignEvent("Gameplay:Difficulty:Level_" +
                                       std::to_string(speedDifficultyLevel));
  if (auto* c = chasingDanger_Script.get())
    c->meterDecreaseRate += SaveSystem::saveData2->chaseingBallsSpeedIncrease;
  if (auto* sp = obsSpawnerScript.get()) sp->ObstacleDifficultyLevel();
  StartCoroutine(SpeedManager(), "SpeedManager");
}

// Spreads one speed step over about 2 s instead of jumping. From speed 10 with an amount of 2 the
// target is 12, reached in twenty steps of 0.1, one every 0.1 s.
Routine GameLogic::SpeedManager() {
  if (generalSpeed < generalSpeedMax) {
    const float target = generalSpeed + speedIncreaseAmount;
    const float step = speedIncreaseAmount / 20;
    // Twenty float steps rarely sum to the amount; the last step lands on the target itself.
    while (generalSpeed < target) {
      co_await WaitForSeconds(0.1f);
      // Outside Playing the loop keeps waiting without adding, so a paused ramp picks up where it
      // stopped.
      if (gameState == GameState::Playing) generalSpeed = std::min(generalSpeed + step, target);
    }
    // Each finished ramp also brings obstacles 0.1 closer together in time, down to the minimum.
    // At top speed the whole block is skipped and the spacing stays.
    obstacleSpawnTime = std::max(obstacleSpawnTime - 0.1f, obstacleSpawnTimeMin);
  }
  // The target may lie above the maximum: 11.5 plus 1 climbs to 12.5, and a maximum of 12 cuts it
  // back here.
  generalSpeed = std::min(generalSpeed, generalSpeedMax);
}

// ---------------------------------------------------------------- observers

void GameLogic::PlayingTimeObserver() {
  if (gameState != GameState::Playing) return;
  GameData& g = *SaveSystem::saveData;
  g.playingTime += 1;
  currentRunTime += 1;
  // A run becomes a session at its fifth played second, so shorter ones do not count. The equality
  // test makes it happen once, as the counter moves on by one each call.
  if (currentRunTime == 5) {
    g.gameSessions += 1;
    // Reports sessions 10, 20 and so on up to 100.
    if (g.gameSessions % 10 == 0 && g.gameSessions >= 10 && g.gameSessions <= 100)
      analytics::Client().NewDesignEvent("Gameplay:Sessions:" + std::to_string(g.gameSessions) +
                                         "_Sessions");
  }
}

// Hands the missions what was gathered since the last call, then zeroes the counters. They receive
// portions, not run totals, so a counter left uncleared would be counted twice.
void GameLogic::ScoreCoinAndMeterObserver() {
  MissionManager_Script* m = MissionManager_Script::instance;
  StableGameData& s = *SaveSystem::saveData2;
  if (auto* p = player_Script.get()) {
    const int meters =
        p->meterScale > 0 ? static_cast<int>(p->missionRawMetersRun / p->meterScale) : 0;
    // Holds the portion only while the meter missions are checked; it is cleared again below.
    s.tempMetersRun = meters;
    if (m) m->MeterTriggerMissions(meters);
    p->missionRawMetersRun = 0;
  }
  s.tempMetersRun = 0;
  if (m) m->ScoreTriggerMissions(static_cast<int>(tempScore));
  tempScore = 0;
  if (m) m->ObsJumpSlideTriggerMissions(jumpScore, slideScore);
  jumpScore = slideScore = 0;
}

void GameLogic::PulsingAlertSigns() {
  for (auto& h : alertSigns)
    if (GameObject* a = h.get()) {
      // Starting from zero on every call makes the sign pulse; the 0.4 s tween ends before the
      // next call a second later.
      a->transform().localScale = {0, 0, 0};
      Tween::Scale(a, {1.3f, 1.3f, 1.3f}, 0.4f).SetEase(Ease::OutElastic);
    }
}

void GameLogic::UpdateAlerts() {
  GameData& g = *SaveSystem::saveData;
  int daily = 0;
  // Counts levels that are completed but whose reward is still waiting, up to the end of the
  // shorter list.
  for (size_t i = 0; i < g.dailyEventLevelCompleted.size() && i < g.dailyEventLevelRewardReceived.size(); ++i)
    if (g.dailyEventLevelCompleted[i] && !g.dailyEventLevelRewardReceived[i]) ++daily;
  g.dailyEventAlerts = daily;
  // The match event adds at most 1: it can be started, or it is over with its ceremony or reward
  // still open. Two waiting daily rewards and a startable match show 3.
  g.matchEventAlerts =
      (g.matchEventCanStart || ((g.matchEventFinished || g.matchEventCompleted) &&
                                (!g.matchEventEndCeremonyFinished || g.matchEventUnclaimedReward)))
          ? 1
          : 0;
  const int sum = g.dailyEventAlerts + g.matchEventAlerts;
  if (!alertSigns.empty()) Show(alertSigns[0], sum != 0);
  if (!alertNumbers.empty()) engine::SetText(alertNumbers[0], std::to_string(sum));
}

void GameLogic::DailyEventTimeChecker() {
  GameData& g = *SaveSystem::saveData;
  if (canRestartDailyEvent && !g.dailyEventStarted) {
    // Cleared before the playing-time test, so one permission leads to at most one activation.
    canRestartDailyEvent = false;
    if (g.playingTime > 44) eventManager->ActivateDailyEvent();
  }
  UpdateAlerts();
}

// Counts the display up to totals that already include the gain. With a total of 1000 and a gain
// of 300 coins it starts at 700 and adds 3 per tick, so 100 ticks of 0.01 s take about a second.
// The totals are read once, at the start.
Routine GameLogic::UpdateCurrencies(int coin, int gem) {
  const int totalCoin = SaveSystem::saveData->totalCoin;
  const int totalGem = SaveSystem::saveData->totalGem;
  int shownCoin = std::max(0, totalCoin - coin);
  int shownGem = std::max(0, totalGem - gem);
  // At least 1 per tick, since a gain below 100 would divide to 0 and the count would never end.
  const int coinStep = std::max(1, coin / 100);
  const int gemStep = std::max(1, gem / 100);
  // The currency with the larger starting number decides when counting stops; the final show sets
  // both to their totals, wherever the other one has got to.
  const bool coinLeads = shownCoin >= shownGem;
  auto show = [this](int c, int g) {
    if (currencies.size() > 0) engine::SetText(currencies[0], std::to_string(c));
    if (currencies.size() > 1) engine::SetText(currencies[1], std::to_string(g));
  };
  show(shownCoin, shownGem);
  for (;;) {
    if ((coinLeads && shownCoin >= totalCoin) || (!coinLeads && shownGem >= totalGem)) break;
    co_await WaitForSeconds(0.01f);
    if (shownCoin < totalCoin) shownCoin = std::min(totalCoin, shownCoin + coinStep);
    if (shownGem < totalGem) shownGem = std::min(totalGem, shownGem + gemStep);
    show(shownCoin, shownGem);
  }
  show(totalCoin, totalGem);
}

// ---------------------------------------------------------------- pause, sweep, scenes

void GameLogic::PauseTheGame() {
  // A pause over a pause (a tip page over the pause menu) keeps the scale saved by the first.
  if (Time::timeScale != 0) temporaryTimeScale = Time::timeScale;
  Time::timeScale = 0;
  gameState = GameState::Pause;
  if (auto* p = player_Script.get()) p->meterCountActive = false;
}

void GameLogic::ResumeTheGame() {
  // Restored before the gameOver check, so time moves again even when the run stays ended. It
  // expects an earlier PauseTheGame to have saved the scale.
  Time::timeScale = temporaryTimeScale;
  // A run that ended while paused (a red card pressed behind the pause menu) stays ended.
  if (gameOver) return;
  gameState = GameState::Playing;
  if (auto* p = player_Script.get()) p->meterCountActive = true;
}

void GameLogic::SwitchingObstacles() { obstaclesSwitch = !obstaclesSwitch; }

void GameLogic::RunOutOfTime() { StartCoroutine(RunningOutOfTime(), "RunningOutOfTime"); }

void GameLogic::RivalGoalAlert() {
  if (UI_Manager* ui = uiManager.get())
    ui->StartCoroutine(ui->CardAndRivalGoalAlert(false, 1), "CardAndRivalGoalAlert");
}

void GameLogic::UpdatePlayerProfile() {
  if (UI_Manager* ui = uiManager.get())
    ui->StartCoroutine(ui->UpdatePlayerProfile(), "UpdatePlayerProfile");
}

void GameLogic::BypassObstacles() {
  if (SaveSystem::saveData2->developerTools) obstaclesSwitch = !obstaclesSwitch;
}

Routine GameLogic::SearchAndDestroyObstacles() {
  static const char* const tags[] = {"obstacle", "pitfall", "SoftObstacle"};
  // Each pass takes at most one object per tag, so 20 passes cover up to 60 objects in about 1.4
  // s. The 0.07 s gap is longer than DestroyObstacle's 0.05 s shrink, giving a found object time
  // to go before the next search.
  for (int pass = 0; pass < 20; ++pass) {
    for (const char* tag : tags)
      if (GameObject* o = World::Get().FindWithTag(tag))
        StartCoroutine(DestroyObstacle(Handle<GameObject>(o)));
    co_await WaitForSeconds(0.07f);
  }
}

Routine GameLogic::DestroyObstacle(Handle<GameObject> theObstacle) {
  GameObject* o = theObstacle.get();
  if (!o) co_return;
  Tween::Scale(o, {0, 0, 0}, 0.05f);
  co_await WaitForSeconds(0.05f);
  // Looked up again because something else may have destroyed the obstacle during the wait.
  if (GameObject* still = theObstacle.get()) Destroy(still);
}

void GameLogic::GoToSceneButton(const std::string& name) {
  SaveSystem::SaveTheGame();
  SceneManager::LoadScene(name);
}

void GameLogic::SceneRestart() {
  // Saved first, because the reloaded scene's Start loads the record again and unsaved progress
  // would be lost.
  SaveSystem::SaveTheGame();
  SceneManager::ReloadScene();
}

void GameLogic::FreeCoin() {
  if (!SaveSystem::saveData2->developerTools) return;
  coinsCollected += 635;
  SaveSystem::saveData->totalCoin += 635;
  UpdateCoinsUI();
}

void GameLogic::FreeScore() {
  // Added to rawScore because ScoreCounter rebuilds score from it on each scoring frame. tempScore
  // is left alone, so the missions do not receive these points.
  if (SaveSystem::saveData2->developerTools) rawScore += 1000;
}

void GameLogic::BypassToolsButton() {
  if (GameObject* l = bypassToolsList.get()) l->SetActive(!l->activeSelf());
}
