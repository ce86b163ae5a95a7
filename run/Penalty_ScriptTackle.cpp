// The chase after a rival with the ball: the chase clock, the tackle meter and area, the tackle on
// the shooting bar with its foul zone, its result and the yellow cards.
#include <algorithm>

#include "core/SaveSystem.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "run/GameLogic.h"
#include "run/RunShared.h"
#include "run/Penalty_Script.h"
#include "run/Penalty_ScriptLinks.h"
#include "run/Rival_Script.h"

using namespace engine;

using runshared::RunIsOver;

namespace {

}  // namespace

// ---------------------------------------------------------------- per frame

void Penalty_Script::ChaseClock() {
  // Two switches guard the clock: chasing says that a chase is on, and chaseTimerSwitch holds the
  // clock still during a tackle, from TackleScenario until TackleResultRoutine settles it.
  if (!chasing || !chaseTimerSwitch) return;
  chaseTimer -= Time::deltaTime;
  if (chaseTimer <= 0) ChaseTimeEnded();
}

void Penalty_Script::TackleClockAndMeter() {
  if (tackle) {
    // Counts real time, because the tackle runs at a time scale of 0.15. In scaled time the 5
    // seconds would last about 33.
    tackleTimeLimit -= Time::unscaledDeltaTime;
    if (tackleTimeLimit <= 0) {
      // Cleared before the result is reported, so the expiry is handled once. Running out of time
      // counts as a missed tackle without a foul.
      tackle = false;
      TackleResult(false, false);
      shootingBarActive = false;
    }
  }
  if (inTackleArea) {
    if (tackleMeterAmount < 1) {
      // At a rate of 0.9 the meter fills in about 1.1 seconds of game time. The last step can end
      // slightly above 1, after which it stops growing.
      tackleMeterAmount += tackleMeterRate * Time::deltaTime;
      if (Image* m = tackleMeter.get()) m->SetFill(tackleMeterAmount);
      // Refilled on each frame of growth, so a player who leaves the area midway keeps the full
      // leave time before the meter starts to fall.
      tackleTimer = tackleAreaLeaveTime;
    }
    if (tackleMeterAmount >= 1) canTackle = true;
  } else if (tackleMeterAmount > 0) {
    if (tackleTimer > 0) {
      tackleTimer -= Time::deltaTime;
    } else {
      // Falls at half the filling speed and stops at 0: with a rate of 0.9 it loses 0.45 per
      // second. The right to tackle is lost on the first falling frame and not on leaving the
      // area.
      tackleMeterAmount = std::max(0.0f, tackleMeterAmount - tackleMeterRate * 0.5f * Time::deltaTime);
      if (Image* m = tackleMeter.get()) m->SetFill(tackleMeterAmount);
      canTackle = false;
    }
  }
  // Slide in the player's body reads this to decide whether a slide becomes a tackle. Stepping out
  // closes the chance at once, but coming back within the leave time opens it again because
  // canTackle is still set.
  tackleMiniGame = inTackleArea && canTackle;
}

// ---------------------------------------------------------------- the chase clock running out

void Penalty_Script::ChaseTimeEnded() {
  // Cleared before the routine starts, otherwise ChaseClock would start it again on the next
  // frame.
  chasing = false;
  StartCoroutine(ChaseTimeEndedRoutine(), "ChaseTimeEnded");
}

Routine Penalty_Script::ChaseTimeEndedRoutine() {
  co_await NextFrame{};
  if (Rival_Script* r = rival_Script.get()) r->StartCoroutine(r->WinTheChase(), "WinTheChase");
  // Forgets the distance that RivalTakesTheBall saved when the ball was lost, together with the
  // flag it set.
  distanceBeforeLosingBall = 0;
  alreadyHadTheBall = false;
  co_await WaitForSeconds(3);
}

// ---------------------------------------------------------------- opening the tackle

