// Other players' names and messages with colour and size tags: parsing never throws, and the
// runs cover the plain text exactly, in order, with no empty run.
#include "FuzzSupport.h"
#include "engine/text/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source = fuzz::AsText(data, size);
  const engine::RichText rt = engine::ParseRichText(source, engine::kWhiteRgba, 24);
  FUZZ_CHECK(rt.plain.size() <= source.size());
  size_t at = 0;
  for (const engine::RichRun& run : rt.runs) {
    FUZZ_CHECK(!run.text.empty());
    FUZZ_CHECK(run.offset == at);
    FUZZ_CHECK(rt.plain.compare(run.offset, run.text.size(), run.text) == 0);
    at += run.text.size();
  }
  FUZZ_CHECK(at == rt.plain.size());
  (void)engine::ParseColor(source);
  return 0;
}
