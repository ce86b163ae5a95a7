// The approach: taking the ball, the distance meter with its push-backs, the talents that shorten
// it, the finish line with the slow-down and the placed goal, and the crowd ambience.
#include "engine/text/NumberText.h"
#include "run/Penalty_Script.h"

#include <algorithm>
#include <cmath>

#include "core/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "core/RunEventsLink.h"
#include "run/GameLogic.h"
#include "run/Penalty_ScriptAmbience.h"
#include "run/Penalty_ScriptLinks.h"

using namespace engine;

namespace {


// Keeps the index inside the four-entry tables below: a run with 5 goals uses the entry for 3.
int GoalsIndex(int goals) { return std::clamp(goals, 0, 3); }

// Hits needed and misses allowed by the goals already scored in the run.
constexpr int kRequiredByGoals[4] = {1, 2, 3, 4};
constexpr int kTriesByGoals[4] = {1, 2, 2, 2};

// A table that is too short is logged and does not stop the run.
int EntryOr(const std::vector<int>& table, int index, int fallback) {
  if (index >= 0 && index < static_cast<int>(table.size())) return table[index];
  Log::Warning("Ball phase: no approach distance at entry " + std::to_string(index));
  return fallback;
}

}  // namespace

void Penalty_Script::Update() {
  AmbienceVolumeControl();
  DistanceCounter();
  ChaseClock();
  TackleClockAndMeter();
  BarGeometry();
  // The press is cleared before scoring so that it counts once.
  if (shootingBarActive && (Input::GetKeyDown(KeyCode::Space) || buttonPressed)) {
    buttonPressed = false;
    CheckingRequiredScore(requiredScore);
  }
}

// ---------------------------------------------------------------- starting and losing the ball

void Penalty_Script::StartTheRun() {
  GameLogic* gl = GameLogic::instance;
  if (!gl) return;
  IncreaseTheAmbience(0.5f, 0.02f);
  // With one goal scored, the tables ask for 2 hits and allow 2 misses.
  const int g = GoalsIndex(gl->goals);
  requiredScore = kRequiredByGoals[g];
  tries = kTriesByGoals[g];
  SettingScoreMarksOnAndOff(false, false);
  SettingXmarksOnAndOff(false, false);

  int d = 0;
  // Entry 0 of the own table is for test mode, so normal runs read one entry further on. The event
  // table has no such offset: after 2 goals it is read at 2, the own table at 3.
  if (gl->testMode) {
    d = EntryOr(distanceToGate, 0, 0);
  } else if (BallLinks::IsMatchRun()) {
    const RunEventsLink* events = BallLinks::Events();
    // The inner lookup is an argument and therefore runs first, even when the event table has the
    // entry.
    d = events ? EntryOr(events->distanceToGate, g, EntryOr(distanceToGate, g + 1, 0))
               : EntryOr(distanceToGate, g + 1, 0);
  } else {
    d = EntryOr(distanceToGate, g + 1, 0);
  }
  distanceMeterFill = 0;
  missedShots = 0;
  // `distance` is the full length, `rawDistance` what is left and `distanceMeterFill` what is
  // covered. The last two add up to the first at the start, and later changes have to keep them in
  // step.
  distance = d;
  rawDistance = static_cast<float>(d);

  // Winning the ball back gives a head start. For a distance of 400 and a bonus of 25 it is 100;
  // if 200 was stored at an earlier loss and the second percentage is 10, another 20 is added,
  // leaving 280 to run. The flags are cleared so that the bonus is given once.
  if (tookBallBack) {
    float head = d / 100.0f * distanceBonus;
    if (alreadyHadTheBall) {
      head += distanceBeforeLosingBall / 100.0f * doubleTakeBackPercentage;
      alreadyHadTheBall = false;
      distanceBeforeLosingBall = 0;
    }
    tookBallBack = false;
    distanceMeterFill = head;
    rawDistance = d - head;
  }
  // The discount is worked out from what is left after the head start.
  if (SaveSystem::saveData->talentID == 10)
    StartCoroutine(CharacterDistanceTalent(rawDistance), "CharacterDistanceTalent");
  DistanceMeterShowOrHide("Show");
  activated = true;
}

void Penalty_Script::StopTheRun() {
  // The distance values stay as they are, since StartTheRun sets them anew.
  if (GameLogic* gl = GameLogic::instance) {
    gl->hasTheBall = false;
    gl->hasTheKey = false;
    gl->keyId = "none";
    gl->ShowTheBall(false);
  }
  BallLinks::MissionsHasTheBall(false);
  DistanceMeterShowOrHide("Hide");
  activated = false;
  DecreaseTheAmbience(0.2f, 0.1f);
}

void Penalty_Script::ObstaclePenalty() {
  // The push-back is a share of the ground already covered: with 50 covered and a penalty of 20,
  // 10 units move back to the remaining distance. The sum of both stays the same.
  const float p = distanceMeterFill / 100.0f * obsHitPenalty;
  if (GameLogic* gl = GameLogic::instance) gl->ballHealth -= 1;
  rawDistance += p;
  distanceMeterFill -= p;
  Log::Info("penalty amount: " + std::to_string(p));
}

