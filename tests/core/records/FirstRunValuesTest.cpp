// The first-run player record and the balancing defaults, field by field against the design
// tables, plus the values those tables leave to the resets (random draws, roster, clock).

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/RecordJson.h"
#include "core/RosterDefaults.h"
#include "core/SaveSystem.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "tests/core/records/RecordTestSupport.h"

namespace {

using engine::Json;
using record_test::RecordTest;

// Turns one table token into JSON. "min" stands for the minimum date-time in its written form;
// anything else must be JSON itself, so a text carries its own quotes.
Json ParseExpected(const std::string& token) {
  if (token == "min") return Json(engine::DateTime{}.ToIso8601());
  return Json::parse(token);
}

// "true*6,false*94" -> [true x6, false x94]; a scalar is taken whole (texts may hold commas).
Json Expected(const std::string& notation, bool isArray) {
  if (!isArray) return ParseExpected(notation);
  Json out = Json::array();
  std::stringstream ss(notation);
  std::string item;
  // Splits at each comma, so an entry of an array must not contain one. An empty notation gives an
  // empty array.
  while (std::getline(ss, item, ',')) {
    auto star = item.find('*');
    int count = star == std::string::npos ? 1 : std::stoi(item.substr(star + 1));
    // With no star, substr(0, npos) is the whole item, and the count above is 1.
    Json v = ParseExpected(item.substr(0, star));
    for (int i = 0; i < count; ++i) out.push_back(v);
  }
  return out;
}

// TypeText compares these words with the type column of the expected tables, so a changed word has
// to be changed there too.
const char* KindName(RecordFieldKind k) {
  switch (k) {
    case RecordFieldKind::Int:
      return "int";
    case RecordFieldKind::Float:
      return "float";
    case RecordFieldKind::Bool:
      return "bool";
    case RecordFieldKind::Text:
      return "text";
    case RecordFieldKind::DateTime:
      return "date-time";
  }
  return "?";
}

std::string TypeText(const RecordFieldInfo& f) {
  std::string t = KindName(f.kind);
  // Length 0 marks a scalar. An int field of length 10 becomes "int[10]", a single int just "int".
  if (f.length > 0) t += "[" + std::to_string(f.length) + "]";
  return t;
}

template <class Record, size_t N>
void ExpectRecordMatchesTable(const Record& record, const FirstRunRow (&rows)[N]) {
  // N comes from the table's own size. The counts must agree before the loop, which indexes
  // fieldTable and the rows with the same i. A failed ASSERT leaves just this helper, which is the
  // last call in both tests that use it.
  ASSERT_EQ(Record::fieldCount, static_cast<int>(N)) << "field count";
  Json actual = RecordToJson(record);
  ASSERT_EQ(actual.size(), N);
  for (size_t i = 0; i < N; ++i) {
    const FirstRunRow& row = rows[i];
    SCOPED_TRACE(row.name);
    // Same name, type and length at the same position: the stored member order.
    EXPECT_STREQ(Record::fieldTable[i].name, row.name);
    EXPECT_EQ(TypeText(Record::fieldTable[i]), row.type);
    // "?" marks a value the table does not fix. Its name and type have been checked above; the
    // value is left to tests of their own.
    if (std::string(row.value) == "?") continue;
    bool isArray = std::string(row.type).find('[') != std::string::npos;
    ASSERT_TRUE(actual.contains(row.name));
    EXPECT_EQ(actual[row.name], Expected(row.value, isArray));
  }
}

// Step kinds of the goal festival, as the reward table gives them.
std::map<int, int> ExpectedStepKinds() {
  // Written by kind, as the rewards are grouped, then turned round to look up by step. A step
  // listed twice would keep the later kind, and a forgotten one would be absent. The lists hold 30
  // entries in all, so a map of size 30 rules out both.
  std::map<int, std::vector<int>> byKind{
      {0, {0, 3, 7, 18, 22}}, {1, {1, 12, 24}}, {2, {2, 5, 8, 11, 14, 17, 20, 23, 26, 29}},
      {3, {4, 9, 21}},        {4, {6, 13, 27}}, {5, {10, 25}},
      {6, {16, 19}},          {7, {15, 28}}};
  std::map<int, int> kindOfStep;
  for (auto& [kind, steps] : byKind)
    for (int s : steps) kindOfStep[s] = kind;
  return kindOfStep;
}

class FirstRunValuesTest : public RecordTest {};

TEST_F(FirstRunValuesTest, PlayerRecordMatchesTheFirstRunTable) {
  // Runs the real reset, so values drawn at random need "?" in the table.
  SaveSystem::ResetAllData();
  ExpectRecordMatchesTable(*SaveSystem::saveData, gameDataRows);
}

TEST_F(FirstRunValuesTest, BalancingRecordMatchesTheDefaultsTable) {
  SaveSystem::ResetAllData2();
  ExpectRecordMatchesTable(*SaveSystem::saveData2, stableGameDataRows);
}

TEST_F(FirstRunValuesTest, NewRecordsHoldOnlyEmptyValuesAtTheirLengths) {
  // The constructor only sizes arrays: every value 0, false, null or the minimum date-time.
  auto check = [](const auto& record) {
    // The visitor is called with every field in its own type, and the constexpr branches pick the
    // check at compile time. What is no scalar is treated as an array.
    record.ForEachField([](const char* name, const auto& field) {
      SCOPED_TRACE(name);
      using F = std::remove_cvref_t<decltype(field)>;
      if constexpr (std::is_same_v<F, int> || std::is_same_v<F, float>) {
        EXPECT_EQ(field, 0);
      } else if constexpr (std::is_same_v<F, bool>) {
        EXPECT_FALSE(field);
      } else if constexpr (std::is_same_v<F, std::optional<std::string>>) {
        EXPECT_FALSE(field.has_value());
      } else if constexpr (std::is_same_v<F, engine::DateTime>) {
        EXPECT_EQ(field.ticks, 0);
      } else {
        // An array of length 0 would pass this loop unseen, so the player record's lengths are
        // checked separately below.
        for (size_t i = 0; i < field.size(); ++i) {
          using E = typename F::value_type;
          if constexpr (std::is_same_v<E, std::optional<std::string>>) {
            EXPECT_FALSE(field[i].has_value());
          } else if constexpr (std::is_same_v<E, engine::DateTime>) {
            EXPECT_EQ(field[i].ticks, 0);
          } else {
            EXPECT_EQ(field[i], E{});
          }
        }
      }
    });
  };
  check(GameData{});
  check(StableGameData{});
  check(LeaderboardList_Script{});
  Json empty = RecordToJson(GameData{});
  for (const auto& f : GameData::fieldTable) {
    // Scalars have length 0 and no size to compare.
    if (f.length) {
      EXPECT_EQ(empty[f.name].size(), static_cast<size_t>(f.length)) << f.name;
    }
  }
}

TEST_F(FirstRunValuesTest, ResetStoresOnlyThePlayerRecordAndLogs) {
  SaveSystem::ResetAllData();
  // Both names must refer to the same object, not to two equal records.
  EXPECT_EQ(SaveSystem::saveData, SaveSystem::resetData);
  EXPECT_TRUE(engine::Log::Contains("<< ALL DATA RESET >>"));
  auto file = engine::ParseJson(record_test::ReadFile(SaveFilePath()));
  ASSERT_TRUE(file.has_value());
  EXPECT_TRUE(file->contains("Data"));
  // Each record has its own member in the save file, and a player reset must not bring the
  // balancing one along.
  EXPECT_FALSE(file->contains("Data2"));
  EXPECT_EQ((*file)["Data"], RecordToJson(*SaveSystem::saveData));
}

TEST_F(FirstRunValuesTest, GoalFestivalStepsGetOneKindAndAmountsInTheirRanges) {
  auto kindOfStep = ExpectedStepKinds();
  ASSERT_EQ(kindOfStep.size(), 30u) << "the slot tables cover every step once";
  // {vip low, vip high, normal low, normal high} per kind.
  std::map<int, std::array<int, 4>> ranges{
      {0, {60, 79, 30, 49}}, {1, {1, 2, 1, 1}}, {2, {2, 2, 1, 1}}, {3, {12, 20, 7, 9}},
      {4, {1, 2, 1, 1}},     {5, {1, 1, 1, 1}}, {6, {1, 1, 1, 1}}, {7, {1, 1, 1, 1}}};
  std::map<int, std::set<int>> vipSeen, normalSeen;
  // Must come first. The player reset writes the step kinds into the record built by a balancing
  // reset, and without one saveData2 would not receive them.
  SaveSystem::ResetAllData2();
  // Enough draws to meet both ends of the widest range: kind 0 has five steps, so 150 runs make
  // 750 draws among the 20 amounts from 60 to 79.
  for (int run = 0; run < 150; ++run) {
    SaveSystem::ResetAllData();
    // Both references are taken after the reset, so they refer to the records that this run left
    // in place.
    const GameData& d = *SaveSystem::saveData;
    const StableGameData& s = *SaveSystem::saveData2;
    for (int step = 0; step < 30; ++step) {
      int kind = kindOfStep[step];
      ASSERT_EQ(s.goalFestVipRewardID[step], kind) << "step " << step;
      ASSERT_EQ(s.goalFestNormalRewardID[step], kind) << "step " << step;
      int vip = d.goalFestVipRewardAmount[step], normal = d.goalFestNormalRewardAmount[step];
      auto r = ranges[kind];
      ASSERT_GE(vip, r[0]);
      ASSERT_LE(vip, r[1]);
      ASSERT_GE(normal, r[2]);
      ASSERT_LE(normal, r[3]);
      // Already follows from the ranges, since each kind's lowest vip amount reaches its highest
      // normal one (60 against 49, 12 against 9). It keeps that relation checked if a range is
      // edited.
      ASSERT_GE(vip, normal);
      vipSeen[kind].insert(vip);
      normalSeen[kind].insert(normal);
    }
  }
  // Both ends of every range are drawn: the bounds are inclusive.
  for (auto& [kind, r] : ranges) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(vipSeen[kind].count(r[0]) && vipSeen[kind].count(r[1]));
    EXPECT_TRUE(normalSeen[kind].count(r[2]) && normalSeen[kind].count(r[3]));
  }
}

