/*
 * Drives one player through a polled loop: a repeating check finds a holder with no decision made
 * and starts TakingAction, whose roll leads to a pass, a shot or the manager's duel. Play returns
 * to the loop when decisionMade is cleared, by BallPossesion, FailedPass or the duel code. Players
 * work together through the manager, which holds ballOwner, activeOpponent, passTarget and
 * sameLinePass, so it must be set before the ball changes hands. Runs are coroutines that replace
 * one another through runId_, while the wander walk stops on abortMove.
 */
#include "teammatch/FieldPlayer_Script.h"

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "teammatch/PitchSpace.h"
#include "teammatch/TeamMatch_Script.h"
#include "teammatch/TheBall_Script.h"

using engine::Ease;
using engine::GameObject;
using engine::Log;
using engine::Tween;
using engine::Vec3;
using teammatch::GroundDistance;

namespace {

constexpr int kMaxSubstituteSteps = 8;  // a side has eight players: a longer walk is a cycle

bool Contains(const std::vector<int>& list, int v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

int FieldPlayer_Script::LineOf(int position) {
  if (position <= 1) return 0;
  if (position <= 4) return 1;
  return 2;
}

// Bands of the roll differ by line, and a player who may not be challenged gets a pass or a shot
// where a duel would stand. A defender's 72 is a duel or else a pass, his 80 a duel or else a
// shot; a midfielder's 45 is a shot. Forwards never pass, and the gatekeeper always does.
FieldPlayer_Script::Action FieldPlayer_Script::Decide(int position, int r, bool challenge) {
  const Action duelOrPass = challenge ? Action::Duel : Action::Pass;
  const Action duelOrShoot = challenge ? Action::Duel : Action::Shoot;
  if (position == 7) return Action::Pass;
  if (position >= 5) return r < 30 ? Action::Shoot : duelOrShoot;
  if (position <= 1) {
    if (r < 35) return Action::Pass;
    if (r < 70) return Action::Shoot;
    if (r < 75) return duelOrPass;
    return duelOrShoot;
  }
  if (r < 30) return Action::Pass;
  if (r < 60) return Action::Shoot;
  return duelOrPass;
}

// postRoll counts only for rolls of 50 to 79 and is itself compared with 50: r = 65 with postRoll
// 20 gives 2, with postRoll 50 gives 3.
int FieldPlayer_Script::ShotResult(int r, int postRoll) {
  if (r < 20) return 0;
  if (r < 50) return 1;
  if (r < 80) return postRoll < 50 ? 2 : 3;
  return 4;
}

Vec3 FieldPlayer_Script::pitch() const {
  return teammatch::PitchOf(gameObject());
}
// Drops the height, so a player stays on the grass whatever y the caller passes.
void FieldPlayer_Script::SetPitch(Vec3 p) {
  teammatch::PlaceOnPitch(gameObject(), {p.x, 0, p.z});
}

// The icon is shrunk to nothing instead of being switched off, so BallPossesion can grow it from
// there.
void FieldPlayer_Script::Awake() {
  if (auto* icon = ballIcon.get()) icon->gameObject()->transform().localScale = {0, 0, 0};
}

// The lists hold position numbers, not indexes. Each call replaces them whole, so calling it again
// before or after Start gives the same graph.
void FieldPlayer_Script::SetLineGraph() {
  switch (position) {
    case 0: samelineNumbers = {1}, nextlineNumbers = {2, 3, 4}, facingRivals = {5, 6},
            rivalsSecondLine = {2, 3, 4}; break;
    case 1: samelineNumbers = {0}, nextlineNumbers = {4, 3, 2}, facingRivals = {6, 5},
            rivalsSecondLine = {4, 3, 2}; break;
    case 2: samelineNumbers = {3, 4}, nextlineNumbers = {5, 6}, facingRivals = {2, 3, 4},
            rivalsSecondLine = {0, 1}; break;
    case 3: samelineNumbers = {2, 4}, nextlineNumbers = {5, 6}, facingRivals = {3, 2, 4},
            rivalsSecondLine = {0, 1}; break;
    case 4: samelineNumbers = {2, 3}, nextlineNumbers = {6, 5}, facingRivals = {4, 3, 2},
            rivalsSecondLine = {1, 0}; break;
    case 5: samelineNumbers = {6}, nextlineNumbers = {7}, facingRivals = {0, 1},
            rivalsSecondLine = {7}; break;
    case 6: samelineNumbers = {5}, nextlineNumbers = {7}, facingRivals = {1, 0},
            rivalsSecondLine = {7}; break;
    default: samelineNumbers = {5}, nextlineNumbers = keeperNextLine, facingRivals = {5, 6},
             rivalsSecondLine = {5, 6}; break;
  }
}

void FieldPlayer_Script::Start() {
  SetLineGraph();
  // Home is wherever he stands at this moment, so he must be placed on the pitch before Start
  // runs.
  originalPosition = pitch();
  canSlPass = true;
  canBeChallenged = true;
  // After the first second a cleared decisionMade is noticed within about 0.1 s.
  InvokeRepeating("CheckActionAvailability", [this] { CheckActionAvailability(); }, 1.0f, 0.1f);
}

void FieldPlayer_Script::CheckActionAvailability() {
  if (hasBall && manager && manager->gameRunning && !decisionMade)
    StartCoroutine(TakingAction(), "TakingAction");
}

void FieldPlayer_Script::Pop() {
  GameObject* g = gameObject();
  Tween::Scale(g, {0.4f, 0.4f, 0.4f}, 0.1f);
  // The delay equals the length of the first tween, so the shrink ends before the bounce back to
  // 0.8 begins.
  Tween::Scale(g, {0.8f, 0.8f, 0.8f}, 0.4f).SetDelay(0.1f).SetEase(Ease::OutElastic);
}

void FieldPlayer_Script::BallPossesion(bool hasit) {
  if (hasit && banned) {
    // The ball goes down the substitutes to one who is still on the pitch.
    Log::Info("This player is BANNED! the ball is given to his substitute");
    FieldPlayer_Script* to = this;
    // Follows the substitute links, each read from the player just reached: if 2 names 3 and 3 is
    // also sent off, 3's own substitute is tried next. The step limit ends a circle of sent-off
    // players.
    for (int step = 0; step < kMaxSubstituteSteps && to->banned; ++step)
      to = manager->PlayerAt(rivalPlayer, to->substitute);
    // The links led to nobody free, so the side is searched from position 0 upward and the first
    // player still on the pitch takes the ball.
    if (to->banned) {
      for (int p = 0; p < TeamMatch_Script::kPositions; ++p) {
        FieldPlayer_Script* other = manager->PlayerAt(rivalPlayer, p);
        if (other && !other->banned) {
          to = other;
          break;
        }
      }
    }
    if (to != this) {
      // The free player goes through the full hand-over himself, and this one returns with his own
      // flags untouched.
      to->BallPossesion(true);
      return;
    }
  }
  if (hasit) {
    manager->ballOwner = this;
    canMove = false;
    abortMove = true;
    hasBall = true;
    activeOpponent = false;
    if (auto* icon = ballIcon.get())
      Tween::Scale(icon->gameObject(), {1, 1, 1}, 0.5f).SetEase(Ease::OutBack);
    Pop();
    SetCircleColor();
    // The mark belongs to the previous holder's duel, so it ends with the change of possession;
    // the call also clears the manager's pointer.
    if (FieldPlayer_Script* opp = manager->activeOpponent) opp->SetOpponentState(false);
    manager->rivalTarget = rivalPlayer;
    manager->ballPossesion = rivalPlayer ? "Rival" : "Player";
    decisionMade = false;
  } else {
    hasBall = false;
    activeOpponent = false;
    if (auto* icon = ballIcon.get()) Tween::Scale(icon->gameObject(), {0, 0, 0}, 0.3f);
    Pop();
    if (!banned) canMove = true;
    // Cleared only while it still names him, so a new holder set in the meantime is kept.
    if (manager->ballOwner == this) manager->ballOwner = nullptr;
    SetCircleColor();
  }
}

// The holder's colour wins over the opponent's mark, and that over the side's colour.
void FieldPlayer_Script::SetCircleColor() {
  engine::SpriteRenderer* circle = baseCirle.get();
  if (!circle) return;
  const float alpha = circle->color.a;  // a sent-off player keeps his faded circle
  engine::Color c = hasBall ? colors[2] : activeOpponent ? colors[3] : rivalPlayer ? colors[1]
                                                                                   : colors[0];
  c.a = banned ? alpha : c.a;
  circle->color = c;
}

// Setting the mark does not set manager->activeOpponent; the caller does that. Clearing does, but
// only if the pointer names this player, so another's mark survives.
void FieldPlayer_Script::SetOpponentState(bool state) {
  activeOpponent = state;
  SetCircleColor();
  if (!state && manager && manager->activeOpponent == this) manager->activeOpponent = nullptr;
}

void FieldPlayer_Script::SuccessfulPass() {
  TheBall_Script* ball = manager->theBall;
  ball->StartCoroutine(ball->BallCurvedMovement(true), "BallCurvedMovement");
}

void FieldPlayer_Script::FailedPass() {
  // The pass never leaves his feet: the marked opponent stands down and the passer decides again.
  Log::Info("Pass failed: the passer keeps the ball");
  manager->Note("failed pass " + std::string(rivalPlayer ? "R" : "P") + std::to_string(position));
  if (FieldPlayer_Script* opp = manager->activeOpponent) opp->SetOpponentState(false);
  decisionMade = false;
}

// Refusal also raises abortMove to end a walk under way. Permission lifts only canMove, and a
// sent-off player does not get it.
void FieldPlayer_Script::MovePermission(bool allow) {
  if (!allow) {
    canMove = false;
    abortMove = true;
  } else if (!banned) {
    canMove = true;
  }
}

void FieldPlayer_Script::SetNewDestination() {
  if (manager->Dice() >= 50) return;
  // A walk already under way reads destination every frame, so it turns toward the new point too.
  destination = {engine::Random::Range(limitX[0], limitX[1]), 0,
                 engine::Random::Range(limitZ[0], limitZ[1])};
  if (canMove) StartCoroutine(Walk(), "Walk");
}

void FieldPlayer_Script::FindActiveOpponent() {
  if (facingRivals.empty()) return;
  const int pick = facingRivals[engine::Random::Range(0, static_cast<int>(facingRivals.size()))];
  if (FieldPlayer_Script* p = manager->PlayerAt(!rivalPlayer, pick)) {
    manager->activeOpponent = p;
    p->SetOpponentState(true);
  }
}

engine::Routine FieldPlayer_Script::TakingAction() {
  // Set before the first wait, so the repeating check cannot start a second decision.
  decisionMade = true;
  co_await engine::NextFrame();
  const int r = manager->Dice();
  const Action a = Decide(position, r, canBeChallenged);
  const std::string who = std::string(rivalPlayer ? "R" : "P") + std::to_string(position);
  if (a == Action::Shoot) {
    StartCoroutine(SuccessfulShoot(), "SuccessfulShoot");
  } else if (a == Action::Pass) {
    StartCoroutine(PassTheBall(), "PassTheBall");
  } else {
    const int line = LineOf(position);
    Log::Info(line == 2 ? "Forwarder chooses Confrontation!"
              : line == 0 ? "Defender chooses Confrontation!"
                          : "Middler chooses Confrontation!");
    manager->Note("duel " + who);
    manager->StartCoroutine(manager->Confrontation(), "Confrontation");
  }
}

engine::Routine FieldPlayer_Script::PassTheBall() {
  // With manualTimeScale at 2 he waits 2 s before choosing, and a good pass leaves 0.4 s after its
  // roll.
  co_await engine::WaitForSeconds(manager->manualTimeScale);
  int target = -1;
  if (manager->sameLinePass && canSlPass) {
    // The gatekeeper's value is made one above the chance so that he never passes along his line:
    // with a chance of 40 he gets 41, while another player's 39 goes sideways.
    const int r = position == 7 ? manager->samelinePassChance + 1 : manager->Dice();
    if (r < manager->samelinePassChance) {
      if (position >= 2 && position <= 4) {
        const int k = manager->SelectNoBanCharacter(0, samelineNumbers, rivalPlayer);
        // The result is an index into the list, or negative when nobody is free, so it has to be
        // turned into a position.
        if (k >= 0) target = samelineNumbers[k];
      } else if (!manager->BansOf(rivalPlayer)[samelineNumbers[0]]) {
        target = samelineNumbers[0];
      } else {
        const int k = manager->SelectNoBanCharacter(0, nextlineNumbers, rivalPlayer);
        if (k >= 0) target = nextlineNumbers[k];
      }
      // One sideways try switches these passes off until a forward pass at the end of the choice
      // switches them on again, which keeps the ball from going back and forth along a line.
      manager->sameLinePass = false;
    }
  }
  if (target < 0) {
    const int k = manager->SelectNoBanCharacter(0, nextlineNumbers, rivalPlayer);
    if (k < 0) {
      // Nobody left to take the pass: keep the ball and decide again.
      FailedPass();
      co_return;
    }
    target = nextlineNumbers[k];
    manager->sameLinePass = true;
  }
  // Stored before the ball's path routine is started.
  manager->passTarget = target;
  Log::Info("Target <<" + std::to_string(target) + ">>");
  TheBall_Script* ball = manager->theBall;
  ball->StartCoroutine(ball->SetBallPath(), "SetBallPath");

  int r = manager->Dice();
  // 10 lies below the limit of 50, so a sideways pass always succeeds; a forward one fails on 50
  // or more unless passtest is on.
  if (Contains(samelineNumbers, target)) r = 10;
  const std::string who = std::string(rivalPlayer ? "R" : "P") + std::to_string(position);
  if (r < 50 || manager->passtest) {
    manager->Note("pass " + who + ">" + std::to_string(target));
    co_await engine::WaitForSeconds(manager->manualTimeScale * 0.2f);
    SuccessfulPass();
  } else {
    FailedPass();
  }
}

engine::Routine FieldPlayer_Script::SuccessfulShoot() {
  const int r = manager->Dice();
  // The second die is thrown only in the band where it chooses between the posts.
  const int result = ShotResult(r, r >= 50 && r < 80 ? manager->Dice() : 0);
  Log::Info("Shoot Result: " + std::to_string(result));
  co_await engine::WaitForSeconds(manager->manualTimeScale);
  Log::Info(rivalPlayer ? "Shooting at player's gate" : "Shooting at rival's gate");
  manager->Note("shot " + std::string(rivalPlayer ? "R" : "P") + std::to_string(position) + " " +
                std::to_string(result));
  TheBall_Script* ball = manager->theBall;
  ball->StartCoroutine(ball->ShootTheBall(pitch(), !rivalPlayer, result), "ShootTheBall");
}

engine::Routine FieldPlayer_Script::GoToInterceptPoint() {
  if (banned) {
    Log::Info("this player is BANNED! he will not try to intercept the ball");
    co_return;
  }
  // Taking a new number ends the run before, whose loop sees that its own number is no longer
  // current.
  const int run = ++runId_;
  canMove = false;
  abortMove = true;
  interceptingBall = true;
  const Vec3 start = pitch();
  TheBall_Script* ball = manager->theBall;
  bool moving = false;
  while (run == runId_ && GroundDistance(pitch(), manager->passIntrcptPnt) > 0.03f) {
    const bool shooting = ball->ballState == "Shooting";
    const float p = shooting ? ball->t2 : ball->t;
    // Progress is also 0 before the ball leaves, so 0 means the end of the flight only once it has
    // been above 0.
    if (p > 0) moving = true;
    else if (moving) break;  // the flight is over
    if (!shooting && !interceptingBall) break;
    // His place follows the ball's progress, not his runSpeed: at progress 0.4 with a multiplier
    // of 2 he has covered 0.8 of the way.
    const float f = engine::Clamp01(p * manager->speedMultiplier);
    SetPitch(start + (manager->passIntrcptPnt - start) * f);
    co_await engine::NextFrame();
  }
  if (manager->Dice() < 50 && ball->canBeInterupted) ball->ballIntercepted = true;
  interceptingBall = false;
  // A run that has been replaced must not send him home over the newer one.
  if (run == runId_) StartCoroutine(BackToPosition(), "BackToPosition");
}

// canMove stays off on arrival, so he does not wander from the other's place until something else
// lifts it.
engine::Routine FieldPlayer_Script::GoToOpponentsPosition(Vec3 oppPos) {
  const int run = ++runId_;
  canMove = false;
  abortMove = true;
  while (run == runId_ && GroundDistance(pitch(), oppPos) > 0.03f) {
    SetPitch(teammatch::MoveTowards(pitch(), oppPos, runSpeed * engine::Time::deltaTime));
    co_await engine::NextFrame();
  }
}

engine::Routine FieldPlayer_Script::BackToPosition() {
  const int run = ++runId_;
  canMove = false;
  abortMove = true;
  while (run == runId_ && GroundDistance(pitch(), originalPosition) > 0.01f) {
    SetPitch(
        teammatch::MoveTowards(pitch(), originalPosition, runSpeed * engine::Time::deltaTime));
    co_await engine::NextFrame();
  }
  // Only the run still current may put him exactly on his home spot and let him wander again.
  if (run == runId_) {
    SetPitch(originalPosition);
    if (!banned) canMove = true;
  }
}

// Moves at half of runSpeed, so 4 gives 2 units a second. It takes no run number; it stops on
// abortMove and clears the flag as it does.
engine::Routine FieldPlayer_Script::Walk() {
  bool first = true;
  while (GroundDistance(pitch(), destination) > 0.03f) {
    if (!first && abortMove) {
      abortMove = false;
      co_return;
    }
    first = false;
    SetPitch(
        teammatch::MoveTowards(pitch(), destination, 0.5f * runSpeed * engine::Time::deltaTime));
    co_await engine::NextFrame();
  }
}