void Penalty_Script::DashDistanceDiscount(float amount) {
  // Moves distance from remaining to covered. If nothing is left, the next DistanceCounter pass
  // starts the finish.
  distanceMeterFill += amount;
  rawDistance -= amount;
}

Routine Penalty_Script::CharacterDistanceTalent(float amount) {
  // The amount is fixed before the wait, so ground covered during that second does not change it:
  // 300 at a discount of 10 gives 30.
  const float c = amount / 100.0f * SaveSystem::saveData2->talentDistanceDiscount;
  Log::Info("Discounted Distance: " + std::to_string(static_cast<int>(c)));
  co_await WaitForSeconds(1);
  rawDistance -= c;
  // The total shrinks as well, so the discount shortens the course and does not count as covered
  // ground. It loses whole units only: for 30.5 the remaining distance drops by 30.5 and the total
  // by 30.
  distance -= static_cast<int>(c);
  if (Label* l = discountedDistanceText.get()) {
    l->SetText(engine::LeftToRightUnit("-" + std::to_string(static_cast<int>(c))));
    GameObject* go = l->gameObject();
    go->transform().localScale = {0, 0, 0};
    go->SetActive(true);
    Tween::Scale(go, {1, 1, 1}, 0.4f).SetEase(Ease::OutElastic);
  }
  BallLinks::Play("Ding1");
  co_await WaitForSeconds(1.5f);
  if (Label* l = discountedDistanceText.get()) l->gameObject()->SetActive(false);
}

// ---------------------------------------------------------------- the meter

void Penalty_Script::DistanceCounter() {
  GameLogic* gl = GameLogic::instance;
  if (!activated || !gl || gl->gameState != GameState::Playing) return;
  runningRate = gl->generalSpeed + gl->dashSpeed;
  rawDistance -= runningRate * Time::deltaTime;
  distanceMeterFill += runningRate * Time::deltaTime;
  if (Label* l = distanceText.get()) l->SetText(std::to_string(static_cast<int>(rawDistance)));
  // A talent can shorten the distance to nothing; the meter then reads full.
  if (Image* img = distanceLeftImage.get())
    img->SetFill(distance > 0 ? distanceMeterFill / static_cast<float>(distance) : 1.0f);
  // FinishLineReached clears `activated` before its first wait, which ends this counting and with
  // it further starts.
  if (rawDistance <= 0) StartCoroutine(FinishLineReached(), "FinishLineReached");
}

// The opposite animation is stopped first. A running MeterHide would switch off a meter just
// shown, and a running MeterShow would move one that is being hidden.
void Penalty_Script::DistanceMeterShowOrHide(const std::string& ShowOrHide) {
  if (ShowOrHide == "Show") {
    StopCoroutine("MeterHide");
    StopCoroutine("MeterShow");
    StartCoroutine(MeterShow(), "MeterShow");
  } else if (ShowOrHide == "Hide") {
    StopCoroutine("MeterShow");
    StartCoroutine(MeterHide(), "MeterHide");
  }
}

Routine Penalty_Script::MeterShow() {
  GameObject* m = distanceMeter.get();
  if (!m) co_return;
  Tween::Kill(m);
  m->transform().localScale = {0, 0, 0};
  if (GameObject* s = distanceMeterStartPoint.get()) m->transform().SetPosition(s->transform().position());
  m->SetActive(true);
  Tween::Scale(m, {1.2f, 1.2f, 1.2f}, 0.5f).SetEase(Ease::OutElastic);
  // The shrink back to normal size starts after 1.2 seconds, together with the move to the target
  // below.
  Tween::Scale(m, {1, 1, 1}, 0.5f).SetDelay(1.2f);
  BallLinks::Play("DoublePop");
  co_await WaitForSeconds(1.2f);
  // The object may have been destroyed during the wait, so the handle is read again before the
  // pointer is used.
  m = distanceMeter.get();
  if (!m) co_return;
  if (GameObject* t = distanceMeterTarget.get())
    Tween::Move(m, t->transform().position(), 0.75f).SetEase(Ease::OutBack);
  BallLinks::Play("Swoosh4");
}

Routine Penalty_Script::MeterHide() {
  GameObject* m = distanceMeter.get();
  if (!m) co_return;
  Tween::Kill(m);
  Tween::Scale(m, {0, 0, 0}, 0.5f).SetEase(Ease::InBack);
  co_await WaitForSeconds(0.3f);
  BallLinks::Play("Pop1");
  // The two waits add up to 0.5 seconds, the length of the shrink, so the meter is switched off
  // once it has vanished.
  co_await WaitForSeconds(0.2f);
  Show(distanceMeter, false);
}

// ---------------------------------------------------------------- the finish line

