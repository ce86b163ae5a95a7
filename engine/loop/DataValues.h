#pragma once
// Reading the designers' data files (data/**/*.json): small tolerant accessors that fall back to
// a default when a value is missing or of the wrong kind.
#include <string>
#include <vector>

#include "engine/platform/Json.h"
#include "engine/scene/Math.h"

namespace engine::data {

// The document at data/<relative>, or an empty object (logged) when missing or unreadable.
Json Load(const std::string& relative);

float Float(const Json& j, const char* key, float def);
int Int(const Json& j, const char* key, int def);
bool Bool(const Json& j, const char* key, bool def);
std::string Str(const Json& j, const char* key, const std::string& def);
std::vector<std::string> Strings(const Json& j, const char* key);
std::vector<float> Floats(const Json& j, const char* key);
Vec2 V2(const Json& j, const char* key, Vec2 def);
Vec3 V3(const Json& j, const char* key, Vec3 def);
Vec3 V3(const Json& value, Vec3 def);
// "#RRGGBB" or "#RRGGBBAA".
Color ColorOf(const std::string& hex, Color def);
Color ColorAt(const Json& j, const char* key, Color def);
const Json& Child(const Json& j, const char* key);  // an empty object when absent

// A positive divisor or scale; anything else is reported and replaced by `fallback`.
float Positive(float value, float fallback, const std::string& what);

}  // namespace engine::data
