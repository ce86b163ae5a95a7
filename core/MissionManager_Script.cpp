/*
 * Routes gameplay reports to the day's missions and closes a mission when its target is reached. A
 * report asks Counts whether a mission id is active, gets its slot from Slot and calls that
 * mission's counting method, which ends in AddAmount or ConditionalCount. Those raise the slot's
 * firstInt and, once it reaches secondInt, call Win, which sets missionWon and runs
 * CompletionMethod. Coins take a longer way: CoinCollected only sums them, and ProcessTheCoins
 * reports the sums in batches. Flags such as activeMission and missionWon are indexed by mission
 * id, while progress is indexed by slot.
 */
#include "core/MissionManager_Script.h"

#include <sstream>

#include "core/SaveSystem.h"
#include "engine/scene/DataValues.h"
#include "engine/scene/Singletons.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"

using engine::Log;

namespace {

// Talent 20 pays 50 coins for every completed mission and says so under the banner.
constexpr int kTalentMissionCoins = 20;
// The 50 shown here is plain text, so it has to be changed together with the amount
// CompletionMethod adds.
const char* const kTalentBannerSuffix =
    "\n+\n <size=60>50</size> <size=50><color=yellow>سکه</size></color>";

std::vector<std::string> StringList(const engine::Json& doc, const char* key) {
  return engine::data::Strings(doc, key);  // a list of the wrong kind keeps the scene from starting
}

}  // namespace

engine::GameObject* MissionManager_Script::CreateTrackerObject() {
  auto* go = engine::GameObject::Create("MissionManager");
  auto* tracker = go->AddComponent<MissionManager_Script>();
  const auto path = engine::Engine::DataPath("missions.json");
  std::string error;
  engine::data::Fault fault;
  auto doc = engine::data::LoadFile(path, &fault);  // a damaged file keeps the scene from starting
  if (!doc) error = fault.problem;
  // The object is returned even when the file gives nothing usable. The tracker then runs on the
  // defaults of the class, such as a coin value of 1 and empty banner texts.
  if (!doc || !doc->is_object()) {
    Log::Error("Mission tracker: editor values not readable from " + path.string() +
               (error.empty() ? "" : ": " + error));
    return go;
  }
  auto texts = StringList(*doc, "messageTexts");
  // Bounded by both lists, so messageTexts keeps its three entries: a fourth text is ignored and a
  // missing one stays empty.
  for (size_t i = 0; i < texts.size() && i < tracker->messageTexts.size(); ++i)
    tracker->messageTexts[i] = texts[i];
  tracker->obstaclesNamesEn = StringList(*doc, "obstaclesNamesEn");
  tracker->obstaclesNamesFa = StringList(*doc, "obstaclesNamesFa");
  // Key and display name are paired by index, so both lists are cut to the shorter one: 8 keys and
  // 6 names leave 6 pairs. Without the cut, an index valid in one list could run past the end of
  // the other.
  if (tracker->obstaclesNamesEn.size() != tracker->obstaclesNamesFa.size()) {
    Log::Error("Mission tracker: obstacle key and display-name lists differ in length");
    const size_t n = std::min(tracker->obstaclesNamesEn.size(), tracker->obstaclesNamesFa.size());
    tracker->obstaclesNamesEn.resize(n);
    tracker->obstaclesNamesFa.resize(n);
  }
  tracker->coinValue = engine::data::Int(*doc, "coinValue", tracker->coinValue);
  tracker->random = engine::data::Bool(*doc, "random", tracker->random);
  return go;
}

// ---------------------------------------------------------------------------------------------
// Life

void MissionManager_Script::Awake() {
  // A later copy leaves before it touches `instance`, so the first tracker stays registered with
  // its sums intact.
  if (instance && instance != this) {
    engine::Destroy(gameObject());
    return;
  }
  engine::SetSingleton(instance, this);
  engine::DontDestroyOnLoad(gameObject());
}

void MissionManager_Script::Start() {
  // A copy turned away in Awake must not start timers of its own.
  if (instance != this) return;
  Invoke(
      "CreateMirrors", [this] { CreateMirrors(); }, 0.1f);
  InvokeRepeating(
      "ActiveLaneMonitor", [this] { ActiveLaneMonitor(); }, 1.0f, 0.5f);
  // Coin missions advance only at these reports, so their count can trail the pickups by up to 5
  // seconds.
  InvokeRepeating(
      "ProcessTheCoins", [this] { ProcessTheCoins(); }, 1.0f, 5.0f);
}

