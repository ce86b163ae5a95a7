// The backend connection's boards, prize and ban tokens, and report-score operations.
#include "core/GameTimer_Script.h"
#include "core/PlayFab_Login_Script.h"
#include "core/PlayFab_Login_ScriptShared.h"
#include "core/SaveSystem.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "services/backend/BackendClient.h"

using engine::Log;
using engine::PlayerPrefs;
using Board = PlayFab_Login_Script::Board;

namespace {

// The clock keeper, when a server time has arrived since it last asked for one.
const GameTimer_Script* ServerTimeKeeper() {
  const GameTimer_Script* timer = GameTimer_Script::instance;
  // Null stands for "time unknown": ImplementBan and CheckBanLift both leave the save record
  // untouched on it.
  return timer && timer->serverTimeUpdated ? timer : nullptr;
}

// Score and version are member pointers, not addresses, so each use reaches the save record
// current at that moment. The Board constants live as long as the process, which lets CheckBoard
// keep a pointer to one until its reply.
const Board kDailyGoal{"DailyGoalScores", &GameData::dailyGoal, &GameData::dailyLeaderboardVersion,
                       "DGAlert"};
const Board kDailyBreaks{"DailyBreaksScores", &GameData::brokenObs, &GameData::dailyBreakLBVersion,
                         "DBAlert"};
const Board kWeeklyMeters{"WeeklyMetersScores", &GameData::weeklyMetersScore,
                          &GameData::weeklyMetersLBVersion, "WMAlert"};
// The null score selects reportScore in the connection, skips the ban test in SendBoard and makes
// a new period call ResetMyBanScore. The null alert key means no preference is written.
const Board kReports{"Reported", nullptr, &GameData::reportsLBVersion, nullptr};

// Prize codes with their places: a balance of 3 or more is first place, 2 second, 1 third.
struct PrizeCode {
  const char* code;
  // Indexed by place, 0 for first to 2 for third, the same ids the handlers pass to
  // ConvertVirtualCurrency.
  void (PlayFab_Login_Script::*handlers[3])(const backend::SubtractCurrencyResult&);
};
// A handler's name does not always follow its code: the "WM" row uses the OnM... handlers, and
// OnDSSubtracted belongs to "DG", not to the ban token "DS".
const PrizeCode kPrizeCodes[] = {
    {"DG",
     {&PlayFab_Login_Script::OnDGSubtracted, &PlayFab_Login_Script::OnDSSubtracted,
      &PlayFab_Login_Script::OnDBSubtracted}},
    {"WG",
     {&PlayFab_Login_Script::OnWGSubtracted, &PlayFab_Login_Script::OnWSSubtracted,
      &PlayFab_Login_Script::OnWBSubtracted}},
    {"BG",
     {&PlayFab_Login_Script::OnBGSubtracted, &PlayFab_Login_Script::OnBSSubtracted,
      &PlayFab_Login_Script::OnBBSubtracted}},
    {"WM",
     {&PlayFab_Login_Script::OnMGSubtracted, &PlayFab_Login_Script::OnMSSubtracted,
      &PlayFab_Login_Script::OnMBSubtracted}},
};
// Kept out of the prize table so that OnInventory does not subtract it on sight: the token stays
// on the server until CheckBanLift consumes it.
constexpr const char* kBanCode = "DS";

}  // namespace

// ---------------------------------------------------------------------------------------------
// Boards

void PlayFab_Login_Script::UpdateDailyGoalLeaderboard() {
  CheckBoard(kDailyGoal);
}
void PlayFab_Login_Script::UpdateDailyBreaksLeaderboard() {
  CheckBoard(kDailyBreaks);
}
void PlayFab_Login_Script::UpdateWeeklyMetersLeaderboard() {
  CheckBoard(kWeeklyMeters);
}
void PlayFab_Login_Script::UpdateReportsLeaderboard() {
  CheckBoard(kReports);
}
// Submits the stored score without asking for the board's version first;
// UpdateDailyGoalLeaderboard is the route that makes the period check.
void PlayFab_Login_Script::SendDailyGoalLeaderboard() {
  SendBoard(kDailyGoal);
}
void PlayFab_Login_Script::SendDailyBreaksLeaderboard() {
  SendBoard(kDailyBreaks);
}
void PlayFab_Login_Script::SendWeeklyMetersLeaderboard() {
  SendBoard(kWeeklyMeters);
}
void PlayFab_Login_Script::SendReportsLeaderboard() {
  SendBoard(kReports);
}

