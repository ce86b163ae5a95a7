#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/RecordField.h"
#include "engine/platform/DateTime.h"

// Plain record: the fields of GameData.def, every array at its listed length. The values of a
// new record are the types' empty values; see GameData.def for its first-run values.
struct GameData {
#define RECORD_DEF_FILE "core/GameData.def"
#include "core/RecordBody.inc"
};

// Writes the first-run column of GameData.def into a record; the values marked ByStep() are left
// to SaveSystem::ResetAllData.
void ApplyListedFirstRunValues(GameData& record);
