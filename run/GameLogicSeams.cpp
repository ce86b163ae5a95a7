// SEAMS: GameLogic operations that belong to later run issues. Each body here is the smallest
// stand-in that keeps a run going (and says so in the log); the owning issue replaces it:
//   snowy zone                                   -> SnowyKeyItemPickedup
// (GotTheBall and CharacterDistanceTalent live with the ball phase, in GameLogicBall.cpp; death, revive and run end in
// GameLogicDeath.cpp; the mission banner in GameLogicMissionBanner.cpp.)
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "run/GameLogic.h"
#include "run/Player_Script.h"

using namespace engine;

Routine GameLogic::SnowyKeyItemPickedup() {
  Log::Info("snowy zone (not built yet): key item picked up");
  co_return;
}
