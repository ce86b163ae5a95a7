/*
 * Runs the tutorial as a chain of coroutines, each of which sets the run's speed, spawning and
 * control levels, shows its hints and waits. Steps A to C finish by arming a timer that Update
 * counts down; when it expires, the step number rises and StartStep launches the next routine.
 * Steps from D on do not arm it. The routines share tutorialStep, the timers and the slow-motion
 * flag, and the tuning saved before step A is given back by TutorialEnd.
 */
#include "run/TutorialManager_Script.h"
#include "run/RunShared.h"

#include <algorithm>

#include "core/SaveSystem.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "run/ChasingDanger_Script.h"
#include "run/GameLogic.h"
#include "run/ObstacleSpawner_Script.h"
#include "run/PlayerBody_Script.h"
#include "run/RunSound.h"
#include "services/analytics/AnalyticsClient.h"

using engine::Ease;
using engine::GameObject;
using engine::Handle;
using engine::NextFrame;
using engine::Routine;
using engine::Time;
using engine::Tween;
using engine::WaitForSeconds;

using runshared::GL;
using runshared::Show;

namespace {

constexpr float kStepGeneralSpeed = 10.6f;
constexpr int kChaseCapSteps = 10;     // steps A to C
constexpr int kChaseCapDash = 75;      // steps D to F
constexpr float kChaseRateDash = 10;   // the chasing balls close in for step D
constexpr float kChaseDrainRate = 33;  // points a second at the end
constexpr int kEndHealth = 2;
constexpr int kStepEDashMeter = 9;
constexpr int kStepERewardChance = 80;
constexpr float kPopTime = 0.4f;
constexpr float kBlinkHalf = 0.3f;
constexpr int kBlinks = 7, kBlinkDings = 5;
constexpr float kPanSpeed = 5, kPanLeftX = -5;
constexpr float kZoomSpeed = 1.6f, kZoomSize = 4.5f;
constexpr float kCameraHold = 3.5f;

// Persian screen texts: slide under obstacles with this button, collect coins to enable the dash,
// enough coins are collected, the dash can be used again.
const char* const kSlideHint = "با این دکمه از زیر موانع رد شو";
const char* const kCoinHint = "برای فعال کردن شتاب باید سکه جمع کنی";
const char* const kEnoughCoinsHint = "به اندازه کافی سکه جمع کردی";
const char* const kDashAgainHint = "میتونی دوباره از شتاب استفاده کنی";

// Switches the component's whole object, and ignores a null handle so that the steps need no
// checks of their own.
template <class T>
void Show(const Handle<T>& h, bool on) {
  if (T* c = h.get()) Show(c->gameObject(), on);
}

void Design(const std::string& id) {
  analytics::Client().NewDesignEvent(id);
}

// Each false in the steps is followed by a true later in the same routine. An early return added
// between the two must restore it.
void SetVulnerable(bool on) {
  if (GameLogic* gl = GL())
    if (auto* body = gl->playerScript_A.get()) body->vulnarable = on;
}

// The sweep runs on GameLogic and is not awaited, so the caller goes on while it works.
void Sweep() {
  if (GameLogic* gl = GL()) gl->StartCoroutine(gl->SearchAndDestroyObstacles(), "Sweep");
}

}  // namespace

// ---------------------------------------------------------------- scene start and per frame

void TutorialManager_Script::Start() {
  // Handles that are already set win; only empty ones are filled from GameLogic.
  GameLogic* gl = GL();
  if (gl) {
    if (!obsSpawnerScript.get()) obsSpawnerScript = gl->obsSpawnerScript;
    if (!chDangerScript.get()) chDangerScript = gl->chasingDanger_Script;
    if (!dashButton.get()) dashButton = gl->dashButton;
  }
  if (!mainCam.get()) mainCam = engine::Camera::main;
  // The spawner receives the address of this object's own member, so this object must live as long
  // as the spawner uses it.
  if (auto* sp = obsSpawnerScript.get()) sp->lanesAlreadyVisited = &lanesAlreadyVisited;
  // The flag doubles as the array index: false picks position 0, true position 1.
  const bool fullSwipe = SaveSystem::saveData2->fullSwipeControl;
  if (GameObject* d = dashButton.get())
    d->transform().localPosition = dashButtonPositions[fullSwipe];
}

