#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/RecordField.h"
#include "engine/platform/DateTime.h"

// Plain record: the fields of StableGameData.def, every array at its listed length. The values of a
// new record are the types' empty values; see StableGameData.def for its first-run values.
struct StableGameData {
#define RECORD_DEF_FILE "core/StableGameData.def"
#include "core/RecordBody.inc"
};

// Writes the default column of StableGameData.def into a record; the values marked ByStep() are
// left to SaveSystem::ResetAllData2.
void ApplyListedDefaults(StableGameData& record);
