// The snowy finish line: slow-down, size test and result box, the goal gate, the two-bar
// mini-game (in real time, so the slow motion gives the player time to tap) and the shot.
#include <algorithm>
#include <string>

#include "core/MissionManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "run/GameLogic.h"
#include "run/Penalty_Script.h"
#include "run/Penalty_ScriptLinks.h"
#include "run/Snowball_Script.h"
#include "run/UI_Manager.h"

using namespace engine;

namespace {

// A latch's sparkle shows while its effect plays.
void Sparkle(const Handle<ParticleEffect>& h, bool on) {
  ParticleEffect* p = h.get();
  if (!p) return;
  p->gameObject()->SetActive(on);
  on ? p->Play() : p->Stop();
}

}  // namespace

// Brings the run to its lowest speed, then tests the ball and branches: CorrectBallSize leads to
// the gate and the mini-game, WrongBallSize straight to the end of the zone. Input, obstacles and
// the chase meter go off before the slow-down, so nothing interferes while it lasts.
Routine Snowball_Script::FinishLineReached() {
  GameLogic* gl = GameLogic::instance;
  if (!gl) co_return;
  const float v = gl->generalSpeed;
  // A twentieth of the gap per 0.1 s step, so the slow-down takes about two seconds from any
  // higher speed: 15 down to 5 loses 0.5 a step.
  speedDecreaseRate = (v - gl->generalSpeedMin) / 20;
  BallLinks::PlayerInput(false);
  Show(gl->actionButtonsHolder, false);
  Show(timerDisplay, false);
  Show(snowballBar, false);
  snowballImmune = true;
  gl->StartCoroutine(gl->SearchAndDestroyObstacles(), "Sweep");
  gl->obstaclesSwitch = false;
  currentRunSpeed = v;
  gl->speedIncreaseAllowed = false;
  BallLinks::ChaseMeterRun(false);
  BallLinks::ChaseMeterRetreat();
  StartCoroutine(SettingCameraAndCharacter(), "SettingCameraAndCharacter");
  // Keeps a small gap from yielding tiny steps: from 5.4 to 5 the rate would be 0.02, and 0.05
  // gets there in about 8 steps.
  if (speedDecreaseRate < 0.05f) speedDecreaseRate = 0.05f;
  // Runs beside the loop below as its time limit. It forces the minimum speed after 4 s, which
  // also ends the loop.
  StartCoroutine(ReachingGateSafty(), "ReachingGateSafty");

  while ((gl = GameLogic::instance) && gl->generalSpeed > gl->generalSpeedMin) {
    gl->generalSpeed -= speedDecreaseRate;
    if (gl->generalSpeed <= gl->generalSpeedMin) {
      gl->generalSpeed = gl->generalSpeedMin;
      break;
    }
    co_await WaitForSeconds(0.1f);
  }

  // The finish-line bonus is added before the test, so a ball slightly short can still pass: with
  // a bonus of 0.08, a scale of 1.53 becomes 1.61 against a target of 1.6.
  if (GameObject* p = ballSizePivot.get()) {
    p->transform().localScale.x += finLineAdvntgAmnt;
    p->transform().localScale.y += finLineAdvntgAmnt;
  }
  const float T = TargetSize();
  // A hair of float error must not fail a ball that reached the target exactly.
  if (BallSize() >= T - 1e-5f) {
    // A ball beyond the target is brought back to it, so a passing ball has the same size whatever
    // it grew to.
    SetBallScale(T, false);
    StartCoroutine(CorrectBallSize(), "CorrectBallSize");
  } else {
    StartCoroutine(WrongBallSize(), "WrongBallSize");
  }
}

// Holds the emergency brake for one second, whether or not the normal slow-down has already
// finished.
Routine Snowball_Script::ReachingGateSafty() {
  co_await WaitForSeconds(4);
  GameLogic* gl = GameLogic::instance;
  if (!gl) co_return;
  gl->emergencyBreak = true;
  gl->generalSpeed = gl->generalSpeedMin;
  co_await WaitForSeconds(1);
  if ((gl = GameLogic::instance)) gl->emergencyBreak = false;
}