// A run that ends under a half-speed page (its end button, a death) must not leave the next scene
// at half speed: the routines that would set it back die with the scene.
void TutorialManager_Script::OnDestroy() {
  // Both tests are needed: if other code has since set another scale, such as 0 for a pause, that
  // scale is left alone.
  if (slowed_ && Time::timeScale == 0.5f) Time::timeScale = 1;
  slowed_ = false;
}

// Slow motion has to go through here, because OnDestroy relies on slowed_ to know who set the
// scale.
void TutorialManager_Script::SlowDown(bool on) {
  Time::timeScale = on ? 0.5f : 1;
  slowed_ = on;
}

void TutorialManager_Script::Update() {
  const float dt = Time::deltaTime;
  // Safety timer: steps A to C end after running long enough without a hit.
  if (activateSaftyTimer) {
    saftyTimer -= dt;
    if (saftyTimer <= 0) {
      // Disarmed before the next step starts, because that routine rearms the timer only at its
      // end. Left armed at or below zero, it would fire again on the next frame and skip a step.
      activateSaftyTimer = false;
      tutorialStep += 1;
      StartStep(tutorialStep);
    }
  }
  // Movement reminder: after a while without a lane change, at most `reminderRepeatTimes` times.
  if (reminderAllowed) {
    moveRemiderTimer += dt;
    if (moveRemiderTimer >= kReminderAfter) {
      // Switches itself off, and ControlReminder switches it back on after its own wait, so
      // reminders do not overlap. With no repeats left, the routine is not started and the
      // reminder stays off.
      reminderAllowed = false;
      moveRemiderTimer = 0;
      if (reminderRepeatTimes > 0) {
        reminderRepeatTimes -= 1;
        StartCoroutine(ControlReminder(), "ControlReminder");
      }
    }
  }
}

// Takes the step being entered, counted from A as 0: 1 starts B and 3 starts D. Other numbers do
// nothing; step A is started by CheckTutorialStatus.
void TutorialManager_Script::StartStep(int step) {
  switch (step) {
    case 1:
      StartCoroutine(TutorialStep_B(), "TutorialStep_B");
      break;
    case 2:
      StartCoroutine(TutorialStep_C(), "TutorialStep_C");
      break;
    case 3:
      StartCoroutine(TutorialStep_D(), "TutorialStep_D");
      break;
    default:
      break;
  }
}

void TutorialManager_Script::CheckTutorialStatus() {
  GameLogic* gl = GL();
  if (SaveSystem::saveData->tutorialPassed) {
    // One past step F, which is 5, so the comparisons with a running step fail. The return below
    // also keeps the tuning from being saved and step A from starting.
    tutorialStep = 6;
    if (auto* sp = obsSpawnerScript.get())
      sp->difficultyIncreaseAllowed = true;
    else if (gl && gl->obsSpawnerScript.get())
      gl->obsSpawnerScript->difficultyIncreaseAllowed = true;
    return;
  }
  // The tutorial changes the run's tuning for its steps; the end gives back what the run had
  // (scene tuning and talents included), not the balancing defaults.
  if (gl) {
    tuningBefore_.dashMeterMax = gl->dashMeterMax;
    tuningBefore_.obstacleRewardChance = gl->obstacleRewardChance;
  }
  if (auto* c = chDangerScript.get()) tuningBefore_.chaseRate = c->meterDecreaseRate;
  tutorialStep = 0;
  engine::Log::Info("Tutorial: step A");
  StartCoroutine(TutorialStep_A(), "TutorialStep_A");
}

// ---------------------------------------------------------------- helpers

void TutorialManager_Script::ShowHints(std::array<Handle<engine::Label>, 2>& hints, bool on) {
  for (auto& h : hints) Show(h, on);
}

void TutorialManager_Script::SetHints(std::array<Handle<engine::Label>, 2>& hints,
                                      const std::string& text) {
  for (auto& h : hints)
    if (auto* l = h.get()) l->SetText(text);
}

