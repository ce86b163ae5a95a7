// The snowy zone and its ball: start, level, clock, size law, flames, glow, tip pages and the
// hand-back to the stadium.
#include "run/Snowball_Script.h"
#include "run/Snowball_ScriptShared.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/MissionManager_Script.h"
#include "core/RunEventsLink.h"
#include "core/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "run/ChasingDanger_Script.h"
#include "run/GameLogic.h"
#include "run/LayerOrder_Script.h"
#include "run/Player_Script.h"
#include "run/RunSound.h"
#include "run/UI_Manager.h"

using namespace engine;

namespace {

void Effect(const Handle<ParticleEffect>& h, bool on) {
  if (ParticleEffect* p = h.get()) on ? p->Play() : p->Stop();
}

// Steps at most maxStep along the straight line and lands exactly on the target once it is that
// close, so there is no overshoot. From (0, 0) to (3, 4) with a step of 1: the length is 5, k is
// 0.2 and the result is (0.6, 0.8).
Vec3 Toward(Vec3 from, Vec3 to, float maxStep) {
  const Vec3 d{to.x - from.x, to.y - from.y, to.z - from.z};
  const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (len <= maxStep || len <= 0) return to;
  const float k = maxStep / len;
  return {from.x + d.x * k, from.y + d.y * k, from.z + d.z * k};
}

}  // namespace

// Needs a table with at least one entry, since an empty one would give -1; callers test for that
// first. Level 3 with a two-entry table gives index 1, the last entry.
int Snowball_Script::LevelIndex(int level, size_t tableSize) {
  // Levels come from the records too (the developer switch): keep them to 1..3 and the table.
  const int i = std::clamp(level, 1, 3) - 1;
  return std::min(i, static_cast<int>(tableSize) - 1);
}

float Snowball_Script::TargetSize() const {
  if (targetSize.empty()) return 1;
  return targetSize[LevelIndex(difficultyLevel, targetSize.size())];
}

float Snowball_Script::BarTarget() const {
  if (barsTargetAmount.empty()) return 1;
  return barsTargetAmount[LevelIndex(difficultyLevel, barsTargetAmount.size())];
}

// The pivot's x scale stands for the ball's size. 1 is the size at the start of a zone and the
// floor for melting.
float Snowball_Script::BallSize() const {
  const GameObject* p = ballSizePivot.get();
  return p ? p->transform().localScale.x : 1;
}

void Snowball_Script::SetBallScale(float xy, bool allThree) {
  if (GameObject* p = ballSizePivot.get()) {
    Vec3& s = p->transform().localScale;
    s.x = xy;
    s.y = xy;
    if (allThree) s.z = xy;
  }
}

// ---------------------------------------------------------------- lifecycle

void Snowball_Script::Start() {
  // One credit means the opening tip is shown at most once per Start, even if the zone is entered
  // again.
  tutScrCredit = 1;
  StartCoroutine(UpdateSortingOrder(0), "UpdateSortingOrder");
  sizeIncreaseRate = {growRate, growRate, 0};
  sizeDecreaseRate = {shrinkRate, shrinkRate, 0};
  Effect(leftPfx, false);
  Effect(rightPfx, false);
  const int talent = SaveSystem::saveData ? SaveSystem::saveData->talentID : 0;
  // Talent 13 adds to the cold multiplier, so the ball grows faster; talent 14 is taken off the
  // heat multiplier, so it melts more slowly. FreezOrBurn applies both.
  if (talent == 13) extraTempMultiplier = 0.1f;
  if (talent == 14) heatTempDiscount = 0.1f;
  KelvorisTalentEffect();
}

void Snowball_Script::Update() {
  if (eventActive) {
    Movement();
    BallSizeManager();
    EventTimer();
    FlameExposure();
  }
  SpinTheIcon();
  MinigameManager();
  if (minigameActive) {
    if (Input::GetKeyDown(KeyCode::A)) LeftButtonMethod();
    if (Input::GetKeyDown(KeyCode::D)) RightButtonMethod();
  }
  if (Input::GetKeyDown(KeyCode::Y)) BallSizeBonus(10);
}