Routine Snowball_Script::SettingCameraAndCharacter() {
  BallLinks::BodyVulnerable(false);
  co_await NextFrame{};
  BallLinks::PlayerToMiddleLane();
  // The camera lets go before the player is sent to the penalty spot, so that move does not carry
  // the view along.
  BallLinks::CameraFollow(false);
  BallLinks::PlayerToPenaltySpot();
}

namespace {

void ResultBox(Snowball_Script& s, bool big) {
  GameObject* box = s.sizeRes.get();
  if (!box) return;
  // A shrink still running from an earlier result would fight the new growth. The zero scale is
  // set before the box is switched on, so it does not flash at full size.
  Tween::Kill(box);
  box->transform().localScale = {0, 0, 0};
  Show(s.redMark, !big);
  Show(s.greenMark, big);
  if (Image* g = s.spinningGlow.get()) g->color = big ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
  box->SetActive(true);
  for (auto& h : s.ballSizeResultText)
    if (Label* l = h.get()) {
      l->SetText(big ? "گلوله برفی بزرگ" : "توپ باید بزرگتر باشه");
      l->color = big ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1};
    }
  Tween::Scale(box, {1, 1, 1}, 0.5f).SetEase(Ease::OutElastic);
}

}  // namespace

// Shows the result for two seconds, shrinks it, then places the gate and opens the mini-game about
// four seconds after the test. The 0.5 s shrink fits inside the one-second wait before the box is
// switched off.
Routine Snowball_Script::CorrectBallSize() {
  co_await WaitForSeconds(1);
  ResultBox(*this, true);
  BallLinks::Play("Victory3", 1, 1);
  co_await WaitForSeconds(2);
  if (GameObject* box = sizeRes.get()) Tween::Scale(box, {0, 0, 0}, 0.5f).SetEase(Ease::InBack);
  co_await WaitForSeconds(1);
  Show(sizeRes, false);
  if (theGate) {
    if (GameObject* gate = Instantiate(theGate, {20, 0, 0})) {
      Animator* a = gate->GetComponent<Animator>();
      // The animator may sit on the gate's root or on a child. MinigameResult later uses this
      // handle to play the outcome of the shot.
      gateAnimator = a ? a : gate->GetComponentInChildren<Animator>(true);
    }
  }
  StartCoroutine(StartMinigame(), "StartMinigame");
}

// Same timing as CorrectBallSize, but without gate, mini-game or shot.
Routine Snowball_Script::WrongBallSize() {
  co_await WaitForSeconds(1);
  ResultBox(*this, false);
  BallLinks::FailedShotFX();
  co_await WaitForSeconds(2);
  if (GameObject* box = sizeRes.get()) Tween::Scale(box, {0, 0, 0}, 0.5f).SetEase(Ease::InBack);
  co_await WaitForSeconds(1);
  Show(sizeRes, false);
  // ReachingGateSafty clears the brake too; clearing it here makes sure it is off before the zone
  // is wound up.
  if (GameLogic* gl = GameLogic::instance) gl->emergencyBreak = false;
  StartCoroutine(SetThingsBackToNormal(), "SetThingsBackToNormal");
}

Routine Snowball_Script::StartMinigame() {
  // A death or a quit at the finish line has ended this zone's mini-game before it opened.
  if (minigameEnded_) co_return;
  GameObject* panel = minigamePanel.get();
  if (panel) {
    Tween::Kill(panel);
    panel->transform().localScale = {0, 0, 0};
  }
  // Bars and latches still hold the values of the previous zone's mini-game, so they start again
  // from zero.
  leftBarAmount = rightBarAmount = 0;
  leftLatch = rightLatch = false;
  if (Image* l = leftButtonBar.get()) l->SetFill(0);
  if (Image* r = rightButtonBar.get()) r->SetFill(0);
  Show(minigameObject, true);
  if (panel) Tween::Scale(panel, {1, 1, 1}, 0.5f).SetEase(Ease::OutBack).SetIgnoreTimeScale(true);
  co_await WaitForSeconds(0.5f);
  const float B = BarTarget();
  // Nine tenths of the target: a bar that needs 10 keeps its latch until it falls below 9.
  latchSaftyAmount = B / 10 * 9;
  // A shot already taken (the shoot point came first) leaves nothing to open; an ending during
  // the opening has closed it again.
  if (shotTaken_ || minigameEnded_) co_return;
  minigameActive = true;
  Log::Info("Mini-game req score: " + std::to_string(B));
}