void TutorialManager_Script::Overlay(const std::string& trigger) {
  if (auto* a = uiAnimation.get()) a->SetTrigger(trigger);
}

// A negative index keeps the current bound: (-1, -1, 2) in step B changes only the spawn method
// and leaves the range 0 to 0 from step A.
void TutorialManager_Script::SetObstacles(int indexMin, int indexMax, int method) {
  if (auto* sp = obsSpawnerScript.get()) {
    if (indexMin >= 0) sp->obstacleIndexMin = indexMin;
    if (indexMax >= 0) sp->obstacleIndexMax = indexMax;
    sp->obstacleSpawnMethod = method;
  }
}

// Seven blinks of 0.3 s on and 0.3 s off take 4.2 s, with a sound on the first five. The steps
// co_await it, so they go on only when the arrow is hidden again.
Routine TutorialManager_Script::ArrowBlink(Handle<engine::Image> arrow) {
  for (int i = 0; i < kBlinks; ++i) {
    Show(arrow, true);
    if (i < kBlinkDings) runsound::Play("Ding1");
    co_await WaitForSeconds(kBlinkHalf);
    Show(arrow, false);
    co_await WaitForSeconds(kBlinkHalf);
  }
}

// ---------------------------------------------------------------- steps

Routine TutorialManager_Script::TutorialStep_A() {
  co_await NextFrame{};
  GameLogic* gl = GL();
  if (!gl) co_return;
  gl->health = 10;
  // The movement level rises with the lessons: 0 here, 1 after the first overlay, 2 with the jump
  // button in B, 3 with the slide button in C and 4 with the dash in D.
  gl->movementControlLevel = 0;
  gl->obstacleControlLevel = 0;
  if (auto* c = chDangerScript.get()) {
    c->chaseLimit = true;
    c->chaseLimitAmount = kChaseCapSteps;
  }
  gl->speedIncreaseAllowed = false;
  gl->generalSpeed = kStepGeneralSpeed;
  gl->obstacleSpawnTime = 1.5f;
  gl->coinsAllowed = false;
  co_await WaitForSeconds(2);

  Overlay("StepA");
  SlowDown(true);
  runsound::Play("Ding1");
  co_await WaitForSeconds(4);

  Overlay("Return");
  SlowDown(false);
  gl->movementControlLevel = 1;
  co_await WaitForSeconds(2);

  // The spawn range is set before the obstacle level goes up, and the timer is armed last, so the
  // safety period does not run during the explanations.
  SetObstacles(0, 0, 0);
  gl->obstacleControlLevel = 1;
  gl->obstacleSpawnTime = 0.7f;
  saftyTimer = kStepASafety;
  activateSaftyTimer = true;
}

Routine TutorialManager_Script::TutorialStep_B() {
  GameLogic* gl = GL();
  if (!gl) co_return;
  engine::Log::Info("Tutorial: step B");
  gl->obstacleSpawnTime = 1.2f;
  Design("Tutorial:Step_A:Completed");
  // Lowered before the sweep; the other way round, new obstacles could appear behind it.
  gl->obstacleControlLevel = 0;
  Sweep();
  co_await NextFrame{};
  // Refilled after the sweep, so hits taken in step A do not carry over.
  gl->health = 10;
  co_await WaitForSeconds(2);

  gl->movementControlLevel = 2;
  // An empty text keeps what the labels already show. Step C writes its own hint to the same
  // labels.
  if (!jumpHintText.empty()) SetHints(buttonsInfo, jumpHintText);
  ShowHints(buttonsInfo, true);
  if (GameObject* j = jumpButton.get()) {
    // Shrunk to nothing before it is activated, so the button does not flash at full size before
    // it pops up.
    j->transform().localScale = {0, 0, 0};
    j->SetActive(true);
    Tween::Scale(j, {1, 1, 1}, kPopTime).SetEase(Ease::OutElastic);
  }
  runsound::Play("Pop1");
  co_await WaitForSeconds(0.5f);

  co_await ArrowBlink(jumpBtnArrow);

  ShowHints(buttonsInfo, false);
  gl->obstacleControlLevel = 1;
  SetObstacles(-1, -1, 2);
  saftyTimer = kSafety;
  activateSaftyTimer = true;
}

