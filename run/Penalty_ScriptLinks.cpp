/*
 * Forwards calls from the ball phase to whichever object handles them. The receiver is looked up
 * afresh on each call, through GameLogic or the mission tracker's own instance, so nothing goes
 * stale when a companion is replaced. If a link in that chain is null, commands do nothing and
 * queries return false, null or a default position. Routines are started on the object that
 * defines them and not on the caller. The one thing remembered between calls is the goal effects
 * handle, which is kept on Penalty_Script.
 */
#include "run/Penalty_ScriptLinks.h"
#include "run/RunShared.h"

#include "core/AudioManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Log.h"
#include "core/RunEventsLink.h"
#include "engine/scene/World.h"
#include "core/MissionManager_Script.h"
#include "run/Camera_Script.h"
#include "run/ChasingDanger_Script.h"
#include "run/EmojiBubble_Script.h"
#include "run/GameLogic.h"
#include "run/Penalty_Script.h"
#include "run/RunSound.h"
#include "run/PlayerBody_Script.h"
#include "run/PostGoalEffects_Script.h"
#include "run/Player_Script.h"
#include "run/UI_Manager.h"

using namespace engine;

namespace BallLinks {

using runshared::GL;

namespace {

Player_Script* Player() { return GL() ? GL()->player_Script.get() : nullptr; }
PlayerBody_Script* Body() { return GL() ? GL()->playerScript_A.get() : nullptr; }
MissionManager_Script* Missions() { return MissionManager_Script::instance; }

}  // namespace

void Play(const std::string& name, float pitch, float volume) { runsound::Play(name, pitch, volume); }

// ---------------------------------------------------------------- player and body

void PlayerInput(bool permit) {
  if (Player_Script* p = Player()) p->InputPermit(permit);
}

void PlayerEmoji(const std::string& mood, int emojiID, int animationID) {
  // Both the player and its emoji script must exist, or the bubble is skipped.
  if (Player_Script* p = Player())
    if (EmojiBubble_Script* e = p->emojiScript.get())
      e->StartCoroutine(e->ShowEmoji(mood, emojiID, animationID), "ShowEmoji");
}

void PlayerToMiddleLane() {
  if (Player_Script* p = Player()) p->GoingUp(true, 1);
}

void PlayerToPenaltySpot() {
  // Returns at once; the move plays out in a routine on the player, so a caller that needs it
  // finished must wait by itself.
  if (Player_Script* p = Player()) p->StartCoroutine(p->GoToPenaltySpot(), "GoToPenaltySpot");
}

void PlayerToOriginalSpot() {
  if (Player_Script* p = Player()) p->StartCoroutine(p->GoToOriginalSpot(), "GoToOriginalSpot");
}

void BodyVulnerable(bool on) {
  // Writes the flag directly, unlike BodyInvulnerable, which starts a routine on the body.
  if (PlayerBody_Script* b = Body()) b->vulnarable = on;
}

bool BodyVulnerable() {
  PlayerBody_Script* b = Body();
  // A missing body counts as not vulnerable.
  return b && b->vulnarable;
}

void BodyInvulnerable(int repeatTime) {
  if (PlayerBody_Script* b = Body()) b->StartCoroutine(b->Invulnarable(repeatTime), "Invulnarable");
}

void CharacterTrigger(const std::string& trigger) {
  if (PlayerBody_Script* b = Body())
    if (Animator* a = b->charAnim.get()) a->SetTrigger(trigger);
}

void CharacterFlipCheerVariant() {
  PlayerBody_Script* b = Body();
  Animator* a = b ? b->charAnim.get() : nullptr;
  if (!a) return;
  // Swaps 0 and 1. A variant with some other value is left as it is.
  const int v = a->GetInteger("CheerVariant");
  if (v == 1)
    a->SetInteger("CheerVariant", 0);
  else if (v == 0)
    a->SetInteger("CheerVariant", 1);
}

Vec3 PlayerPosition() {
  Player_Script* p = Player();
  // Without a player the result is a default Vec3, which a caller cannot tell from a real position
  // with the same values.
  return p ? p->transform().position() : Vec3{};
}

// ---------------------------------------------------------------- camera and chase meter

void CameraFollow(bool on) {
  if (GameLogic* gl = GL())
    if (Camera_Script* c = gl->camera_Script.get()) c->followTarget = on;
}

void ChaseMeterRun(bool on) {
  GameLogic* gl = GL();
  ChasingDanger_Script* c = gl ? gl->chasingDanger_Script.get() : nullptr;
  if (!c) return;
  if (on) {
    // Switching on only sets the flag, whereas switching off has to go through StopMeter.
    c->meterActive = true;
  } else {
    // A push-back still running must not switch a meter stopped here back on.
    c->StopMeter();
  }
}

void ChaseMeterRetreat() {
  if (GameLogic* gl = GL())
    if (ChasingDanger_Script* c = gl->chasingDanger_Script.get()) c->RetreatForMiniGame();
}

// ---------------------------------------------------------------- display and goal effects

void CardAlert(int yellowCards) {
  if (GameLogic* gl = GL())
    if (UI_Manager* ui = gl->uiManager.get())
      ui->StartCoroutine(ui->CardAndRivalGoalAlert(true, yellowCards), "CardAndRivalGoalAlert");
}

namespace {
// Once found, the effects are stored in Penalty_Script's handle, so the search is repeated only
// while that handle gives null. Without a Penalty_Script there is nowhere to keep them, and the
// result is null.
PostGoalEffects_Script* GoalFx() {
  GameLogic* gl = GL();
  Penalty_Script* p = gl ? gl->penalty_Script.get() : nullptr;
  if (!p) return nullptr;
  // The display builds the goal effects; they are found the first time a goal needs them.
  if (!p->postGoalFX_Script.get())
    p->postGoalFX_Script = World::Get().FindObjectOfType<PostGoalEffects_Script>(true);
  return p->postGoalFX_Script.get();
}
}  // namespace

void PostGoalFX(int goals) {
  if (PostGoalEffects_Script* fx = GoalFx()) fx->SpawnPostGoalFX(goals);
}
void FailedShotFX() {
  if (PostGoalEffects_Script* fx = GoalFx()) fx->FailedShotUIFX();
}
void BonusCoinForRetrievingBall() {
  if (PostGoalEffects_Script* fx = GoalFx()) fx->BonusCoinForRetrievingBall();
}

// ---------------------------------------------------------------- missions

void MissionsHasTheBall(bool on) {
  if (MissionManager_Script* m = Missions()) m->hasTheBall = on;
}

void MissionsChasing(bool on) {
  if (MissionManager_Script* m = Missions()) m->chasing = on;
}

void MissionsGoal() {
  if (MissionManager_Script* m = Missions()) {
    // The count goes up before the report, so the goal missions are checked against a total that
    // includes this goal.
    m->goalCount += 1;
    m->GoalTriggerMissions();
  }
}

void MissionsMissedShot() {
  if (MissionManager_Script* m = Missions()) m->MissedShotTriggerMissions();
}

void MissionsBallRetrieved() {
  if (MissionManager_Script* m = Missions()) m->BallRetrieveTriggierMissions();
}

// ---------------------------------------------------------------- events

void SetCriticalMoment(bool on) {
  // GameLogic can exist without an events component, so both are tested before the flag is
  // written.
  if (GameLogic* gl = GL(); gl && gl->eventManager) gl->eventManager->criticalMoment = on;
}

bool CriticalMoment() {
  GameLogic* gl = GL();
  return gl && gl->eventManager && gl->eventManager->criticalMoment;
}

void SetNoRivalAllowed(bool on) {
  if (GameLogic* gl = GL(); gl && gl->eventManager) gl->eventManager->noRivalAllowed = on;
}

bool NoRivalAllowed() {
  GameLogic* gl = GL();
  // Without an events component the answer is false, meaning that rivals are not held back.
  return gl && gl->eventManager && gl->eventManager->noRivalAllowed;
}

RunEventsLink* Events() {
  GameLogic* gl = GL();
  // Callers get the component itself and must test it for null, as the two functions below do.
  return gl ? gl->eventManager : nullptr;
}

void RivalScoresAGoal() {
  if (RunEventsLink* e = Events()) e->RivalScoresAGoal();
}

void UpdateMatchGoals() {
  if (RunEventsLink* e = Events()) e->UpdateMatchGoals();
}

bool IsMatchRun() {
  const auto& name = SaveSystem::saveData->activeEventName;
  // The name is tested before it is compared, so a run with no active event is simply not a match.
  // The comparison is exact, including upper and lower case.
  return name && *name == "Match";
}

}  // namespace BallLinks
