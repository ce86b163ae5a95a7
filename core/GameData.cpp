/*
 * Expands GameData.def into one Apply call for each listed field, pairing it with its first-run
 * value.
 */
#include "core/GameData.h"

void ApplyListedFirstRunValues(GameData& record) {
  using namespace record_first_run;
#define RECORD_FIELD(type, name, firstRun) Apply(record.name, firstRun);
#define RECORD_ARRAY(type, name, length, firstRun) Apply(record.name, firstRun);
#include "core/GameData.def"
}