// ---------------------------------------------------------------- zone start

Routine Snowball_Script::StartTheRun() {
  co_await NextFrame{};
  GameLogic* gl = GameLogic::instance;
  // One start per zone: a second start would apply the zone's advantages twice.
  if (!gl || zoneStarted_) co_return;
  zoneStarted_ = true;
  shotTaken_ = false;
  minigameEnded_ = false;
  canSpawnBear = false;
  snowballImmune = false;
  timesUp = false;
  exposed = false;
  decisionAlreadyMade = false;
  minigameResult = false;

  if (GameObject* ball = theSnowball.get()) {
    // The shrink that ends a zone animates this same scale; left running, it would fight the
    // pop-in below.
    Tween::Kill(ball);
    ball->transform().localScale = {0, 0, 0};
    // The pivot carries the size that counts in play, while the ball's own scale only serves the
    // appear and vanish animations.
    if (GameObject* p = ballSizePivot.get()) p->transform().localScale = {1, 1, 1};
    ball->SetActive(true);
    Tween::Scale(ball, {1, 1, 1}, 0.5f).SetEase(Ease::OutElastic);
  }
  Effect(snowTrail, true);
  Show(snowballBar, true);
  if (Collider2D* c = circleCol.get()) c->SetEnabled(true);

  gl->hasTheKey = true;
  gl->keyId = "Snowball";
  // These three are saved before the zone changes anything, because RestoreAdvantages writes them
  // back as they were.
  speedMaxBefore_ = gl->generalSpeedMax;
  keyChanceBefore_ = gl->keyItemAppearChance;
  keySpawnTimeBefore_ = gl->keySpawnTime;
  gl->generalSpeedMax = generalSpeedLimit;
  if (gl->generalSpeed >= generalSpeedLimit) gl->generalSpeed = generalSpeedLimit;
  if (ChasingDanger_Script* m = Meter())
    if (m->chaseMeterAmount > chasingDangerAdvantage) m->chaseMeterAmount = chasingDangerAdvantage;
  // Added here and subtracted at the end, not saved and restored, so changes made to these two
  // during the zone survive it.
  gl->obstacleRewardChance += coinChanceAdvantage;
  gl->obstacleSpawnTimeMin += obsSpawnTimeAdvantage;
  // The current interval is lifted to the raised minimum at once, so the relief starts with the
  // zone.
  if (gl->obstacleSpawnTime < gl->obstacleSpawnTimeMin) gl->obstacleSpawnTime = gl->obstacleSpawnTimeMin;
  advantagesApplied_ = true;

  // Has to come before the lines below: the clock, the target size and the bar target are all
  // looked up by level.
  SetDifficultyLevel();
  runTime = difficutlyTimes.empty() ? 30 : difficutlyTimes[LevelIndex(difficultyLevel, difficutlyTimes.size())];
  // With a run time of 30 the tip comes at 20 seconds left and the bear at 15.
  timerTipTime = runTime * 0.5f + 5;
  Log::Info("Timer Tip: " + std::to_string(timerTipTime));
  bearSpawnTime = runTime * 0.5f;
  const float T = TargetSize();
  snowballMaxSize = T;
  // finLineAdvantage is a percentage of a tenth of the target size: a target of 3 and a value of
  // 50 give 0.3 * 0.5 = 0.15.
  finLineAdvntgAmnt = T / 10 * finLineAdvantage / 100;
  latchSaftyAmount = 0.9f * BarTarget();

  if (Label* l = timerDisplayNum.get()) l->SetText(std::to_string(static_cast<int>(runTime)));
  Show(timerDisplay, true);
  // Update's zone steps begin from here, so the clock and maximum size must already be set;
  // otherwise EventTimer could see no time left and finish at once.
  eventActive = true;
  gl->StartCoroutine(gl->ReactivateSnowyPromptVariables(), "ReactivateSnowyPromptVariables");

  if (!SaveSystem::saveData->snowyTutorialDone && tutScrCredit > 0) {
    tutScrCredit -= 1;
    ShowTipPage(snowballTip.get());
  }
}