void Penalty_Script::TackleScenario() {
  GameLogic* gl = GameLogic::instance;
  BallLinks::SetCriticalMoment(true);
  tackle = true;
  if (Rival_Script* r = rival_Script.get()) {
    // The speed must be saved before it is zeroed. A failed tackle gives it back from tempSpeed.
    r->tempSpeed = r->speed;
    r->speed = 0;
  }
  if (gl) Show(gl->actionButtonsHolder, false);
  Time::timeScale = 0.15f;
  requiredScore = 1;
  BallLinks::PlayerInput(false);
  TriggerPositionChange();
  ShowingShootingBar(false);
  chaseTimerSwitch = false;
  tackleTimeLimit = 5;
  // Started after TriggerPositionChange, because the foul zone is placed around the target's
  // position.
  StartCoroutine(SetFoulArea(), "SetFoulArea");
}

Routine Penalty_Script::SetFoulArea() {
  co_await NextFrame{};
  GameObject* f = foulArea.get();
  if (!f) co_return;
  // The zone's centre falls within 40 units of the target. With the target at 100, a draw of 120
  // and a limit of 14, the foul range is 106 to 134. Without a target the centre is drawn around
  // 0.
  const float t = triggers.empty() || !triggers[0].get() ? 0
                                                         : triggers[0]->transform().localPosition.x;
  const float x = Random::Range(t - 40, t + 40);
  f->transform().localPosition.x = x;
  f->SetActive(true);
  foulAreaRange = {x - foulAreaLimit, x + foulAreaLimit};
}

// ---------------------------------------------------------------- judging and settling

void Penalty_Script::ProcessingTheTackle() {
  const bool won = HandleInTarget();
  // A foul is possible only inside the target. A handle in the foul zone but outside the target is
  // a plain miss and costs no card. Both ends of the range count as inside.
  const bool foul = won && foulAreaRange.x <= handlePos && handlePos <= foulAreaRange.y;
  TackleResult(won, foul);
  if (GameLogic* gl = GameLogic::instance) Show(gl->actionButtonsHolder, true);
}

void Penalty_Script::TackleResult(bool result, bool foul) {
  // One tackle, one result: the tackle clock (or a run end) must not settle it a second time
  // while a foul's short wait is still playing out.
  if (settlingTackle_) {
    Log::Info("Tackle already being settled");
    return;
  }
  settlingTackle_ = true;
  StartCoroutine(TackleResultRoutine(result, foul), "TackleResult");
}

