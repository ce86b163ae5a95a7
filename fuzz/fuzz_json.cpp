// Any text as JSON: parsing never throws, what parses dumps and parses back to the same value,
// and the UTF-8 repair always gives valid text and leaves valid text alone.
#include "FuzzSupport.h"
#include "engine/platform/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  const std::string clean = engine::SanitizeUtf8(text);
  FUZZ_CHECK(engine::IsValidUtf8(clean));
  if (engine::IsValidUtf8(text)) FUZZ_CHECK(clean == text);

  std::string error;
  auto doc = engine::ParseJson(text, &error);
  if (!doc) return 0;
  const std::string compact = engine::DumpJson(*doc);
  auto again = engine::ParseJson(compact);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(engine::DumpJson(*again) == compact);
  (void)engine::DumpJson(*doc, 2);
  return 0;
}