// Picks the level from the goals of this run, with a roll of 0 to 99 where there is a choice: none
// gives level 1, three or more give level 3. The test switch in the save overrides all of it.
void Snowball_Script::SetDifficultyLevel() {
  GameLogic* gl = GameLogic::instance;
  const GameData& d = *SaveSystem::saveData;
  const int g = gl ? gl->goals : 0;
  const int r = Random::Range(0, 100);
  int level = 1;
  if (d.snowyTest) {
    level = std::clamp(d.snowyDiffLevel, 1, 3);
  } else if (g <= 0) {
    level = 1;
  } else if (g == 1) {
    // After one goal the player's total snowy goals widen the choice: up to 1 stays at level 1, 2
    // to 4 splits evenly between levels 1 and 2, and beyond that the odds are 40, 40 and 20
    // percent for levels 1, 2 and 3.
    if (d.snowyTotalGoals <= 1)
      level = 1;
    else if (d.snowyTotalGoals <= 4)
      level = r >= 50 ? 2 : 1;
    else
      level = r < 40 ? 1 : (r < 80 ? 2 : 3);
  } else if (g == 2) {
    // The comparison includes the limit, so a highDiffChance of 30 gives level 3 on 31 of the 100
    // rolls.
    level = r <= highDiffChance ? 3 : 2;
  } else {
    level = 3;
  }
  difficultyLevel = level;
  // Only ever switches the bear on; StartTheRun has cleared the flag beforehand.
  if (level >= 2) canSpawnBear = true;
  Log::Info("Snowy zone level: " + std::to_string(level));
}

// ---------------------------------------------------------------- every frame in the zone

void Snowball_Script::EventTimer() {
  // Latches the end of the clock, so the finish line coroutine is started once and not on every
  // later frame.
  if (timesUp) return;
  GameLogic* gl = GameLogic::instance;
  if (runTime > 0) {
    const bool critical = gl && gl->eventManager && gl->eventManager->criticalMoment;
    // The clock stands still during a critical moment or while pauseTheTime is set; the checks
    // below still run.
    if (!critical && !pauseTheTime) runTime -= Time::deltaTime;
    if (canSpawnBear && runTime <= bearSpawnTime) {
      // Cleared before the coroutine starts, as the condition stays true for the rest of the zone.
      canSpawnBear = false;
      StartCoroutine(SpawnPolarBear(), "SpawnPolarBear");
    }
    if (!SaveSystem::saveData->snowyTimeTutDone && runTime <= timerTipTime && !timeTipShown) {
      timeTipShown = true;
      ShowTipPage(timeTip.get());
    }
  }
  // Tested apart from the branch above, so the frame that uses up the time also ends the zone.
  if (runTime <= 0) {
    runTime = 0;
    timesUp = true;
    StartCoroutine(FinishLineReached(), "FinishLineReached");
  }
  // The cast drops the fraction: 9.9 seconds shows as 9, and 0 appears during the last second.
  if (Label* l = timerDisplayNum.get()) l->SetText(std::to_string(static_cast<int>(runTime)));
}

// The ball follows its spot at a steady speed, while its rolling stops whenever the game is not in
// the Playing state.
void Snowball_Script::Movement() {
  GameObject* ball = theSnowball.get();
  GameObject* spot = followingSpot.get();
  if (ball && spot)
    ball->transform().SetPosition(
        Toward(ball->transform().position(), spot->transform().position(), moveSpeed * Time::deltaTime));
  GameLogic* gl = GameLogic::instance;
  if (gl && gl->gameState == GameState::Playing)
    if (GameObject* r = rotPivot.get()) r->transform().RotateZ(-rotSpeed * Time::deltaTime);
}

