// The backend connection: start-up, login and its retries, the requests that follow a login,
// the server configuration, the server time and the uploads. Boards, tokens and the report
// score are in PlayFab_Login_ScriptBoards.cpp.
#include "core/PlayFab_Login_Script.h"
#include "core/PlayFab_Login_ScriptShared.h"

#include <charconv>
#include <cstdio>

#include "core/GameTimer_Script.h"
#include "core/SaveSystem.h"
#include "engine/scene/Singletons.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "services/backend/BackendClient.h"
#include "services/backend/Sha256.h"

using engine::Log;
using engine::PlayerPrefs;

namespace {

// Makes an empty record when none is loaded yet, so the login flags can be written without a null
// check.
StableGameData& Stable() {
  if (!SaveSystem::saveData2) SaveSystem::saveData2 = std::make_shared<StableGameData>();
  return *SaveSystem::saveData2;
}

// The record keeps a fingerprint of the device id, never the id itself: the id is the login
// credential, and the record travels to the cloud save.
std::string DeviceFingerprint(const std::string& deviceId) {
  return backend::Sha256Hex(deviceId);
}

// "yyyy-MM-dd HH:mm:ssZ" of the time in UTC.
std::string UniversalSortable(const engine::DateTime& time) {
  // A time of any kind but Local is printed as it stands, taken to be UTC already.
  engine::DateTime utc = time.kind == engine::DateTimeKind::Local ? time.ToUniversalTime() : time;
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02dZ", utc.Year(), utc.Month(),
                utc.Day(), utc.Hour(), utc.Minute(), utc.Second());
  return text;
}

const char* const kMailTextKeys[] = {
    "MessageTitle_A", "MessageTitle_B", "MessageTitle_C", "MessageTitle_D",
    "MessageText_A",  "MessageText_B",  "MessageText_C",  "MessageText_D",
    "MessageLink_A",  "MessageLink_B",  "MessageLink_C",  "MessageLink_D",
    "MessageImage_A", "MessageImage_B", "MessageImage_C", "MessageImage_D",
};
const char* const kMailVisitedKeys[] = {"MessageVisited_A", "MessageVisited_B", "MessageVisited_C",
                                        "MessageVisited_D"};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

void PlayFab_Login_Script::Awake() {
  // A second copy removes its whole object and returns, so the first one keeps the singleton and
  // its login state across scene loads.
  if (instance && instance != this) {
    engine::Destroy(gameObject());
    return;
  }
  engine::SetSingleton(instance, this);
  engine::DontDestroyOnLoad(gameObject());
}

void PlayFab_Login_Script::OnDestroy() {
  // A duplicate destroyed by Awake passes here too and must not clear the pointer to the live
  // instance.
  if (instance == this) instance = nullptr;
}

void PlayFab_Login_Script::Start() {
  localImagePath_A = engine::DataFolder::File("cachedImage_A.png").string();
  localImagePath_B = engine::DataFolder::File("cachedImage_B.png").string();
  localImagePath_C = engine::DataFolder::File("cachedImage_C.png").string();
  localImagePath_D = engine::DataFolder::File("cachedImage_D.png").string();
  Invoke(
      "SetupPlayerPrefs", [this] { SetupPlayerPrefs(); }, setupPlayerPrefsDelay);
  Invoke(
      "LoginToPlayFab", [this] { LoginToPlayFab(); }, loginDelay);
}

engine::GameObject* PlayFab_Login_Script::CreateObject() {
  engine::GameObject* go = engine::GameObject::Create("PlayFabLogin");
  go->AddComponent<PlayFab_Login_Script>();
  return go;
}

// ---------------------------------------------------------------------------------------------
// Login

