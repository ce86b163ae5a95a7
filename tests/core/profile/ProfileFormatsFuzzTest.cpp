// A short run of the readers' fuzz body over generated inputs: mutations of valid strings and
// random bytes (the long run is the libFuzzer harness in fuzz/).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fuzz/ProfileFormatsFuzzBody.h"

// Feeds 30000 edited strings to the shared fuzz body. The generator has a fixed seed, so each run
// tries the same inputs and a crash can be repeated. No result is compared; reaching the end is
// the pass.
TEST(ProfileFormatsFuzz, ShortRunNeverCrashes) {
  const std::vector<std::string> seeds = {
      "0,0,1,1,1,1,0,0,0",
      "3,12,2,5,1,0,7,1,1",
      "10,2,1,0",
      "-2147483648,2147483647,0,0",
      R"([{"PlayerId":"A1","DisplayName":"x","Score":9,"Rank":1},{"PlayerId":"B2","Score":3}])",
      "[]",
      "<color=red>\xd8\xb9\xd9\x84\xe2\x80\x8f"};
  const std::string alphabet = "0123456789,-+ []{}\":ASPlayerIdScore\xd8\xe2\x80\x8f\xff\n";
  std::mt19937 random(12345);
  for (int n = 0; n < 30000; ++n) {
    std::string s = seeds[random() % seeds.size()];
    const int edits = 1 + static_cast<int>(random() % 6);
    for (int e = 0; e < edits; ++e) {
      // The position may equal the length, which lets inserts append. Erase and overwrite skip
      // that position, since no character stands there.
      const size_t at = s.empty() ? 0 : random() % (s.size() + 1);
      switch (random() % 4) {
        case 0:
          s.insert(at, 1, alphabet[random() % alphabet.size()]);
          break;
        case 1:
          if (at < s.size()) s.erase(at, 1 + random() % 3);
          break;
        case 2:
          if (at < s.size()) s[at] = static_cast<char>(random() & 0xFF);
          break;
        default:
          // Inserting a prefix of the string into itself repeats fields and brackets and can
          // double the length.
          s.insert(at, s.substr(0, random() % (s.size() + 1)));
          break;
      }
    }
    FuzzProfileFormats(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }
  SUCCEED();
}