Routine TutorialManager_Script::TutorialStep_C() {
  GameLogic* gl = GL();
  if (!gl) co_return;
  engine::Log::Info("Tutorial: step C");
  co_await WaitForSeconds(1);
  Design("Tutorial:Step_B:Completed");
  gl->obstacleControlLevel = 0;
  Sweep();
  co_await NextFrame{};
  co_await WaitForSeconds(2);

  gl->health = 10;
  gl->movementControlLevel = 3;
  SetHints(buttonsInfo, kSlideHint);
  ShowHints(buttonsInfo, true);
  if (GameObject* s = slideButton.get()) {
    s->transform().localScale = {0, 0, 0};
    Tween::Scale(s, {1, 1, 1}, kPopTime).SetEase(Ease::OutElastic);
  }
  runsound::Play("Pop1");
  Show(slideButton, true);
  co_await WaitForSeconds(0.5f);

  co_await ArrowBlink(slideBtnArrow);

  ShowHints(buttonsInfo, false);
  SetObstacles(2, 3, 2);
  gl->obstacleControlLevel = 1;
  saftyTimer = kSafety;
  activateSaftyTimer = true;
}

Routine TutorialManager_Script::TutorialStep_D() {
  GameLogic* gl = GL();
  if (!gl) co_return;
  engine::Log::Info("Tutorial: step D");
  Design("Tutorial:Step_C:Completed");
  gl->obstacleControlLevel = 0;
  // The body stays invulnerable through the sweep and the start of the camera move: 3 s and 2 s of
  // waiting until the overlay appears.
  SetVulnerable(false);
  Sweep();
  Show(jumpButton, false);
  Show(slideButton, false);
  gl->health = 10;
  if (auto* c = chDangerScript.get()) {
    // The cap rises from 10 to 75 so that the chase can come close. The rate is the run's own
    // tuning, which TutorialEnd restores.
    c->chaseLimit = true;
    c->chaseLimitAmount = kChaseCapDash;
    c->meterDecreaseRate = kChaseRateDash;
  }
  co_await WaitForSeconds(3);

  gl->movementControlLevel = 0;
  // Both camera routines run beside this one and are not awaited, so the overlay below comes up
  // while the camera is still away from home.
  StartCoroutine(CameraPositionChange(), "CameraPositionChange");
  StartCoroutine(CameraZoomChange(), "CameraZoomChange");
  co_await WaitForSeconds(2);

  Overlay("StepB");
  runsound::Play("Ding1", 1, 1);
  SetVulnerable(true);
  co_await WaitForSeconds(1);

  for (int i = 0; i < 3; ++i) {
    // No wait before the first sound, so the three play at 0, 1 and 2 s.
    if (i > 0) co_await WaitForSeconds(1);
    runsound::Play("Ding1", 1, 0.3f);
  }
  co_await WaitForSeconds(1);

  gl->canDash = true;
  // Adds exactly what is lacking: 12 of 30 gives 18. A full meter is skipped, so the call does not
  // get a zero or negative amount.
  if (gl->dashMeterAmount < gl->dashMeterMax)
    gl->FillingDashMeter(gl->dashMeterMax - gl->dashMeterAmount);
  Show(dashBtnArrow, true);
  ShowHints(dashBtnInfo, true);
  co_await WaitForSeconds(2);

  // Raised only after the arrow and hint have been up for 2 s, so the player can read them before
  // the dash level is reached.
  gl->movementControlLevel = 4;
  co_await WaitForSeconds(2);

  Show(dashBtnArrow, false);
  ShowHints(dashBtnInfo, false);
}

