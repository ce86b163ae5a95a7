#pragma once
// Reading the designers' data files (data/**/*.json). A file a scene reads while it is built
// that cannot be read, or a value of the wrong kind in it, stops the scene from starting (see
// SceneManager::FailBuild). An absent member is an optional one and gives the default the code
// names; a value present but unusable that is replaced by a default says so in one log line.
// "Absent" is one thing for every helper here: a member that is missing or written as null.
// Child answers null for it, and every accessor given that null answers its default, silently.
#include <filesystem>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "engine/platform/JsonFwd.h"
#include "engine/scene/Math.h"

namespace engine::data {

// What is wrong with a data file: the file, the field ("gameLogic.lanesPos[2]"; empty for the
// file as a whole) and the problem ("is not valid JSON (line 3, column 7: ...)").
struct Fault {
  std::string file;
  std::string field;
  std::string problem;
  std::string Sentence() const;
};
// Logs the fault; while a scene is being built, that scene does not start, and while a
// FaultScope is open (the program's start-up) the scope keeps it.
void Fail(const Fault& fault);

// The first fault reported while it is open, so that the files the program reads before any
// scene (the sprite, drawing, sound and advertising tables, the backend's seed, the values read
// once) refuse the start as a scene's own files refuse the scene. Scopes nest; the innermost
// keeps the fault. The documents read while it is open are kept to name the field of a value of
// the wrong kind found later; Forget lets one go once it has been read.
class FaultScope {
 public:
  FaultScope();
  ~FaultScope();
  FaultScope(const FaultScope&) = delete;
  FaultScope& operator=(const FaultScope&) = delete;
  const std::optional<Fault>& first() const { return first_; }

 private:
  friend struct ScopeAccess;
  std::optional<Fault> first_;
  std::vector<std::pair<std::string, Json>> docs_;
  FaultScope* outer_;
};
// Drops the kept copy of `file` (its path as LoadFile was given it).
void Forget(const std::string& file);

// The document at data/<relative>. A file that is missing, not valid JSON or not an object fails
// (above) and gives an empty object.
Json Load(const std::string& relative);
// The same for a file given by its path; empty on failure, with `fault` filled when given.
std::optional<Json> LoadFile(const std::filesystem::path& file, Fault* fault = nullptr);

// The field of a JSON text where reading stops when the text is not valid JSON ("" when it
// stops outside every field, or when the text is valid).
std::string FieldAtParseError(std::string_view text);

// A value present with the wrong kind fails as above and gives `def`; an absent one gives `def`.
float Float(const Json& j, const char* key, float def);
int Int(const Json& j, const char* key, int def);
bool Bool(const Json& j, const char* key, bool def);
std::string Str(const Json& j, const char* key, const std::string& def);
std::vector<std::string> Strings(const Json& j, const char* key);
std::vector<float> Floats(const Json& j, const char* key);
// A list of whole numbers that fit 32 bits; any other entry fails the whole list.
std::vector<int> Ints(const Json& j, const char* key);
Vec2 V2(const Json& j, const char* key, Vec2 def);
Vec3 V3(const Json& j, const char* key, Vec3 def);
Vec3 V3(const Json& value, Vec3 def);
// "#RRGGBB" or "#RRGGBBAA"; any other text gives `def` with one log line.
Color ColorOf(const std::string& hex, Color def);
Color ColorAt(const Json& j, const char* key, Color def);
// The member `key` of `j`; null when absent (so `is_object()` and `is_array()` tell a present
// section from an absent one).
const Json& Child(const Json& j, const char* key);
// The member `key` of `j` when it is a list, or an object; null when absent. Any other kind fails
// as above and gives null, so a section written as the wrong kind is refused, not skipped.
const Json& List(const Json& j, const char* key);
const Json& Section(const Json& j, const char* key);
// Whether `key` of `j` is present (not missing and not null).
bool Has(const Json& j, const char* key);
// Whether `v` is an object; anything else (null included) fails as a value of the wrong kind.
bool IsObject(const Json& v);
// Fails for the member `key` of `j`, present but not what a reader can use: `wanted` says what it
// must be ("a colour text or [r, g, b(, a)]").
void WrongKind(const Json& j, const char* key, const char* wanted);
// The same for a value itself (an entry of a list).
void WrongKind(const Json& v, const char* wanted);
// The member `key` of `j`, which must be present: a missing one fails ("is missing") and gives
// null.
const Json& Required(const Json& j, const char* key);

// A count or index that must lie within [lo, hi]: one outside is replaced by the nearest bound,
// with one log line naming `what`.
int Within(int value, int lo, int hi, const std::string& what);

// A positive divisor or scale; anything else is reported and replaced by `fallback`.
float Positive(float value, float fallback, const std::string& what);

// One warning for a value replaced by a default, logged once per distinct text.
void LogFallback(const std::string& text);

}  // namespace engine::data
