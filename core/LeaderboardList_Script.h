#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/RecordField.h"

// The cached leaderboard record: three boards of parallel arrays, 23 rows each (the fields of
// LeaderboardList.def). A new record holds null names and ids, zeros and false in every row.
struct LeaderboardList_Script {
  static constexpr int rowCount = 23;

#define RECORD_DEF_FILE "core/LeaderboardList.def"
#include "core/RecordBody.inc"
};