TEST_F(FirstRunValuesTest, PlayerNameIsThePrefixAndAFourOrFiveDigitNumber) {
  const std::string prefix = "کاربر شماره ";
  std::set<std::string> names;
  for (int run = 0; run < 200; ++run) {
    SaveSystem::ResetAllData();
    const std::string name = SaveSystem::saveData->playerName.value_or("");
    // rfind with position 0 can match just at the start, which makes it a prefix test. A null name
    // was turned into "" above and fails here.
    ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
    // size() counts bytes, so the cut falls exactly after the prefix although its letters take
    // more than one byte.
    std::string digits = name.substr(prefix.size());
    // Rules out a leading zero and anything but digits, so stoi below cannot fail. The pattern
    // still lets 1000 through; the lower bound of 1111 is checked on the number.
    ASSERT_TRUE(std::regex_match(digits, std::regex("[1-9][0-9]{3,4}"))) << name;
    int n = std::stoi(digits);
    EXPECT_GE(n, 1111);
    EXPECT_LE(n, 99999);
    names.insert(name);
  }
  // With 88,889 possible numbers, 200 draws should hardly repeat. The wide margin tolerates chance
  // but catches a fixed or very narrow draw.
  EXPECT_GT(names.size(), 150u);
}

TEST_F(FirstRunValuesTest, TheSameSeedGivesTheSameFirstRunRecord) {
  engine::Random::InitState(77);
  SaveSystem::ResetAllData();
  Json first = RecordToJson(*SaveSystem::saveData);
  // Seeding again puts the generator back at the same point. Equality then also requires that the
  // reset makes its draws in a fixed order and takes nothing from a source that changed in
  // between.
  engine::Random::InitState(77);
  SaveSystem::ResetAllData();
  EXPECT_EQ(RecordToJson(*SaveSystem::saveData), first);
  engine::Random::InitState(78);
  SaveSystem::ResetAllData();
  EXPECT_NE(RecordToJson(*SaveSystem::saveData), first);
}