// First half of a board update: asks for the board and returns. The reply continues in
// OnBoardRead, which settles the period and then calls SendBoard.
void PlayFab_Login_Script::CheckBoard(const Board& board) {
  backend::BackendClient* client = Client();
  if (!LoggedIn()) {
    Log::Info(notLoggedIn);
    return;
  }
  // Two rows are enough to learn the period version; the score waits for it, so a total of a
  // period that has ended is never submitted to the next one.
  const Board* b = &board;
  // The lambda runs after this call has returned, so it holds a pointer to the board. The board
  // passed in must therefore outlive the request, as the file's constants do; a temporary one
  // would dangle.
  client->GetLeaderboard({board.statistic, 0, 2, {}},
                         Reply<backend::LeaderboardResult>(
                             [b](PlayFab_Login_Script& s, const backend::LeaderboardResult& r) {
                               s.OnBoardRead(*b, r);
                             }),
                         OnPlayFabError);
}

void PlayFab_Login_Script::OnBoardRead(const Board& board,
                                       const backend::LeaderboardResult& result) {
  // A reference into the current record, so the assignment below updates the save data directly.
  int& version = Player().*board.version;
  const std::string name = board.statistic;
  // Any difference counts as a new period, whether the server's number is higher or lower.
  if (result.version == version) {
    Log::Info(name + ": local version matches the board's version " + std::to_string(version));
  } else {
    // The old total belongs to the ended period and is dropped before anything is sent. With local
    // version 4, score 7 and a server version of 5, the score becomes 0, the version 5 and the
    // alert preference 1; SendBoard then finds 0 and submits nothing.
    if (board.score)
      Player().*board.score = 0;
    else
      reportScore = 0;
    version = result.version;
    if (board.alertKey) PlayerPrefs::SetInt(board.alertKey, 1);
    Log::Info(name + ": local version updated to " + std::to_string(version));
    // The report score also has a server side, so zeroing the local copy is not enough; a script
    // call asks the server to reset it too.
    if (!board.score) ResetMyBanScore();
  }
  SendBoard(board);
}

void PlayFab_Login_Script::SendBoard(const Board& board) {
  // Read now, at reply time: the results scene adds the run's goals just after its calls.
  const int score = board.score ? Player().*board.score : reportScore;
  // Also the normal end of a check that has just found a new period, since the score was set to 0
  // there.
  if (score <= 0) {
    Log::Info("the score must be more than zero to be sent.");
    return;
  }
  // The ban holds back the three play scores. The report score has a null score pointer and is
  // still submitted while the player is banned.
  if (board.score && Player().reported) {
    Log::Info("you are ban for now!");
    return;
  }
  backend::BackendClient* client = Client();
  if (!LoggedIn()) {
    Log::Info(notLoggedIn);
    return;
  }
  const std::string name = board.statistic;
  // The success callback touches no member and owns copies of name and score, so it needs no Reply
  // wrapper and can run after the connection object is gone.
  client->UpdatePlayerStatistics(
      {{name, score}},
      [name, score](const backend::UpdateStatisticsResult&) {
        Log::Info(name + " submitted: " + std::to_string(score));
      },
      OnPlayFabError);
}

// ---------------------------------------------------------------------------------------------
// Prize and ban tokens