// Applies the flags set by the ground and the flames: cooling grows the ball towards the maximum,
// warming shrinks it towards 1. Rates are per second, scaled by the multiplier of the last
// FreezOrBurn call. Immunity blocks the melting here, not the warming flag itself.
void Snowball_Script::BallSizeManager() {
  GameObject* pivot = ballSizePivot.get();
  if (!pivot) return;
  Vec3& s = pivot->transform().localScale;
  const float dt = Time::deltaTime;
  if (cooling && s.x < snowballMaxSize) {
    s.x += growRate * tempretureMultiplier * dt;
    s.y += growRate * tempretureMultiplier * dt;
  }
  if (!snowballImmune && warming && s.x > 1) {
    s.x -= shrinkRate * tempretureMultiplier * dt;
    s.y -= shrinkRate * tempretureMultiplier * dt;
  }
  if (Image* bar = freezBar.get())
    bar->SetFill(snowballMaxSize > 1 ? (s.x - 1) / (snowballMaxSize - 1) : 0);
}

// Treats a burning lane as warm ground without a trigger, by comparing the active lane with
// forbiddenLanes each frame. `exposed` remembers that the burn has begun, so its sounds and wave
// play once on entry.
void Snowball_Script::FlameExposure() {
  GameLogic* gl = GameLogic::instance;
  if (!gl) return;
  const int lane = gl->activeLane;
  const bool burning =
      lane >= 0 && lane < static_cast<int>(forbiddenLanes.size()) && forbiddenLanes[lane];
  if (burning) {
    // Leaves `exposed` untouched, so if immunity runs out while the player is still in the flames,
    // the burn starts then.
    if (snowballImmune) return;
    if (!exposed) {
      exposed = true;
      // Also replaces any stronger or weaker multiplier left by the ground before.
      FreezOrBurn("Warm", false);
    } else if (!warming) {
      // Cold ground, or leaving a patch of ground, may have cleared the flag while the lane still
      // burns; this sets it again without repeating the sounds.
      warming = true;
      StartCoroutine(TurnGlowOn("Red"));
    }
  } else if (exposed && gameObject()->activeInHierarchy()) {
    // Runs once on leaving the flames, since it requires `exposed`. Without that condition it
    // would cancel the effect of ordinary ground on every frame.
    exposed = false;
    StartCoroutine(TurnGlowOff());
    cooling = false;
    warming = false;
  }
}

// ---------------------------------------------------------------- ground

void Snowball_Script::OnTriggerEnter2D(Collider2D& other) {
  const std::string& tag = other.gameObject()->tag;
  if (tag == "Cold")
    FreezOrBurn("Cold", false);
  else if (tag == "VeryCold")
    FreezOrBurn("Cold", true);
  else if (tag == "Warm")
    FreezOrBurn("Warm", false);
  else if (tag == "VeryWarm")
    FreezOrBurn("Warm", true);
}

void Snowball_Script::OnTriggerExit2D(Collider2D& other) {
  const std::string& tag = other.gameObject()->tag;
  if (tag != "Cold" && tag != "Warm" && tag != "VeryCold" && tag != "VeryWarm") return;
  GameObject* ball = theSnowball.get();
  // With the ball gone there is no glow to fade, so the exit is ignored.
  if (!ball || !ball->activeInHierarchy()) return;
  StartCoroutine(TurnGlowOff());
  cooling = false;
  warming = false;
}

