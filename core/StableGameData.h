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
#define RECORD_FIELD(type, name, firstRun) type name{};
#define RECORD_ARRAY(type, name, length, firstRun) \
  std::vector<type> name = std::vector<type>(length);
#include "core/StableGameData.def"

  // Calls f(name, field) for every field in stored order; field is the member itself (a
  // std::vector for arrays). Used by the JSON codec and by tools that list fields.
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
#include "core/StableGameData.def"
  };
  static constexpr int fieldCount = static_cast<int>(std::size(fieldTable));

 private:
  template <class Self, class F>
  static void VisitFields(Self& self, F& f) {
#define RECORD_FIELD(type, name, firstRun) f(#name, self.name);
#define RECORD_ARRAY(type, name, length, firstRun) f(#name, self.name);
#include "core/StableGameData.def"
  }
};

// Writes the default column of StableGameData.def into a record; the values marked ByStep() are
// left to SaveSystem::ResetAllData2.
void ApplyListedDefaults(StableGameData& record);
