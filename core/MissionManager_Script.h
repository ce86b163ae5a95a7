#pragma once

#include <string>
#include <vector>

#include "core/RunControllerLink.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"


// The daily-mission tracker. One object for the whole process (the first copy survives scene
// loads, a later copy destroys itself). The run and the free-kick scene report progress to it;
// it counts the progress of today's missions in StableGameData's slot arrays, marks a mission won
// at its target and shows the completion banner through the scene that is running. It also holds
// the catalogue: the set-up that gives a mission its level, target, prize and text.
//
// Records are read through SaveSystem at every call (scene starts replace them). The tracker never
// saves: the scene that is running saves at its next change.
class MissionManager_Script : public engine::Component {
 public:
  static inline MissionManager_Script* instance = nullptr;

  // Builds the tracker's object in the current scene with its editor values (data/missions.json).
  // Every scene that may be the first of a process calls it; later copies remove themselves.
  static engine::GameObject* CreateTrackerObject();

  // Editor values.
  bool testMode = false;         // rerolls without advert (missions screen)
  bool specificMission = false;  // a reroll puts specificId into the slot
  int specificId = 0;
  bool random = false;  // copied into GameData.randomMissions by the U key
  std::vector<std::string> messageTexts = std::vector<std::string>(3);  // banner of slot 0, 1, 2
  std::vector<std::string> obstaclesNamesEn;  // names the broken obstacles report (mission 23)
  std::vector<std::string> obstaclesNamesFa;  // their Persian display names, same order

  // Where the completion banner is shown.
  engine::Handle<MissionBannerHost> mainSceneScrpt;
  engine::Handle<MissionBannerHost> plantedKickScript;

  // Run state written by the run.
  int goalCount = 0;  // goals of the current run, raised before each goal report
  int coinValue = 1;  // value of one picked-up coin
  int extraCoin = 0;  // talent bonus of the current coin
  int tempCoins = 0, dashCoins = 0, chBallCoins = 0;  // coin sums since the last coin report
  bool dashing = false;
  bool closeToBalls = false;  // chase meter above three quarters
  bool rainy = false;
  bool stadium = false, snowy = false;

  // Status mirrors kept by their writers; no counting rule reads them.
  bool chasing = false, hasTheBall = false, hasSnowball = false, bearPresent = false;
  std::vector<bool> activePowerup = std::vector<bool>(3);
  std::vector<bool> activeLane = std::vector<bool>(3);
  std::vector<bool> missionChar = std::vector<bool>(10);
  std::vector<bool> activeState = std::vector<bool>(kMissionKinds);
  std::vector<bool> visited = std::vector<bool>(kMissionKinds);
  std::vector<bool> turnedOn = std::vector<bool>(kMissionKinds);
  std::vector<bool> oneRun = std::vector<bool>(10);

  // Developer log counters.
  int goalMissionsCount = 0, obsBreakMissionsCount = 0;

  // ---- Progress reports. Missions that are not active, or already won, ignore them. ----
  void GoalTriggerMissions();                                // 0, 1, 24
  void MissedShotTriggerMissions();                          // 5, 6
  void ObsBreakTriggerMissions(const std::string& obsName);  // 2, 23
  void MeterTriggerMissions(int tempMeter);                  // 3
  void ScoreTriggerMissions(int tempScore);                  // 4
  void ObsJumpSlideTriggerMissions(int jumps, int slides);   // 10, 11
  void CoinCollected();                                      // 8, 9, 25 through the coin report
  void PowerupTriggerMissions(int type);                     // 7 (type > 0)
  void DashTriggerMissions();                                // 12
  void LoseTheBallTriggerMissions();                         // 13
  void BallRetrieveTriggierMissions();                       // 14
  void PlantedkickTriggeredMissions();                       // 15
  void PlantedKickMedalTriggeredMissions(int type);          // 16; 17 (silver, 2); 18 (gold, 3)
  void BearHitTriggeredMissions();                           // 19
  void BearDefeatTriggeredMissions();                        // 20
  void LocationChangeTriggeredMissions(int id);              // 21 (1), 22 (0)
  void Location(int id);                                     // 0 nowhere, 1 stadium, 2 snowy
  void SpecifiedCharacter();
  // The coin report: every 5 s, and at the end of a run so no batch is left behind.
  void ProcessTheCoins();
  void ActiveLaneMonitor();

