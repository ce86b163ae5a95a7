// The day's roll of three missions and the reroll of one slot. Ids are drawn once per cycle of
// 26: the first cycle in catalogue order, later cycles at random. No id is ever put into two
// slots of one day: the counting and the table expect each id in at most one slot, so a draw
// that another slot already shows falls back to the lowest id that is free.
#include <string>

#include "core/MissionManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

using engine::Log;

namespace {

constexpr int kIds = MissionManager_Script::kMissionKinds;
constexpr int kSlots = MissionManager_Script::kMissionsPerDay;

bool InOtherSlot(const StableGameData& d2, int id, int slot, int upTo) {
  for (int s = 0; s < upTo; ++s)
    if (s != slot && d2.currentDayMissions[s] == id) return true;
  return false;
}

// The lowest id whose flag in `flags` is clear and that no other slot shows, or -1.
int LowestFree(const StableGameData& d2, const std::vector<bool>& flags, int slot, int upTo) {
  for (int id = 0; id < kIds; ++id)
    if (!flags[id] && !InOtherSlot(d2, id, slot, upTo)) return id;
  return -1;
}

// The lowest id that no other slot shows (there are always 23 of them).
int LowestUnused(const StableGameData& d2, int slot, int upTo) {
  for (int id = 0; id < kIds; ++id)
    if (!InOtherSlot(d2, id, slot, upTo)) return id;
  return 0;
}

}  // namespace

void MissionManager_Script::PurgeSlot(int s) {
  auto& d2 = *SaveSystem::saveData2;
  d2.firstInt[s] = d2.secondInt[s] = d2.thirdInt[s] = d2.fourthInt[s] = d2.fifthInt[s] = 0;
  d2.firstFloat[s] = d2.secondFloat[s] = d2.thirdFloat[s] = d2.fourthFloat[s] = d2.fifthFloat[s] =
      0;
  d2.firstString[s] = d2.secondString[s] = d2.thirdString[s] = d2.fourthString[s] =
      d2.fifthString[s] = std::string();
  d2.firstBool[s] = d2.secondBool[s] = d2.thirdBool[s] = d2.fourthBool[s] = d2.fifthBool[s] =
      false;
  d2.missionPrizeReceived[s] = false;
  d2.missionPrizeType[s] = 0;
  d2.missionPrizeAmount[s] = 0;
  d2.missionCharID[s] = 0;
  d2.oneRun[s] = false;
  const int id = d2.currentDayMissions[s];
  if (id >= 0 && id < static_cast<int>(d2.missionWon.size())) {
    d2.missionWon[id] = false;
    d2.activeMission[id] = false;
    d2.turnedOn[id] = false;
    d2.storageID[id] = 0;
  }
}

void MissionManager_Script::SelectAndSetNewMissions() {
  for (int s = 0; s < kSlots; ++s) PurgeSlot(s);
  SetNewMissionsIDs();
  AssignStorageID();
  MarkSelectedAsActive();
  InitiateMissions();
  auto& d2 = *SaveSystem::saveData2;
  std::fill(d2.missionRerollUsed.begin(), d2.missionRerollUsed.end(), false);
  Log::Info("New Missions Set!");
  SaveSystem::SaveTheGame();
}

void MissionManager_Script::SetNewMissionsIDs() {
  auto& d = *SaveSystem::saveData;
  auto& d2 = *SaveSystem::saveData2;
  for (int s = 0; s < kSlots; ++s) {
    int id;
    if (!d.randomMissions) {
      id = LowestFree(d2, d2.alreadySelected, s, s);
      if (id < 0) {
        Log::Info("end reached for mission <" + std::to_string(s) + ">");
        id = InOtherSlot(d2, s, s, s) ? LowestUnused(d2, s, s) : s;
      }
      d2.alreadySelected[id] = true;
      if (id < static_cast<int>(visited.size())) visited[id] = true;
    } else {
      id = IntactMissionID(s);
    }
    d2.currentDayMissions[s] = id;
  }
  int drawn = 0;
  for (int id = 0; id < kIds; ++id)
    if (d2.alreadySelected[id]) ++drawn;
  if (drawn >= kIds) {
    for (int id = 0; id < kIds; ++id) {
      d2.alreadySelected[id] = false;
      if (id < static_cast<int>(visited.size())) visited[id] = false;
    }
    Log::Info("all missions set to false");
    d.randomMissions = true;
  } else {
    Log::Info("Already visited Missions: " + std::to_string(drawn));
  }
}

int MissionManager_Script::IntactMissionID(int slot) {
  auto& d2 = *SaveSystem::saveData2;
  int id = engine::Random::Range(0, kIds);
  if (d2.alreadySelected[id] || InOtherSlot(d2, id, slot, slot)) {
    id = LowestFree(d2, d2.alreadySelected, slot, slot);
    if (id < 0) {
      Log::Info("no unvisited mission. find a not turned on one");
      id = LowestFree(d2, d2.turnedOn, slot, slot);
      if (id < 0) id = LowestUnused(d2, slot, slot);
    }
  }
  d2.alreadySelected[id] = true;
  if (id < static_cast<int>(visited.size())) visited[id] = true;
  return id;
}

void MissionManager_Script::AssignStorageID() {
  auto& d2 = *SaveSystem::saveData2;
  for (int s = 0; s < kSlots; ++s) d2.storageID[d2.currentDayMissions[s]] = s;
}

void MissionManager_Script::MarkSelectedAsActive() {
  auto& d2 = *SaveSystem::saveData2;
  std::fill(d2.activeMission.begin(), d2.activeMission.end(), false);
  std::fill(d2.turnedOn.begin(), d2.turnedOn.end(), false);
  std::fill(turnedOn.begin(), turnedOn.end(), false);
  for (int s = 0; s < kSlots; ++s) d2.activeMission[d2.currentDayMissions[s]] = true;
  for (int id = 0; id < static_cast<int>(activeState.size()); ++id)
    activeState[id] = d2.activeMission[id];
}

void MissionManager_Script::ChangeSingleMission(int misID, bool /*random*/, int /*newID*/) {
  if (misID < 0 || misID >= kSlots) {
    Log::Warning("No mission slot " + std::to_string(misID) + " to reroll");
    return;
  }
  auto& d2 = *SaveSystem::saveData2;
  // The draw comes before the purge, so within a cycle the old id is never drawn again; the ids
  // all three slots show are skipped, so a reroll always changes the mission, also right after
  // a cycle reset has cleared the drawn flags of today's ids.
  int id = engine::Random::Range(0, kIds);
  if (d2.alreadySelected[id] || InOtherSlot(d2, id, -1, kSlots)) {
    id = LowestFree(d2, d2.alreadySelected, -1, kSlots);
    if (id < 0) {
      id = engine::Random::Range(0, kIds);
      if (d2.turnedOn[id] || InOtherSlot(d2, id, -1, kSlots)) {
        id = LowestFree(d2, d2.turnedOn, -1, kSlots);
        if (id < 0) id = LowestUnused(d2, -1, kSlots);
      }
    }
  }
  PurgeSlot(misID);
  if (specificMission) {
    id = specificId;
    Log::Info("<color=blue>Specific ID used!</color>");
  }
  if (id < 0 || id >= kIds) return;
  d2.currentDayMissions[misID] = id;
  d2.activeMission[id] = true;
  d2.alreadySelected[id] = true;
  if (id < static_cast<int>(visited.size())) visited[id] = true;
  if (id < static_cast<int>(activeState.size())) activeState[id] = true;
  d2.storageID[id] = misID;
  InitiateMissions();
}