namespace {

// A full bar is lifted one above the target to give the player time for the other side. With B =
// 10 it stands at 11, and at a drain of 1.5 per second it needs about 1.3 real seconds to fall
// below 9. Tapping a latched bar renews that time without raising it further.
void Tap(float& bar, bool& latch, const Handle<ParticleEffect>& pfx, float power, float B) {
  bar += power;
  if (bar >= B) {
    latch = true;
    Sparkle(pfx, true);
    bar = B + 1;
  }
}

}  // namespace

void Snowball_Script::LeftButtonMethod() {
  Tap(leftBarAmount, leftLatch, leftPfx, tapPower, BarTarget());
}

void Snowball_Script::RightButtonMethod() {
  Tap(rightBarAmount, rightLatch, rightPfx, tapPower, BarTarget());
}

// Drains both bars in real time, drops a latch whose bar has fallen too low, and declares the win
// when both are latched at once. The gap between latching at B and releasing at nine tenths of it
// keeps a latch from flickering around the target.
void Snowball_Script::MinigameManager() {
  if (!minigameActive) return;
  const float B = BarTarget();
  const float drain = barDrainRate * Time::unscaledDeltaTime;
  if (leftBarAmount > 0) leftBarAmount = std::max(0.0f, leftBarAmount - drain);
  if (rightBarAmount > 0) rightBarAmount = std::max(0.0f, rightBarAmount - drain);
  if (Image* l = leftButtonBar.get()) l->SetFill(B > 0 ? leftBarAmount / B : 0);
  if (Image* r = rightButtonBar.get()) r->SetFill(B > 0 ? rightBarAmount / B : 0);
  if (leftBarAmount < latchSaftyAmount && leftLatch) {
    leftLatch = false;
    Sparkle(leftPfx, false);
  }
  if (rightBarAmount < latchSaftyAmount && rightLatch) {
    rightLatch = false;
    Sparkle(rightPfx, false);
  }
  // MinigameWin clears minigameActive before its first wait, so the early return above prevents a
  // second win.
  if (leftLatch && rightLatch) StartCoroutine(MinigameWin(), "MinigameWin");
}

void Snowball_Script::SpinTheIcon() {
  GameObject* icon = snowballIcon.get();
  if (!icon) return;
  const Image* l = leftButtonBar.get();
  const Image* r = rightButtonBar.get();
  const float fills = (l ? l->fillAmount : 0) + (r ? r->fillAmount : 0);
  // The spin follows the progress: still with both bars empty, and 900 degrees per real second
  // with both full.
  icon->transform().RotateZ(-450 * fills * Time::unscaledDeltaTime);
}

// The decision is recorded before the first wait, so a shot or a death during the celebration
// cannot turn the win into a loss. The waits and tweens use real time because slow motion may be
// on.
Routine Snowball_Script::MinigameWin() {
  minigameActive = false;
  decisionAlreadyMade = true;
  minigameResult = true;
  if (GameObject* icon = snowballIcon.get()) {
    Tween::Kill(icon, TweenProperty::Scale);
    icon->transform().localScale = {0.5f, 0.5f, 0.5f};
    Tween::Scale(icon, {1.6f, 1.6f, 1.6f}, 0.5f).SetEase(Ease::OutElastic).SetIgnoreTimeScale(true);
  }
  BallLinks::Play("Upgrade2", 1, 1);
  co_await WaitForSecondsRealtime(0.5f);
  if (ParticleEffect* p = snowballUiExplo.get()) {
    p->gameObject()->SetActive(true);
    p->Play();
  }
  co_await WaitForSecondsRealtime(1);
  if (GameObject* panel = minigamePanel.get())
    Tween::Scale(panel, {0, 0, 0}, 0.5f).SetEase(Ease::InBack).SetIgnoreTimeScale(true);
  StartCoroutine(HideMinigameAfterShrink(), "HideMinigameAfterShrink");
}

void Snowball_Script::MinigameLost() {
  // A win stands: callers may call this without checking the outcome, and only an undecided
  // mini-game is lost.
  if (decisionAlreadyMade) return;
  minigameResult = false;
  minigameActive = false;
  if (GameObject* panel = minigamePanel.get())
    Tween::Scale(panel, {0, 0, 0}, 0.5f).SetEase(Ease::InBack).SetIgnoreTimeScale(true);
  StartCoroutine(HideMinigameAfterShrink(), "HideMinigameAfterShrink");
}

