/*
 * Moves the footballer between three lanes and keeps the dribbled ball, the metre counters and the
 * dash input running beside him. Update reads the stick, moves the ball, turns input into a lane
 * change, slides the footballer toward his lane height and counts metres, in that order. A lane
 * change writes laneID at once, while GameLogic's activeLane and the drawing order follow through
 * delayed coroutines, so the two can differ for a moment. The walks to and from the penalty spot
 * are coroutines that move the footballer and the ball's destination together along x.
 */
#include "run/Player_Script.h"

#include <algorithm>
#include <cmath>

#include "core/SaveSystem.h"
#include "run/RunSound.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "run/EmojiBubble_Script.h"
#include "run/GameLogic.h"
#include "run/Joystick.h"
#include "run/LayerOrder_Script.h"
#include "run/PlayerBody_Script.h"
#include "run/Snowball_Script.h"
#include "run/TutorialManager_Script.h"

using namespace engine;

namespace {

// Moves `from` straight toward `to` by at most `maxStep`.
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  // A step of 0.5 toward a point 2 away scales d by 0.25. Within one step the exact target is
  // returned, so callers may test for arrival, and the zero test keeps the division defined.
  Vec3 d = to - from;
  float len = d.Length();
  if (len <= maxStep || len == 0) return to;
  return from + d * (maxStep / len);
}

}  // namespace

void Player_Script::Start() {
  GameLogic* gl = GameLogic::instance;
  // Only the heights come from GameLogic; without it the lanes keep the values they already have.
  for (int i = 0; i < 3; ++i) lanesPos[i].y = gl ? gl->lanesPos[i].y : lanesPos[i].y;
  laneID = 1;
  if (auto* e = emojiScript.get()) e->SortToLane(laneID);
  if (auto* l = layerOrder.get()) l->laneID = 1;
  if (auto* l = ballLayerSript.get()) l->laneID = 1;
  Vec3 p = transform().position();
  transform().SetPosition({p.x, lanesPos[1].y, p.z});
  StartCoroutine(SetActiveLane(0), "SetActiveLane");
  if (auto* l = layerOrder.get()) l->StartCoroutine(l->ChangeLayerOrder(0));
  if (auto* l = ballLayerSript.get()) l->StartCoroutine(l->ChangeLayerOrder(0));
  // GoToOriginalSpot walks back to this x, so it is taken before any walk can move the footballer.
  originalSpot = transform().position().x;
}

void Player_Script::Update() {
  GameLogic* gl = GameLogic::instance;
  const bool dev = SaveSystem::saveData2->developerTools;
  // While JoystickTurnOnOff holds this false the axes are not read and keep the zeros it wrote.
  if (joystickEffective) {
    if (Joystick* j = joystick.get(); j && j->isActiveAndEnabled()) {
      horizontalAxis = j->Horizontal();
      verticalAxis = j->Vertical();
    } else {
      horizontalAxis = verticalAxis = 0;
    }
  }
  // Test key.
  if (dev && Input::GetKeyDown(KeyCode::C)) DashBypass();
  if (dev && Input::GetKeyDown(KeyCode::Y))
    if (auto* e = emojiScript.get())
      e->StartCoroutine(e->ShowEmoji(e->emotion, e->specifiedEmoji, e->specifiedAnimation));
  BallMovement();
  // One push of the stick should move one lane, so each accepted move also silences the stick for
  // a while. The S and W keys need no such pause because GetKeyDown reports a press for one frame.
  if (gl && gl->gameState == GameState::Playing && inputAllowed && gl->movementControlLevel > 0) {
    if (verticalAxis < -joystickDeadzoneValue || Input::GetKeyDown(KeyCode::S)) {
      StartCoroutine(JoystickTurnOnOff(), "JoystickTurnOnOff");
      GoingDown(false, 0);
    }
    if (verticalAxis > joystickDeadzoneValue || Input::GetKeyDown(KeyCode::W)) {
      StartCoroutine(JoystickTurnOnOff(), "JoystickTurnOnOff");
      GoingUp(false, 0);
    }
  }
  const Vec3 p = transform().position();
  // The squared test treats a gap under 0.00001 units as arrived, so the footballer is left alone
  // once he stands on his lane.
  const float dy = p.y - lanesPos[laneID].y;
  if (dy * dy >= 1e-10f) LaneChange();
  // As the dash button: no dash from the pause menu or during a death, which would spend it.
  if (gl && Input::GetKeyDown(KeyCode::D) && gl->canDash && inputAllowed &&
      gl->gameState != GameState::Pause)
    gl->Dash();
  CountRunningMeters();
}

