#pragma once
// The records, as the events scene's source files read them. Included by those files only.
#include "core/SaveSystem.h"

namespace {

GameData& Data() { return *SaveSystem::saveData; }
StableGameData& Data2() { return *SaveSystem::saveData2; }

}  // namespace
