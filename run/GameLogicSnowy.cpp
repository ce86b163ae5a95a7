// The run controller's side of the snowy zone. The zone's own play is not in this build; picking
// up its key item is logged and the run goes on.
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "run/GameLogic.h"
#include "run/Player_Script.h"

using namespace engine;

Routine GameLogic::SnowyKeyItemPickedup() {
  Log::Info("snowy zone is not in this build: key item picked up");
  co_return;
}
