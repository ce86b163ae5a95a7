// libFuzzer harness: the server's price list (title data "Prices") as the shop reads it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shop/Shop_Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<int> defaults{29000, 49000, 99000, 39000, 79000};
  const std::vector<int> prices = Shop_Script::PricesFrom(text, defaults);
  if (prices.size() != defaults.size()) std::abort();
  return 0;
}
