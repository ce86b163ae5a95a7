#pragma once
// Short names of the two save records and range-safe reads for the team scene's files.
#include <string>
#include <vector>

#include "core/SaveSystem.h"

namespace teamrecords {

constexpr int kCharacters = 50;  // per-character arrays of the record
constexpr int kKeepers = 40;     // per-gatekeeper arrays
constexpr int kGymSlots = 6;

inline GameData& D() {
  return *SaveSystem::saveData;
}
inline StableGameData& S() {
  return *SaveSystem::saveData2;
}
inline bool ValidKeeper(int id) {
  return id >= 0 && id < kKeepers;
}
template <class T>
T At(const std::vector<T>& v, int i, T def = T()) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : def;
}

}  // namespace teamrecords
