/*
 * Fills the chase meter over time and has the player caught when it is full, while push-backs and
 * penalties change it in small timed steps. meterActive says whether time adds to the meter;
 * alreadyActive says that a push-back paused it and owes a restart. StopMeter clears both, so a
 * push-back still running has nothing to restart. Changes to the amount are followed by ShowMeter,
 * which moves the danger's picture and fills the bar.
 */
#include "run/ChasingDanger_Script.h"
#include "run/RunShared.h"

#include <algorithm>

#include "core/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "run/GameLogic.h"
#include "run/GiantBall_Script.h"
#include "run/PlayerBody_Script.h"
#include "run/RunEconomyHelpers.h"
#include "run/RunEconomyMissions.h"
#include "run/TutorialManager_Script.h"

using engine::WaitForSeconds;
using runeco::Ptr;

using runshared::GL;
using runshared::TutorialStep;

namespace {

// The first-run tutorial counts as finished when the scene has none.
}  // namespace

void ChasingDanger_Script::Start() {
  InvokeRepeating(
      "BallsApproachingCameraShake", [this] { BallsApproachingCameraShake(); }, 1, 1);
  ShowMeter();
}

void ChasingDanger_Script::Update() {
  if (meterActive) {
    // Filling up and being caught fall in separate updates: one caps the meter at kFull, a later
    // one takes the else branch. PushForward relies on this, as it only sets the amount.
    if (chaseMeterAmount < kFull) {
      chaseMeterAmount =
          std::min(kFull, chaseMeterAmount + meterDecreaseRate * engine::Time::deltaTime);
      if (chaseLimit) chaseMeterAmount = std::min(chaseMeterAmount, chaseLimitAmount);
    } else {
      // Caught: an instant death whatever lives are left.
      meterActive = false;
      alreadyActive = false;
      SaveSystem::saveData2->dashReminderTip = true;
      if (GameLogic* gl = GL())
        if (auto* body = Ptr(gl->playerScript_A)) body->GetHit(true, false);
    }
  }
  ShowMeter();
  // Test key, only with the developer tools on.
  if (SaveSystem::saveData2->developerTools && engine::Input::GetKeyDown(engine::KeyCode::F))
    DecreaseDanger(kBackoffAmount);
}

void ChasingDanger_Script::ShowMeter() {
  if (auto* d = theDanger.get()) {
    auto& t = d->transform();
    // A step size of 0 or less counts as 1, which avoids dividing by zero. With stepSize 10 and
    // startPoint -14, an amount of 50 gives x = -9.
    float step = stepSize > 0 ? stepSize : 1;
    t.localPosition.x = chaseMeterAmount / step + startPoint;
  }
  if (auto* bar = chaseMeterBar.get()) bar->SetFill(chaseMeterAmount / kFull);
}

void ChasingDanger_Script::DecreaseDanger(float amount) {
  StartCoroutine(PushBack(amount), "DecreaseDanger");
}

void ChasingDanger_Script::DamagePenalty(float amount) {
  StartCoroutine(PushForward(amount), "DamagePenalty");
}

engine::Routine ChasingDanger_Script::PushBack(float amount) {
  // A push-back that starts during another finds the meter already paused and leaves the flags
  // alone; the first to finish restarts it.
  if (meterActive) {
    meterActive = false;
    alreadyActive = true;
  }
  dangerPushBackRate = TutorialStep() < 6 ? kTutorialPushBackStep : kPushBackStep;
  // Talent 5 lengthens every push-back, including those from DangerBackoff and RetreatForMiniGame,
  // because they all come through here.
  if (SaveSystem::saveData->talentID == 5) amount += SaveSystem::saveData2->talentDashExtraDistance;
  // Whole steps only, so slightly more than the amount can come off: 12 at 0.65 takes 19 steps and
  // removes 12.35, in about 0.95 s.
  while (amount > 0) {
    chaseMeterAmount -= dangerPushBackRate;
    amount -= dangerPushBackRate;
    if (chaseMeterAmount <= 0) {
      chaseMeterAmount = 0;
      ShowMeter();
      break;
    }
    ShowMeter();
    co_await WaitForSeconds(kPushBackInterval);
  }
  // Restart only a meter this push-back paused, and never under a death or a time-out: whoever
  // switched the meter off since then owns it now.
  if (alreadyActive) {
    alreadyActive = false;
    GameLogic* gl = GL();
    if (!gl || !gl->gameOver) meterActive = true;
  }
}

engine::Routine ChasingDanger_Script::PushForward(float amount) {
  // The meter is not paused here, so time keeps adding to it meanwhile. A penalty of 10 is 20
  // steps of 0.5, about 0.6 s.
  while (amount > 0) {
    chaseMeterAmount += kPenaltyStep;
    amount -= kPenaltyStep;
    if (chaseMeterAmount >= kFull) {
      chaseMeterAmount = kFull;
      ShowMeter();
      break;
    }
    ShowMeter();
    co_await WaitForSeconds(kPenaltyInterval);
  }
}

void ChasingDanger_Script::DangerBackoff() {
  DecreaseDanger(kBackoffAmount);
}

void ChasingDanger_Script::RetreatForMiniGame() {
  // A meter at 70 asks for a push-back of 20; at 50 or below nothing starts.
  if (chaseMeterAmount > 50) DecreaseDanger(chaseMeterAmount - 50);
}

void ChasingDanger_Script::StopMeter() {
  meterActive = false;
  alreadyActive = false;
}

void ChasingDanger_Script::BallsApproachingCameraShake() {
  GameLogic* gl = GL();
  float f = chaseMeterAmount / kFull;
  if (auto* bar = chaseMeterBar.get()) f = bar->fillAmount;
  if (gl && gl->gameState == GameState::Playing) {
    auto setVolume = [this](float v) {
      for (auto& h : giantBalls_Script)
        if (auto* b = h.get()) b->sfxVolume = v;
    };
    // From 0.3 up to 0.65 no branch applies and the volume stays as last set: falling from 0.7 to
    // 0.5 keeps 0.2.
    if (f < 0.3f) {
      setVolume(0);
    } else if (f >= 0.65f && f < 0.8f) {
      gl->CameraShake("Tiny");
      setVolume(0.2f);
    } else if (f >= 0.8f) {
      gl->CameraShake("Tiny");
      setVolume(0.28f);
    }
  }
  // Outside the Playing check, so the missions get the current closeness in every game state.
  RunEconomyMissions::SetCloseToBalls(f > 0.75f);
}
