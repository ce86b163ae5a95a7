#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "services/backend/BackendTypes.h"

struct GameData;

// The game's one connection to its backend: a persistent object (the first copy survives scene
// loads, a later copy destroys itself in Awake), reached through `instance`, which is null while
// no connection exists. It logs in with the device id, runs the requests that follow a login,
// copies the server configuration into the save records, hands the server time to the clock
// keeper, uploads the name, profile picture and achievements, keeps the three board scores in
// step with their periods, and turns the prize and ban tokens of the inventory into prizes and
// bans.
//
// Every request returns at once; its reply runs later, on the main thread, in no fixed order,
// and writes into the save records current at that moment without saving them (a prize alone
// saves). Without a backend client or a login the operations log and send nothing.
class PlayFab_Login_Script : public engine::Component {
 public:
  static inline PlayFab_Login_Script* instance = nullptr;

  static constexpr float setupPlayerPrefsDelay = 0.5f;  // s after the start
  static constexpr float loginDelay = 1.0f;             // s after the start
  static constexpr float loginRetryStep = 2.0f;         // s; a retry waits two steps
  static constexpr float reloginDelay = 5.0f;           // s, RestablishPlafabLogin
  static constexpr const char* notLoggedIn = "PlayFab not logged in";
  static constexpr const char* specialUserMessage = "اکانت توسعه دهنده بازی";

  int banVC = 0;           // ban tokens ("DS") of the last inventory read of this process
  int reportScore = 0;     // value of the "Reported" statistic operations
  bool saving = false;     // a cloud upload is under way (the save store sets and clears it)
  int currentVersion = 0;  // this build's version, given by the start scene
  int newestVersion = 0;   // the last "GameVersionNumber" read
  std::string localImagePath_A, localImagePath_B, localImagePath_C, localImagePath_D;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // ---- Login ----
  // Sends a login with the device id. A login already on its way is not doubled.
  void LoginToPlayFab();
  // Routine for the caller's own component (the leaderboards scene): 5 s later, logs in again
  // when the client is still logged out and a connection exists.
  static engine::Routine RestablishPlafabLogin();
  // The retry after a failed login: 2 s, 2 s, then a login. Real time, so a paused game does not
  // hold it; one retry waits at a time.
  engine::Routine LoginRetry();
  void OnLoginSuccess(const backend::LoginResult& result);
  void OnLoginError(const backend::BackendError& error);
  bool IsLoginInFlight() const { return loginInFlight_; }
  bool IsRetryWaiting() const { return retryWaiting_; }

  // ---- Configuration and time ----
  void ReceiveGameVersionNumber();
  void ReceiveNewVersionDetails();
  void ReceivePrices();
  void RetryReceivePrices();  // the shop, when its stored price list is unusable
  void CheckServerForMails();
  // No login test: the clock keeper also calls it every 300 s.
  void UpdateServerTime();
  // A whole decimal number sent by the server ("GameVersionNumber", "Reports"); surrounding
  // blanks allowed; nullopt for anything else, which callers treat as a missing key.
  static std::optional<int> ParseServerInteger(std::string_view text);

  // ---- Uploads ----
  void UpdateDisplayname();
  void UpdateProfilePic(const std::string& ppString);
  // Builds GameData.achievementsString and uploads it; the caller tests achievementsUpdated.
  void UpdateAchievements();
  static std::string BuildAchievementsString(const GameData& data);
  // The squad as its team formation string, public beside the picture: other players' match
  // making draws its rivals' squads from it.
  void UpdateTeamFormation(const std::string& formation);
  // The mailbox preference keys: all of them once per save record, and afterwards each one the
  // preferences file has lost.
  void SetupPlayerPrefs();

  // ---- Boards ----
  // Period check of one board, then (at reply time) the submission of its local score.
  void UpdateDailyGoalLeaderboard();
  void UpdateDailyBreaksLeaderboard();
  void UpdateWeeklyMetersLeaderboard();
  void UpdateReportsLeaderboard();
  void SendDailyGoalLeaderboard();
  void SendDailyBreaksLeaderboard();
  void SendWeeklyMetersLeaderboard();
  void SendReportsLeaderboard();

