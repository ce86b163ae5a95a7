#pragma once
// Short names of the two save records and range-safe reads for the team scene's files.
#include <string>
#include <vector>

#include "core/SaveSystem.h"
#include "core/Records.h"

namespace teamrecords {

constexpr int kCharacters = 50;  // per-character arrays of the record
constexpr int kKeepers = 40;     // per-gatekeeper arrays
constexpr int kGymSlots = 6;

using records::D;
using records::S;
inline bool ValidKeeper(int id) {
  return id >= 0 && id < kKeepers;
}
using records::At;

}  // namespace teamrecords
