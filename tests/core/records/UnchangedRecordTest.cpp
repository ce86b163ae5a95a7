// A save writes again only the records that changed since they were last stored, and whatever the
// records hold, the file ends up with their current values: every field kind, a value changed
// back, a store that was cleared or moved, a float that is NaN or -0.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "core/RecordJson.h"
#include "core/SaveSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Json.h"
#include "services/backend/Sha256.h"
#include "tests/core/records/RecordTestSupport.h"

namespace {

using engine::Json;
using record_test::ReadFile;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A value that differs from `v` by as little as the field allows.
template <class T>
void Nudge(T& v) {
  if constexpr (std::is_same_v<T, int>) {
    v += 1;
  } else if constexpr (std::is_same_v<T, float>) {
    v = std::nextafter(v, std::numeric_limits<float>::infinity());
  } else if constexpr (std::is_same_v<T, bool>) {
    v = !v;
  } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
    v = v ? *v + "x" : std::string();
  } else {
    v = v.AddTicks(1);
  }
}

// Nudges the field at `index` (for an array its last entry) and reports its name.
template <class Record>
std::string NudgeField(Record& record, int index) {
  std::string name;
  int i = 0;
  record.ForEachField([&](const char* fieldName, auto& field) {
    if (i++ != index) return;
    name = fieldName;
    using F = std::remove_cvref_t<decltype(field)>;
    if constexpr (requires { typename F::allocator_type; } && !std::is_same_v<F, std::string>) {
      typename F::value_type last = field.back();
      Nudge(last);
      field.back() = last;
    } else {
      Nudge(field);
    }
  });
  return name;
}

// Every field takes part in the comparison: nudging any one of them makes the record differ.
template <class Record>
void EveryFieldCounts(int seed) {
  Record full;
  record_test::FillFullRecord(full, seed);
  EXPECT_TRUE(full.SameFieldsAs(Record(full)));
  for (int i = 0; i < Record::fieldCount; ++i) {
    Record changed = full;
    const std::string name = NudgeField(changed, i);
    EXPECT_FALSE(changed.SameFieldsAs(full)) << name;
    EXPECT_FALSE(full.SameFieldsAs(changed)) << name;
  }
}

TEST(RecordComparisonTest, EveryFieldOfEveryRecordCounts) {
  EveryFieldCounts<GameData>(1);
  EveryFieldCounts<StableGameData>(2);
  EveryFieldCounts<LeaderboardList_Script>(3);
}

