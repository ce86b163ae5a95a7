/*
 * Brings the saved state into shape before the main menu opens. Awake provides the record objects;
 * Start loads into them, forces this launch's values and runs the migrations. A delayed coroutine
 * then keeps the loaded player data or builds a new player's, and passes on to LoadingBar, which
 * saves and changes the scene. Resets replace records along the way, so forced values are written
 * again afterwards and references are taken afresh through records::D() and records::S(). Update
 * meanwhile watches the lock buttons and the test keys.
 */
#include "core/StartingScene_Script.h"
#include "core/Records.h"

#include <algorithm>

#include "core/AdvertRequest.h"
#include "core/RosterDefaults.h"
#include "core/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Random.h"
#include "engine/platform/SecureRandom.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "services/ads/AdsClient.h"
#include "services/ads/AdsConfig.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/backend/Sha256.h"

using engine::Log;
using engine::PlayerPrefs;

namespace {

const char* const kLaunchFloatKeys[] = {"UpdateTimeDG", "UpdateTimeDB", "UpdateTimeWM"};
const char* const kLaunchIntKeys[] = {"GotDGData",  "GotDBData",  "GotWMData",
                                      "GotDGTimer", "GotDBTimer", "GotWMTimer",
                                      "DGAlert",    "DBAlert",    "WMAlert"};

// The bounds are inclusive: six frames, five signs and three patterns. Nothing is set to false, so
// items the player has unlocked beyond these stay unlocked.
void UnlockFreeProfileItems(GameData& d) {
  for (int i = 0; i <= 5; ++i) d.frameUnlocked[i] = true;
  for (int i = 0; i <= 4; ++i) d.signUnlocked[i] = true;
  for (int i = 0; i <= 2; ++i) d.patternUnlocked[i] = true;
}

// The same index serves the default roster and the record, so entry must exist in both.
void WriteRosterName(StableGameData& s, int entry) {
  s.characterName[entry] = RosterDefaults::characterNames[entry];
}

std::string YesNo(bool b) {
  return b ? "True" : "False";
}

}  // namespace

void StartingScene_Script::Awake() {
  // Records are made only where none exists, so reloading this scene keeps the data already in
  // memory.
  if (!SaveSystem::saveData) SaveSystem::saveData = std::make_shared<GameData>();
  if (!SaveSystem::saveData2) SaveSystem::saveData2 = std::make_shared<StableGameData>();
  if (!SaveSystem::resetData) SaveSystem::resetData = std::make_shared<GameData>();
  if (!SaveSystem::resetData2) SaveSystem::resetData2 = std::make_shared<StableGameData>();
  if (!SaveSystem::cloudData) SaveSystem::cloudData = std::make_shared<GameData>();
  if (!SaveSystem::temporaryGameData) SaveSystem::temporaryGameData = std::make_shared<GameData>();
  if (!SaveSystem::dailyGoalBoardList)
    SaveSystem::dailyGoalBoardList = std::make_shared<LeaderboardList_Script>();
  engine::Application::targetFrameRate = 60;
}

