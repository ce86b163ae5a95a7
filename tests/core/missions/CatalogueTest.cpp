// The mission catalogue as a table: every mission id at every level it can be given, with the
// target, prize kind and amount and the text a slot receives.
#include <algorithm>
#include <map>
#include <set>

#include "MissionFixture.h"
#include "core/RosterDefaults.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

namespace {

// One row per mission and level; {3, 3, 1500, 1, 5} says that mission 3 at level 3 has target 1500
// and pays 5 gems. Targets must differ within a mission, since the set-up test recognises the
// level by its target; mission 6 is the exception, with target 1 throughout. Missions may have
// fewer than four levels.
struct LevelRow {
  int id, level, target, prizeKind, prizeAmount;  // kinds: 0 coins, 1 gems, 2 character tokens
};

// clang-format off
const LevelRow kLevels[] = {
    {0, 1, 3, 0, 200},
    {0, 2, 6, 0, 400},
    {0, 3, 9, 0, 600},
    {0, 4, 12, 1, 10},
    {1, 1, 3, 2, 5},
    {1, 2, 6, 2, 10},
    {1, 3, 9, 2, 15},
    {1, 4, 12, 1, 6},
    {2, 1, 15, 0, 100},
    {2, 2, 30, 0, 200},
    {2, 3, 45, 0, 300},
    {2, 4, 60, 2, 10},
    {3, 1, 500, 0, 175},
    {3, 2, 1000, 0, 350},
    {3, 3, 1500, 1, 5},
    {3, 4, 2000, 2, 13},
    {4, 1, 3000, 2, 8},
    {4, 2, 6000, 2, 16},
    {4, 3, 9000, 1, 10},
    {4, 4, 12000, 0, 600},
    {5, 1, 1, 0, 100},
    {5, 2, 2, 0, 200},
    {5, 3, 3, 2, 15},
    {5, 4, 4, 1, 12},
    {6, 1, 1, 1, 2},
    {6, 2, 1, 0, 200},
    {6, 3, 1, 1, 8},
    {7, 1, 4, 0, 125},
    {7, 2, 8, 0, 250},
    {7, 3, 12, 2, 12},
    {7, 4, 16, 1, 8},
    {8, 1, 200, 2, 6},
    {8, 2, 400, 2, 12},
    {8, 3, 600, 1, 6},
    {8, 4, 800, 1, 12},
    {9, 1, 50, 2, 8},
    {9, 2, 100, 2, 16},
    {9, 3, 150, 1, 7},
    {9, 4, 200, 1, 14},
    {10, 1, 30, 0, 100},
    {10, 2, 60, 0, 200},
    {10, 3, 90, 1, 8},
    {10, 4, 120, 2, 15},
    {11, 1, 30, 0, 100},
    {11, 2, 60, 0, 200},
    {11, 3, 90, 1, 8},
    {11, 4, 120, 2, 15},
    {12, 1, 10, 2, 5},
    {12, 2, 20, 2, 10},
    {12, 3, 30, 0, 250},
    {12, 4, 40, 1, 8},
    {13, 1, 2, 1, 4},
    {13, 2, 4, 1, 8},
    {13, 3, 6, 2, 20},
    {13, 4, 8, 0, 300},
    {14, 1, 1, 1, 5},
    {14, 2, 2, 1, 10},
    {14, 3, 3, 2, 20},
    {14, 4, 4, 1, 15},
    {15, 1, 2, 1, 2},
    {15, 2, 4, 1, 4},
    {15, 3, 6, 0, 200},
    {16, 1, 2, 2, 6},
    {16, 2, 4, 2, 12},
    {16, 3, 6, 1, 7},
    {17, 1, 1, 1, 3},
    {17, 2, 2, 1, 6},
    {18, 1, 1, 1, 5},
    {18, 2, 2, 1, 10},
    {19, 1, 2, 0, 250},
    {19, 2, 4, 2, 16},
    {19, 3, 6, 1, 10},
    {20, 1, 1, 1, 4},
    {20, 2, 2, 1, 9},
    {20, 3, 3, 1, 15},
    {21, 1, 2, 2, 12},
    {21, 2, 4, 0, 320},
    {21, 3, 6, 1, 10},
    {22, 1, 1, 2, 6},
    {22, 2, 2, 0, 250},
    {22, 3, 3, 1, 6},
    {23, 1, 10, 0, 200},
    {23, 2, 20, 0, 400},
    {23, 3, 30, 2, 20},
    {24, 1, 3, 1, 10},
    {25, 1, 35, 2, 7},
    {25, 2, 70, 2, 14},
    {25, 3, 105, 2, 21},
    {25, 4, 140, 1, 8},

};
// clang-format on

// Texts with {0} for the target; mission 1 names the character in {0} and the target in {1},
// mission 23 the target in {0} and the obstacle in {1}.
// clang-format off
const std::map<int, std::string> kTexts = {
    {0, "توی استادیوم یا منطقه برفی <color=yellow><size=45>{0}</color></size> گل بزن"},
    {1, "با <color=yellow>{0}</color> توی بازی <color=yellow><size=45>{1}</color></size> گل بزن"},
    {2, "توی بازی <color=yellow><size=40>{0}</color></size> مانع رو بشکن"},
    {3, "توی استادیوم یا منطقه برفی <color=yellow>{0}<size=40></color></size> متر بدو"},
    {4, "توی استادیوم یا منطقه برفی <color=yellow>{0}<size=40></color></size> امتیاز کسب کن"},
    {5, "توی استادیوم یا منطقه برفی <color=yellow>{0}<size=40></color></size> توپ رو <color=red>اوت</color> کن"},
    {7, "<color=yellow><size=40>{0}</color></size> بار توی بازی آهن ربا، سپر یا سکه دوبرابر بدست بیار"},
    {8, "توی بازی <color=yellow><size=40>{0}</color></size> سکه جمع کن"},
    {9, "<color=yellow><size=40>{0}</color></size> سکه موقع <color=yellow>شتاب</color> کردن جمع کن"},
    {10, "از روی <color=yellow><size=40>{0}</color></size> مانع بپر"},
    {11, "از زیر <color=yellow><size=40>{0}</color></size> مانع عبور کن"},
    {12, "<color=yellow><size=40>{0}</color></size> بار از شتاب استفاده کن"},
    {13, "<color=yellow><size=40>{0}</color></size> بار اجازه بده حریف توپ رو ازت <color=red>بدزده</color>!"},
    {14, "<color=yellow>{0}<size=40></color></size> بار توپ رو از حریف بگیر"},
    {15, "<color=yellow>{0}<size=40></color></size> بار توی مسابقه ضربه کاشته شرکت کن"},
    {16, "توی مسابقه ضربه کاشته <color=yellow><size=40>{0}</color></size> مدال بدست بیار"},
    {17, "توی مسابقه ضربه کاشته <color=yellow><size=40>{0}</color></size> مدال <color=#00FFFD>نقره</color> بگیر"},
    {18, "توی مسابقه ضربه کاشته <color=yellow><size=40>{0}</color></size> مدال <color=yellow>طلا</color> بگیر"},
    {19, "توی منطقه برفی <color=yellow><size=40>{0}</color></size> بار به خرس قطبی ضربه بزن"},
    {20, "توی منطقه برفی <color=yellow><size=40>{0}</color></size> بار خرس قطبی رو <color=yellow>شکست بده</color>"},
    {21, "<color=yellow><size=40>{0}</color></size> بار به منطقه برفی برو"},
    {22, "<color=yellow><size=40>{0}</color></size> بار از منطقه برفی به استادیوم برگرد"},
    {23, "<color=yellow>{0}</color> تا <color=yellow>{1}</color> رو با استفاده از <color=yellow>شتاب</color> از بین ببر"},
    {24, "توی هوای <color=#00FFFD>بارونی</color> و <color=yellow>توی یک دور <size=45></color>{0}</size> گل بزن"},
    {25, "وقتی <color=red>توپ های تعقیب کننده</color> خیلی بهت نزدیکن <color=yellow><size=45>{0}</color></size> سکه جمع کن"},

};
// clang-format on

const char* const kMission6Texts[] = {
    "موقع زدن گل <color=yellow>اول</color> توپ رو <color=red>اوت</color> کن",
    "موقع زدن گل <color=yellow>دوم</color> توپ رو <color=red>اوت</color> کن",
    "موقع زدن گل <color=yellow>سوم</color> توپ رو <color=red>اوت</color> کن",
};

// Replaces the first occurrence of each placeholder, {0} before {1}, and leaves a text without the
// placeholder as it is. The caller picks the order: mission 1 passes the name and then the target,
// mission 23 the target and then the obstacle.
std::string Fill(std::string t, const std::string& a, const std::string& b = {}) {
  for (auto [key, value] : {std::pair{std::string("{0}"), a}, std::pair{std::string("{1}"), b}})
    if (auto at = t.find(key); at != std::string::npos) t.replace(at, key.size(), value);
  return t;
}

class CatalogueTest : public MissionTest {};

// Runs the set-up of every mission id with many seeds: every level the id may get is drawn,
// no other level appears, and each level's target, prize and text are those of the table.
TEST_F(CatalogueTest, EverySetUpGivesTheLevelsTargetsPrizesAndTextsOfTheTable) {
  // The same slot serves every mission and seed, so it still holds the previous set-up's values
  // when the next one begins.
  constexpr int slot = 1;
  for (int id = 0; id < 26; ++id) {
    // Rows keyed by what a set-up shows of its level: the target, or for mission 6 (target 1 at
    // every level) the shot index.
    std::map<int, LevelRow> byKey;
    std::set<int> wanted;
    for (const auto& row : kLevels)
      if (row.id == id) {
        // Keyed by target, the three rows of mission 6 would collapse into one, so that mission is
        // keyed by level.
        byKey[id == 6 ? row.level : row.target] = row;
        wanted.insert(row.level);
      }
    std::set<int> seen;
    // Fixed seeds make the draws repeatable. There must be enough of them to hit each level of a
    // mission at least once, or the comparison of seen and wanted fails.
    for (uint64_t seed = 1; seed <= 60; ++seed) {
      SCOPED_TRACE("mission " + std::to_string(id) + " seed " + std::to_string(seed));
      engine::Random::InitState(seed);
      auto& s = S();
      // These four fields start with the opposite of what a set-up must leave behind, so the
      // checks below fail if it forgets to write one of them.
      s.firstInt[slot] = 7;
      s.missionWon[id] = true;
      s.turnedOn[id] = false;
      s.missionPrizeReceived[slot] = true;
      tracker->SetUpMission(id, slot);
      const int target = s.secondInt[slot];
      // The shot index counts from 0 and the levels from 1: index 2 looks up level 3. Other
      // missions look up the target, so 400 in mission 8 finds its level 2 row.
      auto it = byKey.find(id == 6 ? s.thirdInt[slot] + 1 : target);
      // A target outside the table ends the test here, before the iterator is dereferenced.
      ASSERT_NE(it, byKey.end()) << "unexpected target " << target;
      const LevelRow& row = it->second;
      seen.insert(row.level);
      EXPECT_EQ(s.firstInt[slot], 0);
      // For most missions this follows from the lookup; it matters for mission 6, whose row was
      // found by shot index and whose target must still be 1.
      EXPECT_EQ(target, row.target);
      EXPECT_EQ(s.missionPrizeType[slot], row.prizeKind) << "level " << row.level;
      EXPECT_EQ(s.missionPrizeAmount[slot], row.prizeAmount) << "level " << row.level;
      EXPECT_FALSE(s.missionWon[id]);
      EXPECT_TRUE(s.turnedOn[id]);
      EXPECT_FALSE(s.missionPrizeReceived[slot]);
      // An unset text becomes a visible marker that matches no table entry, so it fails the
      // comparison instead of being read while empty.
      const std::string text = s.firstString[slot].value_or("<null>");
      if (id == 1) {
        const int ch = s.missionCharID[slot];
        // The id is used as an index into characterNames just below, so a value outside 1 to 20
        // must stop the test first.
        ASSERT_GE(ch, 1);
        ASSERT_LE(ch, 20);
        EXPECT_EQ(text, Fill(kTexts.at(1), RosterDefaults::characterNames[ch],
                             std::to_string(row.target)));
      } else if (id == 6) {
        // kTexts has no entry for mission 6, so it needs this branch; level 1 is at index 0 of its
        // own array.
        EXPECT_EQ(text, kMission6Texts[row.level - 1]);
      } else if (id == 23) {
        const auto& en = tracker->obstaclesNamesEn;
        // The set-up stores the English key. Its position in that list also gives the Farsi name,
        // so the two lists must stay in the same order. The assertion below keeps an unknown key
        // from indexing past the end.
        auto at = std::find(en.begin(), en.end(), s.secondString[slot].value_or(""));
        ASSERT_NE(at, en.end());
        EXPECT_EQ(text, Fill(kTexts.at(23), std::to_string(row.target),
                             tracker->obstaclesNamesFa[at - en.begin()]));
      } else {
        // at() throws for an id without a text, so a new mission needs an entry in kTexts as well
        // as its level rows.
        EXPECT_EQ(text, Fill(kTexts.at(id), std::to_string(row.target)));
      }
      if (id == 24) {
        EXPECT_TRUE(s.oneRun[slot]);
      }
    }
    // Unknown levels were already stopped at the lookup, so a difference here means a level in the
    // table that none of the 60 seeds drew.
    EXPECT_EQ(seen, wanted) << "levels drawn for mission " << id;
  }
}

TEST_F(CatalogueTest, TheRainMissionDrawsNoLevelAndAlwaysPaysTenGems) {
  engine::Random::InitState(99);
  // Seed 99 is used twice: once to learn its first number, then again before the set-up. If the
  // set-up drew a number itself, the next draw would be the second of the sequence and not match.
  const int expectedNext = engine::Random::Range(0, 1000000);
  engine::Random::InitState(99);
  tracker->GoalsInRainInOneRunInit(4);
  EXPECT_EQ(engine::Random::Range(0, 1000000), expectedNext) << "the set-up used the random source";
  // The values of the mission's single row, {24, 1, 3, 1, 10}.
  EXPECT_EQ(S().secondInt[4], 3);
  EXPECT_EQ(S().missionPrizeType[4], 1);
  EXPECT_EQ(S().missionPrizeAmount[4], 10);
}

TEST_F(CatalogueTest, ACharacterMissionDrawsEveryRosterCharacterAndNoOther) {
  std::set<int> seen;
  // Characters are drawn at random, so the seeds must be numerous enough for all 20 to turn up.
  for (uint64_t seed = 1; seed <= 400; ++seed) {
    engine::Random::InitState(seed);
    tracker->CharacterGoalsInit(0);
    seen.insert(S().missionCharID[0]);
  }
  // Twenty different whole numbers with lowest 1 and highest 20 can only be 1 to 20 without a gap,
  // so these three checks replace a comparison id by id.
  EXPECT_EQ(seen.size(), 20u);
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 20);
}