TEST_F(FirstRunValuesTest, BalancingResetWritesRosterClockAndKindsAndKeepsItsScratch) {
  SaveSystem::ResetAllData2();
  const StableGameData& s = *SaveSystem::saveData2;
  EXPECT_EQ(SaveSystem::resetData2, SaveSystem::saveData2);
  EXPECT_TRUE(engine::Log::Contains("<< ALL STABLE DATA RESET >>"));
  EXPECT_FALSE(s.stableDataIsSet);

  EXPECT_EQ(s.characterName[0], std::optional<std::string>("تازه وارد"));
  // Index 0 is a fixed name, 1 to 20 hold filled and distinct names, and 21 to 99 stay null. A
  // repeated name would leave the set smaller than 20.
  std::set<std::string> names;
  for (int i = 1; i <= 20; ++i) {
    ASSERT_TRUE(s.characterName[i].has_value());
    EXPECT_FALSE(s.characterName[i]->empty());
    names.insert(*s.characterName[i]);
  }
  EXPECT_EQ(names.size(), 20u);
  for (int i = 21; i < 100; ++i) EXPECT_FALSE(s.characterName[i].has_value()) << i;

  // A week after the device clock's now, a local time with its offset.
  engine::DateTime expected = engine::DeviceClock::Now().AddDays(7);
  EXPECT_EQ(s.purgeReportListTime.ticks, expected.ticks);
  EXPECT_EQ(s.purgeReportListTime.kind, engine::DateTimeKind::Local);
  EXPECT_EQ(s.purgeReportListTime.offsetMinutes, 210);
  EXPECT_EQ(s.purgeReportListTime.ToIso8601(), "2026-03-27T23:30:15.2500000+03:30");

  for (auto [step, kind] : ExpectedStepKinds()) {
    EXPECT_EQ(s.goalFestVipRewardID[step], kind);
    EXPECT_EQ(s.goalFestNormalRewardID[step], kind);
  }
  auto file = engine::ParseJson(record_test::ReadFile(SaveFilePath()));
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ((*file)["Data2"], RecordToJson(s));
  EXPECT_FALSE(file->contains("Data"));
}

