#include "run/Snowball_Script.h"

#include "engine/platform/Log.h"

void Snowball_Script::UpdateSortingOrder() {}
void Snowball_Script::ShowMinigameStuff() {
  engine::Log::Debug("snowy zone (not built yet): ShowMinigameStuff");
}
engine::Routine Snowball_Script::MinigameResult(bool /*result*/) {
  engine::Log::Debug("snowy zone (not built yet): MinigameResult");
  co_return;
}
