#pragma once
// The local store's file ("store.json"): the last purchase serial, the confirmed purchases not
// yet acknowledged and the tokens acknowledged lately. It lives in the data folder, so it is
// read as outside input: whatever the bytes, the reader answers with what it could read and says
// whether anything was wrong, never throws.
#include <string>
#include <string_view>
#include <vector>

#include "services/store/StoreClient.h"

namespace store {

struct StoreFileContents {
  long serial = 0;
  std::vector<PurchaseResult> pending;  // confirmed, with their tokens
  std::vector<std::string> acknowledged;
  // Set when the bytes were not a sound store file; `why` names the first fault. What could be
  // read is kept all the same (every well-formed pending purchase).
  bool damaged = false;
  std::string why;
};

// Longest token the file may hold; the store's own are far shorter.
inline constexpr size_t kMaxTokenLength = 128;
// Largest serial the file may hold: far beyond any number of purchases, far from overflowing.
inline constexpr long kMaxSerial = 1'000'000'000'000L;

StoreFileContents ReadStoreFile(std::string_view bytes);
std::string WriteStoreFile(const StoreFileContents& contents);

}  // namespace store
