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

#define RECORD_FIELD(type, name, firstRun) type name{};
#define RECORD_ARRAY(type, name, length, firstRun) \
  std::vector<type> name = std::vector<type>(length);
#include "core/LeaderboardList.def"

  // Calls f(name, field) for every field in stored order (see GameData::ForEachField).
  template <class F>
  void ForEachField(F&& f) {
    VisitFields(*this, f);
  }
  template <class F>
  void ForEachField(F&& f) const {
    VisitFields(*this, f);
  }

  static constexpr RecordFieldInfo fieldTable[] = {
#define RECORD_FIELD(type, name, firstRun) {#name, RecordFieldKindOf<type>(), 0},
#define RECORD_ARRAY(type, name, length, firstRun) {#name, RecordFieldKindOf<type>(), length},
#include "core/LeaderboardList.def"
  };
  static constexpr int fieldCount = static_cast<int>(std::size(fieldTable));

 private:
  template <class Self, class F>
  static void VisitFields(Self& self, F& f) {
#define RECORD_FIELD(type, name, firstRun) f(#name, self.name);
#define RECORD_ARRAY(type, name, length, firstRun) f(#name, self.name);
#include "core/LeaderboardList.def"
  }
};
