/*
 * Reads JSON data files and hands out typed values from them, turning each wrong value into a
 * fault that names file and field. LoadFile parses a document and keeps a copy; the accessors then
 * go through Value, which tells an absent member (default, no fault) from one of the wrong kind.
 * For the latter, WrongKind searches the kept copies for the object in hand to rebuild its path,
 * and Fail logs it, fails the scene build and records it. Kept copies belong to the current scene
 * build or, outside one, to the innermost FaultScope, so a file has to be loaded under one of them
 * for its faults to carry a name.
 */
#include "engine/scene/DataValues.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>
#include <utility>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"

namespace engine::data {

namespace {
FaultScope* g_scope = nullptr;  // the innermost open scope
}  // namespace

// A scene's build keeps its own faults and documents; a scope takes those read outside a build.
struct ScopeAccess {
  static std::vector<std::pair<std::string, Json>>* Docs() {
    // Null during a build even with a scope open, which sends Keep and Locate to the build's own
    // list instead.
    return g_scope && !SceneManager::building() ? &g_scope->docs_ : nullptr;
  }
  static void Record(const Fault& fault) {
    // The first fault wins; later ones are often consequences of it and are only logged.
    if (g_scope && !SceneManager::building() && !g_scope->first_) g_scope->first_ = fault;
  }
};

// Scopes form a stack through outer_: each must end before the one it was opened inside, or
// g_scope would be left pointing at a scope that is gone.
FaultScope::FaultScope() : outer_(g_scope) { g_scope = this; }
FaultScope::~FaultScope() { g_scope = outer_; }

// Drops a file's copies from the open scope only; documents kept for a scene build stay. The name
// must match the full path string LoadFile kept it under.
void Forget(const std::string& file) {
  if (auto* docs = ScopeAccess::Docs())
    std::erase_if(*docs, [&](const auto& d) { return d.first == file; });
}

namespace {

// The documents read during the scene build under way, so that a value of the wrong kind, found
// later by an accessor that sees only its own object, can be named by file and field.
struct Loaded {
  int build = -1;
  std::vector<std::pair<std::string, Json>> docs;
};
Loaded& Docs() {
  static Loaded l;
  return l;
}

void Keep(const std::string& file, const Json& doc) {
  if (auto* docs = ScopeAccess::Docs()) {
    docs->emplace_back(file, doc);
    return;
  }
  if (!SceneManager::building()) return;
  Loaded& l = Docs();
  // The first document of a new build throws out those of the build before, so no separate
  // end-of-build cleanup is needed.
  if (l.build != SceneManager::buildNumber()) {
    l.docs.clear();
    l.build = SceneManager::buildNumber();
  }
  l.docs.emplace_back(file, doc);
}

std::string Member(const std::string& path, const std::string& key) {
  if (key.empty()) return path;
  return path.empty() ? key : path + "." + key;
}

// The path of `target` inside `node` ("" for the node itself); false when it is not there. Found
// by equal content: the accessors may hold a copy of the document.
bool FindPath(const Json& node, const Json& target, std::string& path) {
  if (&node == &target) return true;
  // Type and size are compared first because they are cheap and rule out most nodes before the
  // deep comparison.
  if (node.type() == target.type() && node.size() == target.size() && node == target) return true;
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      std::string sub = Member(path, it.key());
      if (FindPath(*it, target, sub)) {
        path = std::move(sub);
        return true;
      }
    }
  } else if (node.is_array()) {
    for (size_t i = 0; i < node.size(); ++i) {
      std::string sub = path + "[" + std::to_string(i) + "]";
      if (FindPath(node[i], target, sub)) {
        path = std::move(sub);
        return true;
      }
    }
  }
  return false;
}

// The file and path of the object `j` among the documents of this build.
std::pair<std::string, std::string> Locate(const Json& j) {
  if (auto* docs = ScopeAccess::Docs())
    for (const auto& [file, doc] : *docs) {
      std::string path;
      if (FindPath(doc, j, path)) return {file, path};
    }
  const Loaded& l = Docs();
  // The build number is checked because the list may still hold an earlier build's documents until
  // Keep next runs. With no match the file stays empty and Sentence prints "(unknown)".
  if (SceneManager::building() && l.build == SceneManager::buildNumber())
    for (const auto& [file, doc] : l.docs) {
      std::string path;
      if (FindPath(doc, j, path)) return {file, path};
    }
  return {};
}

