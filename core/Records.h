#pragma once
// Short names of the two save records, for the scripts that read and change them, and a
// range-safe read of the records' per-item lists.
#include <vector>

#include "core/SaveSystem.h"

namespace records {

// The records are replaced by every load: read them through these, never keep a reference.
inline GameData& D() { return *SaveSystem::saveData; }
inline StableGameData& S() { return *SaveSystem::saveData2; }

// The list's entry at `i`, or `def` where the list is shorter (an older save) or `i` is no index.
template <class T>
T At(const std::vector<T>& v, int i, T def = T()) {
  return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : def;
}

}  // namespace records