// Switches between growing and melting, never both, and sets the pace. Intense ground doubles it
// after the talent is counted: an iceEffect of 1 with 0.1 extra gives 2.2.
void Snowball_Script::FreezOrBurn(const std::string& hotOrCold, bool intense) {
  if (hotOrCold == "Cold") {
    cooling = true;
    warming = false;
    tempretureMultiplier = (iceEffect + extraTempMultiplier) * (intense ? 2 : 1);
    StartCoroutine(TurnGlowOn("Blue"));
    runsound::Play("SnowSfx", 1, 0.35f);
    runsound::Play("Heal2", 1, 0.4f);
    Effect(coldWave, true);
  } else if (hotOrCold == "Warm") {
    cooling = false;
    warming = true;
    tempretureMultiplier = (fireEffect - heatTempDiscount) * (intense ? 2 : 1);
    // Immunity hides the signs of heat only. The warming flag is already set, so melting begins if
    // immunity ends on the same ground.
    if (!snowballImmune) {
      StartCoroutine(TurnGlowOn("Red"));
      runsound::Play("Sizzle", 1, 0.7f);
      Effect(heatWave, true);
    }
  }
}

// Adds a share of the distance from 1 to the target, not of the current size: with a target of 3,
// 10 percent adds 0.2. A result past the target is cut back to it.
void Snowball_Script::BallSizeBonus(int percent) {
  // Before the scene's first zone there is no level and so no target.
  if (difficultyLevel <= 0 || !ballSizePivot) return;
  const float T = TargetSize();
  const float s = BallSize();
  if (s < T) {
    const float add = (T - 1) / 100 * percent;
    Vec3& sc = ballSizePivot->transform().localScale;
    sc = {sc.x + add, sc.y + add, sc.z + add};
    Log::Info("Bonus Received: " + std::to_string(percent) + "%");
  }
  if (BallSize() >= T) SetBallScale(T, true);
}

// ---------------------------------------------------------------- glow

Routine Snowball_Script::TurnGlowOn(std::string color) {
  turningOn = true;
  turningOff = false;
  alphaValue = 0;
  SpriteRenderer* g = glow.get();
  if (!g) co_return;
  if (color == "Red")
    g->color = {1, 0, 0, 0};
  else if (color == "Blue")
    g->color = {0, 1, 1, 0};
  // The handle is read again after each wait, because the renderer may have been destroyed
  // meanwhile.
  while ((g = glow.get()) && g->color.a < 1) {
    if (!turningOn) co_return;
    alphaValue += 0.03f;
    g->color.a = std::min(alphaValue, 1.0f);
    co_await WaitForSeconds(0.01f);
  }
}

// Continues from the alphaValue shared with TurnGlowOn, so a fade-in cut short at 0.3 fades out
// from there without a jump.
Routine Snowball_Script::TurnGlowOff() {
  turningOn = false;
  turningOff = true;
  SpriteRenderer* g = nullptr;
  while ((g = glow.get()) && g->color.a > 0) {
    if (!turningOff) co_return;
    alphaValue -= 0.02f;
    g->color.a = std::max(alphaValue, 0.0f);
    co_await WaitForSeconds(0.01f);
  }
}

// ---------------------------------------------------------------- sorting

void Snowball_Script::UpdateSortingOrder() {
  GameLogic* gl = GameLogic::instance;
  Player_Script* p = gl ? gl->player_Script.get() : nullptr;
  LayerOrder_Script* lo = p ? p->layerOrder.get() : nullptr;
  SortingGroup* theirs = lo ? lo->sortingG.get() : nullptr;
  if (SortingGroup* mine = sortGroup.get(); mine && theirs) mine->sortingOrder = theirs->sortingOrder;
}

Routine Snowball_Script::UpdateSortingOrder(float delay) {
  if (delay > 0) co_await WaitForSeconds(delay);
  UpdateSortingOrder();
}

// ---------------------------------------------------------------- tip pages

