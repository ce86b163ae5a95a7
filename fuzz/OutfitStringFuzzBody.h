#pragma once
// One input through the outfit string reader: outfit strings arrive in cloud copies and old
// saves, so any bytes must give nothing, or eleven non-negative ids whose written form reads back
// the same. Used by the libFuzzer harness and by the short run in the test suite.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/OutfitString.h"

inline void FuzzOutfitString(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto ids = outfit::Parse(text);
  if (!ids) return;
  for (int id : *ids)
    if (id < 0) std::abort();
  // Leading zeros read fine but write shorter, so compare the reading of the written text.
  if (outfit::Parse(outfit::Write(*ids)) != ids) std::abort();
}
