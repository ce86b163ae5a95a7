// The mission catalogue: for each of the 26 mission kinds, how its set-up draws the level and
// sets the target, the prize and the text of the slot it is given.
#include <array>

#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "core/MissionManager_Script.h"

using engine::Log;

namespace {

// Amounts grow within a step and restart at the next: a step pays its amount times the number of
// levels gone into it. For {0, 200, 3, 1, 10, 4, 2, 8}, level 3 pays 600 of kind 0 and level 4
// pays 10 of kind 1.
struct PrizeSteps {
  int t0, a0, m0;  // kind, amount per level, last level of the first step
  int t1, a1, m1;
  int t2, a2;
};

// A row's position in kCatalogue is the mission id, used also by the flags in the save record, so
// inserting or moving a row changes which mission a stored id means.
struct MissionKind {
  int maxLevel;        // levels 1..maxLevel are drawn (a single level is not drawn at all)
  int targetPerLevel;  // target = targetPerLevel x level ...
  // The level is still drawn when this is set, and it still picks the prize: mission 6 has target
  // 1 at levels 1 to 3 but pays three different prizes.
  int fixedTarget;     // ... unless this is above 0
  PrizeSteps prize;
  const char* text;  // {0} the target; mission 1 {0} the character, {1} the target;
                     // mission 23 {0} the target, {1} the obstacle; mission 6 is built apart
};

// clang-format off
constexpr std::array<MissionKind, MissionManager_Script::kMissionKinds> kCatalogue{{
    {4, 3, 0, {0, 200, 3, 1, 10, 4, 2, 8},
     "توی استادیوم یا منطقه برفی <color=yellow><size=45>{0}</color></size> گل بزن"},  // 0 TotalGoalInit
    {4, 3, 0, {2, 5, 3, 1, 6, 4, 0, 500},
     "با <color=yellow>{0}</color> توی بازی <color=yellow><size=45>{1}</color></size> گل بزن"},  // 1 CharacterGoalsInit
    {4, 15, 0, {0, 100, 3, 2, 10, 4, 1, 5},
     "توی بازی <color=yellow><size=40>{0}</color></size> مانع رو بشکن"},  // 2 BreakObstaclesInit
    {4, 500, 0, {0, 175, 2, 1, 5, 3, 2, 13},
     "توی استادیوم یا منطقه برفی <color=yellow>{0}<size=40></color></size> متر بدو"},  // 3 TotalMetersInit
    {4, 3000, 0, {2, 8, 2, 1, 10, 3, 0, 600},
     "توی استادیوم یا منطقه برفی <color=yellow>{0}<size=40></color></size> امتیاز کسب کن"},  // 4 TotalScoreInit
    {4, 1, 0, {0, 100, 2, 2, 15, 3, 1, 12},
     "توی استادیوم یا منطقه برفی <color=yellow>{0}<size=40></color></size> توپ رو <color=red>اوت</color> کن"},  // 5 TotalMissedShotsInit
    {3, 0, 1, {1, 2, 1, 0, 200, 2, 1, 8},
     nullptr},  // 6 FailSpecificShotInit
    {4, 4, 0, {0, 125, 2, 2, 12, 3, 1, 8},
     "<color=yellow><size=40>{0}</color></size> بار توی بازی آهن ربا، سپر یا سکه دوبرابر بدست بیار"},  // 7 PickupPowerupsInit
    {4, 200, 0, {2, 6, 2, 1, 6, 4, 2, 8},
     "توی بازی <color=yellow><size=40>{0}</color></size> سکه جمع کن"},  // 8 TotalCoinsInit
    {4, 50, 0, {2, 8, 2, 1, 7, 4, 2, 8},
     "<color=yellow><size=40>{0}</color></size> سکه موقع <color=yellow>شتاب</color> کردن جمع کن"},  // 9 TotalCoinsInDashInit
    {4, 30, 0, {0, 100, 2, 1, 8, 3, 2, 15},
     "از روی <color=yellow><size=40>{0}</color></size> مانع بپر"},  // 10 TotalObsJumpInit
    {4, 30, 0, {0, 100, 2, 1, 8, 3, 2, 15},
     "از زیر <color=yellow><size=40>{0}</color></size> مانع عبور کن"},  // 11 TotalObsSlideInit
    {4, 10, 0, {2, 5, 2, 0, 250, 3, 1, 8},
     "<color=yellow><size=40>{0}</color></size> بار از شتاب استفاده کن"},  // 12 TotalDashInit
    {4, 2, 0, {1, 4, 2, 2, 20, 3, 0, 300},
     "<color=yellow><size=40>{0}</color></size> بار اجازه بده حریف توپ رو ازت <color=red>بدزده</color>!"},  // 13 LoseTheBallInit
    {4, 1, 0, {1, 5, 2, 2, 20, 3, 1, 15},
     "<color=yellow>{0}<size=40></color></size> بار توپ رو از حریف بگیر"},  // 14 RetrieveTheBallInit
    {3, 2, 0, {1, 2, 2, 0, 200, 4, 2, 8},
     "<color=yellow>{0}<size=40></color></size> بار توی مسابقه ضربه کاشته شرکت کن"},  // 15 PlayPlantedKickInit
    {3, 2, 0, {2, 6, 2, 1, 7, 4, 2, 8},
     "توی مسابقه ضربه کاشته <color=yellow><size=40>{0}</color></size> مدال بدست بیار"},  // 16 WinPlantedKickMedalInit
    {2, 1, 0, {1, 3, 2, 2, 12, 4, 2, 8},
     "توی مسابقه ضربه کاشته <color=yellow><size=40>{0}</color></size> مدال <color=#00FFFD>نقره</color> بگیر"},  // 17 WinPkSilverMedalInit
    {2, 1, 0, {1, 5, 3, 1, 4, 4, 2, 8},
     "توی مسابقه ضربه کاشته <color=yellow><size=40>{0}</color></size> مدال <color=yellow>طلا</color> بگیر"},  // 18 WinPkGoldMedalInit
    {3, 2, 0, {0, 250, 1, 2, 16, 2, 1, 10},
     "توی منطقه برفی <color=yellow><size=40>{0}</color></size> بار به خرس قطبی ضربه بزن"},  // 19 HitTheBearInit
    {3, 1, 0, {1, 4, 1, 1, 9, 2, 1, 15},
     "توی منطقه برفی <color=yellow><size=40>{0}</color></size> بار خرس قطبی رو <color=yellow>شکست بده</color>"},  // 20 KillTheBearInit
    {3, 2, 0, {2, 12, 1, 0, 320, 2, 1, 10},
     "<color=yellow><size=40>{0}</color></size> بار به منطقه برفی برو"},  // 21 GoToSnowyLandInit
    {3, 1, 0, {2, 6, 1, 0, 250, 2, 1, 6},
     "<color=yellow><size=40>{0}</color></size> بار از منطقه برفی به استادیوم برگرد"},  // 22 GoToStadiumInit
    {3, 10, 0, {0, 200, 2, 2, 20, 3, 0, 8},
     "<color=yellow>{0}</color> تا <color=yellow>{1}</color> رو با استفاده از <color=yellow>شتاب</color> از بین ببر"},  // 23 BreakSpecificObsInit
    {1, 0, 3, {1, 10, 3, 1, 5, 4, 2, 8},
     "توی هوای <color=#00FFFD>بارونی</color> و <color=yellow>توی یک دور <size=45></color>{0}</size> گل بزن"},  // 24 GoalsInRainInOneRunInit
    {4, 35, 0, {2, 7, 3, 1, 8, 4, 2, 8},
     "وقتی <color=red>توپ های تعقیب کننده</color> خیلی بهت نزدیکن <color=yellow><size=45>{0}</color></size> سکه جمع کن"},  // 25 ChasingBallsCoinsInit

}};
// clang-format on

// Mission 6 names the shot that must go out: the first, second or third of the run.
const char* const kShotOrdinals[] = {"اول", "دوم", "سوم"};

// Works on its own copy of the text, so the catalogue entry stays intact. An argument left out is
// empty, which removes its placeholder from the result.
std::string FormatText(std::string text, const std::string& arg0, const std::string& arg1 = {}) {
  auto replace = [&text](const std::string& key, const std::string& value) {
    // The search goes on behind the inserted value, so a value that itself contains the key cannot
    // make the loop run forever.
    for (size_t at = text.find(key); at != std::string::npos;
         at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  };
  replace("{0}", arg0);
  replace("{1}", arg1);
  return text;
}

}  // namespace

// Can be called again while missions run: SetUpMission raises turnedOn, and such missions are
// skipped here, so after a reroll the two other slots keep their level and progress. activeMission
// and storageID must be filled in first, as the roll code does.
void MissionManager_Script::InitiateMissions() {
  const auto& d2 = *SaveSystem::saveData2;
  for (int id = 0; id < kMissionKinds; ++id)
    if (d2.activeMission[id] && !d2.turnedOn[id]) SetUpMission(id, d2.storageID[id]);
  for (size_t id = 0; id < turnedOn.size() && id < d2.turnedOn.size(); ++id)
    turnedOn[id] = d2.turnedOn[id];
  for (size_t s = 0; s < oneRun.size() && s < d2.oneRun.size(); ++s) oneRun[s] = d2.oneRun[s];
}

// Draws a new level and clears the progress on each call, also for a mission that is already
// running; the turnedOn check that prevents this is in InitiateMissions. The later steps depend on
// earlier ones: the prize needs the level, the text needs the target and the extra step's draw.
void MissionManager_Script::SetUpMission(int id, int storage) {
  if (id < 0 || id >= kMissionKinds) {
    Log::Warning("No mission kind " + std::to_string(id) + " to set up");
    return;
  }
  if (storage < 0 || storage >= kSlotFields) {
    Log::Warning("Mission " + std::to_string(id) + " cannot be set up in slot " +
                 std::to_string(storage));
    return;
  }
  const auto& d = *SaveSystem::saveData;
  auto& d2 = *SaveSystem::saveData2;
  const MissionKind& kind = kCatalogue[id];
  const int s = storage;

  // The level. The integer source excludes its upper bound: 1..4 is Range(1, 5).
  const int level = kind.maxLevel > 1 ? engine::Random::Range(1, kind.maxLevel + 1) : 1;
  // Progress and target.
  const int target = kind.fixedTarget > 0 ? kind.fixedTarget : kind.targetPerLevel * level;
  // firstInt is the progress and secondInt the target; mission 3 at level 3 starts at 0 of 500 x 3
  // = 1500.
  d2.firstInt[s] = 0;
  d2.secondInt[s] = target;
  // The extra step of some kinds.
  std::string obstacleFa;
  if (id == 1) {
    // Ids run from 1 to charactersCount; 0 is not drawn. The text below reads the id back from
    // this field.
    d2.missionCharID[s] = engine::Random::Range(1, d.charactersCount + 1);
  } else if (id == 6) {
    // Zero-based shot: levels 1, 2 and 3 store 0, 1 and 2, the same index that kShotOrdinals gets
    // below. With three ordinals, maxLevel of this row must not go above 3.
    d2.thirdInt[s] = level - 1;
  } else if (id == 23) {
    if (obstaclesNamesEn.empty()) {
      Log::Error("Mission 23 has no obstacle list; it cannot be counted");
      d2.secondString[s] = std::string();
    } else {
      const int a = engine::Random::Range(0, static_cast<int>(obstaclesNamesEn.size()));
      d2.secondString[s] = obstaclesNamesEn[a];
      // The two name lists are paired by index; where the Fa list is shorter the text gets an
      // empty name, while the stored En name is kept.
      obstacleFa = a < static_cast<int>(obstaclesNamesFa.size()) ? obstaclesNamesFa[a] : "";
    }
  } else if (id == 24) {
    // Set for this kind alone and not cleared for the others; the roll code clears it in PurgeSlot
    // before a slot is filled anew.
    d2.oneRun[s] = true;
  }
  // Flags.
  d2.missionWon[id] = false;
  d2.turnedOn[id] = true;
  d2.missionPrizeReceived[s] = false;
  // Prize.
  const PrizeSteps& p = kind.prize;
  PrizeAllocator(s, level, p.t0, p.a0, p.m0, p.t1, p.a1, p.m1, p.t2, p.a2);
  // Text.
  const std::string targetText = std::to_string(target);
  if (id == 1) {
    const int ch = d2.missionCharID[s];
    // A character id beyond the name list, or a name that is null, gives an empty name instead of
    // a bad read.
    const std::string name = ch >= 0 && ch < static_cast<int>(d2.characterName.size())
                                 ? d2.characterName[ch].value_or("")
                                 : "";
    d2.firstString[s] = FormatText(kind.text, name, targetText);
  } else if (id == 6) {
    // This row's text is null, so it must not reach FormatText, whose std::string parameter cannot
    // be built from a null pointer.
    d2.firstString[s] = std::string("موقع زدن گل <color=yellow>") + kShotOrdinals[level - 1] +
                        "</color> توپ رو <color=red>اوت</color> کن";
  } else if (id == 23) {
    // Here the target is {0} and the name {1}, the reverse of mission 1.
    d2.firstString[s] = FormatText(kind.text, targetText, obstacleFa);
  } else {
    d2.firstString[s] = FormatText(kind.text, targetText);
  }
}

// Picks the step by level and multiplies by the levels gone beyond the step before. Mission 3 has
// steps {0, 175, 2, 1, 5, 3, 2, 13}: level 2 pays 350 of kind 0, level 3 pays 5 x (3 - 2) = 5 of
// kind 1, level 4 pays 13 x (4 - 3) = 13 of kind 2.
void MissionManager_Script::PrizeAllocator(int storage, int level, int prizeType, int baseAmount,
                                           int maxLvl, int extraType, int extraAmount, int extraMax,
                                           int superType, int superAmount) {
  if (storage < 0 || storage >= kSlotFields) return;
  auto& d2 = *SaveSystem::saveData2;
  int kind, amount;
  if (level <= maxLvl) {
    kind = prizeType;
    amount = baseAmount * level;
  } else if (level <= extraMax) {
    kind = extraType;
    amount = extraAmount * (level - maxLvl);
  } else {
    kind = superType;
    amount = superAmount * (level - extraMax);
  }
  d2.missionPrizeType[storage] = kind;
  d2.missionPrizeAmount[storage] = amount;
}

// These wrappers bind a fixed row number, which must follow the catalogue if rows move. A direct
// call skips the turnedOn check and restarts a running mission.
void MissionManager_Script::TotalGoalInit(int storage) {
  SetUpMission(0, storage);
}
void MissionManager_Script::CharacterGoalsInit(int storage) {
  SetUpMission(1, storage);
}
void MissionManager_Script::BreakObstaclesInit(int storage) {
  SetUpMission(2, storage);
}
void MissionManager_Script::TotalMetersInit(int storage) {
  SetUpMission(3, storage);
}
void MissionManager_Script::TotalScoreInit(int storage) {
  SetUpMission(4, storage);
}
void MissionManager_Script::TotalMissedShotsInit(int storage) {
  SetUpMission(5, storage);
}
void MissionManager_Script::FailSpecificShotInit(int storage) {
  SetUpMission(6, storage);
}
void MissionManager_Script::PickupPowerupsInit(int storage) {
  SetUpMission(7, storage);
}
void MissionManager_Script::TotalCoinsInit(int storage) {
  SetUpMission(8, storage);
}
void MissionManager_Script::TotalCoinsInDashInit(int storage) {
  SetUpMission(9, storage);
}
void MissionManager_Script::TotalObsJumpInit(int storage) {
  SetUpMission(10, storage);
}
void MissionManager_Script::TotalObsSlideInit(int storage) {
  SetUpMission(11, storage);
}
void MissionManager_Script::TotalDashInit(int storage) {
  SetUpMission(12, storage);
}
void MissionManager_Script::LoseTheBallInit(int storage) {
  SetUpMission(13, storage);
}
void MissionManager_Script::RetrieveTheBallInit(int storage) {
  SetUpMission(14, storage);
}
void MissionManager_Script::PlayPlantedKickInit(int storage) {
  SetUpMission(15, storage);
}
void MissionManager_Script::WinPlantedKickMedalInit(int storage) {
  SetUpMission(16, storage);
}
void MissionManager_Script::WinPkSilverMedalInit(int storage) {
  SetUpMission(17, storage);
}
void MissionManager_Script::WinPkGoldMedalInit(int storage) {
  SetUpMission(18, storage);
}
void MissionManager_Script::HitTheBearInit(int storage) {
  SetUpMission(19, storage);
}
void MissionManager_Script::KillTheBearInit(int storage) {
  SetUpMission(20, storage);
}
void MissionManager_Script::GoToSnowyLandInit(int storage) {
  SetUpMission(21, storage);
}
void MissionManager_Script::GoToStadiumInit(int storage) {
  SetUpMission(22, storage);
}
// obstaclesNamesEn must be filled before this call, or the mission is turned on without an
// obstacle to count.
void MissionManager_Script::BreakSpecificObsInit(int storage) {
  SetUpMission(23, storage);
}
// One level and the fixed target 3 leave nothing to chance: the prize is 10 of kind 1.
void MissionManager_Script::GoalsInRainInOneRunInit(int storage) {
  SetUpMission(24, storage);
}
void MissionManager_Script::ChasingBallsCoinsInit(int storage) {
  SetUpMission(25, storage);
}