void MissionManager_Script::OnDestroy() {
  // A rejected copy is destroyed while the first tracker lives on; without the comparison its end
  // would clear the pointer to the survivor.
  if (instance == this) instance = nullptr;
}

void MissionManager_Script::CreateMirrors() {
  // The mirrors already exist with the catalogue's size, so a report before this moment finds
  // them; here they take the launch's mission count.
  const int n =
      SaveSystem::saveData->missionsCount > 0 ? SaveSystem::saveData->missionsCount : kMissionKinds;
  // `assign` replaces the whole contents, so marks set earlier are dropped. The three mirrors get
  // one common length, which InfoLogger relies on when it tests only the size of `visited`.
  visited.assign(n, false);
  activeState.assign(n, false);
  turnedOn.assign(n, false);
}

void MissionManager_Script::Update() {
  if (instance != this) return;
  // Y and U rewrite today's missions: test keys, live only with the developer tools.
  if (!SaveSystem::saveData2->developerTools) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Y)) TotalReset();
  // The switch is copied into the record before the log is written, so the logged line already
  // shows the new setting.
  if (engine::Input::GetKeyDown(engine::KeyCode::U)) {
    SaveSystem::saveData->randomMissions = random;
    InfoLogger();
  }
  // K is read by the run for its own test; the tracker gives it nothing to do.
}

// ---------------------------------------------------------------------------------------------
// Reports

bool MissionManager_Script::Counts(int id) const {
  // A won mission can still be active and pass this test; the counting methods turn it away later.
  // An id beyond the end of the record's list counts as inactive.
  const auto& d2 = *SaveSystem::saveData2;
  return id >= 0 && id < static_cast<int>(d2.activeMission.size()) && d2.activeMission[id];
}

// Call it only after Counts has accepted the id, because the index is not checked here. The slot
// it returns may itself be out of range, which the counting methods test.
int MissionManager_Script::Slot(int id) const {
  return SaveSystem::saveData2->storageID[id];
}

// One goal can advance three missions, each in its own slot. The log counter rises even when none
// of them is active.
void MissionManager_Script::GoalTriggerMissions() {
  ++goalMissionsCount;
  if (Counts(0)) TotalGoal(Slot(0));
  if (Counts(1)) CharacterGoals(Slot(1));
  if (Counts(24)) GoalsInRainInOneRun(Slot(24));
  Log::Debug("Goal missions reported: " + std::to_string(goalMissionsCount));
}

void MissionManager_Script::MissedShotTriggerMissions() {
  if (Counts(5)) TotalMissedShots(Slot(5));
  if (Counts(6)) FailSpecificShot(Slot(6));
}

void MissionManager_Script::ObsBreakTriggerMissions(const std::string& obsName) {
  ++obsBreakMissionsCount;
  if (Counts(2)) BreakObstacles(Slot(2));
  if (Counts(23)) BreakSpecificObs(Slot(23), obsName);
  Log::Debug("Obstacle-break missions reported: " + std::to_string(obsBreakMissionsCount));
}

void MissionManager_Script::MeterTriggerMissions(int tempMeter) {
  if (Counts(3)) TotalMeters(Slot(3), tempMeter);
}

void MissionManager_Script::ScoreTriggerMissions(int tempScore) {
  if (Counts(4)) TotalScore(Slot(4), tempScore);
}

void MissionManager_Script::ObsJumpSlideTriggerMissions(int jumps, int slides) {
  if (Counts(10)) TotalObsJump(Slot(10), jumps);
  if (Counts(11)) TotalObsSlide(Slot(11), slides);
}

// One pickup can go into three sums: with coinValue 1 and extraCoin 1, a coin taken in a dash adds
// 2 to tempCoins and 2 to dashCoins. The values and flags are read at this moment, so they must be
// set before the call.
void MissionManager_Script::CoinCollected() {
  const int a = coinValue + extraCoin;
  tempCoins += a;
  if (dashing) dashCoins += a;
  if (closeToBalls) chBallCoins += a;
}

