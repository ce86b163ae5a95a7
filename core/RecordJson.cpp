#include "core/RecordJson.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <type_traits>

#include "engine/platform/Json.h"

namespace {

using engine::Json;

Json Encode(int v) {
  return Json(v);
}
Json Encode(bool v) {
  return Json(v);
}

// A float goes through its shortest decimal text, so the JSON shows 1.44 rather than the
// double nearest to the float (1.440000057220459). Reading that text back as a float gives the
// same float, which keeps save/load round trips exact.
Json Encode(float v) {
  if (!std::isfinite(v)) return Json(0.0);
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  double d = 0;
  std::from_chars(buf, res.ptr, d);
  return Json(d);
}

Json Encode(const std::optional<std::string>& v) {
  return v ? Json(*v) : Json(nullptr);
}
Json Encode(const engine::DateTime& v) {
  return Json(v.ToIso8601());
}

template <class T>
Json Encode(const std::vector<T>& values) {
  Json a = Json::array();
  auto& arr = a.get_ref<Json::array_t&>();
  arr.reserve(values.size());
  for (const auto& v : values) arr.push_back(Encode(static_cast<T>(v)));
  return a;
}

// ---- text written straight from the fields, as the JSON writer would write it ----

void AppendEscaped(std::string& out, std::string_view text) {
  if (!engine::IsValidUtf8(text)) {
    // The writer's own replacement of damaged characters, kept exactly.
    out += engine::DumpJson(Json(std::string(text)));
    return;
  }
  out += '"';
  size_t plain = 0;
  auto flush = [&](size_t upTo) {
    out.append(text.data() + plain, upTo - plain);
    plain = upTo + 1;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch >= 0x20 && ch != '"' && ch != '\\') continue;
    flush(i);
    switch (ch) {
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        const char esc[] = {'\\', 'u', '0', '0', kHex[ch >> 4], kHex[ch & 15]};
        out.append(esc, sizeof esc);
      }
    }
  }
  out.append(text.data() + plain, text.size() - plain);
  out += '"';
}

void AppendText(std::string& out, int v) {
  char buf[16];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}
void AppendText(std::string& out, bool v) {
  if (v)
    out.append("true", 4);
  else
    out.append("false", 5);
}
// As Encode: the float's shortest text read as a double, then that double as the writer prints
// it.
void AppendFloatText(std::string& out, float v) {
  double d = 0;
  if (std::isfinite(v)) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::from_chars(buf, res.ptr, d);
  }
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buf[64];
  char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, d);
  out.append(buf, end);
}

// Records hold few distinct floats (energies of 100, rates that stay put between saves), and the
// text above takes three conversions, so the texts last made are kept by the float's bits.
void AppendText(std::string& out, float v) {
  struct Entry {
    uint32_t bits = 0;
    uint8_t length = 0;  // 0: empty
    char text[27];
  };
  static thread_local std::array<Entry, 256> recent{};
  const auto bits = std::bit_cast<uint32_t>(v);
  Entry& e = recent[(bits ^ (bits >> 8) ^ (bits >> 16) ^ (bits >> 24)) & 255];
  if (e.length == 0 || e.bits != bits) {
    std::string text;
    AppendFloatText(text, v);
    if (text.size() > sizeof e.text) {  // never for a float; written without keeping it
      out += text;
      return;
    }
    e.bits = bits;
    e.length = static_cast<uint8_t>(text.size());
    std::memcpy(e.text, text.data(), text.size());
  }
  out.append(e.text, e.length);
}
void AppendText(std::string& out, const std::optional<std::string>& v) {
  if (v)
    AppendEscaped(out, *v);
  else
    out += "null";
}
// The round-trip form holds only digits and "-:T.Z+", none of which JSON escapes.
void AppendText(std::string& out, const engine::DateTime& v) {
  out += '"';
  out += v.ToIso8601();
  out += '"';
}
// Arrays of ints and flags, the bulk of a record, are written through one pointer into room made
// first: an entry takes at most 11 characters ("-2147483648") or 5 ("false"), and its comma.
// Flags are written without a branch on each (they come in no pattern a predictor could learn):
// both words are copied as eight bytes, and the pointer moves on by the one's length.
template <class T>
  requires std::is_same_v<T, int> || std::is_same_v<T, bool>
void AppendText(std::string& out, const std::vector<T>& values) {
  constexpr size_t widest = std::is_same_v<T, int> ? 12 : 6;
  constexpr size_t slack = 8;  // room for the last flag's whole eight bytes
  const size_t start = out.size();
  out.resize(start + 2 + values.size() * widest + slack);
  char* p = out.data() + start;
  *p++ = '[';
  if constexpr (std::is_same_v<T, int>) {
    for (size_t i = 0; i < values.size(); ++i) {
      if (i) *p++ = ',';
      p = std::to_chars(p, p + widest, values[i]).ptr;
    }
  } else {
    static constexpr char kFirst[2][8] = {"false", "true"};
    static constexpr char kNext[2][8] = {",false", ",true"};
    for (size_t i = 0; i < values.size(); ++i) {
      const bool on = values[i];
      std::memcpy(p, i ? kNext[on] : kFirst[on], 8);
      p += (i ? 6 : 5) - on;
    }
  }
  *p++ = ']';
  out.resize(static_cast<size_t>(p - out.data()));
}
template <class T>
void AppendText(std::string& out, const std::vector<T>& values) {
  out += '[';
  bool first = true;
  for (const auto& v : values) {
    if (!first) out += ',';
    first = false;
    AppendText(out, static_cast<T>(v));
  }
  out += ']';
}