void StartingScene_Script::Start() {
  // Advertising key; the leaderboard refresh state starts over at every launch.
  applicationKey_ = ads::AdsConfig::Shipped().applicationKey;
  for (const char* key : kLaunchFloatKeys) PlayerPrefs::SetFloat(key, 0);
  for (const char* key : kLaunchIntKeys) PlayerPrefs::SetInt(key, 0);

  // The load comes before the forced values below; in the other order the saved values would
  // replace them.
  SaveSystem::LoadTheGame();
  UnlockFreeProfileItems(records::D());

  if (!records::S().stableDataIsSet) {
    Log::Info("Stable Data Not Set !!");
    SaveSystem::ResetAllData2();
    // Raised after the reset, because the flag lives in the very record that the reset rewrites.
    records::S().stableDataIsSet = true;
  } else {
    Log::Info("Stable Data IS Set");
  }

  records::D().nameUploaded = false;
  records::S().banNoticed = false;
  SaveSystem::LoadLocalCloudData();
  SaveSystem::LoadDailyGoalLeadeboard();
  records::D().conflictingFiles = false;
  records::S().specialmessage = "";
  records::D().cloudSaveComplete = false;

  // A reload of this scene finds its own connection copy gone; the surviving one is used.
  if (!playfabLoginScript.get()) playfabLoginScript = PlayFab_Login_Script::instance;
  if (auto* backend = playfabLoginScript.get()) backend->currentVersion = gameVersion;

  ApplyLaunchStableValues();
  if (records::S().bearTimeShort <= 0) records::D().timedBear = true;

  records::D().charactersCount = 20;
  records::D().missionsCount = 26;
  records::D().missionsPerDay = 3;
  records::D().pollingTimeArrived = false;
  records::D().pollScreenShowed = false;
  // Drawn once and kept in a member: when first-run set-up replaces the player record,
  // ApplyLaunchPlayerValues copies this same hash into the new one instead of drawing another.
  localShopLockKey_ = BuildLocalShopLockKey();
  records::D().shopLockKey = localShopLockKey_;
  records::D().newVersionAnnounced = false;

  // Its first step waits, so the migrations below run first.
  StartCoroutine(EstablishInitialData(), "EstablishInitialData");

  // Migration 2 replaces the balancing record, so this launch's forced balancing values are
  // written into the new one again.
  SetUpdateNo1Variables();
  // Has to precede migrations 3 and 4: it resets the balancing record, into which those two write
  // roster names.
  SetUpdateNo2Variables();
  SetUpdateNo3Variables();
  SetUpdateNo4Variables();
  ApplyLaunchStableValues();

  // Linear easing keeps the speed even where one ten-second turn joins the next; -1 repeats it
  // without end.
  if (auto* ball = centerBall.get())
    engine::Tween::RotateAround(ball->gameObject(), -360, 10)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1);

  analytics::Client().Initialize();
  ads::Client().Initialize(
      applicationKey_,
      [](const std::string& network) { Log::Info(network + " Initialized Successfully."); },
      [](const std::string& error) { Log::Warning(error); });
  ads::Client().SetGdprConsent(true);

  // The flag sits in the balancing record and may arrive set from the load, so it is cleared half
  // a second in; Update then hides the test buttons.
  Invoke(
      "SwitchOffDeveloperTools", [this] { SwitchOffDeveloperTools(); }, 0.5f);
}

void StartingScene_Script::ApplyLaunchStableValues() {
  StableGameData& s = records::S();
  s.banNoticed = false;
  s.specialmessage = "";
  // Copies no further than the shorter list: 60 configured rates against 51 slots would write 51,
  // and a short configuration leaves the record's remaining rates as they were.
  const size_t n = std::min(charLevelIncreaseRate.size(), s.ch_LevelUpRate.size());
  for (size_t i = 0; i < n; ++i) s.ch_LevelUpRate[i] = charLevelIncreaseRate[i];
  s.chasingDangerSpeed = 1.44f;
}

// Repeats the player values that Start forces, for use after ResetAllData. A value added to Start
// must be added here too, or a new player's first session runs without it.
void StartingScene_Script::ApplyLaunchPlayerValues() {
  GameData& d = records::D();
  UnlockFreeProfileItems(d);
  d.nameUploaded = false;
  d.conflictingFiles = false;
  d.cloudSaveComplete = false;
  d.pollingTimeArrived = false;
  d.pollScreenShowed = false;
  d.newVersionAnnounced = false;
  d.charactersCount = 20;
  d.missionsCount = 26;
  d.missionsPerDay = 3;
  if (records::S().bearTimeShort <= 0) d.timedBear = true;
  d.shopLockKey = localShopLockKey_;
}

std::string StartingScene_Script::BuildLocalShopLockKey() const {
  // Kept only as its salted hash: the digits are drawn from the secure source and never stored,
  // so nobody learns this launch's code. The game's own draw of earlier versions is still made,
  // so that recorded runs of play replay as they did.
  engine::Random::Range(10000, 100000);
  // A draw of 0 gives 10000 and one of 89999 gives 99999, so the number has five digits without
  // padding.
  return backend::SaltedSha256(shopLockKeyPrefix +
                               std::to_string(10000 + engine::SecureRandom::Below(90000)) +
                               shopLockKeySuffix);
}

