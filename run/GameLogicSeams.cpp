// SEAMS: GameLogic operations that belong to later run issues. Each body here is the smallest
// stand-in that keeps a run going (and says so in the log); the owning issue replaces it:
//   talent 10 (ball phase distance)              -> CharacterDistanceTalent
//   death, revive, run end                       -> Death .. InstantExit
//   snowy zone, in-run display                   -> SnowyKeyItemPickedup, MissionCompleteMessage
// (GotTheBall lives with the ball phase, in GameLogicBall.cpp.)
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "run/GameLogic.h"
#include "run/Player_Script.h"

using namespace engine;

void GameLogic::CharacterDistanceTalent(float) {}

Routine GameLogic::Death(std::string cause, std::string methodName, bool /*abrupt*/) {
  // Stand-in until death and revive exist: the run stops where it is.
  Log::Info("death (not built yet): " + cause + " from " + methodName + "; the run stops");
  _DeathCause = cause;
  gameOver = true;
  gameState = GameState::Pause;
  speedAtDeath = generalSpeed;
  generalSpeed = 0;
  if (auto* p = player_Script.get()) p->InputPermit(false);
  co_return;
}

Routine GameLogic::RunningOutOfTime() {
  Log::Info("time-out (not built yet)");
  co_return;
}

Routine GameLogic::FinishTheRun() {
  Log::Info("run end (not built yet)");
  co_return;
}

void GameLogic::ReviveButton(int) {}
void GameLogic::EndTheRunButton() { Log::Info("end of run (not built yet)"); }
void GameLogic::InstantExit() { Log::Info("instant exit (not built yet)"); }


Routine GameLogic::SnowyKeyItemPickedup() {
  Log::Info("snowy zone (not built yet): key item picked up");
  co_return;
}

void GameLogic::MissionCompleteMessage(const std::string&) {}