void PlayFab_Login_Script::LoginToPlayFab() {
  backend::BackendClient* client = Client();
  if (!client) {
    Log::Warning("PlayFab: no backend client, no login");
    return;
  }
  // Every caller (the start, a retry, the leaderboards scene) funnels here; one login travels at
  // a time so a recovered network runs one login chain, not one per caller.
  if (loginInFlight_) {
    Log::Info("PlayFab: a login is already on its way");
    return;
  }
  Stable().playfabInitialized = false;
  // Both reply handlers clear this flag. A new way for the request to end must clear it too, or
  // the check above would turn away later logins.
  loginInFlight_ = true;
  // The error reply may come after this object is destroyed; the handle then gives null and the
  // reply is dropped.
  engine::Handle<PlayFab_Login_Script> self(this);
  client->LoginWithCustomId(
      engine::SystemInfo::deviceUniqueIdentifier(), true,
      Reply<backend::LoginResult>(
          [](PlayFab_Login_Script& s, const backend::LoginResult& r) { s.OnLoginSuccess(r); }),
      [self](const backend::BackendError& error) {
        if (auto* s = self.get()) s->OnLoginError(error);
      });
}

// Settles the login flags first and then starts the follow-up requests; it does not wait for one
// reply before sending the next request, so the handlers must not count on an order of arrival.
void PlayFab_Login_Script::OnLoginSuccess(const backend::LoginResult& result) {
  loginInFlight_ = false;
  Log::Info("PlayFab: login successful");
  Stable().playfabInitialized = true;
  // 2., 3.
  ReceiveGameVersionNumber();
  ReceivePrices();
  // OnTitleData compares SpecialUser with this id, so it has to be in the record when that reply
  // arrives.
  Player().playersPlayfabID = result.playFabId;
  Player().deviceUniqueID = DeviceFingerprint(engine::SystemInfo::deviceUniqueIdentifier());
  UpdateServerTime();
  UpdateDisplayname();
  UpdateProfilePic(Player().profilePicString.value_or(""));
  UpdateDailyGoalLeaderboard();
  UpdateDailyBreaksLeaderboard();
  UpdateWeeklyMetersLeaderboard();
  // No cloud record counts as no id: if the local id is missing too, the two are equal and nothing
  // is loaded, while an id on one side alone starts a cloud load.
  const std::optional<std::string> cloudId =
      SaveSystem::cloudData ? SaveSystem::cloudData->saveFileID : std::nullopt;
  if (Player().saveFileID != cloudId) {
    Log::Info("local savedata and local clouddata do not match...");
    SaveSystem::LoadDataFromCloud();
  } else {
    Log::Info("local clouddata and savedata match!");
  }
  RequestPlayerInventory();
}

void PlayFab_Login_Script::OnLoginError(const backend::BackendError& error) {
  loginInFlight_ = false;
  Log::Error(error.report);
  // While a retry waits, another caller can start a login that fails as well; without this check
  // such a failure would add a second retry chain.
  if (retryWaiting_) {
    Log::Info("PlayFab: a login retry is already waiting");
    return;
  }
  StartCoroutine(LoginRetry(), "LoginRetry");
}

// Waits two steps, then logs in again. A failure there leads back through OnLoginError to a new
// retry, so attempts go on without a limit until one succeeds.
engine::Routine PlayFab_Login_Script::LoginRetry() {
  retryWaiting_ = true;
  Log::Info("Login retry in 4 Seconds...");
  co_await engine::WaitForSecondsRealtime(loginRetryStep);
  Log::Info("Login retry in 2 Seconds...");
  co_await engine::WaitForSecondsRealtime(loginRetryStep);
  Log::Info("Login retry");
  // Cleared before the new login, so that OnLoginError can start the next retry if this one fails
  // as well.
  retryWaiting_ = false;
  // Another caller may have logged in meanwhile; its chain has already run.
  if (LoggedIn()) {
    Log::Info("PlayFab: already logged in, no retry needed");
    co_return;
  }
  LoginToPlayFab();
}