// The two tap buttons belong to the mini-game's display, not to the shrinking panel: once the
// panel has gone they go too, or they would cover the jump and slide buttons for the rest of
// the run.
Routine Snowball_Script::HideMinigameAfterShrink() {
  co_await WaitForSecondsRealtime(0.5f);
  // A mini-game that became active during the half second keeps its display.
  if (!minigameActive) HideMinigame();
}

void Snowball_Script::HideMinigame() {
  if (GameObject* panel = minigamePanel.get()) {
    // An opening or closing tween still running would change the scale again after it is set to
    // zero.
    Tween::Kill(panel);
    panel->transform().localScale = {0, 0, 0};
  }
  Sparkle(leftPfx, false);
  Sparkle(rightPfx, false);
  if (ParticleEffect* p = snowballUiExplo.get()) {
    p->Stop();
    p->gameObject()->SetActive(false);
  }
  Show(minigameObject, false);
}

void Snowball_Script::EndMinigameNow() {
  // Only the finish line has a mini-game; a death earlier in the zone leaves it to come.
  if (!eventActive || !timesUp) return;
  // Makes StartMinigame stop at its next check, whether it has not begun yet or is waiting for the
  // panel to open.
  minigameEnded_ = true;
  MinigameLost();
  // MinigameLost returns early after a win, so the flag and the display are cleared here for that
  // case too.
  minigameActive = false;
  HideMinigame();
}

void Snowball_Script::ShowMinigameStuff() {
  // The panel opens with the gate (StartMinigame); the penalty-area entry has nothing to add.
}

Routine Snowball_Script::MinigameResult(bool result) {
  // One shot per zone: a second shoot-point contact would count the goal twice and end the zone
  // twice.
  if (shotTaken_) co_return;
  // Set before the first wait, so a second contact is turned away even while this shot is still
  // under way.
  shotTaken_ = true;
  // Closes a mini-game still undecided at the shot; one already won keeps its result. The outcome
  // used below is the parameter, not minigameResult.
  MinigameLost();
  BallLinks::CharacterTrigger("Shoot");
  Show(theSnowball, false);
  co_await WaitForSeconds(0.01f);

  GameData& d = *SaveSystem::saveData;
  if (Animator* a = gateAnimator.get()) a->SetInteger("ShootResult", result ? 1 : -1);
  if (result) {
    // Only a goal completes the tutorial; after a miss both flags keep their values.
    d.snowyTutorialDone = true;
    d.snowyTimeTutDone = true;
  }
  if (GameLogic* gl = GameLogic::instance) gl->StartCoroutine(gl->SlowMotionOff(), "SlowMotionOff");
  co_await WaitForSeconds(1);

  // Fetched again, because the run's GameLogic may have gone during the wait.
  GameLogic* gl = GameLogic::instance;
  if (result) {
    if (gl) gl->goals += 1;
    BallLinks::MissionsGoal();
    d.snowyTotalGoals += 1;
    if (d.talentID == 19 && gl) {
      // Raises health to 2 and never lowers it: 1 becomes 2, while 3 stays 3.
      if (gl->health < 2) {
        gl->health = 2;
        if (UI_Manager* ui = gl->uiManager.get()) ui->UpdateLives();
      } else {
        Log::Info("Health Already Full");
      }
    }
    if (d.goalFestStarted) {
      d.goalFestNewGoals += 1;
      // This counter stops once 30 rewards are unlocked, while goalFestNewGoals goes on counting.
      if (d.goalFestAlertRewardsUnlocked < 30) d.goalFestMainMenuGoalCounter += 1;
    }
    if (gl)
      if (Penalty_Script* p = gl->penalty_Script.get()) p->CharacterCheering();
  } else {
    BallLinks::FailedShotFX();
    BallLinks::MissionsMissedShot();
  }
  co_await WaitForSeconds(1);
  // Goal and miss both end the zone here, about two seconds after the shot, which leaves time for
  // the cheering or the failure effect.
  StartCoroutine(SetThingsBackToNormal(), "SetThingsBackToNormal");
}
