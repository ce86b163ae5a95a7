// Duels between the holder and a facing rival, their results, fouls and cards.
#include "core/AudioManager_Script.h"
#include "core/Sfx.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "teammatch/FieldPlayer_Script.h"
#include "teammatch/PitchSpace.h"
#include "teammatch/TeamMatch_Script.h"

using engine::Log;
using teammatch::GroundDistance;

namespace {

// Applies to each of the two, so the gap can close at up to 14 units a second.
constexpr float kApproachSpeed = 7;  // units per second the two run at each other
constexpr float kMeetDistance = 0.5f;

}  // namespace

// Plays one duel from choosing the rival to its result. duelRunning covers the whole of it,
// including the awaited result, and is cleared on the early exit too.
engine::Routine TeamMatch_Script::Confrontation() {
  duelRunning = true;
  co_await engine::NextFrame();
  FieldPlayer_Script* a = ballOwner;
  // pick is an index into facingRivals, not a position, and is negative when no rival can be
  // chosen.
  const int pick = a ? SelectNoBanCharacter(0, a->facingRivals, !a->rivalPlayer) : -1;
  FieldPlayer_Script* b = pick >= 0 ? PlayerAt(!a->rivalPlayer, a->facingRivals[pick]) : nullptr;
  if (!a || !b) {
    // Nobody to take on: the holder keeps the ball and decides again.
    if (a) a->decisionMade = false;
    duelRunning = false;
    co_return;
  }
  // The pair is kept in members because the result, foul and card methods read it from there and
  // not from parameters.
  contactSideA = a;
  contactHappening = true;
  contactSideB = b;
  activeOpponent = b;
  b->SetOpponentState(true);
  std::string facing;
  for (int p : a->facingRivals) facing += std::to_string(p) + " ";
  Log::Info(std::string("Opponent: ") + (b->rivalPlayer ? "Rival" : "Player") + " " +
            std::to_string(b->position) + " of " + facing);
  FindContactPoint();
  co_await engine::WaitForSeconds(manualTimeScale * 0.5f);

  Log::Info("getting close to each other....");
  // Ends the runs still moving them, which would otherwise pull against the steps below.
  a->StopRun();
  b->StopRun();
  // Both head for the same point, so the gap closes at the latest when both arrive. At 0.02 s a
  // frame each step is at most 0.14.
  while (GroundDistance(a->pitch(), b->pitch()) > kMeetDistance) {
    const float step = kApproachSpeed * engine::Time::deltaTime;
    a->SetPitch(teammatch::MoveTowards(a->pitch(), contactPoint, step));
    b->SetPitch(teammatch::MoveTowards(b->pitch(), contactPoint, step));
    co_await engine::NextFrame();
  }
  Log::Info("THEY MEET!!");
  // One roll settles it: below 30 the holder wins, 30 to 59 he loses, from 60 it is a foul. A 45
  // gives the ball to the rival.
  const int d = Dice();
  Log::Info("Rolling the dice....");
  if (d < 30) {
    Note("duel won by " + PlayerTag(a) + " over " + PlayerTag(b));
    co_await ConfrontationWinOrLose(true);
  } else if (d < 60) {
    Note("duel lost by " + PlayerTag(a) + " to " + PlayerTag(b));
    co_await ConfrontationWinOrLose(false);
  } else {
    Note("foul by " + PlayerTag(b) + " on " + PlayerTag(a));
    co_await Foul();
  }
  duelRunning = false;
}