std::string Shown(const Json& v) {
  std::string text = DumpJson(v);
  // 37 bytes and the three dots make 40, the longest text shown.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// A value of the wrong kind under `key` of `j`: the scene cannot start with it.
void WrongKind(const Json& j, const std::string& key, const char* wanted, const Json& found) {
  auto [file, path] = Locate(j);
  Fail({file, Member(path, key),
        std::string("must be ") + wanted + ", but holds " + found.type_name() + " " + Shown(found)});
}

// The member `key` of `j` when present; null when absent, that is missing or written as null (an
// absent member is an optional one: its default is the designed value).
const Json* Value(const Json& j, const char* key) {
  if (!j.is_object()) {
    // A null parent is let through without a fault, so lookups can be chained: a Float read from a
    // Section that is absent just returns its default. Any other non-object is reported against
    // the parent itself, hence the empty key.
    if (!j.is_null()) WrongKind(j, "", "an object", j);
    return nullptr;
  }
  auto it = j.find(key);
  return it == j.end() || it->is_null() ? nullptr : &*it;
}

// Follows a parse to the place where it stops, keeping the field path.
class FieldTracker : public nlohmann::json_sax<Json> {
 public:
  std::string field;

  bool null() override { return Value(); }
  bool boolean(bool) override { return Value(); }
  bool number_integer(number_integer_t) override { return Value(); }
  bool number_unsigned(number_unsigned_t) override { return Value(); }
  bool number_float(number_float_t, const string_t&) override { return Value(); }
  bool string(string_t&) override { return Value(); }
  bool binary(binary_t&) override { return Value(); }
  bool start_object(std::size_t) override {
    stack_.push_back({true, {}, 0, false});
    return true;
  }
  bool key(string_t& k) override {
    stack_.back().key = k;
    stack_.back().hasKey = true;
    return true;
  }
  bool end_object() override { return End(); }
  bool start_array(std::size_t) override {
    stack_.push_back({false, {}, 0, false});
    return true;
  }
  bool end_array() override { return End(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    for (const Frame& f : stack_) {
      // An object without a pending key adds nothing: the break came between members, so the path
      // ends at the object itself.
      if (f.object && f.hasKey)
        field = Member(field, f.key);
      else if (!f.object)
        field += "[" + std::to_string(f.index) + "]";
    }
    return false;
  }

 private:
  struct Frame {
    bool object;
    std::string key;
    size_t index;
    bool hasKey;
  };
  // Called after each complete value: the key it belonged to is settled, or the array moves on to
  // its next index.
  bool Value() {
    if (!stack_.empty()) {
      if (stack_.back().object)
        stack_.back().hasKey = false;
      else
        ++stack_.back().index;
    }
    return true;
  }
  // A closed container counts as one finished value of its parent, so the pop has to come before
  // Value.
  bool End() {
    stack_.pop_back();
    return Value();
  }
  std::vector<Frame> stack_;
};

}  // namespace

std::string Fault::Sentence() const {
  std::string s = "the data file " + (file.empty() ? std::string("(unknown)") : file);
  if (!field.empty()) s += ", field \"" + field + "\",";
  return s + " " + problem;
}

void Fail(const Fault& fault) {
  const std::string sentence = fault.Sentence();
  Log::Error("Data file fault: " + sentence);
  SceneManager::FailBuild(sentence);
  ScopeAccess::Record(fault);
}

void LogFallback(const std::string& text) {
  static std::mutex m;
  static std::set<std::string> logged;
  {
    std::lock_guard<std::mutex> lock(m);
    // After a clear, a text logged before can appear once more.
    if (logged.size() >= 4096) logged.clear();  // bounded, whatever the files hold
    if (!logged.insert(text).second) return;
  }
  Log::Warning(text);
}

std::string FieldAtParseError(std::string_view text) {
  if (text.size() > (64u << 20)) return {};
  FieldTracker tracker;
  try {
    const std::string clean = SanitizeUtf8(text);
    // The result is ignored: a text that parses to the end leaves field empty, and so does an
    // error outside any member or element.
    Json::sax_parse(clean, &tracker);
  } catch (...) {
    return {};
  }
  return tracker.field;
}

std::optional<Json> LoadFile(const std::filesystem::path& file, Fault* fault) {
  const std::string name = file.string();
  // Fail must run before the move into *fault, which empties f.
  auto report = [&](std::string field, std::string problem) {
    Fault f{name, std::move(field), std::move(problem)};
    Fail(f);
    if (fault) *fault = std::move(f);
    return std::nullopt;
  };
  auto text = ReadWholeFile(file, 8u << 20);
  if (!text) {
    // Takes the same steps as Fail, but with a log line of its own.
    Fault f{name, {}, "cannot be read (missing, unreadable or larger than 8 MiB)"};
    Log::Error("Data file missing or unreadable: " + name);
    SceneManager::FailBuild(f.Sentence());
    ScopeAccess::Record(f);
    if (fault) *fault = std::move(f);
    return std::nullopt;
  }
  std::string err;
  auto doc = ParseJson(*text, &err);
  if (!doc) {
    // Cuts the library's "[json.exception...] " tag and leaves its plain message.
    if (const auto at = err.find("] "); err.rfind("[json.exception", 0) == 0 && at != err.npos)
      err = err.substr(at + 2);
    return report(FieldAtParseError(*text), "is not valid JSON (" + err + ")");
  }
  if (!doc->is_object())
    return report({}, std::string("must hold an object, but holds ") + doc->type_name());
  // Kept only once it is known to be an object; without this copy the accessors' faults could not
  // be traced to the file.
  Keep(name, *doc);
  return doc;
}

Json Load(const std::string& relative) {
  auto doc = LoadFile(ShippedDataPath(relative));
  // On failure the fault is already reported, and the empty object lets the caller read on with
  // every member absent.
  return doc ? std::move(*doc) : Json::object();
}

const Json& Child(const Json& j, const char* key) {
  // Static, so the reference returned for an absent member stays valid; a found one lives only as
  // long as j.
  static const Json absent;  // null
  if (j.is_object()) {
    auto it = j.find(key);
    if (it != j.end()) return *it;
  }
  return absent;
}

bool Has(const Json& j, const char* key) { return !Child(j, key).is_null(); }

const Json& List(const Json& j, const char* key) {
  // A null has no elements, so a loop over an absent list runs zero times.
  static const Json absent;
  const Json* v = Value(j, key);
  if (!v) return absent;
  if (v->is_array()) return *v;
  WrongKind(j, key, "a list", *v);
  return absent;
}

const Json& Section(const Json& j, const char* key) {
  static const Json absent;
  const Json* v = Value(j, key);
  if (!v) return absent;
  if (v->is_object()) return *v;
  WrongKind(j, key, "an object", *v);
  return absent;
}

bool IsObject(const Json& v) {
  if (v.is_object()) return true;
  WrongKind(v, "an object");
  return false;
}

// Looks up v itself, so the path found is already the full one. The keyed forms locate the parent
// object and add the key, which tells apart small values that occur in many places.
void WrongKind(const Json& v, const char* wanted) {
  auto [file, path] = Locate(v);
  Fail({file, path, std::string("must be ") + wanted + ", but holds " + v.type_name() + " " + Shown(v)});
}

void WrongKind(const Json& j, const char* key, const char* wanted) {
  WrongKind(j, key, wanted, Child(j, key));
}

const Json& Required(const Json& j, const char* key) {
  const Json& v = Child(j, key);
  // A null parent gives null back without a fault, while a parent of another kind is reported
  // through Value as not being an object.
  if (v.is_null() && j.is_object()) {
    auto [file, path] = Locate(j);
    Fail({file, Member(path, key), "is missing"});
  } else if (!j.is_object()) {
    (void)Value(j, key);
  }
  return v;
}

float Float(const Json& j, const char* key, float def) {
  const Json* v = Value(j, key);
  if (!v) return def;
  if (!v->is_number()) {
    WrongKind(j, key, "a number", *v);
    return def;
  }
  return v->get<float>();
}

int Int(const Json& j, const char* key, int def) {
  const Json* v = Value(j, key);
  if (!v) return def;
  if (!v->is_number()) {
    WrongKind(j, key, "a number", *v);
    return def;
  }
  const double d = v->get<double>();
  // Checked before the cast, as converting a double outside int's range is undefined. A fraction
  // is accepted and cut toward zero: 2.9 becomes 2 and -2.9 becomes -2.
  if (!(d >= -2147483648.0 && d <= 2147483647.0)) {
    WrongKind(j, key, "a whole number that fits 32 bits", *v);
    return def;
  }
  return static_cast<int>(d);
}

bool Bool(const Json& j, const char* key, bool def) {
  const Json* v = Value(j, key);
  if (!v) return def;
  if (!v->is_boolean()) {
    WrongKind(j, key, "true or false", *v);
    return def;
  }
  return v->get<bool>();
}

std::string Str(const Json& j, const char* key, const std::string& def) {
  const Json* v = Value(j, key);
  if (!v) return def;
  if (!v->is_string()) {
    WrongKind(j, key, "a text", *v);
    return def;
  }
  return v->get<std::string>();
}

std::vector<std::string> Strings(const Json& j, const char* key) {
  std::vector<std::string> out;
  const Json* v = Value(j, key);
  if (!v) return out;
  if (!v->is_array()) {
    WrongKind(j, key, "a list of texts", *v);
    return out;
  }
  for (const Json& e : *v) {
    if (!e.is_string()) {
      WrongKind(j, key, "a list of texts", *v);
      // One bad element discards the whole list, including the texts already gathered, so callers
      // never see a partial list.
      return {};
    }
    out.push_back(e.get<std::string>());
  }
  return out;
}

std::vector<float> Floats(const Json& j, const char* key) {
  std::vector<float> out;
  const Json* v = Value(j, key);
  if (!v) return out;
  if (!v->is_array()) {
    WrongKind(j, key, "a list of numbers", *v);
    return out;
  }
  for (const Json& e : *v) {
    if (!e.is_number()) {
      WrongKind(j, key, "a list of numbers", *v);
      return {};
    }
    out.push_back(e.get<float>());
  }
  return out;
}

std::vector<int> Ints(const Json& j, const char* key) {
  std::vector<int> out;
  const Json* v = Value(j, key);
  if (!v) return out;
  const auto whole = [](const Json& e) {
    if (!e.is_number()) return false;
    const double d = e.get<double>();
    // The range tests come first so that the int64_t cast is defined. 3.0 counts as whole; 3.5
    // rejects the whole list, unlike Int, which would cut it.
    return d >= -2147483648.0 && d <= 2147483647.0 && d == static_cast<double>(static_cast<int64_t>(d));
  };
  if (!v->is_array() || !std::all_of(v->begin(), v->end(), whole)) {
    WrongKind(j, key, "a list of whole numbers", *v);
    return out;
  }
  for (const Json& e : *v) out.push_back(static_cast<int>(e.get<double>()));
  return out;
}

Vec2 V2(const Json& j, const char* key, Vec2 def) {
  const Json* v = Value(j, key);
  if (!v) return def;
  if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
  WrongKind(j, key, "[x, y]", *v);
  return def;
}

namespace {
bool IsV3(const Json& v) {
  return v.is_array() && (v.size() == 2 || v.size() == 3) && v[0].is_number() &&
         v[1].is_number() && (v.size() == 2 || v[2].is_number());
}
// Only for values IsV3 has accepted. Two numbers keep the default's z: [1, 2] with a default z of
// 5 gives (1, 2, 5).
Vec3 AsV3(const Json& v, Vec3 def) {
  return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : def.z};
}
}  // namespace