void Snowball_Script::ShowTipPage(GameObject* page) {
  GameObject* screen = tutorialScreen.get();
  if (!screen || !page) return;
  for (const Handle<GameObject>* h : {&snowballTip, &bombTip, &timeTip})
    if (GameObject* g = h->get()) g->SetActive(g == page);
  if (GameObject* skip = tutorialSkipBTN.get()) {
    Tween::Kill(skip);
    // The button is left at zero size until TutorialPageExpire lets it grow after 4 seconds.
    skip->transform().localScale = {0, 0, 0};
  }
  Tween::Kill(screen);
  screen->transform().localScale = {0, 0, 0};
  screen->SetActive(true);
  Tween::Scale(screen, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack).SetIgnoreTimeScale(true);
  // A countdown left from an earlier page would otherwise bring up the skip button too soon.
  StopCoroutine("TutorialPageExpire");
  StartCoroutine(TutorialPageExpire(), "TutorialPageExpire");
  if (GameLogic* gl = GameLogic::instance) gl->PauseTheGame();
}

Routine Snowball_Script::TutorialPageExpire() {
  co_await WaitForSecondsRealtime(4);
  if (GameObject* skip = tutorialSkipBTN.get())
    Tween::Scale(skip, {1, 1, 1}, 0.5f).SetEase(Ease::OutElastic).SetIgnoreTimeScale(true);
}

void Snowball_Script::SkipTutorialButton() {
  if (GameLogic* gl = GameLogic::instance) gl->ResumeTheGame();
  Show(tutorialScreen, false);
}

// ---------------------------------------------------------------- zone end

void Snowball_Script::RestoreAdvantages() {
  GameLogic* gl = GameLogic::instance;
  if (!gl || !advantagesApplied_) return;
  advantagesApplied_ = false;
  gl->generalSpeedMax = speedMaxBefore_;
  gl->obstacleRewardChance -= coinChanceAdvantage;
  gl->obstacleSpawnTimeMin -= obsSpawnTimeAdvantage;
  gl->keyItemAppearChance = keyChanceBefore_;
  gl->keySpawnTime = keySpawnTimeBefore_;
}

// Hands the run back in steps: scenery change after 1 second, ball and key given up at about 2.5,
// zone closed at about 3.5. The waits are in game time, so a pause stretches them.
Routine Snowball_Script::SetThingsBackToNormal() {
  // However the finish line went, nothing of the mini-game stays on screen in the stadium.
  if (!minigameActive) StartCoroutine(HideMinigameAfterShrink(), "HideMinigameAfterShrink");
  co_await WaitForSeconds(1);
  GameLogic* gl = GameLogic::instance;
  if (!gl) co_return;
  if (UI_Manager* ui = gl->uiManager.get())
    ui->StartCoroutine(ui->ScenaryTransition("Stadium"), "ScenaryTransition");
  co_await WaitForSeconds(1.5f);
  // Fetched again, as the run may have closed during the wait.
  if (!(gl = GameLogic::instance)) co_return;
  MissionManager_Script* missions = MissionManager_Script::instance;
  if (missions) missions->Location(1);
  gl->emergencyBreak = false;
  gl->hasTheBall = false;
  if (missions) missions->hasTheBall = false;
  gl->keyId = "none";
  gl->hasTheKey = false;
  gl->StartCoroutine(gl->RepositioningAfterEventEnds(currentRunSpeed, speedDecreaseRate, "Snowy"),
                     "RepositioningAfterEventEnds");
  co_await NextFrame{};
  Effect(snowTrail, false);
  if (GameObject* ball = theSnowball.get()) {
    // A pop-in still running on the ball would work against the shrink.
    Tween::Kill(ball);
    Tween::Scale(ball, {0, 0, 0}, 0.5f).SetEase(Ease::InBack);
  }
  if (Collider2D* c = circleCol.get()) c->SetEnabled(false);
  RestoreAdvantages();
  co_await WaitForSeconds(1);
  // Kept on until now so that Movement still carries the ball along while it shrinks. EventTimer
  // stays quiet meanwhile because timesUp is set.
  eventActive = false;
  // From here StartTheRun accepts a new zone; earlier, it would have been turned away.
  zoneStarted_ = false;
  cooling = warming = exposed = false;
  // The 0.5 second shrink has finished within the wait above, so the ball does not vanish
  // abruptly.
  if (GameObject* ball = theSnowball.get()) ball->SetActive(false);
}
