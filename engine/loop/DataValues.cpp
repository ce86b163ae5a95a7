/*
 * Reads values out of parsed JSON so that a missing key or a value of the wrong kind gives the
 * caller's default or an empty list. The keyed accessors go through Child, whose empty object
 * fails their kind checks, so both cases take the same path. Load also returns an empty object on
 * failure, which lets callers read on with defaults; only Load and Positive log anything.
 */
#include "engine/loop/DataValues.h"

#include <cstdlib>

#include "engine/loop/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine::data {

Json Load(const std::string& relative) {
  const auto path = Engine::DataPath(relative);
  auto text = ReadWholeFile(path, 8u << 20);
  if (!text) {
    Log::Error("Data file missing: " + path.string());
    return Json::object();
  }
  std::string err;
  auto doc = ParseJson(*text, &err);
  // A root that parses but is not an object, such as an array, is refused too.
  if (!doc || !doc->is_object()) {
    Log::Error("Data file unreadable: " + path.string() + ": " + err);
    return Json::object();
  }
  return *doc;
}

// The result refers into j or to the shared static, so j must outlive any use of the reference.
const Json& Child(const Json& j, const char* key) {
  static const Json empty = Json::object();
  if (j.is_object()) {
    auto it = j.find(key);
    if (it != j.end()) return *it;
  }
  return empty;
}

float Float(const Json& j, const char* key, float def) {
  const Json& v = Child(j, key);
  return v.is_number() ? v.get<float>() : def;
}

int Int(const Json& j, const char* key, int def) {
  const Json& v = Child(j, key);
  // Going through double accepts a fraction and truncates it toward zero: 2.9 gives 2.
  return v.is_number() ? static_cast<int>(v.get<double>()) : def;
}

bool Bool(const Json& j, const char* key, bool def) {
  const Json& v = Child(j, key);
  return v.is_boolean() ? v.get<bool>() : def;
}

std::string Str(const Json& j, const char* key, const std::string& def) {
  const Json& v = Child(j, key);
  return v.is_string() ? v.get<std::string>() : def;
}

// Elements of another kind are skipped, so positions can shift: ["a", 3, "b"] gives two strings.
std::vector<std::string> Strings(const Json& j, const char* key) {
  std::vector<std::string> out;
  const Json& v = Child(j, key);
  if (v.is_array())
    for (const Json& e : v)
      if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

std::vector<float> Floats(const Json& j, const char* key) {
  std::vector<float> out;
  const Json& v = Child(j, key);
  if (v.is_array())
    for (const Json& e : v)
      if (e.is_number()) out.push_back(e.get<float>());
  return out;
}

Vec2 V2(const Json& j, const char* key, Vec2 def) {
  const Json& v = Child(j, key);
  if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number())
    return {v[0].get<float>(), v[1].get<float>()};
  return def;
}

// The third number is optional: [1, 2] with a default z of 5 gives (1, 2, 5).
Vec3 V3(const Json& v, Vec3 def) {
  if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number())
    return {v[0].get<float>(), v[1].get<float>(),
            v.size() >= 3 && v[2].is_number() ? v[2].get<float>() : def.z};
  return def;
}

Vec3 V3(const Json& j, const char* key, Vec3 def) { return V3(Child(j, key), def); }

Color ColorOf(const std::string& hex, Color def) {
  if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return def;
  char* end = nullptr;
  unsigned long v = std::strtoul(hex.c_str() + 1, &end, 16);
  if (!end || *end) return def;
  // Six digits get an opaque alpha: #FF8000 becomes 0xFF8000FF.
  if (hex.size() == 7) v = (v << 8) | 0xff;
  return Color::FromRGBA8(static_cast<uint32_t>(v));
}

Color ColorAt(const Json& j, const char* key, Color def) {
  return ColorOf(Str(j, key, ""), def);
}

// NaN fails the comparison as well and yields the fallback, which is not checked itself.
float Positive(float value, float fallback, const std::string& what) {
  if (value > 0) return value;
  Log::Error("Data value: " + what + " must be above 0 (was " + std::to_string(value) +
             "), using " + std::to_string(fallback));
  return fallback;
}

}  // namespace engine::data