void MissionManager_Script::ProcessTheCoins() {
  // Each pickup is added to tempCoins whatever the flags say, so this sum alone tells whether
  // there is a batch.
  if (tempCoins <= 0) return;
  if (Counts(8)) TotalCoins(Slot(8), tempCoins);
  if (Counts(9)) TotalCoinsInDash(Slot(9), dashCoins);
  if (Counts(25)) ChasingBallsCoins(Slot(25), chBallCoins);
  // Cleared even when no coin mission is active. Otherwise the next report would count the same
  // coins again.
  tempCoins = dashCoins = chBallCoins = 0;
}

void MissionManager_Script::PowerupTriggerMissions(int type) {
  if (type <= 0) return;
  if (Counts(7)) PickupPowerups(Slot(7));
}

void MissionManager_Script::DashTriggerMissions() {
  if (Counts(12)) TotalDash(Slot(12));
}

void MissionManager_Script::LoseTheBallTriggerMissions() {
  if (Counts(13)) LoseTheBall(Slot(13));
}

void MissionManager_Script::BallRetrieveTriggierMissions() {
  if (Counts(14)) RetrieveTheBall(Slot(14));
}

void MissionManager_Script::PlantedkickTriggeredMissions() {
  if (Counts(15)) PlayPlantedKick(Slot(15));
}

// A gold medal (3) advances missions 16 and 18 but not the silver one, which needs exactly 2.
void MissionManager_Script::PlantedKickMedalTriggeredMissions(int type) {
  if (Counts(16)) WinPlantedKickMedal(Slot(16));
  if (type == 2 && Counts(17)) WinPkSilverMedal(Slot(17));
  if (type == 3 && Counts(18)) WinPkGoldMedal(Slot(18));
}

void MissionManager_Script::BearHitTriggeredMissions() {
  if (Counts(19)) HitTheBear(Slot(19));
}

void MissionManager_Script::BearDefeatTriggeredMissions() {
  if (Counts(20)) KillTheBear(Slot(20));
}

// The numbering differs from that of Location: here 1 is the snowy land and 0 the stadium, while
// Location takes 2 and 1 for them.
void MissionManager_Script::LocationChangeTriggeredMissions(int id) {
  if (id == 1 && Counts(21)) GoToSnowyLand(Slot(21));
  if (id == 0 && Counts(22)) GoToStadium(Slot(22));
}

// Each known place writes both flags, so entering one place also leaves the other. `stadium`
// matters for counting: mission 24 reads it.
void MissionManager_Script::Location(int id) {
  switch (id) {
    case 0:
      stadium = false;
      snowy = false;
      break;
    case 1:
      stadium = true;
      snowy = false;
      break;
    case 2:
      stadium = false;
      snowy = true;
      break;
    default:
      break;  // unknown places change nothing
  }
}

// Marks each slot whose wanted character is the one now selected. CharacterGoals makes its own
// comparison and does not depend on these marks.
void MissionManager_Script::SpecifiedCharacter() {
  const auto& d2 = *SaveSystem::saveData2;
  for (int s = 0; s < 10 && s < static_cast<int>(missionChar.size()); ++s)
    missionChar[s] = SaveSystem::saveData->characterID == d2.missionCharID[s];
}

// ---------------------------------------------------------------------------------------------
// Counting

void MissionManager_Script::Win(int id) {
  // Set before the completion runs. The counting methods test this flag first, so further reports
  // are turned away and the banner and the talent coins come once.
  SaveSystem::saveData2->missionWon[id] = true;
  CompletionMethod(id);
}

void MissionManager_Script::CountOne(int id, int s) {
  AddAmount(id, s, 1, false);
}

// Adds `amount` and wins at or past the target. With 480 of 500 and an amount of 30 the sum is
// 510; `clampToTarget` stores 500 instead, and without it 510 stays in the record.
void MissionManager_Script::AddAmount(int id, int s, int amount, bool clampToTarget) {
  auto& d2 = *SaveSystem::saveData2;
  if (d2.missionWon[id]) return;
  // The slot comes from the saved record and indexes the progress arrays, so a bad value must stop
  // here before anything is written.
  if (s < 0 || s >= kSlotFields) {
    Log::Warning("Mission " + std::to_string(id) + " points at slot " + std::to_string(s) +
                 ", outside the slots; not counted");
    return;
  }
  d2.firstInt[s] += amount;
  if (d2.firstInt[s] >= d2.secondInt[s]) {
    if (clampToTarget) d2.firstInt[s] = d2.secondInt[s];
    Win(id);
  }
}

