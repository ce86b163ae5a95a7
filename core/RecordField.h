#pragma once

// Shared pieces of the save records (GameData, StableGameData, LeaderboardList_Script): the field
// descriptions generated from each record's .def list, and the small vocabulary the .def lists use
// for a field's first-run value.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/platform/DateTime.h"

enum class RecordFieldKind { Int, Float, Bool, Text, DateTime };

template <class T>
constexpr RecordFieldKind RecordFieldKindOf() {
  if constexpr (std::is_same_v<T, int>) {
    return RecordFieldKind::Int;
  } else if constexpr (std::is_same_v<T, float>) {
    return RecordFieldKind::Float;
  } else if constexpr (std::is_same_v<T, bool>) {
    return RecordFieldKind::Bool;
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    return RecordFieldKind::Text;
  } else {
    static_assert(std::is_same_v<T, engine::DateTime>,
                  "records hold int, float, bool, text, date-time");
    return RecordFieldKind::DateTime;
  }
}

// Whether two values of a field would be stored alike: floats by their bits (a NaN matches only
// the same NaN, -0 and +0 differ), date-times by ticks, kind and offset (all three show in the
// text), arrays entry by entry. The save uses it to skip writing a record that did not change.
inline bool RecordFieldSame(int a, int b) { return a == b; }
inline bool RecordFieldSame(bool a, bool b) { return a == b; }
inline bool RecordFieldSame(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
inline bool RecordFieldSame(const std::optional<std::string>& a,
                            const std::optional<std::string>& b) {
  return a == b;
}
inline bool RecordFieldSame(const engine::DateTime& a, const engine::DateTime& b) {
  return a.ticks == b.ticks && a.kind == b.kind && a.offsetMinutes == b.offsetMinutes;
}
template <class T>
bool RecordFieldSame(const std::vector<T>& a, const std::vector<T>& b) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int>) {
    return a == b;
  } else {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!RecordFieldSame(a[i], b[i])) return false;
    return true;
  }
}

// One row of a record's field table, for tools that list fields (the developer panel).
struct RecordFieldInfo {
  const char* name;
  RecordFieldKind kind;
  int length;  // 0 for a single value, else the array's fixed length
};

// The single field of `record` listed under `name` when it holds a T, else null. Walks the
// record's generated field visitor, so a tool that names fields by text (the developer panel)
// reaches the member itself and a renamed field shows up as null, never as a wrong member.
template <class T, class Record>
T* FieldByName(Record& record, std::string_view name) {
  T* found = nullptr;
  record.ForEachField([&](const char* fieldName, auto& field) {
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::remove_cv_t<T>>) {
      if (!found && name == fieldName) found = &field;
    }
  });
  return found;
}

// First-run values as the .def lists write them. The reset of each record applies them to a new
// record; ByStep() marks a value the reset computes itself (random draws, the roster, the clock).
namespace record_first_run {

struct EmptyValue {};
struct ComputedByStep {};
template <class T>
struct SingleValue {
  T value;
};
template <class T>
struct FillValue {
  T value;
};
template <class T>
struct LeadingValue {
  int count;
  T value;
};
template <class T>
struct ListValue {
  std::vector<T> values;
};

inline EmptyValue Empty() {
  return {};
}
inline ComputedByStep ByStep() {
  return {};
}
template <class T>
SingleValue<T> Value(T v) {
  return {v};
}
template <class T>
FillValue<T> All(T v) {
  return {v};
}
template <class T>
LeadingValue<T> Leading(int count, T v) {
  return {count, v};
}
template <class T, class... Rest>
ListValue<T> List(T first, Rest... rest) {
  return {{first, static_cast<T>(rest)...}};
}

template <class Field>
void Apply(Field&, EmptyValue) {}
template <class Field>
void Apply(Field&, ComputedByStep) {}
template <class Field, class T>
void Apply(Field& field, const SingleValue<T>& v) {
  field = Field(v.value);
}
template <class Elem, class T>
void Apply(std::vector<Elem>& field, const FillValue<T>& v) {
  for (auto&& e : field) e = static_cast<Elem>(v.value);
}
template <class Elem, class T>
void Apply(std::vector<Elem>& field, const LeadingValue<T>& v) {
  for (int i = 0; i < v.count && i < static_cast<int>(field.size()); ++i) field[i] = Elem(v.value);
}
template <class Elem, class T>
void Apply(std::vector<Elem>& field, const ListValue<T>& v) {
  for (size_t i = 0; i < v.values.size() && i < field.size(); ++i) field[i] = Elem(v.values[i]);
}

}  // namespace record_first_run
