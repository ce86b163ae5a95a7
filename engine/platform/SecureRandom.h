#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// Unpredictable values for ids, salts and codes, from the system's secure source (getrandom).
// A reproducible run (--seed) switches it to a stream drawn from that seed instead, so the whole
// data folder of two runs with the same seed and clock comes out byte for byte the same. The
// game's own Random stays apart, so drawing an id never shifts a draw of play.
class SecureRandom {
 public:
  static void Fill(void* out, size_t bytes);
  static uint64_t Next();
  // Evenly spread over 0 .. bound-1; 0 when bound is 0.
  static uint64_t Below(uint64_t bound);
  // `digits` hexadecimal digits.
  static std::string Hex(size_t digits, bool upperCase = false);

  static void UseSeed(uint64_t seed);
  static void UseSystemSource();
  static bool IsSeeded();
};

}  // namespace engine