void MissionManager_Script::ConditionalCount(int id, int s, bool condition) {
  auto& d2 = *SaveSystem::saveData2;
  if (d2.missionWon[id]) return;
  if (s < 0 || s >= kSlotFields) {
    Log::Warning("Mission " + std::to_string(id) + " points at slot " + std::to_string(s) +
                 ", outside the slots; not counted");
    return;
  }
  if (condition) d2.firstInt[s] += 1;
  // Tested even when `condition` is false, so a slot that already stands at its target is won at
  // the next report whatever the condition says.
  if (d2.firstInt[s] >= d2.secondInt[s]) Win(id);
}

void MissionManager_Script::TotalGoal(int s) {
  CountOne(0, s);
}
void MissionManager_Script::CharacterGoals(int s) {
  // AddAmount checks the slot too, but missionCharID is read before the call gets there.
  if (s < 0 || s >= kSlotFields) return;
  if (SaveSystem::saveData->characterID == SaveSystem::saveData2->missionCharID[s]) CountOne(1, s);
}
void MissionManager_Script::BreakObstacles(int s) {
  CountOne(2, s);
}
// `amount` is added to the count, so it must be the distance since the last report and not a
// running total. The clamp leaves a finished mission exactly at its target.
void MissionManager_Script::TotalMeters(int s, int amount) {
  AddAmount(3, s, amount, true);
}
void MissionManager_Script::TotalScore(int s, int amount) {
  AddAmount(4, s, amount, true);
}
void MissionManager_Script::TotalMissedShots(int s) {
  CountOne(5, s);
}
void MissionManager_Script::FailSpecificShot(int s) {
  if (s < 0 || s >= kSlotFields) return;
  // thirdInt holds the number of goals at which the miss has to happen: with 4 there, a miss
  // counts only while goalCount is 4. goalCount must therefore be current before the miss is
  // reported.
  if (goalCount == SaveSystem::saveData2->thirdInt[s]) CountOne(6, s);
}
void MissionManager_Script::PickupPowerups(int s) {
  CountOne(7, s);
}
// Coins are not clamped: 95 of 100 plus a batch of 12 stays at 107.
void MissionManager_Script::TotalCoins(int s, int amount) {
  AddAmount(8, s, amount, false);
}
void MissionManager_Script::TotalCoinsInDash(int s, int amount) {
  AddAmount(9, s, amount, false);
}
void MissionManager_Script::TotalObsJump(int s, int amount) {
  AddAmount(10, s, amount, false);
}
void MissionManager_Script::TotalObsSlide(int s, int amount) {
  AddAmount(11, s, amount, false);
}
void MissionManager_Script::TotalDash(int s) {
  CountOne(12, s);
}
void MissionManager_Script::LoseTheBall(int s) {
  CountOne(13, s);
}
void MissionManager_Script::RetrieveTheBall(int s) {
  CountOne(14, s);
}
void MissionManager_Script::PlayPlantedKick(int s) {
  CountOne(15, s);
}
void MissionManager_Script::WinPlantedKickMedal(int s) {
  CountOne(16, s);
}
void MissionManager_Script::WinPkSilverMedal(int s) {
  CountOne(17, s);
}
void MissionManager_Script::WinPkGoldMedal(int s) {
  CountOne(18, s);
}
void MissionManager_Script::HitTheBear(int s) {
  CountOne(19, s);
}
void MissionManager_Script::KillTheBear(int s) {
  CountOne(20, s);
}
void MissionManager_Script::GoToSnowyLand(int s) {
  CountOne(21, s);
}
void MissionManager_Script::GoToStadium(int s) {
  CountOne(22, s);
}
void MissionManager_Script::BreakSpecificObs(int s, const std::string& obsName) {
  const std::string wanted =
      (s >= 0 && s < kSlotFields) ? SaveSystem::saveData2->secondString[s].value_or("") : "";
  Log::Debug("Broken obstacle: " + obsName + " / wanted: " + wanted);
  // An unset name turns into an empty text through value_or, so has_value is tested as well;
  // otherwise a report with an empty name would match it. The range test comes before that read
  // because `&&` stops at the first false.
  ConditionalCount(23, s,
                   obsName == wanted && s >= 0 && s < kSlotFields &&
                       SaveSystem::saveData2->secondString[s].has_value());
}
// Rain alone is not enough; a goal in the rain outside the stadium leaves the count as it is.
void MissionManager_Script::GoalsInRainInOneRun(int s) {
  ConditionalCount(24, s, rainy && stadium);
}
void MissionManager_Script::ChasingBallsCoins(int s, int amount) {
  AddAmount(25, s, amount, false);
}