engine::Routine TeamMatch_Script::ConfrontationWinOrLose(bool win) {
  FieldPlayer_Script* a = contactSideA;
  FieldPlayer_Script* b = contactSideB;
  if (!a || !b) co_return;
  if (win) {
    Log::Info("Ball Owner WON");
    // The winner may neither pass sideways nor be drawn into another duel, so his next decision is
    // a forward pass or a shot.
    a->canSlPass = false;
    a->canBeChallenged = false;
  } else {
    Log::Info("Ball Owner LOST");
    a->BallPossesion(false);
    co_await engine::NextFrame();
    // Set by hand because the loser's BallPossesion(false) has just emptied ballOwner, and the
    // winner receives the ball only after the wait below.
    ballOwner = b;
    activeOpponent = nullptr;
    b->canSlPass = false;
    b->canBeChallenged = false;
  }
  co_await engine::WaitForSeconds(1);

  Log::Info("SWITCHING POSITIONS...");
  // Each runs to the other's home, not to where he stands now. originalPosition is not exchanged,
  // so a later BackToPosition still takes each to his own home.
  a->StartCoroutine(a->GoToOpponentsPosition(b->originalPosition), "GoToOpponentsPosition");
  b->StartCoroutine(b->GoToOpponentsPosition(a->originalPosition), "GoToOpponentsPosition");
  if (win) {
    // The holder never lost the ball, so clearing the flag is enough; the other branch clears it
    // through BallPossesion.
    a->decisionMade = false;
  } else {
    b->BallPossesion(true);
  }
  Log::Info("the owner gets to make decision");
}

engine::Routine TeamMatch_Script::Foul() {
  // Kept in a local because contactSideA is emptied before the last step needs the holder again.
  FieldPlayer_Script* holder = contactSideA;
  co_await engine::WaitForSeconds(1);
  Sfx("ShortWhistle");
  OnScreenMessage("<color=red>خطا !!!</color>");
  co_await engine::WaitForSeconds(1);
  Log::Info("back to original positions");
  co_await engine::WaitForSeconds(1);
  if (holder) {
    holder->canSlPass = false;
    holder->canBeChallenged = false;
  }
  for (FieldPlayer_Script* p : {contactSideA, contactSideB})
    if (p) p->StartCoroutine(p->BackToPosition(), "BackToPosition");
  // Reads contactSideB, so it must run before the pair is cleared below.
  RedCardYellowCard();
  co_await engine::WaitForSeconds(1);
  Log::Info("Ball owner gets a free kick");
  co_await engine::WaitForSeconds(1);
  Sfx("ShortWhistle");
  contactSideA = nullptr;
  contactSideB = nullptr;
  contactHappening = false;
  co_await engine::WaitForSeconds(1);
  // Comes last, so the holder decides only after the whistle and the final pause.
  if (holder) holder->decisionMade = false;
}

void TeamMatch_Script::RedCardYellowCard() {
  FieldPlayer_Script* b = contactSideB;
  if (!b) return;
  // Rolls of 85 and above bring no card, so 84 still does.
  if (Dice() > 84) {
    Log::Info("No card this time");
    return;
  }
  const int line = FieldPlayer_Script::LineOf(b->position);
  std::array<bool, 3>& lineBans = b->rivalPlayer ? RivalBansPerLine : teamBansPerLine;
  const auto yellow = [&] {
    OnScreenMessage("<color=yellow>کارت زرد!</color>");
    b->yellowCard = true;
    Note("yellow " + PlayerTag(b));
  };
  // A line loses at most one player through this method: once it has a ban, a fouling player there
  // gets a first yellow at worst.
  if (lineBans[line]) {
    if (!b->yellowCard) yellow();
    Log::Info("there is already a banned player on this line");
    return;
  }
  // A first offence ends at yellow; a player who already has one goes on to the red card below.
  if (!b->yellowCard) {
    yellow();
    return;
  }
  Sfx("LongWhistle");
  (b->rivalPlayer ? rivalPlayerBan : teamPlayerBan)[b->position] = true;
  auto& icons = b->rivalPlayer ? rivalCharactersIcons : teamCharactersIcons;
  if (auto* icon = icons[b->position].get()) icon->color = {1, 0, 0, 0.3f};
  // SetCircleColor keeps the present alpha of a banned player, so this fading lasts through later
  // colour changes.
  if (auto* circle = b->baseCirle.get()) circle->color.a = 0.3f;
  // The ban is recorded for the side, the line and the player, because passing, cards and movement
  // each look at a different one; the three must change together.
  lineBans[line] = true;
  b->banned = true;
  OnScreenMessage("<color=red>کارت قرمز!!</color>");
  Note("red " + PlayerTag(b));
}