Routine TutorialManager_Script::TutorialStep_E() {
  GameLogic* gl = GL();
  if (!gl) co_return;
  engine::Log::Info("Tutorial: step E");
  co_await WaitForSeconds(2);
  Design("Tutorial:Step_D:Completed");
  co_await WaitForSeconds(2);

  SetHints(dashBtnInfo, kCoinHint);
  // This and the reward chance stay in force through step F; TutorialEnd writes back the values
  // saved in CheckTutorialStatus.
  gl->dashMeterMax = kStepEDashMeter;
  gl->obstacleRewardChance = kStepERewardChance;
  runsound::Play("Ding1");
  ShowHints(dashBtnInfo, true);
  co_await WaitForSeconds(4);

  ShowHints(dashBtnInfo, false);
  Show(jumpButton, true);
  Show(slideButton, true);
  gl->coinsAllowed = true;
  SetObstacles(0, 2, 4);
  // Step D had raised this to 4 for the dash. It goes back to 3 while coins are collected, and
  // step F sets 4 again.
  gl->movementControlLevel = 3;
  gl->obstacleControlLevel = 1;
  reminderAllowed = true;
}

Routine TutorialManager_Script::TutorialStep_F() {
  GameLogic* gl = GL();
  if (!gl) co_return;
  engine::Log::Info("Tutorial: step F");
  co_await NextFrame{};
  reminderAllowed = false;
  Design("Tutorial:Step_E:Completed");
  gl->obstacleControlLevel = 0;
  co_await WaitForSeconds(2);

  // The label is fetched again after each wait, because a raw pointer need not stay valid while
  // the coroutine is suspended. Both labels get the text, but only the first is animated.
  engine::Label* first = dashBtnInfo[0].get();
  if (first) first->gameObject()->transform().localScale = {0, 0, 0};
  SetHints(dashBtnInfo, kEnoughCoinsHint);
  runsound::Play("Ding1");
  ShowHints(dashBtnInfo, true);
  if ((first = dashBtnInfo[0].get())) Tween::Scale(first->gameObject(), {1, 1, 1}, kPopTime);
  co_await WaitForSeconds(2);

  // The shrinking takes 0.4 s and the wait 1 s, so the label is gone before its text changes.
  if ((first = dashBtnInfo[0].get())) Tween::Scale(first->gameObject(), {0, 0, 0}, kPopTime);
  co_await WaitForSeconds(1);

  SetHints(dashBtnInfo, kDashAgainHint);
  runsound::Play("Ding1");
  if ((first = dashBtnInfo[0].get())) Tween::Scale(first->gameObject(), {1, 1, 1}, kPopTime);
  co_await WaitForSeconds(2);

  gl->movementControlLevel = 4;
  // Both layouts' hints go: the other layout's would otherwise stay on screen for the whole run.
  ShowHints(dashBtnInfo, false);
}

Routine TutorialManager_Script::TutorialEnd() {
  GameLogic* gl = GL();
  if (!gl) co_return;
  engine::Log::Info("Tutorial: end");
  reminderAllowed = false;
  Design("Tutorial:Step_F:Completed");
  gl->health = kEndHealth;
  gl->movementControlLevel = 6;
  if (auto* c = chDangerScript.get()) {
    c->chaseLimit = false;
    // Restored at once, together with lifting the cap; the dash meter and reward chance follow
    // only when the control screen is up.
    c->meterDecreaseRate = tuningBefore_.chaseRate;
  }
  StartCoroutine(ResetChaseMeter(), "ResetChaseMeter");
  gl->speedIncreaseAllowed = true;
  gl->obstacleSpawnTime = 1.2f;
  gl->coinsAllowed = true;
  SetObstacles(0, 5, 1);
  co_await WaitForSeconds(3);

  // Set before the control screen appears, so CheckTutorialStatus takes its passed branch from
  // here on. The save follows at the end of this routine.
  SaveSystem::saveData->tutorialPassed = true;
  SlowDown(true);
  SetVulnerable(false);
  Show(controlSchemeScreen, true);
  gl->dashMeterMax = tuningBefore_.dashMeterMax;
  gl->obstacleRewardChance = tuningBefore_.obstacleRewardChance;
  co_await WaitForSeconds(4);

  // Obstacles return while the body is still invulnerable, with two waits of 1 s before that ends.
  gl->obstacleControlLevel = 1;
  co_await WaitForSeconds(1);

  Show(controlSchemeScreen, false);
  SlowDown(false);
  co_await WaitForSeconds(1);

  SetVulnerable(true);
  SaveSystem::SaveTheGame();
  engine::Log::Info("Tutorial: passed and saved");
  StartCoroutine(ControlObstacleLevel(), "ControlObstacleLevel");
}

