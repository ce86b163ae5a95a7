// libFuzzer harness: the local store's purchase list (store.json in the data folder).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/Files.h"
#include "services/store/LocalStore.h"

// Puts the input on disk, opens a store on it and queries it; no answer is checked, so an input
// fails only by crashing or throwing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The process id keeps parallel fuzzing processes off each other's file.
  static const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                            ("velkara-store-fuzz-" + std::to_string(getpid())) /
                                            "store.json";
  engine::WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(data), size));
  store::LocalStore local(file);
  for (const store::PurchaseResult& p : local.Pending())
    if (p.token.empty()) return 0;
  local.WasAcknowledged("x");
  // Takes the whole folder, including anything left beside store.json.
  std::filesystem::remove_all(file.parent_path());
  return 0;
}