void StartingScene_Script::Update() {
  // All three buttons must be held at the same moment, since releasing one clears its lock.
  // Dropping A and B here makes this act once per gesture; C stays set until its button is
  // released.
  if (lock_A && lock_B && lock_C) {
    records::S().developerTools = true;
    lock_A = false;
    lock_B = false;
  }
  const bool developer = records::S().developerTools;
  // SetActive is called just for buttons whose state differs, so an unchanged flag costs a
  // comparison per frame.
  for (auto& button : testButtons)
    if (auto* b = button.get(); b && b->activeSelf() != developer) b->SetActive(developer);

  // Test keys: they re-run start-up steps, so they act only with developer tools on.
  if (!developer) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::R)) {
    Log::Info("Nothing");
    engine::SceneManager::ReloadScene();
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::U)) {
    // Clearing the done flag makes the migration run again, which overwrites outfits, energy and
    // readiness with their starting values.
    records::D().updateNo3ValuesSet = false;
    SetUpdateNo3Variables();
  }
}

void StartingScene_Script::GoToSceneButton(const std::string& sceneName) {
  engine::SceneManager::LoadScene(sceneName);
}

void StartingScene_Script::LockAButtonDown() {
  lock_A = true;
}
void StartingScene_Script::LockBButtonDown() {
  lock_B = true;
}
void StartingScene_Script::LockCButtonDown() {
  lock_C = true;
}
void StartingScene_Script::LockAButtonUp() {
  lock_A = false;
}
void StartingScene_Script::LockBButtonUp() {
  lock_B = false;
}
void StartingScene_Script::LockCButtonUp() {
  lock_C = false;
}

// D counts only while A, B and C are set, and E needs D as well, so the order of pressing matters.
// Unlike the first three, these two have no release handler and stay set.
void StartingScene_Script::LockDButtonDown() {
  if (lock_A && lock_B && lock_C)
    lock_D = true;
  else
    Log::Info("first locks still in place");
}

void StartingScene_Script::LockEButtonDown() {
  if (lock_A && lock_B && lock_C && lock_D)
    lock_E = true;
  else
    Log::Info("first locks still in place");
}

// Rebuilds the four prize lists from the scene's settings. They are zeroed first, so at most one
// place per list is marked: hasDailyP with dailyPrizeId 2 leaves dailyGoalPrize[2] at 1 and the
// rest at 0. A place outside the list marks nothing.
void StartingScene_Script::TemporaryLeaderboardPrize() {
  GameData& d = records::D();
  for (auto* prize :
       {&d.dailyGoalPrize, &d.weeklyGoalPrize, &d.dailyBreaksPrize, &d.weeklyMetersPrize})
    std::fill(prize->begin(), prize->end(), 0);
  auto grant = [](std::vector<int>& prize, bool has, int place) {
    if (has && place >= 0 && place < static_cast<int>(prize.size())) prize[place] = 1;
  };
  grant(d.dailyGoalPrize, hasDailyP, dailyPrizeId);
  grant(d.weeklyGoalPrize, hasWeeklyP, weeklyPrizeId);
  grant(d.dailyBreaksPrize, hasDailyBP, dailyBPrizeId);
  grant(d.weeklyMetersPrize, hasWeeklyMP, weeklyMeterPrizeId);
  Log::Info("Daily goal prize: " + YesNo(hasDailyP) + "  Weekly goal prize: " + YesNo(hasWeeklyP) +
            "  Daily breaks prize: " + YesNo(hasDailyBP) +
            "  Weekly meters prize: " + YesNo(hasWeeklyMP));
}

void StartingScene_Script::AnalyticsTestButton() {
  analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Source, "Coin", 55, "Grind",
                                       "CoinPickup");
}

namespace {
const adverts::Owner kAdvertOwner{"Start scene advert", "the start scene closed"};
}  // namespace

