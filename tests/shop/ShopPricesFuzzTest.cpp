// A short run of the price-list fuzz body over mutations of valid lists and random bytes (the
// long run is the libFuzzer harness in fuzz/).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/ShopPricesFuzzBody.h"

TEST(ShopPricesFuzz, ShortRunNeverCrashes) {
  const std::vector<std::string> seeds = {"29000,49000,99000,39000,79000", "10, x7,30", "1,2",
                                          "-2147483648,2147483647,+5, 6 ,,", ""};
  const std::string alphabet = "0123456789,-+ .x\t\r\n\xd9\xa1\xff";
  std::mt19937 random(4242);
  for (int n = 0; n < 30000; ++n) {
    std::string s = seeds[random() % seeds.size()];
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) {
      const size_t at = s.empty() ? 0 : random() % (s.size() + 1);
      switch (random() % 3) {
        case 0:
          s.insert(at, 1, alphabet[random() % alphabet.size()]);
          break;
        case 1:
          if (at < s.size()) s.erase(at, 1 + random() % 3);
          break;
        default:
          if (at < s.size()) s[at] = static_cast<char>(random() & 0xFF);
          break;
      }
    }
    FuzzShopPrices(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }
}