TEST(RecordComparisonTest, ValuesAreComparedAsTheTextWouldTellThemApart) {
  using engine::DateTime;
  using engine::DateTimeKind;
  const float otherNaN = std::bit_cast<float>(std::bit_cast<uint32_t>(kNaN) | 1u);
  const DateTime local = DateTime::FromParts(2026, 3, 20, 23, 30, 15, 250, DateTimeKind::Local, 210);
  const DateTime otherOffset = local.ToLocalTime(-210);  // the same instant
  DateTime asUtc = local;
  asUtc.kind = DateTimeKind::Utc;
  struct Case {
    const char* what;
    std::function<void(StableGameData&)> first, second;
    bool same;
  };
  const Case cases[] = {
      {"the same NaN", [](auto& r) { r.gravity = kNaN; }, [](auto& r) { r.gravity = kNaN; }, true},
      {"NaNs of other bits", [](auto& r) { r.gravity = kNaN; },
       [&](auto& r) { r.gravity = otherNaN; }, false},
      {"+0 and -0", [](auto& r) { r.gravity = 0.0f; }, [](auto& r) { r.gravity = -0.0f; }, false},
      {"-0 in an array", [](auto& r) { r.ch_LevelUpRate[50] = 0.0f; },
       [](auto& r) { r.ch_LevelUpRate[50] = -0.0f; }, false},
      {"null and empty text", [](auto& r) { r.specialmessage.reset(); },
       [](auto& r) { r.specialmessage = ""; }, false},
      {"the same instant at another offset", [&](auto& r) { r.purgeReportListTime = local; },
       [&](auto& r) { r.purgeReportListTime = otherOffset; }, false},
      {"the same ticks of another kind", [&](auto& r) { r.gymEndTime[5] = local; },
       [&](auto& r) { r.gymEndTime[5] = asUtc; }, false},
      {"equal date-times", [&](auto& r) { r.gymEndTime[5] = local; },
       [&](auto& r) { r.gymEndTime[5] = local; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StableGameData a, b;
    record_test::FillFullRecord(a, 4);
    record_test::FillFullRecord(b, 4);
    c.first(a);
    c.second(b);
    EXPECT_EQ(a.SameFieldsAs(b), c.same);
    EXPECT_EQ(b.SameFieldsAs(a), c.same);
  }
}

class UnchangedRecordTest : public record_test::RecordTest {
 protected:
  void SetUp() override {
    RecordTest::SetUp();
    record_test::FillFullRecord(*SaveSystem::saveData, 1);
    record_test::FillFullRecord(*SaveSystem::saveData2, 2);
    // The giveaway code is stored hashed only (a code in clear is hashed as it loads).
    SaveSystem::saveData->shopLockKey = backend::SaltedSha256("code one");
    // Floats the text treats specially: a zero whose sign matters and a NaN (stored as 0).
    SaveSystem::saveData2->cameraPlayXaxis = 0.0f;
    SaveSystem::saveData2->talentExtraScoreMultiplier = kNaN;
    SaveSystem::saveData->ch_Energy[0] = kNaN;
  }

  // What the file holds under `key`, read back as text.
  std::string StoredText(const char* key) {
    const Json doc = *engine::ParseJson(ReadFile(SaveFilePath()));
    return doc.contains(key) ? engine::DumpJson(doc[key]) : std::string("(missing)");
  }

  // The file holds both records as they are now, in the writer's own text, and a later launch
  // loads them back.
  void ExpectStoredAsTheyAre() {
    const GameData data = *SaveSystem::saveData;
    const StableGameData data2 = *SaveSystem::saveData2;
    EXPECT_EQ(StoredText(SaveSystem::dataKey), engine::DumpJson(RecordToJson(data)));
    EXPECT_EQ(StoredText(SaveSystem::data2Key), engine::DumpJson(RecordToJson(data2)));
    Relaunch();
    SaveSystem::saveData = std::make_shared<GameData>();
    SaveSystem::saveData2 = std::make_shared<StableGameData>();
    SaveSystem::LoadTheGame();
    EXPECT_EQ(RecordToText(*SaveSystem::saveData), RecordToText(data));
    EXPECT_EQ(RecordToText(*SaveSystem::saveData2), RecordToText(data2));
  }
};

struct FieldChange {
  const char* what;
  std::function<void(GameData&, StableGameData&)> apply;
};

const FieldChange kChanges[] = {
    {"an int", [](GameData&, StableGameData& s) { s.talentExtraCoinChance += 1; }},
    {"a float", [](GameData&, StableGameData& s) { s.jumpPauseDuration = 0.066f; }},
    {"a float from 0 to -0", [](GameData&, StableGameData& s) { s.cameraPlayXaxis = -0.0f; }},
    {"a float from NaN", [](GameData&, StableGameData& s) { s.talentExtraScoreMultiplier = 2.5f; }},
    {"a bool", [](GameData&, StableGameData& s) { s.autoPlay = !s.autoPlay; }},
    {"a text", [](GameData&, StableGameData& s) { s.specialmessage = "پیام ویژه"; }},
    {"a text to null", [](GameData&, StableGameData& s) { s.specialmessage.reset(); }},
    {"a date-time", [](GameData&, StableGameData& s) {
       s.purgeReportListTime = s.purgeReportListTime.AddTicks(1);
     }},
    {"a date-time's offset, the same instant", [](GameData&, StableGameData& s) {
       s.purgeReportListTime = s.purgeReportListTime.ToLocalTime(90);
     }},
    {"an int array's last entry", [](GameData&, StableGameData& s) { s.coinPackAmount[2] += 1; }},
    {"a float array's last entry", [](GameData&, StableGameData& s) { s.ch_LevelUpRate[50] += 1; }},
    {"a bool array's last entry", [](GameData&, StableGameData& s) {
       s.activeMission[99] = !s.activeMission[99];
     }},
    {"a text array's last entry", [](GameData&, StableGameData& s) { s.characterName[99] = "تازه"; }},
    {"a date-time array's last entry", [](GameData&, StableGameData& s) {
       s.gymEndTime[5] = s.gymEndTime[5].AddDays(1);
     }},
    {"the player record's coins", [](GameData& d, StableGameData&) { d.totalCoin += 5; }},
    {"the player record's energy array", [](GameData& d, StableGameData&) { d.ch_Energy[49] = 7; }},
    {"the player record's NaN entry", [](GameData& d, StableGameData&) { d.ch_Energy[0] = 1; }},
    {"both records", [](GameData& d, StableGameData& s) {
       d.frameUnlocked[99] = !d.frameUnlocked[99];
       s.firstString[9] = "دو";
     }},
};

TEST_F(UnchangedRecordTest, AChangeOfAnyKindReachesTheFile) {
  const GameData data = *SaveSystem::saveData;
  const StableGameData data2 = *SaveSystem::saveData2;
  for (const FieldChange& change : kChanges) {
    SCOPED_TRACE(change.what);
    *SaveSystem::saveData = data;
    *SaveSystem::saveData2 = data2;
    SaveSystem::SaveTheGame();
    change.apply(*SaveSystem::saveData, *SaveSystem::saveData2);
    SaveSystem::SaveTheGame();
    ExpectStoredAsTheyAre();
  }
}

TEST_F(UnchangedRecordTest, AValueChangedBackIsWrittenBack) {
  const int coins = SaveSystem::saveData->totalCoin;
  const int pack = SaveSystem::saveData2->coinPackAmount[2];
  SaveSystem::SaveTheGame();
  SaveSystem::saveData->totalCoin = coins + 1;
  SaveSystem::saveData2->coinPackAmount[2] = pack + 1;
  SaveSystem::SaveTheGame();
  SaveSystem::saveData->totalCoin = coins;
  SaveSystem::saveData2->coinPackAmount[2] = pack;
  SaveSystem::SaveTheGame();
  ExpectStoredAsTheyAre();
  EXPECT_EQ(SaveSystem::saveData->totalCoin, coins);
  EXPECT_EQ(SaveSystem::saveData2->coinPackAmount[2], pack);
}

TEST_F(UnchangedRecordTest, AnUnchangedRecordReachesAStoreThatLostIt) {
  SaveSystem::SaveTheGame();
  SaveSystem::SaveTheGame();  // nothing changed
  ExpectStoredAsTheyAre();

  // The store emptied in memory: the next save writes the same records again.
  engine::SaveFile::Default().Clear();
  SaveSystem::SaveTheGame();
  ExpectStoredAsTheyAre();

  // Another data folder, with no save file yet.
  folder = test_support::NewTempFolder("records");
  engine::DataFolder::Set(folder);
  SaveSystem::SaveTheGame();
  ExpectStoredAsTheyAre();
}

// The player record and the cloud copy are both player records, kept apart by their keys.
TEST_F(UnchangedRecordTest, RecordsOfOneKindUnderTwoKeysStayApart) {
  *SaveSystem::cloudData = *SaveSystem::saveData;
  SaveSystem::cloudData->totalCoin += 100;
  SaveSystem::SaveTheGame();
  SaveSystem::SaveCloudFile();
  SaveSystem::SaveTheGame();
  SaveSystem::SaveCloudFile();
  EXPECT_EQ(StoredText(SaveSystem::dataKey), engine::DumpJson(RecordToJson(*SaveSystem::saveData)));
  EXPECT_EQ(StoredText(SaveSystem::cloudFileKey),
            engine::DumpJson(RecordToJson(*SaveSystem::cloudData)));
  SaveSystem::cloudData = SaveSystem::saveData;  // the same object under both keys
  SaveSystem::SaveCloudFile();
  EXPECT_EQ(StoredText(SaveSystem::cloudFileKey), StoredText(SaveSystem::dataKey));
}

}  // namespace
