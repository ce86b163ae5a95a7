#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/backend/BackendClock.h"
#include "services/backend/BackendTypes.h"

namespace backend {

struct BackendOptions {
  BackendOptions() = default;
  BackendOptions(std::string path, std::filesystem::path seed = {},
                 std::optional<engine::DateTime> clock = std::nullopt)
      : databasePath(std::move(path)), seedFolder(std::move(seed)), fixedClock(clock) {}

  // A file path, or ":memory:" for a private database (tests).
  std::string databasePath = ":memory:";
  // Folder of title-data.json and service.json; empty: nothing is seeded.
  std::filesystem::path seedFolder;
  // Start with the service's clock fixed at this time (tests), before any period is set up.
  std::optional<engine::DateTime> fixedClock;
};

// Where the seed files live: backend/ of the game's data folder (data/backend/ unless VELKARA_DATA
// names another).
std::filesystem::path DefaultSeedFolder();

// The game backend itself, on SQLite: accounts, title data, user data, statistics with their
// periods, currencies and server scripts. Synchronous; the embedded client queues its calls and
// the administration command uses it directly. Periods roll over lazily: every call first
// closes the periods whose reset time the service's clock has passed.
class BackendService {
 public:
  explicit BackendService(BackendOptions options);
  ~BackendService();
  BackendService(const BackendService&) = delete;
  BackendService& operator=(const BackendService&) = delete;

  BackendClock& Clock() { return clock_; }

  // ---- Client calls; `caller` is the logged-in player's id. ----
  Outcome<LoginResult> LoginWithCustomId(std::string_view customId, bool createAccount);
  Outcome<TitleDataResult> GetTitleData(const std::vector<std::string>& keys);
  Outcome<ServerTimeResult> GetTime();
  Outcome<UpdateDisplayNameResult> UpdateUserTitleDisplayName(const std::string& caller,
                                                              const std::string& displayName);
  Outcome<UpdateUserDataResult> UpdateUserData(const std::string& caller,
                                               const std::map<std::string, std::string>& data,
                                               std::optional<UserDataPermission> permission);
  Outcome<UserDataResult> GetUserData(const std::string& caller, const std::string& target,
                                      const std::vector<std::string>& keys);
  Outcome<UserDataResult> GetUserReadOnlyData(const std::string& caller, const std::string& target,
                                              const std::vector<std::string>& keys);
  Outcome<LeaderboardResult> GetLeaderboard(const std::string& caller,
                                            const LeaderboardRequest& request);
  Outcome<UpdateStatisticsResult> UpdatePlayerStatistics(
      const std::string& caller, const std::vector<StatisticUpdate>& statistics);
  Outcome<InventoryResult> GetUserInventory(const std::string& caller);
  Outcome<SubtractCurrencyResult> SubtractUserVirtualCurrency(const std::string& caller,
                                                              const std::string& code, int amount);
  Outcome<ScriptResult> ExecuteCloudScript(const std::string& caller,
                                           const std::string& functionName,
                                           const engine::Json& parameter);
  Outcome<AccountInfoResult> GetAccountInfo(const std::string& caller, const std::string& target);

  // ---- Administration (the admin command, tests, benchmarks). ----
  struct PlayerSummary {
    std::string playFabId;
    std::optional<std::string> displayName;
    engine::DateTime created;
    std::optional<engine::DateTime> lastLogin;
    bool canLogIn = false;  // false for seeded players, who have no credential
    std::map<std::string, int> currencies;
  };
  struct PlayerDetails {
    PlayerSummary summary;
    std::map<std::string, UserDataRecord> userData;
    std::map<std::string, std::string> readOnlyData;
    std::map<std::string, int> statistics;  // current period values
  };
  struct PeriodInfo {
    std::string statisticName;
    std::string period;  // "day", "week", "never"
    int version = 0;
    std::optional<engine::DateTime> nextReset;
    int entries = 0;
  };
  struct SeedOptions {
    int count = 0;
    uint64_t randomSeed = 1;
    std::vector<std::string> firstNames;
    std::vector<std::string> lastNames;
    // Inclusive ranges of the seeded scores.
    int minDailyGoals = 3, maxDailyGoals = 25;
    int minDailyBreaks = 5, maxDailyBreaks = 120;
    int minWeeklyMeters = 500, maxWeeklyMeters = 40000;
  };

  int PlayerCount();
  std::vector<PlayerSummary> ListPlayers(int limit, int offset);
  Outcome<PlayerDetails> GetPlayerDetails(const std::string& playFabId);
  std::map<std::string, std::string> AllTitleData();
  Outcome<bool> SetTitleData(const std::string& key, const std::string& value);
  Outcome<bool> RemoveTitleData(const std::string& key);
  // Creates players without a login; returns their ids.
  Outcome<std::vector<std::string>> SeedPlayers(const SeedOptions& options);
  std::vector<PeriodInfo> ListPeriods();
  // Closes the statistic's current period at once, as a reset would (archive, prizes, version).
  Outcome<PeriodInfo> RollPeriodNow(const std::string& statisticName);
  // Adds to a balance; returns the new balance.
  Outcome<int> GrantCurrency(const std::string& playFabId, const std::string& code, int amount);
  // Gives the ban token, which the game turns into a ban at its next login.
  Outcome<int> Ban(const std::string& playFabId);
  // Writes a current-period value as the service would from a submission (tests, benchmarks).
  Outcome<bool> SetStatistic(const std::string& playFabId, const std::string& statisticName,
                             int value);

  int ReportThreshold() const;
  // Title-data keys whose values are secrets taken from settings (the giveaway access code).
  std::vector<std::string> SecretTitleKeys() const;

  struct Impl;

 private:
  // Title data; a client's read closes the periods that are due first, the operator's does not.
  Outcome<TitleDataResult> ReadTitleData(const std::vector<std::string>& keys,
                                         bool closeDuePeriods);
  BackendClock clock_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace backend