// Checks after the delay, since another caller may have logged in meanwhile, and logs in through
// the singleton, whose in-flight flag covers the other callers too.
engine::Routine PlayFab_Login_Script::RestablishPlafabLogin() {
  co_await engine::WaitForSeconds(reloginDelay);
  if (LoggedIn()) co_return;
  if (PlayFab_Login_Script* connection = instance) {
    connection->LoginToPlayFab();
  } else {
    Log::Warning("PlayFab: no backend connection to log in again");
  }
}

// The requests here other than the login end in this handler on failure: logged, not repeated, and
// the flags their success handlers set are left untouched.
void PlayFab_Login_Script::OnPlayFabError(const backend::BackendError& error) {
  Log::Error(error.report);
}

// ---------------------------------------------------------------------------------------------
// Configuration

std::optional<int> PlayFab_Login_Script::ParseServerInteger(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  // from_chars does not accept a leading plus, so it is taken off here; " +12 " gives 12.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be used up: "12.5" stops at the point and gives nullopt, as does a number
  // too large for int.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

void PlayFab_Login_Script::ReceiveGameVersionNumber() {
  backend::BackendClient* client = Client();
  if (!LoggedIn()) {
    Log::Info(notLoggedIn);
    return;
  }
  client->GetTitleData(
      {},
      Reply<backend::TitleDataResult>(
          [](PlayFab_Login_Script& s, const backend::TitleDataResult& r) { s.OnTitleData(r); }),
      OnPlayFabError);
}

// Handles its keys independently: a missing key leaves the field it feeds at its former value, so
// the record's defaults or the last received values stay in force.
void PlayFab_Login_Script::OnTitleData(const backend::TitleDataResult& result) {
  const auto& data = result.data;
  auto find = [&data](const char* key) -> const std::string* {
    auto it = data.find(key);
    return it == data.end() ? nullptr : &it->second;
  };

  // A value that is not a whole number is treated as a missing key, so the keys after it are
  // still read.
  if (const std::string* text = find("GameVersionNumber")) {
    if (auto version = ParseServerInteger(*text)) {
      newestVersion = *version;
      // An equal or lower server number clears the flag, so it also resets once the player has
      // updated.
      if (currentVersion < newestVersion) {
        Player().newVersionAvailable = true;
        Log::Info("New Version Available - newest version number: " +
                  std::to_string(newestVersion));
        ReceiveNewVersionDetails();
      } else {
        Player().newVersionAvailable = false;
        Log::Info("Lastest Version Installed - newest version number: " +
                  std::to_string(newestVersion));
      }
    } else {
      Log::Warning("GameVersionNumber is not a whole number: \"" + *text +
                   "\"; the version state is left as it was");
    }
  } else {
    Log::Warning("no key named GameVersionNumber in the title data");
  }

  // An empty code would open the giveaway screen for an empty entry; it counts as none, and
  // the local default stays. The service sends the code's salted hash; a code that comes in
  // clear is hashed here, so the record never holds it. Not logged either way.
  if (const std::string* key = find("ShopLockKey")) {
    if (!key->empty())
      Player().shopLockKey = backend::IsSaltedSha256(*key) ? *key : backend::SaltedSha256(*key);
  }

  // Exact match: "yes" or an empty value sets false, while a missing key leaves the flag alone.
  if (const std::string* pole = find("PoleTime")) Player().pollingTimeArrived = *pole == "Yes";

  static const char* const candidates[] = {"Candidate_A", "Candidate_B", "Candidate_C",
                                           "Candidate_D", "Candidate_E", "Candidate_F"};
  // Names keep their place: without Candidate_C, index 2 keeps its old value and the later ones do
  // not move up. The bound 6 must match the list above.
  for (int i = 0; i < 6; ++i) {
    if (const std::string* name = find(candidates[i])) Stable().nextCharactersCandidates[i] = *name;
  }

  // playersPlayfabID is optional and is tested before it is read; an id that does not match leaves
  // specialmessage as it was.
  if (const std::string* special = find("SpecialUser")) {
    if (Player().playersPlayfabID && *special == *Player().playersPlayfabID)
      Stable().specialmessage = specialUserMessage;
  }
}

void PlayFab_Login_Script::ReceiveNewVersionDetails() {
  backend::BackendClient* client = Client();
  if (!LoggedIn()) {
    Log::Info(notLoggedIn);
    return;
  }
  client->GetTitleData({},
                       Reply<backend::TitleDataResult>(
                           [](PlayFab_Login_Script& s, const backend::TitleDataResult& r) {
                             s.OnNewVersionDetails(r);
                           }),
                       OnPlayFabError);
}

// The two capitals NL stand for a line break wherever they occur; "Line oneNLLine two" becomes two
// lines. Carriage returns are dropped and real line feeds kept.
void PlayFab_Login_Script::OnNewVersionDetails(const backend::TitleDataResult& result) {
  auto it = result.data.find("NewVersionDetails");
  if (it == result.data.end()) {
    Log::Warning("no key named NewVersionDetails in the title data");
    return;
  }
  std::string details;
  const std::string& text = it->second;
  for (size_t i = 0; i < text.size(); ++i) {
    // On the last character compare sees a single letter, so the pair test needs no bound of its
    // own.
    if (text.compare(i, 2, "NL") == 0) {
      details += '\n';
      ++i;
    } else if (text[i] != '\r') {
      details += text[i];
    }
  }
  Player().newVersionDetails = details;
}

void PlayFab_Login_Script::ReceivePrices() {
  backend::BackendClient* client = Client();
  if (!LoggedIn()) return;
  client->GetTitleData(
      {},
      Reply<backend::TitleDataResult>(
          [](PlayFab_Login_Script& s, const backend::TitleDataResult& r) { s.OnPrices(r); }),
      OnPlayFabError);
}

// Stores the text as received, without checking its form; if the key is missing the former prices
// stay.
void PlayFab_Login_Script::OnPrices(const backend::TitleDataResult& result) {
  auto it = result.data.find("Prices");
  if (it == result.data.end()) {
    Log::Warning("no key named Prices in the title data");
    return;
  }
  Player().shopPrices = it->second;
  Log::Info("Prices received");
}

void PlayFab_Login_Script::RetryReceivePrices() {
  ReceivePrices();
}

// Runs the same two requests as a login does, so the version state, the title keys and the prices
// are refreshed together.
void PlayFab_Login_Script::CheckServerForMails() {
  ReceiveGameVersionNumber();
  ReceivePrices();
}

// ---------------------------------------------------------------------------------------------
// Server time

void PlayFab_Login_Script::UpdateServerTime() {
  // Needs a client but no login, unlike the uploads below.
  backend::BackendClient* client = Client();
  if (!client) {
    Log::Warning("PlayFab: no backend client, no server time");
    return;
  }
  client->GetTime(
      Reply<backend::ServerTimeResult>(
          [](PlayFab_Login_Script& s, const backend::ServerTimeResult& r) { s.OnServerTime(r); }),
      OnPlayFabError);
}

void PlayFab_Login_Script::OnServerTime(const backend::ServerTimeResult& result) {
  GameTimer_Script* timer = GameTimer_Script::instance;
  if (!timer) return;  // nobody keeps the time
  timer->serverTime = result.time;
  Log::Info("Server Time: " + UniversalSortable(result.time));
  // Raised after serverTime is written, so whoever sees the flag finds the new time in place.
  timer->serverTimeUpdated = true;
}

// ---------------------------------------------------------------------------------------------
// Uploads

void PlayFab_Login_Script::UpdateDisplayname() {
  backend::BackendClient* client = Client();
  if (!LoggedIn()) {
    Log::Info(notLoggedIn);
    return;
  }
  // Uploads once: a changed name is sent only after nameUploaded has been cleared. The reply sets
  // the flag, so a failed upload is tried again at the next login.
  if (Player().nameUploaded) return;
  client->UpdateUserTitleDisplayName(
      Player().playerName.value_or(""),
      [](const backend::UpdateDisplayNameResult&) {
        Log::Info("Displayname Updated!");
        Player().nameUploaded = true;
      },
      OnPlayFabError);
}

void PlayFab_Login_Script::UpdateProfilePic(const std::string& ppString) {
  backend::BackendClient* client = Client();
  if (!LoggedIn()) {
    Log::Info(notLoggedIn);
    return;
  }
  // The same rule as for the name: a new ppString is ignored while this flag is set.
  if (Player().profilePicUpdated) return;
  client->UpdateUserData(
      {{"ProfilePic", ppString}}, backend::UserDataPermission::Public,
      [](const backend::UpdateUserDataResult&) {
        Player().profilePicUpdated = true;
        Log::Info("Profile Pic Updated");
      },
      OnPlayFabError);
}

// Readers must go by position: 120 goals, 30 snowy goals, 2 gold trophies and 5 gold medals give
// "120,30,2,5".
std::string PlayFab_Login_Script::BuildAchievementsString(const GameData& data) {
  return std::to_string(data.totalGoals) + "," + std::to_string(data.snowyTotalGoals) + "," +
         std::to_string(data.goldTrophies) + "," + std::to_string(data.goldMedals);
}

void PlayFab_Login_Script::UpdateAchievements() {
  backend::BackendClient* client = Client();
  if (!LoggedIn()) {
    Log::Info("PlayFab not logged in, achievements not uploaded");
    return;
  }
  std::string achievements = BuildAchievementsString(Player());
  // Written to the record before the reply, so it holds the newest values even if the upload
  // fails; achievementsUpdated follows on success alone. No flag blocks a repeat, so each call
  // made while logged in uploads.
  Player().achievementsString = achievements;
  client->UpdateUserData(
      {{"Achievements", achievements}}, backend::UserDataPermission::Public,
      [](const backend::UpdateUserDataResult&) {
        Player().achievementsUpdated = true;
        Log::Info("Achievements Updated");
      },
      OnPlayFabError);
}

void PlayFab_Login_Script::UpdateTeamFormation(const std::string& formation) {
  backend::BackendClient* client = Client();
  if (!LoggedIn()) {
    Log::Info("PlayFab not logged in, team formation not uploaded");
    return;
  }
  client->UpdateUserData(
      {{"TeamFormation", formation}}, backend::UserDataPermission::Public,
      [](const backend::UpdateUserDataResult&) { Log::Info("Team Formation Updated"); },
      OnPlayFabError);
}

void PlayFab_Login_Script::SetupPlayerPrefs() {
  // First run: writes all 21 keys without looking, replacing what the preferences file may hold.
  if (!Player().playerPrefsSet) {
    for (const char* key : kMailTextKeys) PlayerPrefs::SetString(key, "");
    for (const char* key : kMailVisitedKeys) PlayerPrefs::SetInt(key, 1);
    PlayerPrefs::SetInt("MailCount", 0);
    Player().playerPrefsSet = true;
    Log::Info("player prefs created");
    return;
  }
  // The flag lives in the save record, the keys in prefs.json: a preferences file lost (or set
  // aside as damaged) leaves the flag set, so each missing key is made again. Keys present keep
  // the mailbox's values.
  int made = 0;
  const auto missing = [&made](const char* key) {
    const bool absent = !PlayerPrefs::HasKey(key);
    // Adds 1 for a key that is absent, so a run with nothing to make logs nothing below.
    made += absent;
    return absent;
  };
  for (const char* key : kMailTextKeys)
    if (missing(key)) PlayerPrefs::SetString(key, "");
  for (const char* key : kMailVisitedKeys)
    if (missing(key)) PlayerPrefs::SetInt(key, 1);
  if (missing("MailCount")) PlayerPrefs::SetInt("MailCount", 0);
  if (made > 0) Log::Info("player prefs recreated (missing keys: " + std::to_string(made) + ")");
}
