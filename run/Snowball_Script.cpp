#include "run/Snowball_Script.h"

#include "engine/platform/Log.h"

void Snowball_Script::UpdateSortingOrder() {}
void Snowball_Script::ShowMinigameStuff() {
  engine::Log::Debug("snowy zone is not in this build: ShowMinigameStuff");
}
engine::Routine Snowball_Script::MinigameResult(bool /*result*/) {
  engine::Log::Debug("snowy zone is not in this build: MinigameResult");
  co_return;
}