// The answer arrives later through the callback, which keeps the response id. Show passes that id
// on, so it has to follow a successful response.
void StartingScene_Script::Request() {
  adverts::Request<StartingScene_Script>(
      this, kAdvertOwner, adZoneID_A,
      {[](StartingScene_Script& s, const std::string& responseId) {
         Log::Info("on response " + responseId);
         s._responseId = responseId;
       },
       [](StartingScene_Script&, const std::string& message) { Log::Info("Error " + message); }});
}

void StartingScene_Script::Show() {
  // Log lines name the zone, never its id.
  auto logged = [](const char* what) {
    // Captures the pointer by value, which is enough because the labels passed below are string
    // literals and outlive the callbacks.
    return [what](StartingScene_Script&, const ads::AdModel& m) {
      Log::Info(what + ads::AdsConfig::Shipped().ZoneName(m.zoneId));
    };
  };
  adverts::Show<StartingScene_Script>(
      this, kAdvertOwner, _responseId,
      {logged("onOpenAd "), logged("onReward "), logged("onCloseAd "),
       [](StartingScene_Script&, const std::string& message) { Log::Info("onError " + message); }});
}

void StartingScene_Script::SwitchOffDeveloperTools() {
  records::S().developerTools = false;
}

// Like the other migrations, it returns at once when its flag in the player record is set and
// raises that flag at the end, so it is applied once per save.
void StartingScene_Script::SetUpdateNo1Variables() {
  GameData& d = records::D();
  if (d.updateNo1ValuesSet) return;
  d.snowyDiffLevel = 1;
  d.bearDiffLevel = 1;
  StableGameData& s = records::S();
  // Token type and price belong together by entry: entry 12 costs 15000 of type 0, entry 13 costs
  // 180 of type 1.
  s.character_A_TokenType[12] = 0;
  s.character_A_TokenType[13] = 1;
  s.character_A_TokenType[14] = 2;
  s.character_A_Price[12] = 15000;
  s.character_A_Price[13] = 180;
  s.character_A_Price[14] = 220;
  d.updateNo1ValuesSet = true;
}

void StartingScene_Script::SetUpdateNo2Variables() {
  if (records::D().updateNo2ValuesSet) return;
  PlayerPrefs::SetInt("BanLiftSafety", 0);
  SaveSystem::ResetAllData2();
  // The reset rewrites this flag along with the record. Left false, it would make Start reset the
  // balancing values again at the next launch.
  records::S().stableDataIsSet = true;
  GameData& d = records::D();
  // Replaces the name stored in the record with a default one ending in a random number from 1111
  // to 99999.
  d.playerName = "کاربر شماره " + std::to_string(engine::Random::Range(1111, 100000));
  d.numberOfColors = 1;
  records::S().talentPowerupsChance = 10;
  d.profilePicString = "0,0,1,1,1,1,0,0,0";
  d.achievementsString = "0,0,0,0";
  d.updateNo2ValuesSet = true;
  d.timedBear = true;
  // Taken after the reset above; a reference from before it could point at the replaced record.
  StableGameData& s = records::S();
  s.bearTimeShort = 40;
  s.bearTimeLong = 50;
  s.character_A_TokenType[15] = 1;
  // Entry 16 costs one token of type 4; CheckVipCharAndTokens counts it among its three
  // characters.
  s.character_A_TokenType[16] = 4;
  s.character_A_Price[15] = 200;
  s.character_A_Price[16] = 1;
  for (int entry : {14, 15, 16}) WriteRosterName(s, entry);
}

void StartingScene_Script::SetUpdateNo3Variables() {
  GameData& d = records::D();
  if (d.updateNo3ValuesSet) return;
  for (int entry : {17, 18, 19}) WriteRosterName(records::S(), entry);
  // Gives each character an outfit of eleven comma-separated parts, all equal to its own index:
  // character 3 gets eleven threes. Outfits chosen earlier are overwritten.
  for (int k = 0; k < static_cast<int>(d.ch_skinString.size()); ++k) {
    std::string outfit = std::to_string(k);
    for (int part = 1; part < 11; ++part) outfit += "," + std::to_string(k);
    d.ch_skinString[k] = outfit;
  }
  d.gymMaxSlot = 2;
  CheckVipCharAndTokens();
  std::fill(d.ch_Energy.begin(), d.ch_Energy.end(), 100.0f);
  std::fill(d.ch_Readiness.begin(), d.ch_Readiness.end(), 100);
  d.updateNo3ValuesSet = true;
}