  // ---- Prize and ban tokens ----
  void RequestPlayerInventory();
  void ConsumeVirtualCurrency(const std::string& currencyName, int amnt);
  // type "DailyG", "WeeklyG", "DailyB" or "WeeklyM"; id the place 0-2. Saves.
  void ConvertVirtualCurrency(const std::string& type, int id);
  // A prize whose token the server has already taken and whose save failed: saved again every
  // few seconds until the file is written (any other save that succeeds first stores it too).
  void SavePrizeUntilWritten();
  static constexpr float prizeSaveRetrySeconds = 5;
  void ImplementBan();
  // The main menu's start: lifts a ban whose time has passed on server time.
  void CheckBanLift();
  // Whole days of the n-th ban (1, 2, 5, 10, then 20).
  static int BanDays(int reportsCount);
  // Subtraction replies, chosen by code and amount: first, second and third place of each board,
  // and the ban lift.
  void OnDGSubtracted(const backend::SubtractCurrencyResult& result);
  void OnDSSubtracted(const backend::SubtractCurrencyResult& result);  // "DG", second place
  void OnDBSubtracted(const backend::SubtractCurrencyResult& result);
  void OnWGSubtracted(const backend::SubtractCurrencyResult& result);
  void OnWSSubtracted(const backend::SubtractCurrencyResult& result);
  void OnWBSubtracted(const backend::SubtractCurrencyResult& result);
  void OnBGSubtracted(const backend::SubtractCurrencyResult& result);
  void OnBSSubtracted(const backend::SubtractCurrencyResult& result);
  void OnBBSubtracted(const backend::SubtractCurrencyResult& result);
  void OnMGSubtracted(const backend::SubtractCurrencyResult& result);
  void OnMSSubtracted(const backend::SubtractCurrencyResult& result);
  void OnMBSubtracted(const backend::SubtractCurrencyResult& result);
  void OnReportTokenSubtracted(const backend::SubtractCurrencyResult& result);  // "DS"

  // ---- Report score (offered for tools; no screen calls them) ----
  void GetProfileScore();
  void GetMyReportScore();
  void RatePlayersProfile(const std::string& playfabID, int score);
  void ResetMyProfileScore();
  void ResetMyBanScore();

  // Builds the connection object (the start scene holds one).
  static engine::GameObject* CreateObject();

  // One board: its statistic, the local score and period version it keeps in step, and its alert
  // preference key. The report score lives in the connection (score null), with no alert.
  struct Board {
    const char* statistic;
    int GameData::*score;
    int GameData::*version;
    const char* alertKey;
  };

 private:
  void CheckBoard(const Board& board);
  void OnBoardRead(const Board& board, const backend::LeaderboardResult& result);
  void SendBoard(const Board& board);
  void OnInventory(const backend::InventoryResult& result);
  void OnReadOnlyData(const backend::UserDataResult& result);
  void OnTitleData(const backend::TitleDataResult& result);
  void OnNewVersionDetails(const backend::TitleDataResult& result);
  void OnPrices(const backend::TitleDataResult& result);
  void OnServerTime(const backend::ServerTimeResult& result);
  void RunOwnScript(const std::string& function, engine::Json parameter,
                    const std::string& successText, const std::string& errorText);

  // A reply bound to this connection: it runs only while the object lives (a reply that
  // arrives after it is gone is dropped).
  template <class T, class F>
  backend::ResultCallback<T> Reply(F f) {
    engine::Handle<PlayFab_Login_Script> self(this);
    return [self, f](const T& value) {
      if (auto* s = self.get()) f(*s, value);
    };
  }
  // The shared error callback: the service's report, as an error; nothing changes.
  static void OnPlayFabError(const backend::BackendError& error);

  bool loginInFlight_ = false;
  bool retryWaiting_ = false;
  bool inventoryRead_ = false;  // an inventory reply has arrived in this process
};