TEST_F(CatalogueTest, InitiateSetsUpOnlyActiveMissionsNotYetTurnedOnAndMirrorsTheFlags) {
  auto& s = S();
  // activeMission, turnedOn and storageID are indexed by mission id, and storageID gives the slot;
  // firstInt and secondInt are indexed by that slot.
  s.activeMission[3] = true;  // active, not set up: gets its set-up in slot 2
  s.storageID[3] = 2;
  s.activeMission[24] = true;  // active, not set up: slot 0
  s.storageID[24] = 0;
  s.activeMission[8] = true;  // active and already set up: left as it is
  s.turnedOn[8] = true;
  s.storageID[8] = 1;
  // A repeated set-up would put firstInt back to 0, so 55 shows whether mission 8 was left alone.
  s.firstInt[1] = 55;
  s.secondInt[1] = 400;
  // Mission 9 points at the slot of mission 8, so setting it up by mistake would overwrite the 55
  // and 400 checked below.
  s.storageID[9] = 1;  // not active: nothing

  tracker->InitiateMissions();

  // The level is drawn at random, but the targets of mission 3 are 500, 1000, 1500 and 2000. The
  // next check is needed because 0 would pass this one too.
  EXPECT_EQ(s.secondInt[2] % 500, 0);
  EXPECT_GT(s.secondInt[2], 0);
  EXPECT_EQ(s.secondInt[0], 3);
  EXPECT_EQ(s.firstInt[1], 55);
  EXPECT_EQ(s.secondInt[1], 400);
  EXPECT_TRUE(s.turnedOn[3]);
  EXPECT_TRUE(s.turnedOn[24]);
  EXPECT_FALSE(s.turnedOn[9]);
  // The tracker has flags of its own beside the saved ones. Mission 8 must be copied as well,
  // although its set-up is skipped.
  EXPECT_TRUE(tracker->turnedOn[3]);
  EXPECT_TRUE(tracker->turnedOn[8]);
  EXPECT_TRUE(tracker->oneRun[0]);  // the rain mission counts within one run
  // oneRun is indexed by slot, not by mission: slot 2 holds mission 3, which may be spread over
  // several runs.
  EXPECT_FALSE(tracker->oneRun[2]);
}