void StartingScene_Script::SetUpdateNo4Variables() {
  GameData& d = records::D();
  if (d.updateNo4ValuesSet) return;
  WriteRosterName(records::S(), 20);
  CheckVipCharAndTokens();
  d.updateNo4ValuesSet = true;
}

// Works out the tickets won from what the player holds: two of these characters unlocked and three
// tokens left make five. The total is computed afresh and not added to, so migrations 3 and 4 can
// both call it without counting twice.
void StartingScene_Script::CheckVipCharAndTokens() {
  GameData& d = records::D();
  int owned = 0;
  for (int entry : {3, 4, 16})
    owned += d.character_AUnlocked[entry] ? 1 : 0;  // priced in VIP tokens
  d.vipTicketsWon = owned + d.vipCharacterToken;
  Log::Info("Tickets WON: " + std::to_string(d.vipTicketsWon));
}

// Decides between a returning and a new player by initialDataSet. Both branches end in LoadingBar,
// without which the scene would never move on to the menu.
engine::Routine StartingScene_Script::EstablishInitialData() {
  co_await engine::WaitForSeconds(0.2f);
  if (records::D().initialDataSet) {
    Log::Info(">> SAVE FILE ALREADY ESTABLISHED <<");
    StartCoroutine(LoadingBar(), "LoadingBar");
    co_return;
  }
  SaveSystem::ResetAllData();
  SaveSystem::ResetLeaderboardData();
  // The new record replaces the one this launch's forced values were written into.
  ApplyLaunchPlayerValues();
  Log::Info(">> ALL DATA SET <<");
  co_await engine::WaitForSeconds(0.2f);

  // Fetched after ResetAllData, so the flags below land in the new record.
  GameData& d = records::D();
  d.initialDataSet = true;
  // Start ran the migrations before this record existed. Marking them done keeps the next launch
  // from treating a new player as an old save and overwriting the name and outfits.
  d.updateNo1ValuesSet = true;
  d.updateNo2ValuesSet = true;
  d.updateNo3ValuesSet = true;
  d.updateNo4ValuesSet = true;
  co_await engine::WaitForSeconds(0.2f);

  // Comes after the flags, so the file carries them; a launch that ends sooner goes through
  // first-run set-up again.
  SaveSystem::SaveTheGame();
  Log::Info(">> GAME SAVED! <<");
  StartCoroutine(LoadingBar(), "LoadingBar");
}

// The bar measures frames, not work: at 0.0025 a frame it fills in about 400 frames, nearly 7 s at
// the target of 60 per second.
engine::Routine StartingScene_Script::LoadingBar() {
  // The ID is made before the save at the end of this routine, so it reaches the file in the same
  // launch.
  establishSaveFileID();
  while (loadingValue < 1) {
    loadingValue += loadingStep;
    if (auto* bar = loadingBarJuice.get()) bar->fillAmount = engine::Clamp01(loadingValue);
    co_await engine::NextFrame{};
  }
  records::S().mainMenuMusic = false;
  SaveSystem::SaveTheGame();
  engine::SceneManager::LoadScene("MainMenu_Scene");
}

// An ID is made once and then kept for the life of the save, guarded by its own flag.
void StartingScene_Script::establishSaveFileID() {
  GameData& d = records::D();
  if (d.saveFileIdCreated) {
    Log::Info("Save file ID already exists");
    return;
  }
  d.saveFileID = GenerateRandomUppercaseString(8);
  d.saveFileIdCreated = true;
  Log::Info("Save File ID: " + *d.saveFileID);
}

std::string StartingScene_Script::GenerateRandomUppercaseString(int length) {
  static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string out;
  // The upper bound is excluded, so the index runs from 0 to 25; 26 would pick the terminating
  // null of the array.
  for (int i = 0; i < length; ++i) out += letters[engine::Random::Range(0, 26)];
  return out;
}
