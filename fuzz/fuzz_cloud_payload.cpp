// The cloud save as another installation (or anyone with the player's login) may have left it:
// Base64 text of a gzip member of a JSON record. The first byte picks how the rest is used: as
// the payload itself, or as the JSON inside a well-formed payload, so both the wrapping and the
// record behind it get explored. Reading never throws and a record read stores cleanly.
#include "FuzzSupport.h"
#include "core/SaveSystem.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Gzip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::FreshDataFolder();
  const std::string_view rest = fuzz::AsText(data + 1, size - 1);
  std::string payload;
  switch (data[0] % 3) {
    case 0: payload = std::string(rest); break;
    case 1: payload = engine::Base64Encode(rest); break;  // any bytes as the gzip member
    default: payload = SaveSystem::CompressString(rest); break;
  }

  if (auto text = SaveSystem::DecompressString(payload)) {
    if (data[0] % 3 == 2) FUZZ_CHECK(*text == rest);
  }
  SaveSystem::saveData = std::make_shared<GameData>();
  SaveSystem::cloudData = std::make_shared<GameData>();
  if (auto record = SaveSystem::ReadCloudPayload(payload)) {
    auto again = SaveSystem::ReadCloudPayload(SaveSystem::BuildCloudPayload(*record));
    FUZZ_CHECK(again != nullptr);
  }
  // As the download hands it over: compared with the player's own save and kept aside.
  SaveSystem::CheckReceivedCloudSaveData(payload);
  FUZZ_CHECK(SaveSystem::saveData && SaveSystem::cloudData);
  return 0;
}