TEST_F(CatalogueTest, PrizeStepsFollowTheLevelBands) {
  struct Case {
    int level, kind, amount;
  };
  // Steps: kind 0 x100 up to level 2, kind 2 x15 up to level 3, kind 1 x12 above.
  for (Case c :
       {Case{1, 0, 100}, Case{2, 0, 200}, Case{3, 2, 15}, Case{4, 1, 12}, Case{6, 1, 36}}) {
    // After slot and level come kind, step and top level of the first two bands, then kind and
    // step of the open last one. The amount is the step times the levels above the previous band:
    // level 2 pays 2 * 100 = 200, level 3 pays (3 - 2) * 15 = 15 and level 6 pays (6 - 3) * 12 =
    // 36.
    tracker->PrizeAllocator(5, c.level, 0, 100, 2, 2, 15, 3, 1, 12);
    EXPECT_EQ(S().missionPrizeType[5], c.kind) << "level " << c.level;
    EXPECT_EQ(S().missionPrizeAmount[5], c.amount) << "level " << c.level;
  }
}

TEST_F(CatalogueTest, SetUpWithoutObstacleListOrOutsideTheSlotsDoesNotCrash) {
  // Both lists are emptied together because they are read by a shared index.
  tracker->obstaclesNamesEn.clear();
  tracker->obstaclesNamesFa.clear();
  tracker->BreakSpecificObsInit(0);
  EXPECT_TRUE(engine::Log::Contains("no obstacle list"));
  // The fallback "?" tells an unset name from a stored one: the set-up must write the field even
  // when there is nothing to choose from.
  EXPECT_EQ(S().secondString[0].value_or("?"), "");
  // Slots 10 and -1 lie just outside the range at either end. For slot 10 the log line is checked
  // too; for -1 it is enough that the call returns.
  tracker->TotalGoalInit(10);
  tracker->TotalGoalInit(-1);
  EXPECT_TRUE(engine::Log::Contains("cannot be set up in slot 10"));
}

