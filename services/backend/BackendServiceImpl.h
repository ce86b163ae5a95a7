#pragma once

// Internals of BackendService shared by its source files; not for other modules.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "engine/platform/Log.h"
#include "services/backend/BackendService.h"
#include "services/backend/BackendStatistics.h"
#include "services/backend/SqliteDb.h"

namespace backend {

struct BackendService::Impl {
  Impl(BackendClock& clock, const BackendOptions& options);

  BackendClock& clock;
  SqliteDb db;
  std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> statements;
  std::string credentialSalt;
  // The earliest reset of any statistic, so most calls skip the roll-over query.
  int64_t earliestReset = 0;
  int reportThreshold = 5;
  // Per player: how many keys of user data, and how many bytes of keys and values together
  // (service.json "playerDataLimits"). A board serves a public value only up to its own limit
  // ("boardValueBytes"), so no player can make another's board read large.
  int64_t maxPlayerDataKeys = 50;
  int64_t maxPlayerDataBytes = 1 << 20;
  int64_t maxBoardValueBytes = 4096;
  std::vector<std::string> secretKeys;

  // A prepared statement kept for reuse, ready to bind. Fixed SQL text only.
  SqliteLease Stmt(std::string_view sql);

  int64_t Now() const { return clock.NowTicks(); }

  void CreateSchema();
  void LoadSeed(const std::filesystem::path& folder);
  void EnsureStatistics();

  std::optional<int64_t> PlayerRow(std::string_view playFabId);
  std::string NewPlayerId();
  int64_t CreatePlayer(const std::optional<std::string>& credentialHash,
                       const std::optional<std::string>& displayName);

  // Periods.
  void RollOverDue();
  void ClosePeriod(const StatisticDefinition& statistic, int64_t nowTicks, bool manual);
  void RefreshEarliestReset();
  int StatisticVersion(std::string_view name);

  std::optional<int64_t> StatisticValue(std::string_view name, int64_t player);
  void WriteStatistic(std::string_view name, int64_t player, int64_t value);
  // Orders equal scores by when they were reached; kept in the database so that the game and the
  // administration command, writing to one file, share one order.
  int64_t NextSequence();
  // A submission: the period keeps the best value; the weekly goals follow the daily ones.
  void SubmitStatistic(const StatisticDefinition& statistic, int64_t player, int64_t value);

  int Balance(int64_t player, std::string_view code);
  void SetBalance(int64_t player, std::string_view code, int64_t balance);
  // Prize and ban tokens: the game reads a balance as one place or one ban, so tokens never add
  // up; the balance becomes the larger of the two.
  void GrantAtLeast(int64_t player, std::string_view code, int amount);

  // An account that has submitted a board score; only such accounts' reports count.
  // A board score above 0 accepted for the player: the first one of each board is kept with its
  // period and time, which is what lets the player report others later.
  // A seeded player's scores stand for ones of earlier periods (`established`).
  void NoteBoardScore(const StatisticDefinition& statistic, int64_t player, int64_t value,
                      bool established = false);
  // Reports count only from a player whose board score above 0 was accepted in an earlier
  // period or at least a day ago, so a batch of fresh accounts cannot ban anyone.
  bool MayReport(int64_t player);
  // Gives the ban token and, when the player held none, starts the service's own timer of that
  // ban (the next ban of his count).
  void StartBan(int64_t player);
  // When the player's last ban runs out; nullopt when the service never banned him.
  std::optional<int64_t> BanEnds(int64_t player);

  std::optional<std::string> ReadOnlyValue(int64_t player, std::string_view key);
  void SetReadOnlyValue(int64_t player, std::string_view key, const std::string& value);
  int64_t ReadOnlyInt(int64_t player, std::string_view key);

  void SetTitleValue(std::string_view key, const std::string& value);
  // A secret of the title data (the giveaway code): clients get only its salted hash; the code
  // itself stays in the service's own table for the operator.
  bool IsSecretKey(std::string_view key) const;
  void SetSecretTitleValue(std::string_view key, const std::string& code);
  std::optional<std::string> SecretTitleValue(std::string_view key);
  void SeedTitleValue(std::string_view key, const std::string& value);
  void SetUserValue(int64_t player, std::string_view key, const std::string& value, bool isPublic);
};

BackendError Fail(BackendErrorCode code, std::string message, const std::string& call);

// Runs `body`, turning database and JSON failures into an InternalError reply.
template <class T, class Body>
Outcome<T> Guarded(const char* call, Body&& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("backend: ") + call + " failed: " + e.what());
    return Fail(BackendErrorCode::InternalError, "the service could not complete the request",
                call);
  }
}

// Text checks for what clients send.
bool IsCleanText(std::string_view text);  // valid UTF-8 without control characters
size_t CodePointCount(std::string_view utf8);

inline engine::DateTime UtcFromTicks(int64_t ticks) {
  return engine::DateTime::FromTicks(ticks, engine::DateTimeKind::Utc);
}

}  // namespace backend