Routine Penalty_Script::FinishLineReached() {
  GameLogic* gl = GameLogic::instance;
  if (!gl) co_return;
  // Spreads the slow-down over about 20 steps of 0.1 seconds: from 14 to a minimum of 4 each step
  // takes off 0.5. The floor of 0.05 keeps the steps from becoming tiny when the speed is already
  // near the minimum.
  speedDecreaseRate = std::max((gl->generalSpeed - gl->generalSpeedMin) / 20.0f, 0.05f);
  BallLinks::PlayerInput(false);
  Show(gl->actionButtonsHolder, false);
  activated = false;
  DistanceMeterShowOrHide("Hide");
  gl->StartCoroutine(gl->SearchAndDestroyObstacles(), "Sweep");
  gl->obstaclesSwitch = false;
  currentRunSpeed = gl->generalSpeed;
  gl->speedIncreaseAllowed = false;
  BallLinks::ChaseMeterRun(false);
  score = 0;
  TriggerPositionChange();
  BallLinks::SetNoRivalAllowed(true);
  BallLinks::ChaseMeterRetreat();
  StartCoroutine(SettingCameraAndCharacter(), "SettingCameraAndCharacter");
  StartCoroutine(ReachingGateSafty(), "ReachingGateSafty");

  // The instance is read again on each pass because it may be gone after a wait.
  while (GameLogic::instance && GameLogic::instance->generalSpeed > GameLogic::instance->generalSpeedMin) {
    GameLogic* g = GameLogic::instance;
    // The last step lands exactly on the minimum and not below it.
    if (g->generalSpeed - speedDecreaseRate <= g->generalSpeedMin) {
      g->generalSpeed = g->generalSpeedMin;
      break;
    }
    g->generalSpeed -= speedDecreaseRate;
    co_await WaitForSeconds(0.1f);
  }
  co_await WaitForSeconds(0.15f);
  if (theGate) {
    GameObject* gate = Instantiate(theGate, {20, 0, 0});
    if (gate) {
      gate->transform().localRotationZ = transform().rotationZ();
      Animator* a = gate->GetComponent<Animator>();
      // An animator on the gate itself takes precedence over one among its children.
      gateAnimator = a ? a : gate->GetComponentInChildren<Animator>(true);
    }
  }
  co_await WaitForSeconds(5);
  if (GameLogic* g = GameLogic::instance) g->emergencyBreak = false;
}

Routine Penalty_Script::SettingCameraAndCharacter() {
  BallLinks::BodyVulnerable(false);
  co_await NextFrame{};
  BallLinks::PlayerToMiddleLane();
  BallLinks::CameraFollow(false);
  BallLinks::PlayerToPenaltySpot();
}

Routine Penalty_Script::ReachingGateSafty() {
  // Acts as a time limit for the slow-down: after 4 seconds the speed is set to the minimum, which
  // also ends the loop in FinishLineReached if it is still running. The emergency flag stays up
  // for one more second.
  co_await WaitForSeconds(4);
  if (GameLogic* gl = GameLogic::instance) {
    gl->emergencyBreak = true;
    gl->generalSpeed = gl->generalSpeedMin;
    Log::Info("Condition Forced");
  }
  co_await WaitForSeconds(1);
  if (GameLogic* gl = GameLogic::instance) gl->emergencyBreak = false;
}

// ---------------------------------------------------------------- crowd ambience

void Penalty_Script::IncreaseTheAmbience(float max, float rate) {
  // The two directions share one rate and exclude each other, so a new call replaces a fade in
  // progress.
  ambienceMax = max;
  ambienceChangeRate = rate;
  ambienceIncrease = true;
  ambienceDecrease = false;
}

void Penalty_Script::DecreaseTheAmbience(float min, float rate) {
  ambienceMin = min;
  ambienceChangeRate = rate;
  ambienceDecrease = true;
  ambienceIncrease = false;
}

void Penalty_Script::AmbienceVolumeControl() {
  AmbienceSource* a = stadiumAmbience.get();
  if (!a) return;
  if (ambienceIncrease) {
    // The rate is per second: from 0.2 to 0.5 at 0.02 takes 15 seconds.
    if (a->volume < ambienceMax) {
      a->volume += ambienceChangeRate * Time::deltaTime;
      a->Apply();
    } else {
      // Any overshoot of the last step is corrected here. A volume already above the maximum is
      // set to it at once, without a fade.
      a->volume = ambienceMax;
      ambienceIncrease = false;
      a->Apply(true);
    }
  }
  if (ambienceDecrease) {
    // Mirrors the rise: from 0.5 down to 0.2 at 0.1 takes 3 seconds, then the volume is set to the
    // exact minimum.
    if (a->volume > ambienceMin) {
      a->volume -= ambienceChangeRate * Time::deltaTime;
      a->Apply();
    } else {
      a->volume = ambienceMin;
      ambienceDecrease = false;
      a->Apply(true);
    }
  }
}