void PlayFab_Login_Script::RequestPlayerInventory() {
  backend::BackendClient* client = Client();
  if (!client) {
    Log::Warning("PlayFab: no backend client, no inventory");
    return;
  }
  client->GetUserInventory(
      Reply<backend::InventoryResult>(
          [](PlayFab_Login_Script& s, const backend::InventoryResult& r) { s.OnInventory(r); }),
      OnPlayFabError);
}

// Starts the subtractions but grants no prize itself: that happens in each subtraction's reply,
// once the server has taken the tokens. With "DG" at 2 and "WM" at 5, two requests go out, for
// second place in daily goals and first place in weekly meters.
void PlayFab_Login_Script::OnInventory(const backend::InventoryResult& result) {
  Log::Info("Inventory recieved");
  // A code absent from the reply counts as a balance of 0.
  auto balanceOf = [&result](const char* code) {
    auto it = result.virtualCurrency.find(code);
    return it == result.virtualCurrency.end() ? 0 : it->second;
  };
  int items = 0;
  for (const PrizeCode& prize : kPrizeCodes) {
    int balance = balanceOf(prize.code);
    if (balance >= 1) {
      // The whole balance goes in one request because the amount decides the place; subtracting
      // token by token would give third place each time.
      ConsumeVirtualCurrency(prize.code, balance);
      ++items;
    }
  }
  const int banTokens = balanceOf(kBanCode);
  // The token is still there on later reads while the ban runs; ImplementBan ignores it once
  // reported is set, so one ban is not counted again at every read.
  if (banTokens >= 1) ImplementBan();
  banVC = banTokens;
  // Tells a banVC of 0 that was really read from the initial 0; CheckBanLift relies on the
  // difference.
  inventoryRead_ = true;
  if (items >= 1)
    Log::Info("Inventory Items: " + std::to_string(items));
  else
    Log::Info("No item in the inventory");
}

void PlayFab_Login_Script::ConsumeVirtualCurrency(const std::string& currencyName, int amnt) {
  backend::BackendClient* client = Client();
  if (!LoggedIn()) {
    Log::Info("Not Logged In");
    return;
  }
  // Nothing subtracted is nothing earned: no prize, and no ban lift while the token stays.
  if (amnt < 1) {
    Log::Warning("PlayFab: no " + currencyName + " tokens to subtract");
    return;
  }
  // The handler is chosen from the requested amount before sending and carried in the reply, so
  // the place does not depend on what the result contains.
  void (PlayFab_Login_Script::*handler)(const backend::SubtractCurrencyResult&) = nullptr;
  if (currencyName == kBanCode) {
    handler = &PlayFab_Login_Script::OnReportTokenSubtracted;
  } else {
    // The place index is 3 - amnt: 2 tokens give index 1, second place, and 1 token gives index 2,
    // third place. The test for amounts below 1 above also keeps this index inside the array, as 0
    // would give 3.
    for (const PrizeCode& prize : kPrizeCodes) {
      // Balances above 3 are first place too, so tokens beyond the usual grant are neither
      // lost nor left on the server for ever.
      if (currencyName == prize.code) handler = prize.handlers[amnt >= 3 ? 0 : 3 - amnt];
    }
  }
  // Must come before the request: an unknown code would otherwise lose its tokens with nothing
  // given in return.
  if (!handler) {
    Log::Warning("PlayFab: no prize for the currency " + currencyName);
    return;
  }
  // If the request fails, no handler runs and nothing is granted; tokens still on the server show
  // up again in the next inventory read.
  client->SubtractUserVirtualCurrency(
      currencyName, amnt,
      Reply<backend::SubtractCurrencyResult>(
          [handler](PlayFab_Login_Script& s, const backend::SubtractCurrencyResult& r) {
            (s.*handler)(r);
          }),
      OnPlayFabError);
}

namespace {
// The change is negated for the log, so a balanceChange of -3 prints as 3.
void LogSubtracted(const backend::SubtractCurrencyResult& result, const char* place) {
  Log::Info(result.virtualCurrency + " token subtracted (" + std::to_string(-result.balanceChange) +
            "), " + place);
}
}  // namespace

