#pragma once
// Reading the run's scene data (data/run/*.json): small tolerant accessors that fall back to a
// default, and log, when a designer's value is missing or of the wrong kind.
#include <string>
#include <vector>

#include "engine/platform/Json.h"
#include "engine/scene/Math.h"

namespace rundata {

using engine::Json;

// The document at data/<relative>, or an empty object (logged) when missing or unreadable.
Json Load(const std::string& relative);

float Float(const Json& j, const char* key, float def);
int Int(const Json& j, const char* key, int def);
bool Bool(const Json& j, const char* key, bool def);
std::string Str(const Json& j, const char* key, const std::string& def);
std::vector<std::string> Strings(const Json& j, const char* key);
std::vector<float> Floats(const Json& j, const char* key);
engine::Vec2 V2(const Json& j, const char* key, engine::Vec2 def);
engine::Vec3 V3(const Json& j, const char* key, engine::Vec3 def);
engine::Vec3 V3(const Json& value, engine::Vec3 def);
// "#RRGGBB" or "#RRGGBBAA".
engine::Color ColorOf(const std::string& hex, engine::Color def);
engine::Color ColorAt(const Json& j, const char* key, engine::Color def);
const Json& Child(const Json& j, const char* key);  // an empty object when absent

// A positive divisor or scale; anything else is reported and replaced by `fallback`.
float Positive(float value, float fallback, const std::string& what);

}  // namespace rundata
