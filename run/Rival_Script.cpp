#include "run/Rival_Script.h"

#include "engine/platform/Log.h"

engine::Routine Rival_Script::StoleTheBall() {
  engine::Log::Debug("rival (not built yet): StoleTheBall");
  co_return;
}
