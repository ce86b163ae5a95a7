/*
 * Runs the score boards: it takes players' scores, ranks them and closes each period by paying
 * prizes and starting the next one. A submission is checked in full, due periods are closed, and
 * the value is then merged into the caller's current-period row; a board read closes due periods
 * in the same way before it selects rows. The value helpers below do not check the clock
 * themselves, so RollOverDue has to run before them or a score lands in a period that has already
 * ended. Versions, scores and balances live in the database, while earliestReset is a cached copy
 * in memory.
 */
#include "services/backend/BackendStatistics.h"

#include <algorithm>

#include "engine/platform/Json.h"
#include "services/backend/BackendServiceImpl.h"

namespace backend {

namespace {

// These limits are also written out as numbers in the error messages of the two client calls
// below, so a change here needs the same change there.
constexpr int kMaxLeaderboardRows = 100;
constexpr int kMaxStartPosition = 10'000'000;
constexpr size_t kMaxStatisticsPerRequest = 10;
constexpr size_t kMaxProfileKeys = 10;

// Length of one period in ticks. Zero means the statistic has no schedule, so callers must rule it
// out before dividing by the result.
int64_t PeriodTicks(ResetPeriod period) {
  switch (period) {
    case ResetPeriod::Day:
      return engine::DateTime::TicksPerDay;
    case ResetPeriod::Week:
      return 7 * engine::DateTime::TicksPerDay;
    case ResetPeriod::Never:
      return 0;
  }
  return 0;
}

}  // namespace

// Matches the exact, case-sensitive name and returns null for an unknown one. The pointer leads
// into the constant table, so it stays valid for the whole run and nobody frees it.
const StatisticDefinition* FindStatistic(std::string_view name) {
  for (const auto& statistic : kStatistics)
    if (name == statistic.name) return &statistic;
  return nullptr;
}

bool IsCurrency(std::string_view code) {
  return std::any_of(kCurrencies.begin(), kCurrencies.end(),
                     [&](const char* c) { return code == c; });
}

// Integer division drops the part of the period already elapsed, and adding one moves to the next
// boundary. For a weekly statistic on day 10, 10 / 7 gives 1, so the reset is at day 14. At
// exactly day 14 the result is day 21, which keeps the reset strictly in the future.
int64_t NextResetAfter(ResetPeriod period, int64_t nowTicks) {
  int64_t length = PeriodTicks(period);
  if (length == 0) return 0;
  // Day 0 of the tick count, 0001-01-01, is a Monday, so whole weeks from it end on Mondays.
  return (nowTicks / length + 1) * length;
}

const char* ResetPeriodName(ResetPeriod period) {
  switch (period) {
    case ResetPeriod::Day:
      return "day";
    case ResetPeriod::Week:
      return "week";
    case ResetPeriod::Never:
      return "never";
  }
  return "never";
}

// ---------------------------------------------------------------------------------------------
// Periods

void BackendService::Impl::RefreshEarliestReset() {
  // Statistics without a schedule store 0 and are left out of the minimum, as they would otherwise
  // win it. With no scheduled row the cache becomes 0, which RollOverDue reads as nothing to do.
  auto query =
      Stmt("SELECT IFNULL(MIN(next_reset_ticks), 0) FROM statistics WHERE next_reset_ticks > 0");
  earliestReset = query.Step() ? query.Int(0) : 0;
}

int BackendService::Impl::StatisticVersion(std::string_view name) {
  auto query = Stmt("SELECT version FROM statistics WHERE name = ?1");
  query.Bind(1, name);
  return query.Step() ? static_cast<int>(query.Int(0)) : 0;
}

// The cached time makes the usual call cost one comparison. Once it has passed, each statistic's
// reset time is read again from the database, because another process sharing the file may have
// closed the period already. The cache is refreshed after the loop, so if a close throws, the next
// call tries again.
void BackendService::Impl::RollOverDue() {
  int64_t now = Now();
  if (earliestReset == 0 || now < earliestReset) return;
  for (const auto& statistic : kStatistics) {
    if (statistic.period == ResetPeriod::Never) continue;
    int64_t next = 0;
    {
      auto query = Stmt("SELECT next_reset_ticks FROM statistics WHERE name = ?1");
      query.Bind(1, statistic.name);
      if (query.Step()) next = query.Int(0);
    }
    // The query above sits in its own braces so that its lease ends before ClosePeriod opens a
    // transaction.
    if (next > 0 && now >= next) ClosePeriod(statistic, now, false);
  }
  RefreshEarliestReset();
}

// Ends the current period: archives the top three, grants prizes, clears the scores and advances
// the version. A manual close keeps the scheduled reset time. A scheduled close divides by the
// period length, so it must not be asked for a statistic that never resets; RollOverDue skips
// those.
void BackendService::Impl::ClosePeriod(const StatisticDefinition& statistic, int64_t now,
                                       bool manual) {
  // One transaction covers the whole close, so prizes, cleared scores and the new version take
  // effect together or not at all.
  SqliteTransaction transaction(db);
  int64_t version = 0;
  int64_t next = 0;
  {
    auto query = Stmt("SELECT version, next_reset_ticks FROM statistics WHERE name = ?1");
    query.Bind(1, statistic.name);
    if (!query.Step()) return;
    version = query.Int(0);
    next = query.Int(1);
  }

  struct Winner {
    int64_t player;
    std::string playerId;
    std::optional<std::string> displayName;
    int64_t score;
  };
  // The winners are copied out first, so the select has ended before the statements below write.
  // Scores of 0 win nothing, and among equal scores the lower sequence number, the one reached
  // earlier, ranks higher.
  std::vector<Winner> winners;
  {
    auto top = Stmt(
        "SELECT v.player, p.player_id, p.display_name, v.value FROM statistic_values v "
        "JOIN players p ON p.id = v.player WHERE v.stat = ?1 AND v.value > 0 "
        "ORDER BY v.value DESC, v.seq LIMIT 3");
    top.Bind(1, statistic.name);
    while (top.Step())
      winners.push_back({top.Int(0), top.Text(1), top.OptionalText(2), top.Int(3)});
  }

  engine::Json list = engine::Json::array();
  for (size_t i = 0; i < winners.size(); ++i) {
    const Winner& w = winners[i];
    int rank = static_cast<int>(i) + 1;
    // Archived under the version being closed, not the new one.
    Stmt(
        "INSERT OR REPLACE INTO period_winners(stat, version, rank, player_id, display_name, "
        "score) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6)")
        .Bind(1, statistic.name)
        .Bind(2, version)
        .Bind(3, rank)
        .Bind(4, w.playerId)
        .Bind(5, w.displayName)
        .Bind(6, w.score)
        .Run();
    list.push_back({{"PlayerId", w.playerId},
                    {"DisplayName", w.displayName.value_or("")},
                    {"Score", w.score},
                    {"Rank", rank}});
    // First place 3 tokens, second 2, third 1: the game reads the balance as the place.
    if (statistic.prizeCurrency)
      GrantAtLeast(w.player, statistic.prizeCurrency, 3 - static_cast<int>(i));
  }

  // Clearing the rows is what starts the new period: a player without a row has no score yet.
  Stmt("DELETE FROM statistic_values WHERE stat = ?1").Bind(1, statistic.name).Run();
  // Reports are stored by the period they were made in, so those up to the closed version go
  // together with the counts they produced.
  if (statistic.name == kReportedStatistic)
    Stmt("DELETE FROM reports WHERE period <= ?1").Bind(1, version).Run();

  int64_t newVersion = version + 1;
  int64_t newNext = next;
  if (!manual) {
    // Periods that passed whole while nobody asked had no scores; each still counts a version.
    int64_t length = PeriodTicks(statistic.period);
    // Say version 7 was due to end at day 10 and the clock stands at day 12.5. The new reset is
    // day 13, (13 - 10) / 1 - 1 gives 2 empty periods, and the version becomes 10. The winners of
    // version 7 still get their prizes and archive rows, but the published list is emptied because
    // the period just before the current one had no scores.
    newNext = NextResetAfter(statistic.period, now);
    int64_t emptyPeriods = std::max<int64_t>(0, (newNext - next) / length - 1);
    newVersion += emptyPeriods;
    if (emptyPeriods > 0) list = engine::Json::array();
  }
  if (statistic.winnersKey) SetTitleValue(statistic.winnersKey, engine::DumpJson(list));
  Stmt("UPDATE statistics SET version = ?1, next_reset_ticks = ?2 WHERE name = ?3")
      .Bind(1, newVersion)
      .Bind(2, newNext)
      .Bind(3, statistic.name)
      .Run();
  transaction.Commit();
  engine::Log::Info(std::string("backend: ") + statistic.name + " period " +
                    std::to_string(version) + " closed with " + std::to_string(winners.size()) +
                    " winners");
}

// ---------------------------------------------------------------------------------------------
// Values

std::optional<int64_t> BackendService::Impl::StatisticValue(std::string_view name, int64_t player) {
  auto query = Stmt("SELECT value FROM statistic_values WHERE stat = ?1 AND player = ?2");
  query.Bind(1, name).Bind(2, player);
  if (!query.Step()) return std::nullopt;
  return query.Int(0);
}

// The first call inserts 1 and later calls add one; the upsert and RETURNING do this in a single
// statement, so two processes cannot draw the same number.
int64_t BackendService::Impl::NextSequence() {
  auto next = Stmt(
      "INSERT INTO counters(name, value) VALUES('sequence', 1) "
      "ON CONFLICT(name) DO UPDATE SET value = value + 1 RETURNING value");
  if (!next.Step()) throw SqliteError("the sequence counter returned nothing");
  return next.Int(0);
}

// Overwrites without comparing and draws a new sequence number even for an unchanged value, which
// would put the player behind others with the same score. SubmitStatistic therefore filters out
// values that are no improvement.
void BackendService::Impl::WriteStatistic(std::string_view name, int64_t player, int64_t value) {
  Stmt(
      "INSERT INTO statistic_values(stat, player, value, seq) VALUES(?1, ?2, ?3, ?4) "
      "ON CONFLICT(stat, player) DO UPDATE SET value = excluded.value, seq = excluded.seq")
      .Bind(1, name)
      .Bind(2, player)
      .Bind(3, value)
      .Bind(4, NextSequence())
      .Run();
}

void BackendService::Impl::SubmitStatistic(const StatisticDefinition& statistic, int64_t player,
                                           int64_t value) {
  // The game sends its running total for the period, so the best value stands; a repeated or
  // late submission never lowers it, and ties keep the earlier holder ahead.
  auto old = StatisticValue(statistic.name, player);
  if (old && *old >= value) return;
  WriteStatistic(statistic.name, player, value);
  if (statistic.name == kDailyGoalStatistic) {
    // The lookup relies on the weekly goals having a row in kStatistics.
    const StatisticDefinition* weekly = FindStatistic(kWeeklyGoalStatistic);
    // Only the gain is added, so resending a running total does not count twice. If the daily best
    // goes from 5 to 8, a weekly sum of 20 becomes 23. After the daily reset there is no old
    // value, so a first submission of 4 adds all 4 and gives 27.
    int64_t sum = StatisticValue(weekly->name, player).value_or(0) + (value - old.value_or(0));
    WriteStatistic(weekly->name, player, std::min(sum, weekly->maxValue));
  }
}

// ---------------------------------------------------------------------------------------------
// Currencies and read-only data

int BackendService::Impl::Balance(int64_t player, std::string_view code) {
  auto query = Stmt("SELECT balance FROM currencies WHERE player = ?1 AND code = ?2");
  query.Bind(1, player).Bind(2, code);
  return query.Step() ? static_cast<int>(query.Int(0)) : 0;
}

// Stores the given balance in place of the old one, limited to 0 through INT32_MAX so that the
// cast in Balance cannot overflow.
void BackendService::Impl::SetBalance(int64_t player, std::string_view code, int64_t balance) {
  Stmt(
      "INSERT INTO currencies(player, code, balance) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(player, code) DO UPDATE SET balance = excluded.balance")
      .Bind(1, player)
      .Bind(2, code)
      .Bind(3, std::clamp<int64_t>(balance, 0, INT32_MAX))
      .Run();
}

// A player who still holds 1 token from a third place and then wins gets 3, not 4, since 4 would
// stand for no place.
void BackendService::Impl::GrantAtLeast(int64_t player, std::string_view code, int amount) {
  if (Balance(player, code) < amount) SetBalance(player, code, amount);
}

std::optional<std::string> BackendService::Impl::ReadOnlyValue(int64_t player,
                                                               std::string_view key) {
  auto query = Stmt("SELECT value FROM read_only_data WHERE player = ?1 AND key = ?2");
  query.Bind(1, player).Bind(2, key);
  if (!query.Step()) return std::nullopt;
  return query.Text(0);
}

void BackendService::Impl::SetReadOnlyValue(int64_t player, std::string_view key,
                                            const std::string& value) {
  Stmt(
      "INSERT INTO read_only_data(player, key, value, updated_ticks) VALUES(?1, ?2, ?3, ?4) "
      "ON CONFLICT(player, key) DO UPDATE SET value = excluded.value, "
      "updated_ticks = excluded.updated_ticks")
      .Bind(1, player)
      .Bind(2, key)
      .Bind(3, value)
      .Bind(4, Now())
      .Run();
}

// A missing value, text that does not start with a number and a number out of range all read as 0,
// so callers cannot tell these from a stored 0.
int64_t BackendService::Impl::ReadOnlyInt(int64_t player, std::string_view key) {
  auto text = ReadOnlyValue(player, key);
  if (!text) return 0;
  try {
    return std::stoll(*text);
  } catch (const std::exception&) {
    return 0;
  }
}

// ---------------------------------------------------------------------------------------------
// Client calls

Outcome<LeaderboardResult> BackendService::GetLeaderboard(const std::string& caller,
                                                          const LeaderboardRequest& request) {
  const char* call = "GetLeaderboard";
  return Guarded<LeaderboardResult>(call, [&]() -> Outcome<LeaderboardResult> {
    Impl& s = *impl_;
    if (!s.PlayerRow(caller)) return Fail(BackendErrorCode::NotLoggedIn, "unknown player", call);
    const StatisticDefinition* statistic = FindStatistic(request.statisticName);
    if (!statistic)
      return Fail(BackendErrorCode::StatisticNotFound,
                  "no statistic is named \"" + request.statisticName + "\"", call);
    if (request.startPosition < 0 || request.startPosition > kMaxStartPosition ||
        request.maxResultsCount < 1 || request.maxResultsCount > kMaxLeaderboardRows)
      return Fail(BackendErrorCode::InvalidParams,
                  "the start position must be 0 or more and the row count 1 to 100", call);
    if (request.profileKeys.size() > kMaxProfileKeys)
      return Fail(BackendErrorCode::InvalidParams, "ask for at most 10 profile keys", call);

    // Closing due periods before the reads keeps the version, reset time and rows below from
    // describing a period that has already ended.
    s.RollOverDue();
    LeaderboardResult result;
    result.statisticName = statistic->name;
    {
      auto period = s.Stmt("SELECT version, next_reset_ticks FROM statistics WHERE name = ?1");
      period.Bind(1, statistic->name);
      if (period.Step()) {
        result.version = static_cast<int>(period.Int(0));
        if (period.Int(1) > 0) result.nextReset = UtcFromTicks(period.Int(1));
      }
    }
    std::vector<int64_t> rows;
    {
      auto board = s.Stmt(
          "SELECT v.player, p.player_id, p.display_name, v.value FROM statistic_values v "
          "JOIN players p ON p.id = v.player WHERE v.stat = ?1 "
          "ORDER BY v.value DESC, v.seq LIMIT ?2 OFFSET ?3");
      board.Bind(1, statistic->name)
          .Bind(2, request.maxResultsCount)
          .Bind(3, request.startPosition);
      // Positions count from 0 over the whole board, so a request starting at 20 labels its first
      // row 20.
      int position = request.startPosition;
      while (board.Step()) {
        LeaderboardEntry entry;
        entry.position = position++;
        entry.playFabId = board.Text(1);
        entry.displayName = board.OptionalText(2);
        entry.statValue = static_cast<int>(board.Int(3));
        // The internal row ids are kept beside the entries, with index i meaning the same player
        // in both, for the profile lookups that follow.
        rows.push_back(board.Int(0));
        result.leaderboard.push_back(std::move(entry));
      }
    }
    if (!request.profileKeys.empty()) {
      for (size_t i = 0; i < rows.size(); ++i) {
        for (const auto& key : request.profileKeys) {
          // A value past the board's limit is not served: no row can swell another's read.
          auto value = s.Stmt(
              "SELECT value FROM user_data WHERE player = ?1 AND key = ?2 AND public = 1 "
              "AND length(CAST(value AS BLOB)) <= ?3");
          // The cast to BLOB makes length count bytes; on text it would count characters and let
          // multi-byte values exceed the limit. A private, missing or oversized value gives no
          // row, so its key is simply left out of the entry.
          value.Bind(1, rows[i]).Bind(2, key).Bind(3, s.maxBoardValueBytes);
          if (value.Step()) result.leaderboard[i].profileData[key] = value.Text(0);
        }
      }
    }
    return result;
  });
}

Outcome<UpdateStatisticsResult> BackendService::UpdatePlayerStatistics(
    const std::string& caller, const std::vector<StatisticUpdate>& statistics) {
  const char* call = "UpdatePlayerStatistics";
  return Guarded<UpdateStatisticsResult>(call, [&]() -> Outcome<UpdateStatisticsResult> {
    Impl& s = *impl_;
    // Always the caller's own values: no request names another player.
    auto row = s.PlayerRow(caller);
    if (!row) return Fail(BackendErrorCode::NotLoggedIn, "unknown player", call);
    if (statistics.empty() || statistics.size() > kMaxStatisticsPerRequest)
      return Fail(BackendErrorCode::InvalidParams, "send 1 to 10 statistics per request", call);
    // The whole list is checked before anything is written, so one bad entry refuses the request
    // and leaves no part of it applied. Ignored statistics must pass the range check too.
    for (const auto& update : statistics) {
      const StatisticDefinition* statistic = FindStatistic(update.statisticName);
      if (!statistic)
        return Fail(BackendErrorCode::StatisticNotFound,
                    "no statistic is named \"" + update.statisticName + "\"", call);
      if (statistic->submission == ClientSubmission::Refused)
        return Fail(BackendErrorCode::NotWritable,
                    "\"" + update.statisticName + "\" is kept by the service", call);
      if (update.value < 0 || update.value > statistic->maxValue)
        return Fail(BackendErrorCode::InvalidParams,
                    "the value of \"" + update.statisticName + "\" must be 0 to " +
                        std::to_string(statistic->maxValue),
                    call);
    }
    // Runs before the transaction below because ClosePeriod opens its own.
    s.RollOverDue();
    SqliteTransaction transaction(s.db);
    for (const auto& update : statistics) {
      // The first loop has already found every name, so the pointer is not null here.
      const StatisticDefinition& statistic = *FindStatistic(update.statisticName);
      if (statistic.submission != ClientSubmission::Kept) continue;
      s.SubmitStatistic(statistic, *row, update.value);
      // Called even when SubmitStatistic kept an older, better value.
      s.NoteBoardScore(statistic, *row, update.value);
    }
    transaction.Commit();
    return UpdateStatisticsResult{};
  });
}

}  // namespace backend