// Like the other place handlers, runs when the tokens are already gone from the server, so the
// local record is then the one place the prize exists. ConvertVirtualCurrency therefore saves at
// once.
void PlayFab_Login_Script::OnDGSubtracted(const backend::SubtractCurrencyResult& r) {
  LogSubtracted(r, "daily goals first place");
  ConvertVirtualCurrency("DailyG", 0);
}
void PlayFab_Login_Script::OnDSSubtracted(const backend::SubtractCurrencyResult& r) {
  LogSubtracted(r, "daily goals second place");
  ConvertVirtualCurrency("DailyG", 1);
}
void PlayFab_Login_Script::OnDBSubtracted(const backend::SubtractCurrencyResult& r) {
  LogSubtracted(r, "daily goals third place");
  ConvertVirtualCurrency("DailyG", 2);
}
void PlayFab_Login_Script::OnWGSubtracted(const backend::SubtractCurrencyResult& r) {
  LogSubtracted(r, "weekly goals first place");
  ConvertVirtualCurrency("WeeklyG", 0);
}
void PlayFab_Login_Script::OnWSSubtracted(const backend::SubtractCurrencyResult& r) {
  LogSubtracted(r, "weekly goals second place");
  ConvertVirtualCurrency("WeeklyG", 1);
}
void PlayFab_Login_Script::OnWBSubtracted(const backend::SubtractCurrencyResult& r) {
  LogSubtracted(r, "weekly goals third place");
  ConvertVirtualCurrency("WeeklyG", 2);
}
void PlayFab_Login_Script::OnBGSubtracted(const backend::SubtractCurrencyResult& r) {
  LogSubtracted(r, "daily breaks first place");
  ConvertVirtualCurrency("DailyB", 0);
}
void PlayFab_Login_Script::OnBSSubtracted(const backend::SubtractCurrencyResult& r) {
  LogSubtracted(r, "daily breaks second place");
  ConvertVirtualCurrency("DailyB", 1);
}
void PlayFab_Login_Script::OnBBSubtracted(const backend::SubtractCurrencyResult& r) {
  LogSubtracted(r, "daily breaks third place");
  ConvertVirtualCurrency("DailyB", 2);
}
void PlayFab_Login_Script::OnMGSubtracted(const backend::SubtractCurrencyResult& r) {
  LogSubtracted(r, "weekly meters first place");
  ConvertVirtualCurrency("WeeklyM", 0);
}
void PlayFab_Login_Script::OnMSSubtracted(const backend::SubtractCurrencyResult& r) {
  LogSubtracted(r, "weekly meters second place");
  ConvertVirtualCurrency("WeeklyM", 1);
}
void PlayFab_Login_Script::OnMBSubtracted(const backend::SubtractCurrencyResult& r) {
  LogSubtracted(r, "weekly meters third place");
  ConvertVirtualCurrency("WeeklyM", 2);
}

// Lifts the ban, either as the reply to a "DS" subtraction or called directly by CheckBanLift when
// no token is left; the result is not used. The reports count stays, so the next ban is chosen
// from a higher step of BanDays.
void PlayFab_Login_Script::OnReportTokenSubtracted(const backend::SubtractCurrencyResult&) {
  Log::Info("Report Token subtracted");
  Player().reported = false;
  PlayerPrefs::SetInt("BanLiftSafety", 1);
}

