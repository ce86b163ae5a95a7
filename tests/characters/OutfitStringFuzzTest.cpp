// A short run of the outfit string reader's fuzz body over mutations of valid strings (the long
// run is the libFuzzer harness in fuzz/).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/OutfitStringFuzzBody.h"

TEST(OutfitStringFuzz, ShortRunNeverCrashes) {
  const std::vector<std::string> seeds = {"7,7,7,7,7,7,7,7,7,7,7",
                                          "21,22,21,21,27,27,27,33,34,39,40",
                                          "0,0,0,0,0,0,0,0,0,0,2147483647", "1,2,3", ""};
  const std::string alphabet = "0123456789,,,-+ .\xd9\xff";
  std::mt19937 random(2026);
  for (int n = 0; n < 30000; ++n) {
    std::string s = seeds[random() % seeds.size()];
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits; ++e) {
      const size_t at = s.empty() ? 0 : random() % (s.size() + 1);
      if (random() % 2)
        s.insert(at, 1, alphabet[random() % alphabet.size()]);
      else if (at < s.size())
        s.erase(at, 1);
    }
    FuzzOutfitString(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }
}