TEST_F(FirstRunValuesTest, BalancingResetDiscardsEverythingElseInTheRecord) {
  // Dirties every field first, so a reset that skipped one would leave a visible trace.
  record_test::FillFullRecord(*SaveSystem::saveData2);
  SaveSystem::ResetAllData2();
  StableGameData fresh;
  ApplyListedDefaults(fresh);
  Json a = RecordToJson(*SaveSystem::saveData2), b = RecordToJson(fresh);
  // The reset works these four out itself, so the listed defaults cannot supply them. They are
  // taken from both sides and the rest must match exactly.
  for (const char* computed :
       {"purgeReportListTime", "goalFestVipRewardID", "goalFestNormalRewardID", "characterName"}) {
    a.erase(computed);
    b.erase(computed);
  }
  EXPECT_EQ(a, b);
}

TEST_F(FirstRunValuesTest, PlayerResetWritesKindsIntoTheLastBalancingResetsRecord) {
  SaveSystem::ResetAllData2();
  auto balancing = SaveSystem::saveData2;
  // -1 is no kind, so any step the reset fails to write stays recognisable.
  std::fill(balancing->goalFestVipRewardID.begin(), balancing->goalFestVipRewardID.end(), -1);
  SaveSystem::ResetAllData();
  EXPECT_EQ(SaveSystem::saveData2, balancing);
  // Step 22 is of kind 0 and step 27 of kind 4, as in ExpectedStepKinds.
  EXPECT_EQ(balancing->goalFestVipRewardID[22], 0);
  EXPECT_EQ(balancing->goalFestVipRewardID[27], 4);
}

TEST_F(FirstRunValuesTest, PlayerResetWithoutABalancingResetInThisLaunch) {
  // A developer reset on a later launch: no balancing record was built, the current one stays.
  auto balancing = SaveSystem::saveData2;
  // Filled with -1 so that a write of kind 0 into this record would show.
  balancing->goalFestVipRewardID.assign(30, -1);
  SaveSystem::ResetAllData();
  // The player reset provides this record itself when there is none, yet does not make it the
  // current one.
  ASSERT_NE(SaveSystem::resetData2, nullptr);
  EXPECT_EQ(SaveSystem::saveData2, balancing);
  EXPECT_EQ(balancing->goalFestVipRewardID[0], -1);
  // Step 0 is of kind 0, whose vip amounts start at 60, so the amounts are drawn even without a
  // balancing reset.
  EXPECT_GE(SaveSystem::saveData->goalFestVipRewardAmount[0], 60);
}

}  // namespace
