// The wrappers of downloaded and cloud data on their own: Base64 and gzip refuse what is not
// theirs and give back exactly what they were given; the web-address check passes only plain
// http(s) addresses.
#include "FuzzSupport.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Gzip.h"
#include "engine/platform/Http.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);

  if (auto decoded = engine::Base64Decode(bytes)) (void)engine::Base64Encode(*decoded);
  auto round = engine::Base64Decode(engine::Base64Encode(bytes));
  FUZZ_CHECK(round && *round == bytes);

  std::string why;
  if (auto out = engine::GzipDecompress(bytes, size_t{1} << 20, &why))
    FUZZ_CHECK(out->size() <= (size_t{1} << 20));
  auto back = engine::GzipDecompress(engine::GzipCompress(bytes));
  FUZZ_CHECK(back && *back == bytes);

  if (engine::IsWebAddress(bytes)) {
    FUZZ_CHECK(bytes.size() > 7);
    for (char c : bytes) FUZZ_CHECK(static_cast<unsigned char>(c) > 0x20 && c != 0x7f);
  }
  return 0;
}
