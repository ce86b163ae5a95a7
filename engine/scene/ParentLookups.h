#pragma once
#include <cstdint>

namespace engine {

// Changes whenever a find through the parent chain may give another answer (a parent changed, a
// body came or went); components that remember such a find compare it.
inline uint64_t& ParentLookupGeneration() {
  static uint64_t generation = 0;
  return generation;
}

}  // namespace engine