  // ---- Counting methods, each given its mission's slot. ----
  void TotalGoal(int s);
  void CharacterGoals(int s);
  void BreakObstacles(int s);
  void TotalMeters(int s, int amount);
  void TotalScore(int s, int amount);
  void TotalMissedShots(int s);
  void FailSpecificShot(int s);
  void PickupPowerups(int s);
  void TotalCoins(int s, int amount);
  void TotalCoinsInDash(int s, int amount);
  void TotalObsJump(int s, int amount);
  void TotalObsSlide(int s, int amount);
  void TotalDash(int s);
  void LoseTheBall(int s);
  void RetrieveTheBall(int s);
  void PlayPlantedKick(int s);
  void WinPlantedKickMedal(int s);
  void WinPkSilverMedal(int s);
  void WinPkGoldMedal(int s);
  void HitTheBear(int s);
  void KillTheBear(int s);
  void GoToSnowyLand(int s);
  void GoToStadium(int s);
  void BreakSpecificObs(int s, const std::string& obsName);
  void GoalsInRainInOneRun(int s);
  void ChasingBallsCoins(int s, int amount);

  // ---- Set-up (the day's roll calls these) and completion. ----
  void InitiateMissions();
  void TotalGoalInit(int storage);
  void CharacterGoalsInit(int storage);
  void BreakObstaclesInit(int storage);
  void TotalMetersInit(int storage);
  void TotalScoreInit(int storage);
  void TotalMissedShotsInit(int storage);
  void FailSpecificShotInit(int storage);
  void PickupPowerupsInit(int storage);
  void TotalCoinsInit(int storage);
  void TotalCoinsInDashInit(int storage);
  void TotalObsJumpInit(int storage);
  void TotalObsSlideInit(int storage);
  void TotalDashInit(int storage);
  void LoseTheBallInit(int storage);
  void RetrieveTheBallInit(int storage);
  void PlayPlantedKickInit(int storage);
  void WinPlantedKickMedalInit(int storage);
  void WinPkSilverMedalInit(int storage);
  void WinPkGoldMedalInit(int storage);
  void HitTheBearInit(int storage);
  void KillTheBearInit(int storage);
  void GoToSnowyLandInit(int storage);
  void GoToStadiumInit(int storage);
  void BreakSpecificObsInit(int storage);
  void GoalsInRainInOneRunInit(int storage);
  void ChasingBallsCoinsInit(int storage);
  // Runs the set-up of mission `id` in slot `storage` (what the named Init methods do).
  void SetUpMission(int id, int storage);
  void PrizeAllocator(int storage, int level, int prizeType, int baseAmount, int maxLvl,
                      int extraType, int extraAmount, int extraMax, int superType, int superAmount);
  void CompletionMethod(int misID);

  // ---- The day's roll and the reroll of one slot (MissionManager_ScriptRoll.cpp). ----
  // Purges the three slots, chooses three ids, sets the missions up, clears the rerolls and
  // saves. Runs to its end in one call, so leaving the menu can never save a half-made day.
  void SelectAndSetNewMissions();
  // Rerolls slot misID with a new id (random is what the menu passes; newID is not used).
  void ChangeSingleMission(int misID, bool random, int newID);
  void PurgeSlot(int s);
  void SetNewMissionsIDs();
  int IntactMissionID(int slot);
  void AssignStorageID();
  void MarkSelectedAsActive();
  static constexpr int kMissionsPerDay = 3;

  // Keys and developer tools.
  void TotalReset();
  void InfoLogger();

  static constexpr int kMissionKinds = 26;
  static constexpr int kSlotFields = 10;  // length of the per-slot record arrays

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The counting families. Each returns quietly for a won mission or a slot outside the arrays.
  void CountOne(int id, int s);
  void AddAmount(int id, int s, int amount, bool clampToTarget);
  void ConditionalCount(int id, int s, bool condition);
  void Win(int id);
  bool Counts(int id) const;  // the mission is one of today's
  int Slot(int id) const;     // its slot, as the record holds it
  void CreateMirrors();
  // The banner of a completion in the scene that runs, when it has one.
  void ShowCompletionBanner(const std::string& text);
};