Vec3 V3(const Json& v, Vec3 def) {
  if (IsV3(v)) return AsV3(v, def);
  if (v.is_null()) return def;
  auto [file, path] = Locate(v);
  Fail({file, path, "must be [x, y] or [x, y, z], but holds " + Shown(v)});
  return def;
}

Vec3 V3(const Json& j, const char* key, Vec3 def) {
  const Json* v = Value(j, key);
  if (!v) return def;
  if (IsV3(*v)) return AsV3(*v, def);
  WrongKind(j, key, "[x, y] or [x, y, z]", *v);
  return def;
}

// A malformed colour text is only a logged fallback and doesn't fail the build; ColorAt does
// report a fault when the value isn't a text at all.
Color ColorOf(const std::string& hex, Color def) {
  bool ok = (hex.size() == 7 || hex.size() == 9) && hex[0] == '#';
  for (size_t i = 1; ok && i < hex.size(); ++i)
    ok = std::isxdigit(static_cast<unsigned char>(hex[i])) != 0;
  if (!ok) {
    LogFallback("Data value: colour \"" + hex + "\" is not #RRGGBB or #RRGGBBAA, using the default");
    return def;
  }
  unsigned long v = std::strtoul(hex.c_str() + 1, nullptr, 16);
  // Six digits get full alpha in the low byte: #336699 becomes 0x336699ff.
  if (hex.size() == 7) v = (v << 8) | 0xff;
  return Color::FromRGBA8(static_cast<uint32_t>(v));
}

Color ColorAt(const Json& j, const char* key, Color def) {
  const Json* v = Value(j, key);
  if (!v) return def;
  if (!v->is_string()) {
    WrongKind(j, key, "a colour text", *v);
    return def;
  }
  return ColorOf(v->get<std::string>(), def);
}

// Clamps to the nearer bound, both included: 12 in 0..9 gives 9. The build goes on.
int Within(int value, int lo, int hi, const std::string& what) {
  if (value >= lo && value <= hi) return value;
  const int used = value < lo ? lo : hi;
  LogFallback("Data value: " + what + " " + std::to_string(value) + " is outside " +
              std::to_string(lo) + ".." + std::to_string(hi) + ", using " + std::to_string(used));
  return used;
}

float Positive(float value, float fallback, const std::string& what) {
  // Written so that NaN fails the test too and takes the fallback, which is itself returned
  // unchecked.
  if (value > 0) return value;
  Log::Error("Data value: " + what + " must be above 0 (was " + std::to_string(value) +
             "), using " + std::to_string(fallback));
  return fallback;
}

}  // namespace engine::data