// Marks the prize and counts the trophy. The prize entry is a flag set to 1 while the trophy entry
// adds up, so two first places before the flag is cleared leave a prize of 1 but two more
// trophies.
void PlayFab_Login_Script::ConvertVirtualCurrency(const std::string& type, int id) {
  GameData& d = Player();
  std::vector<int>* prize = nullptr;
  std::vector<int>* trophies = nullptr;
  const char* label = nullptr;
  if (type == "DailyG") {
    prize = &d.dailyGoalPrize, trophies = &d.dailyGoalTrophies, label = "Daily Prizes: ";
  } else if (type == "WeeklyG") {
    prize = &d.weeklyGoalPrize, trophies = &d.weeklyGoalTrophies, label = "Weekly Prizes: ";
  } else if (type == "DailyB") {
    prize = &d.dailyBreaksPrize, trophies = &d.dailyBreaksTrophies, label = "Daily Breaks Prizes: ";
  } else if (type == "WeeklyM") {
    prize = &d.weeklyMetersPrize, trophies = &d.weeklyMetersTrophies,
    label = "Weekly Meters Prizes: ";
  }
  // Guards the indexing below for an unknown type or place. Both vectors must already hold three
  // entries, as their size is not tested.
  if (!prize || id < 0 || id > 2) {
    Log::Warning("PlayFab: no prize of type " + type + " for place " + std::to_string(id));
    return;
  }
  (*prize)[id] = 1;
  (*trophies)[id] += 1;
  Log::Info(std::string(label) + std::to_string((*prize)[0]) + " - " + std::to_string((*prize)[1]) +
            " - " + std::to_string((*prize)[2]));
  // The save runs first and is waited for; IsInvoking is consulted when it fails. One pending
  // retry is enough for several prizes, since each attempt saves the whole game.
  if (!SaveSystem::SaveTheGame().Wait() && !IsInvoking("SavePrizeUntilWritten"))
    SavePrizeUntilWritten();
}

void PlayFab_Login_Script::SavePrizeUntilWritten() {
  Log::Warning("PlayFab: a prize from the server is not saved yet; saving again in " +
               std::to_string(static_cast<int>(prizeSaveRetrySeconds)) + " s");
  // The name must match the one ConvertVirtualCurrency passes to IsInvoking, or a second retry
  // chain could start beside this one. A failed attempt schedules the next through Invoke, so the
  // repeats do not nest on the stack, and there is no limit on their number.
  Invoke(
      "SavePrizeUntilWritten",
      [this] {
        if (SaveSystem::SaveTheGame().Wait()) {
          Log::Info("PlayFab: the prize from the server is saved");
        } else {
          SavePrizeUntilWritten();
        }
      },
      prizeSaveRetrySeconds);
}

// Expects the count with the new ban already included; anything below 1 is treated as a first ban.
int PlayFab_Login_Script::BanDays(int reportsCount) {
  if (reportsCount <= 1) return 1;
  if (reportsCount == 2) return 2;
  if (reportsCount == 3) return 5;
  if (reportsCount == 4) return 10;
  return 20;
}

void PlayFab_Login_Script::ImplementBan() {
  GameData& d = Player();
  // A running ban is neither extended nor counted again.
  if (d.reported) {
    Log::Info("Already Banned");
    return;
  }
  const GameTimer_Script* timer = ServerTimeKeeper();
  // Leaving before any change matters: raising reports without a lift time would lengthen the next
  // ban for nothing. The token is not consumed, so a later inventory read can apply the ban.
  if (!timer) {
    Log::Info("no server time yet, the ban waits for the next login");
    return;
  }
  // Raised before BanDays is called: a player with 2 earlier bans goes to 3 and gets 5 days.
  d.reports += 1;
  d.reported = true;
  // Based on server time, the same clock CheckBanLift compares with, so changing the device's
  // clock does not shorten the ban.
  d.banLiftTime = timer->serverTime.AddDays(BanDays(d.reports));
  Log::Info("You got banned. Reports count: " + std::to_string(d.reports) + " - ban lifts at " +
            d.banLiftTime.ToIso8601());
}

void PlayFab_Login_Script::CheckBanLift() {
  GameData& d = Player();
  if (!d.reported) return;
  const GameTimer_Script* timer = ServerTimeKeeper();
  // A lift time equal to the server time already counts as passed.
  if (!timer || d.banLiftTime > timer->serverTime) return;
  // Before this process has read the inventory the token count is unknown; a subtraction of 0
  // would lift the ban while the token stays. The next menu start tries again.
  if (!inventoryRead_) {
    Log::Info("ban lift waits for the inventory read");
    return;
  }
  if (banVC > 0) {
    // The ban is not lifted here but in the subtraction's reply; if the request fails, reported
    // stays true and a later call can try again.
    ConsumeVirtualCurrency(kBanCode, banVC);
    return;
  }
  // The inventory holds no ban token any more: nothing is left to subtract.
  OnReportTokenSubtracted({kBanCode, 0, 0});
}

