// Any bytes as a downloaded picture: the decoder refuses what it cannot read within its limits,
// and a picture it reads encodes and decodes back to the same pixels.
#include "FuzzSupport.h"
#include "engine/platform/Png.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto image = engine::DecodePng(fuzz::AsText(data, size), &error, 1024, size_t{16} << 20);
  if (!image) return 0;
  FUZZ_CHECK(image->width > 0 && image->height > 0);
  FUZZ_CHECK(image->pixels.size() == static_cast<size_t>(image->width) * image->height * 4);
  auto encoded = engine::EncodePng(*image);
  FUZZ_CHECK(encoded.has_value());
  auto again = engine::DecodePng(*encoded);
  FUZZ_CHECK(again && again->pixels == image->pixels);
  return 0;
}