// ---------------------------------------------------------------------------------------------
// Completion

void MissionManager_Script::CompletionMethod(int misID) {
  auto& d = *SaveSystem::saveData;
  const auto& d2 = *SaveSystem::saveData2;
  d.missionsDone += 1;
  int slot = 0;
  // The day's count comes from the record, so it is capped by the list's length: 5 missions a day
  // with a list of 3 searches 3 entries.
  const int perDay =
      std::min<int>(d.missionsPerDay, static_cast<int>(d2.currentDayMissions.size()));
  // The position in today's list picks the banner text: id 12 in {4, 12, 20} gives slot 1 and
  // messageTexts[1]. An id that is not found keeps slot 0 and so gets the first text.
  for (int i = 0; i < perDay; ++i)
    if (d2.currentDayMissions[i] == misID) {
      slot = i;
      break;
    }
  std::string text = slot < static_cast<int>(messageTexts.size()) ? messageTexts[slot] : "";
  // The coins go straight to the total and not through CoinCollected, so they do not advance the
  // coin missions.
  if (d.talentID == kTalentMissionCoins) {
    text += kTalentBannerSuffix;
    d.totalCoin += 50;
    Log::Info("<color=yellow>50 COINS</color>");
  }
  ShowCompletionBanner(text);
}

// ---------------------------------------------------------------------------------------------
// Developer keys

void MissionManager_Script::TotalReset() {
  auto& d2 = *SaveSystem::saveData2;
  // Only flags are cleared; progress, won marks and the day's list stay. With activeMission false,
  // Counts refuses each id, so reports change nothing until missions are made active again. The
  // loop runs over alreadySelected, so the other two lists must be at least as long.
  for (size_t id = 0; id < d2.alreadySelected.size(); ++id) {
    d2.alreadySelected[id] = false;
    d2.activeMission[id] = false;
    d2.turnedOn[id] = false;
  }
  std::fill(visited.begin(), visited.end(), false);
  std::fill(turnedOn.begin(), turnedOn.end(), false);
  Log::Info("All missions marked unvisited and Inactive!");
}

void MissionManager_Script::InfoLogger() {
  const auto& d = *SaveSystem::saveData;
  const auto& d2 = *SaveSystem::saveData2;
  // Copies up to the shorter of mirror and record, since the two can differ in length.
  for (size_t id = 0; id < visited.size() && id < d2.alreadySelected.size(); ++id) {
    visited[id] = d2.alreadySelected[id];
    activeState[id] = d2.activeMission[id];
    turnedOn[id] = d2.turnedOn[id];
  }
  for (size_t s = 0; s < oneRun.size(); ++s) oneRun[s] = d2.oneRun[s];
  std::ostringstream out;
  out << "Missions today (random " << (d.randomMissions ? "on" : "off") << "):";
  const int perDay =
      std::min<int>(d.missionsPerDay, static_cast<int>(d2.currentDayMissions.size()));
  for (int s = 0; s < perDay; ++s) {
    const int id = d2.currentDayMissions[s];
    // The day's list may hold an id the record has no entry for; it is then printed with storage
    // -1 and won 0 and not used as an index.
    const bool known = id >= 0 && id < static_cast<int>(d2.missionWon.size());
    out << " [slot " << s << ": id " << id << ", storage " << (known ? d2.storageID[id] : -1)
        << ", " << d2.firstInt[s] << "/" << d2.secondInt[s] << ", won "
        << (known && d2.missionWon[id]) << ", prize received " << d2.missionPrizeReceived[s] << "]";
  }
  Log::Info(out.str());
}
