// Any text as a scene's data file: finding the field where a broken file stops never throws and
// names nothing for a file that reads, and the data accessors take any document without a crash
// (a value of the wrong kind is reported, never read).
#include "FuzzSupport.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  const std::string field = engine::data::FieldAtParseError(text);
  auto doc = engine::ParseJson(text);
  if (!doc) return 0;
  FUZZ_CHECK(field.empty());
  namespace d = engine::data;
  const engine::Json& j = *doc;
  if (!j.is_object()) return 0;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const char* key = it.key().c_str();
    (void)d::Float(j, key, 1);
    (void)d::Int(j, key, 1);
    (void)d::Bool(j, key, false);
    (void)d::Str(j, key, "");
    (void)d::Strings(j, key);
    (void)d::Floats(j, key);
    (void)d::Ints(j, key);
    (void)d::List(j, key);
    (void)d::Section(j, key);
    (void)d::Required(j, key);
    (void)d::V2(j, key, {});
    (void)d::V3(j, key, {});
    (void)d::ColorAt(j, key, {});
    const engine::Json& child = d::Child(j, key);
    (void)d::V3(child, {});
    (void)d::IsObject(child);
    if (child.is_object())
      for (auto c = child.begin(); c != child.end(); ++c) (void)d::Float(child, c.key().c_str(), 0);
  }
  return 0;
}
