#pragma once
// A data folder that never went through the start scene (a scene opened directly, as tests and
// headless screenshots do) holds empty records: no character is owned and no power-up has a
// highest level. Such a folder gets the first-run values.
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"

inline void EnsureStartupRecords() {
  if (SaveSystem::saveData2->stableDataIsSet) return;
  engine::Log::Warning("No start-up records in this data folder: writing the first-run values");
  SaveSystem::ResetAllData2();
  SaveSystem::saveData2->stableDataIsSet = true;
  SaveSystem::ResetAllData();
  SaveSystem::SaveTheGame();
}
