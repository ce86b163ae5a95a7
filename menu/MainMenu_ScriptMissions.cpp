// SEAM: the main menu's side of the daily missions (the missions table, its prize buttons and the
// reroll) belongs to the missions-roll issue, which replaces these bodies. Until then the menu
// starts without a missions table and its missions button says so in the log.
#include "engine/platform/Log.h"
#include "menu/MainMenu_Script.h"

void MainMenu_Script::MissionsRelatedStuff() {
  engine::Log::Debug("Main menu: the missions table is not available in this build");
}

void MainMenu_Script::OpenMissionsTable() {
  engine::Log::Info("Missions table is not available in this build");
}
