#pragma once
// The three boards' groups of the cached leaderboard record, addressed alike: the board code,
// its index and the record's arrays of that group. Rows are read and written through Cell, which
// gives null for a row outside the array (a stored record of another size).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/LeaderboardList_Script.h"

struct BoardGroup {
  using Texts = std::vector<std::optional<std::string>> LeaderboardList_Script::*;
  using Ints = std::vector<int> LeaderboardList_Script::*;

  const char* code;  // "DG", "DB", "WM"
  int boardIndex;    // 0, 1, 2
  Texts names, ids, profileStrings, achievementStrings;
  Ints frame, centerSign, colorCount, colorA, colorB, colorC, vertical, pattern, hasPattern;
  Ints score;
  Ints totalGoals, snowyGoals, goldTrophies, goldMedals;
};

const BoardGroup& DailyGoalGroup();
const BoardGroup& DailyBreaksGroup();
const BoardGroup& WeeklyMetersGroup();
// By index 0-2 or code; null for anything else.
const BoardGroup* GroupAt(int boardIndex);
const BoardGroup* GroupByCode(std::string_view code);

template <class T>
T* Cell(std::vector<T>& column, int row) {
  return row >= 0 && row < static_cast<int>(column.size()) ? &column[row] : nullptr;
}
template <class T>
const T* Cell(const std::vector<T>& column, int row) {
  return row >= 0 && row < static_cast<int>(column.size()) ? &column[row] : nullptr;
}
inline int IntCell(const LeaderboardList_Script& r, BoardGroup::Ints f, int row) {
  const int* v = Cell(r.*f, row);
  return v ? *v : 0;
}
inline std::optional<std::string> TextCell(const LeaderboardList_Script& r, BoardGroup::Texts f,
                                           int row) {
  const auto* v = Cell(r.*f, row);
  return v ? *v : std::nullopt;
}
inline void SetInt(LeaderboardList_Script& r, BoardGroup::Ints f, int row, int value) {
  if (int* v = Cell(r.*f, row)) *v = value;
}
inline void SetText(LeaderboardList_Script& r, BoardGroup::Texts f, int row,
                    std::optional<std::string> value) {
  if (auto* v = Cell(r.*f, row)) *v = std::move(value);
}