// Mission 23 counts an obstacle by the name the broken copy reports: each key must be a
// breakable obstacle the spawner places (its copies carry "(Clone)").
TEST_F(CatalogueTest, EveryObstacleKeyIsABreakableObstacleOfTheSpawner) {
  auto text = engine::ReadWholeFile(engine::Engine::DataPath("run/spawner.json"));
  // Both the file text and the parsed document are optional, so each is asserted before it is
  // dereferenced; a missing or malformed file ends the test here.
  ASSERT_TRUE(text);
  auto doc = engine::ParseJson(*text);
  ASSERT_TRUE(doc);
  // Collects names from both the normal and the snowy field lists. Pitfall and IceCube are left
  // out even if they carry the obstacle tag, so a key naming one of them fails.
  std::set<std::string> breakable;
  for (const char* list : {"obstacles", "snowyFieldObstacles"})
    for (const auto& o : (*doc)[list])
      if (o.value("tag", "") == "obstacle" && o.value("name", "") != "Pitfall" &&
          o.value("name", "") != "IceCube")
        breakable.insert(o.value("name", "") + "(Clone)");
  // The check goes one way: a key must name a breakable obstacle, but a breakable obstacle may
  // lack a key.
  for (const auto& key : tracker->obstaclesNamesEn) EXPECT_TRUE(breakable.count(key)) << key;
}

TEST_F(CatalogueTest, ShippedEditorValuesHaveThreeBannersAndMatchingObstacleLists) {
  for (const auto& text : tracker->messageTexts) EXPECT_FALSE(text.empty());
  EXPECT_FALSE(tracker->obstaclesNamesEn.empty());
  // A key's index is used to read the Farsi list, so a shorter list there would be read past its
  // end.
  EXPECT_EQ(tracker->obstaclesNamesEn.size(), tracker->obstaclesNamesFa.size());
  for (const auto& key : tracker->obstaclesNamesEn)
    EXPECT_TRUE(key.ends_with("(Clone)")) << key << ": the spawned copies report this suffix";
  EXPECT_EQ(tracker->coinValue, 1);
}

}  // namespace