// ---------------------------------------------------------------- lanes

void Player_Script::ManualLaneSwitch(int newLane) {
  // Both layer components get the new lane here, before HandOver starts the coroutines that
  // reorder them.
  laneID = newLane;
  if (auto* l = layerOrder.get()) l->laneID = laneID;
  if (auto* l = ballLayerSript.get()) l->laneID = laneID;
  runsound::Play("Swoosh4", 1, 0.2f);
  if (!SaveSystem::saveData->tutorialPassed)
    if (GameLogic* gl = GameLogic::instance)
      if (auto* t = gl->tutorialManager.get()) t->moveRemiderTimer = 0;
}

// Going up passes 0.15 and 0, so activeLane changes late and the ball is sorted at once. Going
// down passes 0 and 0.7, so activeLane changes on the next frame and the ball is sorted late.
void Player_Script::HandOver(float activeDelay, float ballSortDelay) {
  StartCoroutine(SetActiveLane(activeDelay), "SetActiveLane");
  if (auto* l = layerOrder.get()) l->StartCoroutine(l->ChangeLayerOrder(0));
  if (auto* l = ballLayerSript.get()) l->StartCoroutine(l->ChangeLayerOrder(ballSortDelay));
  Invoke("SnowballSort", [] {
    if (GameLogic* gl = GameLogic::instance)
      if (auto* s = gl->snowballScript.get()) s->UpdateSortingOrder();
  }, 0.3f);
}

// Lane 0 is the uppermost, so going up lowers laneID. Under autoControl laneId is the target,
// clamped to 0..2; otherwise it is ignored and the move is one lane. At the edge the lane stays,
// but HandOver still runs.
void Player_Script::GoingUp(bool autoControl, int laneId) {
  if (autoControl) {
    laneID = std::clamp(laneId, 0, 2);
    if (auto* l = layerOrder.get()) l->laneID = laneID;
    if (auto* l = ballLayerSript.get()) l->laneID = laneID;
  } else if (laneID > 0) {
    ManualLaneSwitch(laneID - 1);
  }
  HandOver(0.15f, 0);
}

void Player_Script::GoingDown(bool autoControl, int laneId) {
  if (autoControl) {
    laneID = std::clamp(laneId, 0, 2);
    if (auto* l = layerOrder.get()) l->laneID = laneID;
    if (auto* l = ballLayerSript.get()) l->laneID = laneID;
  } else if (laneID < 2) {
    ManualLaneSwitch(laneID + 1);
  }
  HandOver(0, 0.7f);
}

// Even a delay of zero waits one frame, so activeLane never changes in the same step as the
// request.
Routine Player_Script::SetActiveLane(float delay) {
  if (delay > 0)
    co_await WaitForSeconds(delay);
  else
    co_await NextFrame{};
  // The lane written is the one the footballer is in when the wait ends.
  if (GameLogic* gl = GameLogic::instance) gl->activeLane = laneID;
  if (auto* l = layerOrder.get()) l->laneID = laneID;
}

void Player_Script::LaneChange() {
  Transform& t = transform();
  Vec3 p = t.position();
  // Only y changes. At a speed of 10 the footballer covers 10 units a second, and the ball's
  // destination takes steps of about 7.7.
  t.SetPosition(MoveTowards(p, {p.x, lanesPos[laneID].y, p.z}, laneSwitchSpeed * Time::deltaTime));
  if (GameObject* d = ballDestination.get()) {
    Vec3 dp = d->transform().position();
    d->transform().SetPosition(
        MoveTowards(dp, {dp.x, lanesPos[laneID].y, dp.z}, laneSwitchSpeed / 1.3f * Time::deltaTime));
  }
}

// ---------------------------------------------------------------- dribble, metres