// ---------------------------------------------------------------- side routines

Routine TutorialManager_Script::ControlObstacleLevel() {
  GameLogic* gl = GL();
  if (!gl) co_return;
  // The waits add up: level 2 after 6 s, level 3 after 16 s and level 6 after 26 s.
  co_await WaitForSeconds(6);
  gl->obstacleControlLevel = 2;  // power-ups
  co_await WaitForSeconds(10);
  gl->obstacleControlLevel = 3;  // key items: the ball phase can start
  co_await WaitForSeconds(10);
  gl->obstacleControlLevel = 6;  // sliding rivals too
}

// Drains the meter a little each frame: from the dash cap of 75 at 33 points a second it takes
// about 2.3 s. The handle is read anew every frame, so the routine ends if the script goes away.
Routine TutorialManager_Script::ResetChaseMeter() {
  for (;;) {
    auto* c = chDangerScript.get();
    if (!c) co_return;
    if (c->chaseMeterAmount <= 0) {
      c->chaseMeterAmount = 0;
      co_return;
    }
    c->chaseMeterAmount -= kChaseDrainRate * Time::deltaTime;
    // A frame can take more than is left: at 60 frames a second each takes 0.55, so 0.2 would
    // become -0.35. The next pass then sees 0 and ends.
    if (c->chaseMeterAmount < 0) c->chaseMeterAmount = 0;
    co_await NextFrame{};
  }
}

// From x 0 the pan takes 1 s to reach -5, holds for 3.5 s and takes 1 s back. Both lambdas look
// the camera up on each call, and the loops stop if it is gone.
Routine TutorialManager_Script::CameraPositionChange() {
  auto x = [this]() -> float {
    engine::Camera* cam = mainCam.get();
    return cam ? cam->transform().position().x : 0;
  };
  auto moveBy = [this](float dx) {
    if (engine::Camera* cam = mainCam.get()) {
      engine::Vec3 p = cam->transform().position();
      p.x += dx;
      cam->transform().SetPosition(p);
    }
  };
  while (mainCam.get() && x() > kPanLeftX) {
    moveBy(-kPanSpeed * Time::deltaTime);
    co_await NextFrame{};
  }
  co_await WaitForSeconds(kCameraHold);
  while (mainCam.get() && x() < 0) {
    moveBy(kPanSpeed * Time::deltaTime);
    co_await NextFrame{};
  }
  // The last step usually overshoots by part of a frame, so x is set to exactly 0, which this
  // routine takes as the camera's home.
  if (engine::Camera* cam = mainCam.get()) {
    engine::Vec3 p = cam->transform().position();
    p.x = 0;
    cam->transform().SetPosition(p);
  }
}

// Remembers the size it found and ends on exactly that. From size 6 the way to 4.5 takes 1.5 /
// 1.6, about 0.94 s. A size already at or below 4.5 skips the zoom in.
Routine TutorialManager_Script::CameraZoomChange() {
  engine::Camera* cam = mainCam.get();
  if (!cam) co_return;
  const float original = cam->orthographicSize;
  while ((cam = mainCam.get()) && cam->orthographicSize > kZoomSize) {
    cam->orthographicSize -= kZoomSpeed * Time::deltaTime;
    co_await NextFrame{};
  }
  co_await WaitForSeconds(kCameraHold);
  while ((cam = mainCam.get()) && cam->orthographicSize < original) {
    cam->orthographicSize += kZoomSpeed * Time::deltaTime;
    co_await NextFrame{};
  }
  if ((cam = mainCam.get())) cam->orthographicSize = original;
}

Routine TutorialManager_Script::ControlReminder() {
  co_await NextFrame{};
  // Only step E reminds; once step F or the end has switched the reminder off it stays off.
  if (tutorialStep != 4) co_return;
  Overlay("StepC");
  co_await WaitForSeconds(kReminderAfter);
  // Checked again because the step can change during the wait. This wait and Update's count follow
  // each other, so reminders come two periods apart.
  if (tutorialStep == 4) reminderAllowed = true;
}