Routine Penalty_Script::TackleResultRoutine(bool result, bool foul) {
  GameLogic* gl = GameLogic::instance;
  StartCoroutine(PauseButtonControl(), "PauseButtonControl");
  bool redCard = false;
  if (foul && gl) {
    gl->yellowCards += 1;
    BallLinks::CardAlert(gl->yellowCards);
    // With a limit of 3, the first and second card only warn. The third turns the won tackle into
    // a lost one and starts the death, so the rest of the routine follows the losing path.
    if (gl->yellowCards < gl->yellowCardsLimit) {
      Log::Info("--BE CAREFUL!--");
    } else {
      redCard = true;
      result = false;
      gl->StartCoroutine(gl->Death("YellowCard", "penalty", false), "Death");
      Log::Info("--RED CARD!--");
    }
  }
  shootingBarActive = false;

  if (result) {
    BallLinks::PlayerEmoji("Specific", 10, 4);
    BallLinks::Play("Ding1");
    BallLinks::MissionsBallRetrieved();
    if (foul) {
      SettingYellowCardsOnAndOff(true);
      // The handle is hidden while the card marks show and is switched on again once the bar is
      // closed, so the next opening of the bar has it.
      if (Image* h = handle.get()) h->gameObject()->SetActive(false);
      if (GameLogic* g = GameLogic::instance) g->FlashingScreen(0, true);
      co_await WaitForSeconds(0.15f);
    } else if (gl) {
      gl->FlashingScreen(1, true);
    }
    Show(shootingBar, false);
    Show(miniGameButton, false);
    if (Image* h = handle.get()) h->gameObject()->SetActive(true);
    if (GameLogic* g = GameLogic::instance) g->StartCoroutine(g->SlowMotionOff(), "SlowMotionOff");
    if (rival_Script.get()) {
      tookBallBack = true;
      if (GameLogic* g = GameLogic::instance) g->GotTheBall(true);
    }
  } else {
    if (Rival_Script* r = rival_Script.get()) {
      r->speed = r->tempSpeed;
      r->StartCoroutine(r->RivalBoost(2), "RivalBoost");
    }
    BallLinks::PlayerEmoji("Angry", 0, 0);
    BallLinks::Play("Button2");
    if (redCard) {
      SettingYellowCardsOnAndOff(true);
      if (Image* h = handle.get()) h->gameObject()->SetActive(false);
      co_await WaitForSeconds(0.15f);
    }
    Show(shootingBar, false);
    Show(miniGameButton, false);
    if (Image* h = handle.get()) h->gameObject()->SetActive(true);
    if (GameLogic* g = GameLogic::instance) g->StartCoroutine(g->SlowMotionOff(), "SlowMotionOff");
    tackleMeterAmount = 0.5f;
  }

  // A run that has ended (a red card, a death or the time-out) stays ended: no input, no
  // vulnerability and no end of the critical moment come back from here.
  const bool over = RunIsOver();
  if (!over) BallLinks::PlayerInput(true);
  Show(foulArea, false);
  chaseTimerSwitch = true;
  tackle = false;
  if (!over) BallLinks::BodyInvulnerable(result ? 10 : 8);
  // Reads the result after a red card may have changed it, so a tackle that ended the run is not
  // counted as a retrieved ball.
  if (result) {
    GameData& g = *SaveSystem::saveData;
    g.totalBallRetrieves += 1;
    if (g.talentID == 17) BallLinks::BonusCoinForRetrievingBall();
  }
  if (!over) BallLinks::SetCriticalMoment(false);
  // Released before the last wait, which only delays the rival's emoji, so a new tackle can be
  // settled in the meantime.
  settlingTackle_ = false;
  co_await WaitForSeconds(1.5f);
  if (Rival_Script* r = rival_Script.get()) r->StartCoroutine(r->ShowEmoji(), "ShowEmoji");
}

Routine Penalty_Script::PauseButtonControl() {
  GameLogic* gl = GameLogic::instance;
  // Falls back to the button held by GameLogic when this script has none. The choice is made once,
  // so the button that was hidden is the one shown again, and it stays hidden if the run is over
  // by then.
  Handle<GameObject> button = pauseButton.get() ? pauseButton : (gl ? gl->pauseBtn : Handle<GameObject>());
  Show(button, false);
  co_await WaitForSeconds(3);
  if (!RunIsOver()) Show(button, true);
}

void Penalty_Script::SettingYellowCardsOnAndOff(bool counting) {
  GameLogic* gl = GameLogic::instance;
  const int cards = gl ? gl->yellowCards : 0;
  const int limit = gl ? gl->yellowCardsLimit : 0;
  const int n = static_cast<int>(yellowCardsMarks.size());
  auto sprite = [&](int i) {
    // Marks below the card count get the second sprite. With 2 cards, marks 0 and 1 change and
    // mark 2 keeps the first sprite.
    if (i < static_cast<int>(yellowCardsRenderers.size()))
      if (Image* img = yellowCardsRenderers[i].get()) img->sprite = yellowCardsSprites[i < cards ? 1 : 0];
  };
  if (counting) {
    for (int i = 0; i < n; ++i) sprite(i);
    // With no cards this is -1, and the bounds check skips the bounce.
    const int newest = cards - 1;
    if (newest >= 0 && newest < n)
      if (GameObject* m = yellowCardsMarks[newest].get()) {
        Tween::Scale(m, {1.5f, 1.5f, 1.5f}, 0.03f).SetEase(Ease::OutElastic);
        // Delayed by the length of the first tween, so shrinking starts when growing has ended.
        Tween::Scale(m, {1, 1, 1}, 0.03f).SetDelay(0.03f);
      }
    return;
  }
  for (int i = 0; i < n; ++i) {
    // Used when the row is set up and not when a card is counted: marks at or beyond the limit are
    // hidden, since the data may have asked for more.
    if (GameObject* m = yellowCardsMarks[i].get()) m->SetActive(i < limit);
    sprite(i);
  }
}
