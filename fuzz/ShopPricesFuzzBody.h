#pragma once
// One input through the shop's reader of the server's price list. Used by the libFuzzer harness
// and by the short run in the test suite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "shop/ShopPrices.h"

inline void FuzzShopPrices(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<int> defaults{29000, 49000, 99000, 39000, 79000};
  const std::vector<int> prices = shop_prices::PricesFrom(text, defaults);
  if (prices.size() != defaults.size()) std::abort();
  // A list written back from what was read reads the same.
  std::string again;
  for (size_t i = 0; i < prices.size(); ++i) again += (i ? "," : "") + std::to_string(prices[i]);
  if (shop_prices::PricesFrom(again, defaults) != prices) std::abort();
}