// ---------------------------------------------------------------------------------------------
// Report score

void PlayFab_Login_Script::GetProfileScore() {
  backend::BackendClient* client = Client();
  if (!LoggedIn()) {
    Log::Info(notLoggedIn);
    return;
  }
  // One reply serves both values: OnReadOnlyData logs "ProfileScore" and stores "Reports".
  client->GetUserReadOnlyData(
      client->LoggedInPlayerId(), {},
      Reply<backend::UserDataResult>(
          [](PlayFab_Login_Script& s, const backend::UserDataResult& r) { s.OnReadOnlyData(r); }),
      OnPlayFabError);
}

void PlayFab_Login_Script::GetMyReportScore() {
  GetProfileScore();
}

void PlayFab_Login_Script::OnReadOnlyData(const backend::UserDataResult& result) {
  if (result.data.empty()) {
    Log::Info("data is null");
    return;
  }
  // Only logged; a missing profile score does not stop the reading of "Reports" below.
  auto profile = result.data.find("ProfileScore");
  if (profile != result.data.end())
    Log::Info("Your Profile Score: " + profile->second.value);
  else
    Log::Info("no such key in the data");
  auto reports = result.data.find("Reports");
  if (reports == result.data.end()) {
    Log::Info("no such key in the data");
    return;
  }
  // Text that does not parse leaves reportScore as it was and starts no board update.
  std::optional<int> value = ParseServerInteger(reports->second.value);
  if (!value) {
    Log::Warning("Reports is not a whole number: \"" + reports->second.value + "\"");
    return;
  }
  reportScore = *value;
  Log::Info("your report score: " + std::to_string(reportScore));
  // Goes through the period check, so if the board has moved to a new period, OnBoardRead sets the
  // value just stored back to 0 instead of submitting it.
  UpdateReportsLeaderboard();
}

// Shared path of the three script operations: tests the login, sends, and logs the outcome. The
// callbacks own copies of their texts and use no member, so they are not bound through Reply.
void PlayFab_Login_Script::RunOwnScript(const std::string& function, engine::Json parameter,
                                        const std::string& successText,
                                        const std::string& errorText) {
  backend::BackendClient* client = Client();
  if (!LoggedIn()) {
    Log::Info(notLoggedIn);
    return;
  }
  client->ExecuteCloudScript(
      function, parameter,
      [successText](const backend::ScriptResult& r) {
        Log::Info(successText + engine::DumpJson(r.functionResult));
      },
      [errorText](const backend::BackendError& e) { Log::Error(errorText + e.report); });
}

void PlayFab_Login_Script::RatePlayersProfile(const std::string& playfabID, int score) {
  RunOwnScript("addScoreToPlayer", {{"targetPlayerId", playfabID}, {"score", score}},
               "Score submitted successfully: ", "Error submitting score: ");
}

void PlayFab_Login_Script::ResetMyProfileScore() {
  // The id is needed before RunOwnScript makes its login test, so a null client is handled here;
  // the empty id is then not sent, because RunOwnScript logs and returns.
  std::string own = Client() ? Client()->LoggedInPlayerId() : std::string();
  RunOwnScript("resetProfileScore", {{"targetPlayerId", own}},
               "Score reset successful: ", "Error resetting score: ");
}

// Asks the server alone; reportScore is not changed here, and OnBoardRead zeroes it itself before
// calling this.
void PlayFab_Login_Script::ResetMyBanScore() {
  std::string own = Client() ? Client()->LoggedInPlayerId() : std::string();
  RunOwnScript("resetReports", {{"targetPlayerId", own}},
               "Report Score Reset: ", "Error resetting report score: ");
}
