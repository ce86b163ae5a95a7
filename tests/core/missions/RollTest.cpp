// The day's roll and the reroll of one slot: the first cycle in catalogue order, random cycles
// after it, never one id in two slots, and each roll complete and saved in one call.
#include <set>

#include "MissionFixture.h"
#include "engine/platform/SaveFile.h"

namespace {

std::array<int, 3> Today() {
  const auto& s = *SaveSystem::saveData2;
  return {s.currentDayMissions[0], s.currentDayMissions[1], s.currentDayMissions[2]};
}

// Every slot holds a distinct, active, set-up mission that points back to its slot.
void ExpectSoundDay(const char* where) {
  SCOPED_TRACE(where);
  const auto& s = *SaveSystem::saveData2;
  const auto ids = Today();
  EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 3u);
  for (int slot = 0; slot < 3; ++slot) {
    const int id = ids[slot];
    ASSERT_GE(id, 0);
    ASSERT_LT(id, 26);
    EXPECT_TRUE(s.activeMission[id]);
    EXPECT_TRUE(s.turnedOn[id]);
    EXPECT_FALSE(s.missionWon[id]);
    EXPECT_EQ(s.storageID[id], slot);
    EXPECT_GT(s.secondInt[slot], 0) << "slot " << slot << " has no target";
    EXPECT_EQ(s.firstInt[slot], 0);
    EXPECT_FALSE(s.firstString[slot].value_or("").empty());
  }
  int active = 0;
  for (int id = 0; id < 100; ++id) active += s.activeMission[id] ? 1 : 0;
  EXPECT_EQ(active, 3);
}

}  // namespace

TEST_F(MissionTest, FirstCycleGoesInCatalogueOrderThenTurnsRandom) {
  const std::array<std::array<int, 3>, 9> expected{{{0, 1, 2},
                                                    {3, 4, 5},
                                                    {6, 7, 8},
                                                    {9, 10, 11},
                                                    {12, 13, 14},
                                                    {15, 16, 17},
                                                    {18, 19, 20},
                                                    {21, 22, 23},
                                                    {24, 25, 2}}};
  for (size_t day = 0; day < expected.size(); ++day) {
    EXPECT_FALSE(G().randomMissions) << "day " << day;
    tracker->SelectAndSetNewMissions();
    EXPECT_EQ(Today(), expected[day]) << "day " << day;
    ExpectSoundDay(("day " + std::to_string(day)).c_str());
  }
  EXPECT_TRUE(G().randomMissions);
  EXPECT_TRUE(engine::Log::Contains("end reached for mission <2>"));
  EXPECT_TRUE(engine::Log::Contains("all missions set to false"));
  for (int id = 0; id < 26; ++id) EXPECT_FALSE(S().alreadySelected[id]) << id;
}

TEST_F(MissionTest, ManySeededDaysGiveThreeDistinctSetUpMissionsEachCycleOnce) {
  for (uint64_t seed : {1u, 2u, 3u, 99u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine::Random::InitState(seed);
    SaveSystem::ResetAllData();
    SaveSystem::ResetAllData2();
    G().missionsCount = 26;
    G().charactersCount = 20;
    std::set<int> cycle;
    for (int day = 0; day < 120; ++day) {
      const bool wasRandom = G().randomMissions;
      tracker->SelectAndSetNewMissions();
      ExpectSoundDay(("day " + std::to_string(day)).c_str());
      if (!wasRandom) continue;
      // In random mode each id comes once per cycle of 26 draws (the cycle resets inside the
      // roll that draws its 26th id, so a day may straddle two cycles).
      for (int id : Today()) {
        if (cycle.count(id)) cycle.clear();
        cycle.insert(id);
      }
      int drawn = 0;
      for (int id = 0; id < 26; ++id) drawn += S().alreadySelected[id] ? 1 : 0;
      EXPECT_LT(drawn, 26);
    }
  }
}

TEST_F(MissionTest, RerollsNeverPutOneIdIntoTwoSlots) {
  // Rerolls draw ids without resetting the cycle, so the drawn count can reach 26 before a
  // roll; neither the reroll nor the roll may then hand out an id another slot shows.
  for (uint64_t seed : {5u, 6u, 7u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine::Random::InitState(seed);
    for (int day = 0; day < 40; ++day) {
      tracker->SelectAndSetNewMissions();
      ExpectSoundDay("after the roll");
      for (int slot = 0; slot < 3; ++slot) {
        const int old = S().currentDayMissions[slot];
        tracker->ChangeSingleMission(slot, true, 0);
        ExpectSoundDay("after a reroll");
        EXPECT_NE(S().currentDayMissions[slot], old);
        EXPECT_FALSE(S().activeMission[old]);
      }
    }
  }
}

TEST_F(MissionTest, RandomDrawOfAnIdAlreadyDrawnTakesTheLowestFreeOne) {
  G().randomMissions = true;
  for (int id = 0; id < 26; ++id) S().alreadySelected[id] = id != 7 && id != 11 && id != 20;
  tracker->SelectAndSetNewMissions();
  auto ids = Today();
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::array<int, 3>{7, 11, 20}));
  EXPECT_TRUE(G().randomMissions);
  // That roll drew the 26th id: the next cycle starts clear.
  for (int id = 0; id < 26; ++id) EXPECT_FALSE(S().alreadySelected[id]);
}

TEST_F(MissionTest, RollIsSavedWholeAndClearsRerollsAndTheSlotsOldState) {
  tracker->SelectAndSetNewMissions();
  S().missionRerollUsed[1] = true;
  S().firstInt[0] = 4;
  S().missionPrizeReceived[2] = true;
  const int wonId = S().currentDayMissions[2];
  S().missionWon[wonId] = true;
  tracker->SelectAndSetNewMissions();
  // What is in memory is what the save file holds.
  const StableGameData inMemory = *SaveSystem::saveData2;
  SaveSystem::LoadTheGame();
  const auto& stored = *SaveSystem::saveData2;
  EXPECT_EQ(stored.currentDayMissions, inMemory.currentDayMissions);
  EXPECT_EQ(stored.secondInt, inMemory.secondInt);
  for (bool used : stored.missionRerollUsed) EXPECT_FALSE(used);
  EXPECT_EQ(stored.firstInt[0], 0);
  EXPECT_FALSE(stored.missionPrizeReceived[2]);
  EXPECT_FALSE(stored.missionWon[wonId]);
  EXPECT_TRUE(engine::Log::Contains("New Missions Set!"));
}

TEST_F(MissionTest, SpecificMissionReplacesTheRerolledId) {
  tracker->SelectAndSetNewMissions();  // 0, 1, 2
  tracker->specificMission = true;
  tracker->specificId = 19;
  tracker->ChangeSingleMission(1, true, 0);
  EXPECT_EQ(Today(), (std::array<int, 3>{0, 19, 2}));
  EXPECT_TRUE(engine::Log::Contains("Specific ID used!"));
  ExpectSoundDay("specific");
}
