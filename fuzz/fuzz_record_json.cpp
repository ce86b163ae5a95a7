// A save record read from any JSON (an old, damaged or foreign file): reading never throws, and
// what was read writes out and reads back to the same record.
#include "FuzzSupport.h"
#include "core/RecordJson.h"
#include "engine/platform/Json.h"

namespace {

template <class Record>
void ReadBack(const engine::Json& json) {
  RecordReadReport report;
  Record record = RecordFromJson<Record>(json, &report);
  const engine::Json written = RecordToJson(record);
  RecordReadReport second;
  Record again = RecordFromJson<Record>(written, &second);
  FUZZ_CHECK(second.missing == 0);
  FUZZ_CHECK(!second.notAnObject);
  FUZZ_CHECK(engine::DumpJson(RecordToJson(again)) == engine::DumpJson(written));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the record, the rest is the JSON text.
  auto json = engine::ParseJson(fuzz::AsText(data + 1, size - 1));
  if (!json) return 0;
  switch (data[0] % 3) {
    case 0: ReadBack<GameData>(*json); break;
    case 1: ReadBack<StableGameData>(*json); break;
    default: ReadBack<LeaderboardList_Script>(*json); break;
  }
  return 0;
}