// Each Decode sets `out` and returns true when the JSON value has the field's type; otherwise it
// leaves `out` alone and returns false.
bool Decode(const Json& j, int& out) {
  if (j.is_number_integer()) {
    if (j.is_number_unsigned()) {
      auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
      out = static_cast<int>(u);
      return true;
    }
    auto i = j.get<int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(i);
    return true;
  }
  if (j.is_number_float()) {  // 3.0 from a tool that writes every number as a float
    double d = j.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
      return false;
    out = static_cast<int>(d);
    return true;
  }
  return false;
}

bool Decode(const Json& j, float& out) {
  if (!j.is_number()) return false;
  float f = static_cast<float>(j.get<double>());
  if (!std::isfinite(f)) return false;
  out = f;
  return true;
}

bool Decode(const Json& j, bool& out) {
  if (!j.is_boolean()) return false;
  out = j.get<bool>();
  return true;
}

bool Decode(const Json& j, std::optional<std::string>& out) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string()) return false;
  out = j.get_ref<const std::string&>();
  return true;
}

bool Decode(const Json& j, engine::DateTime& out) {
  if (!j.is_string()) return false;
  auto t = engine::DateTime::ParseIso8601(j.get_ref<const std::string&>());
  if (!t) return false;
  out = *t;
  return true;
}

// `out` arrives at its listed length with empty entries; it keeps that length whatever the JSON
// holds.
template <class T>
bool Decode(const Json& j, std::vector<T>& out) {
  if (!j.is_array()) return false;
  bool clean = j.size() == out.size();
  size_t n = std::min(out.size(), j.size());
  for (size_t i = 0; i < n; ++i) {
    T v{};
    if (Decode(j[i], v)) {
      out[i] = v;
    } else {
      clean = false;
    }
  }
  return clean;
}

// What stands before each field's value, in field order: the opening brace or the comma, then the
// quoted name and the colon. Made once per record type rather than escaping names at every save.
template <class Record>
const std::vector<std::string>& FieldLeads() {
  static const std::vector<std::string> leads = [] {
    std::vector<std::string> out;
    out.reserve(Record::fieldCount);
    for (const RecordFieldInfo& field : Record::fieldTable) {
      std::string lead(out.empty() ? "{" : ",");
      AppendEscaped(lead, field.name);
      lead += ':';
      out.push_back(std::move(lead));
    }
    return out;
  }();
  return leads;
}

}  // namespace

template <class Record>
engine::Json RecordToJson(const Record& record) {
  Json j = Json::object();
  // The field names are unique, so members are appended without the object's per-insert lookup
  // (an ordered object is a vector of pairs underneath).
  auto& members = static_cast<Json::object_t::Container&>(j.get_ref<Json::object_t&>());
  members.reserve(Record::fieldCount);
  record.ForEachField(
      [&](const char* name, const auto& field) { members.emplace_back(name, Encode(field)); });
  return j;
}

template <class Record>
void RecordToText(const Record& record, std::string& out) {
  const std::vector<std::string>& leads = FieldLeads<Record>();
  // Room for the longest text of this record type so far, so the text is not moved as it grows.
  static std::atomic<size_t> longest{static_cast<size_t>(Record::fieldCount) * 32};
  out.clear();
  out.reserve(longest.load(std::memory_order_relaxed));
  size_t index = 0;
  record.ForEachField([&](const char*, const auto& field) {
    out += leads[index++];
    AppendText(out, field);
  });
  if (index == 0) out += '{';
  out += '}';
  if (out.size() > longest.load(std::memory_order_relaxed))
    longest.store(out.size(), std::memory_order_relaxed);
}

template <class Record>
std::string RecordToText(const Record& record) {
  std::string out;
  RecordToText(record, out);
  return out;
}

template <class Record>
Record RecordFromJson(const engine::Json& json, RecordReadReport* report) {
  Record record;
  RecordReadReport local;
  RecordReadReport& r = report ? *report : local;
  r = {};
  if (!json.is_object()) {
    r.notAnObject = true;
    return record;
  }
  // Members normally come in field order, so walk them alongside the fields and search only when
  // the order differs.
  auto cursor = json.begin();
  record.ForEachField([&](const char* name, auto& field) {
    const Json* value = nullptr;
    if (cursor != json.end() && cursor.key() == name) {
      value = &*cursor;
      ++cursor;
    } else {
      auto it = json.find(name);
      if (it != json.end()) {
        value = &*it;
        cursor = std::next(it);
      }
    }
    if (!value) {
      ++r.missing;
      return;
    }
    // A value of the wrong type leaves the new record's value (for an array: its listed length,
    // with whatever entries did decode).
    if (!Decode(*value, field)) ++r.mended;
  });
  return record;
}

template engine::Json RecordToJson(const GameData&);
template engine::Json RecordToJson(const StableGameData&);
template engine::Json RecordToJson(const LeaderboardList_Script&);
template std::string RecordToText(const GameData&);
template std::string RecordToText(const StableGameData&);
template std::string RecordToText(const LeaderboardList_Script&);
template void RecordToText(const GameData&, std::string&);
template void RecordToText(const StableGameData&, std::string&);
template void RecordToText(const LeaderboardList_Script&, std::string&);
template GameData RecordFromJson(const engine::Json&, RecordReadReport*);
template StableGameData RecordFromJson(const engine::Json&, RecordReadReport*);
template LeaderboardList_Script RecordFromJson(const engine::Json&, RecordReadReport*);