void Player_Script::BallMovement() {
  // The ball shuttles: out to ballDestination at 12 units a second, then back to the footballer at
  // 6. Each turn is decided on x alone, so the destination has to lie to the right of him.
  GameObject* ball = ballPos.get();
  GameObject* dest = ballDestination.get();
  if (ball && dest) {
    Transform& bt = ball->transform();
    if (ballMoveForward) {
      ballSpeed = 12;
      ballRotSpeed = -1100;
      const Vec3 target = dest->transform().position();
      bt.SetPosition(MoveTowards(bt.position(), target, 12 * Time::deltaTime));
      if (bt.position().x >= target.x) ballMoveForward = false;
    } else {
      ballSpeed = 6;
      ballRotSpeed = -700;
      const Vec3 target = transform().position();
      bt.SetPosition(MoveTowards(bt.position(), target, 6 * Time::deltaTime));
      if (bt.position().x <= target.x) {
        ballMoveForward = true;
        // The kick sounds as the ball comes back to the foot, and only while the team has it; the
        // shuttling itself goes on either way.
        GameLogic* gl = GameLogic::instance;
        if (gl && gl->hasTheBall) runsound::Play("BallKick01", Random::Range(0.95f, 1.05f), 0.4f);
      }
    }
  }
  if (GameObject* r = ballRot.get()) r->transform().RotateZ(ballRotSpeed * Time::deltaTime);
}

void Player_Script::CountRunningMeters() {
  GameLogic* gl = GameLogic::instance;
  if (!meterCountActive || !gl) return;
  // Distance is speed times frame time, so it does not depend on the frame rate.
  rawMetersRun += Time::deltaTime * gl->generalSpeed;
  missionRawMetersRun += Time::deltaTime * gl->generalSpeed;
}

void Player_Script::GetFinalMeterValues() {
  GameData& g = *SaveSystem::saveData;
  // Both divisions drop the remainder: 1234 raw at scale 10 gives 123 metres, and a
  // meterScoreValue of 50 then adds 2 points. The totals are added to, so a second call would
  // count the same run again.
  meterCount = meterScale > 0 ? static_cast<int>(rawMetersRun / meterScale) : 0;
  g.totalMetersRun += meterCount;
  if (meterScoreValue != 0) g.weeklyMetersScore += meterCount / meterScoreValue;
  Log::Info("Meters run: " + std::to_string(meterCount) + " - total meters run: " +
            std::to_string(g.totalMetersRun) + " - Run leaderboard score: " +
            std::to_string(g.weeklyMetersScore));
}

// ---------------------------------------------------------------- input, walks, dash

void Player_Script::InputPermit(bool permit) {
  // The body keeps its own copy of the flag, so permission should be changed through here to keep
  // the two equal.
  inputAllowed = permit;
  if (auto* b = playerBody_Script.get()) b->inputAllowed = permit;
}

// Walks to the right only, and ends at once if he is already at or past the spot. The destination
// aims 2 units further, which keeps room for the dribble: with a spot of -4 it goes to -2.
Routine Player_Script::GoToPenaltySpot() {
  while (transform().position().x < penaltySpot) {
    const float step = laneSwitchSpeed / 1.3f * Time::deltaTime;
    Vec3 p = transform().position();
    transform().SetPosition(MoveTowards(p, {penaltySpot, p.y, p.z}, step));
    if (GameObject* d = ballDestination.get()) {
      Vec3 dp = d->transform().position();
      d->transform().SetPosition(MoveTowards(dp, {penaltySpot + 2, dp.y, dp.z}, step));
    }
    co_await NextFrame{};
  }
}

// The mirror of GoToPenaltySpot, to the left and at the full lane speed.
Routine Player_Script::GoToOriginalSpot() {
  while (transform().position().x > originalSpot) {
    const float step = laneSwitchSpeed * Time::deltaTime;
    Vec3 p = transform().position();
    transform().SetPosition(MoveTowards(p, {originalSpot, p.y, p.z}, step));
    if (GameObject* d = ballDestination.get()) {
      Vec3 dp = d->transform().position();
      d->transform().SetPosition(MoveTowards(dp, {originalSpot + 2, dp.y, dp.z}, step));
    }
    co_await NextFrame{};
  }
}

Routine Player_Script::JoystickTurnOnOff() {
  joystickEffective = false;
  horizontalAxis = verticalAxis = 0;
  co_await WaitForSeconds(0.3f);
  joystickEffective = true;
}

void Player_Script::DashButton() {
  GameLogic* gl = GameLogic::instance;
  if (gl && gl->canDash && inputAllowed && gl->gameState != GameState::Pause) gl->Dash();
}

// Fills the meter and dashes without the inputAllowed and pause checks that DashButton makes.
void Player_Script::DashBypass() {
  GameLogic* gl = GameLogic::instance;
  if (!gl) return;
  gl->canDash = true;
  gl->FillingDashMeter(gl->dashMeterMax);
  gl->Dash();
}
