// Operations of the administration command and of tests: never reachable by a game client.

#include <algorithm>
#include <numeric>

#include "services/backend/BackendServiceImpl.h"

namespace backend {

namespace {

// Passed as the call name to Guarded and Fail, where the client operations pass the name of their
// own method.
const char* kAdmin = "admin";

// An inclusive draw, a when b < a.
int Draw(std::mt19937_64& random, int a, int b) {
  // An empty or single-value range returns without taking a number from the generator, so the
  // draws after it see the sequence unmoved.
  if (b <= a) return a;
  // The + 1 makes b reachable: for 1 to 3 the remainder is by 3, giving 0 to 2, and so 1 to 3.
  return a + static_cast<int>(random() % static_cast<uint64_t>(b - a + 1));
}

// The comma goes before each value but the first, so {4, 0, 7} gives "4,0,7" and an empty list
// gives an empty string.
std::string JoinInts(const std::vector<int>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(values[i]);
  }
  return out;
}

// The nine integers of a profile picture: frame, centre sign, colour count, three colours,
// pattern, vertical stripes, pattern shown.
std::string RandomProfilePic(std::mt19937_64& random) {
  // Drawn once up front because two fields depend on it: the pattern number is 0 exactly when the
  // last flag is 0.
  bool hasPattern = Draw(random, 0, 99) < 50;
  // A braced list is evaluated left to right, so the draws happen in the written order. Adding or
  // moving one changes what later draws of the same seed give.
  return JoinInts({Draw(random, 1, 25), Draw(random, 1, 36), Draw(random, 1, 3), Draw(random, 0, 7),
                   Draw(random, 0, 7), Draw(random, 0, 7), hasPattern ? Draw(random, 1, 24) : 0,
                   Draw(random, 0, 99) < 50 ? 1 : 0, hasPattern ? 1 : 0});
}

// Total goals, snowy goals, gold trophies, gold medals.
std::string RandomAchievements(std::mt19937_64& random) {
  return JoinInts(
      {Draw(random, 50, 250), Draw(random, 2, 20), Draw(random, 0, 9), Draw(random, 0, 9)});
}

// 45 integers: seven distinct squad members, their levels, injuries, penalties, energy and
// readiness, then the gatekeeper's id, level and energy.
std::string RandomFormation(std::mt19937_64& random) {
  // The ids still free, 1 to 19.
  std::vector<int> pool(19);
  std::iota(pool.begin(), pool.end(), 1);
  std::vector<int> values;
  for (int i = 0; i < 7; ++i) {
    // Erasing each pick rules out duplicates. The pool shrinks from 19 to 13 before the seventh
    // pick, so the remainder is never taken by zero.
    size_t pick = random() % pool.size();
    values.push_back(pool[pick]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  // Each attribute is a block of seven in the same member order, so attribute g of member i sits
  // at 7 * g + i. The energy of the third member, g = 4 and i = 2, is value 30 counted from 0. Six
  // blocks make 42 values and the gatekeeper adds three.
  for (int i = 0; i < 7; ++i) values.push_back(Draw(random, 0, 49));
  for (int i = 0; i < 7; ++i) values.push_back(Draw(random, 0, 7));
  for (int i = 0; i < 7; ++i) values.push_back(Draw(random, 0, 4));
  for (int i = 0; i < 7; ++i) values.push_back(Draw(random, 25, 100));
  for (int i = 0; i < 7; ++i) values.push_back(Draw(random, 25, 100));
  values.push_back(Draw(random, 0, 3));
  values.push_back(Draw(random, 0, 49));
  values.push_back(Draw(random, 25, 100));
  return JoinInts(values);
}

}  // namespace

int BackendService::PlayerCount() {
  return Guarded<int>(kAdmin,
                      [&]() -> Outcome<int> {
                        auto query = impl_->Stmt("SELECT COUNT(*) FROM players");
                        // COUNT(*) yields a row even for an empty table, so an empty database also
                        // answers 0.
                        return query.Step() ? static_cast<int>(query.Int(0)) : 0;
                      })
      .Value();
}

// Works in two passes: the page of players is read in id order with its row ids kept aside, then
// the balances are looked up once the listing statement has gone out of scope.
std::vector<BackendService::PlayerSummary> BackendService::ListPlayers(int limit, int offset) {
  std::vector<PlayerSummary> players;
  Impl& s = *impl_;
  std::vector<int64_t> rows;
  {
    auto query = s.Stmt(
        "SELECT id, player_id, display_name, created_ticks, last_login_ticks, "
        "credential_hash IS NOT NULL FROM players ORDER BY id LIMIT ?1 OFFSET ?2");
    // SQLite reads a negative LIMIT as no limit at all, so a negative argument is raised to 0 and
    // gives an empty page.
    query.Bind(1, std::max(limit, 0)).Bind(2, std::max(offset, 0));
    while (query.Step()) {
      PlayerSummary summary;
      rows.push_back(query.Int(0));
      summary.playFabId = query.Text(1);
      summary.displayName = query.OptionalText(2);
      summary.created = UtcFromTicks(query.Int(3));
      // A null tick count means no login is recorded, and lastLogin is then left as constructed.
      if (!query.IsNull(4)) summary.lastLogin = UtcFromTicks(query.Int(4));
      summary.canLogIn = query.Int(5) != 0;
      players.push_back(std::move(summary));
    }
  }
  // rows and players were filled in step, so one index addresses the same player in both.
  for (size_t i = 0; i < rows.size(); ++i)
    for (const char* code : kCurrencies) players[i].currencies[code] = s.Balance(rows[i], code);
  return players;
}

Outcome<BackendService::PlayerDetails> BackendService::GetPlayerDetails(
    const std::string& playFabId) {
  // The operator's reads change nothing: a period past its end stays open until a client's
  // call or `roll` closes it.
  return Guarded<PlayerDetails>(kAdmin, [&]() -> Outcome<PlayerDetails> {
    Impl& s = *impl_;
    // The public id is turned into the table's row id here, and the queries below use that as
    // their key.
    auto row = s.PlayerRow(playFabId);
    if (!row) return Fail(BackendErrorCode::AccountNotFound, "no such player", kAdmin);
    PlayerDetails details;
    {
      auto query = s.Stmt(
          "SELECT player_id, display_name, created_ticks, last_login_ticks, "
          "credential_hash IS NOT NULL FROM players WHERE id = ?1");
      query.Bind(1, *row);
      query.Step();
      details.summary.playFabId = query.Text(0);
      details.summary.displayName = query.OptionalText(1);
      details.summary.created = UtcFromTicks(query.Int(2));
      if (!query.IsNull(3)) details.summary.lastLogin = UtcFromTicks(query.Int(3));
      details.summary.canLogIn = query.Int(4) != 0;
    }
    for (const char* code : kCurrencies) details.summary.currencies[code] = s.Balance(*row, code);
    {
      // There is no filter on the public column: the operator also gets private entries, each
      // marked with its permission.
      auto query =
          s.Stmt("SELECT key, value, public, updated_ticks FROM user_data WHERE player = ?1");
      query.Bind(1, *row);
      while (query.Step()) {
        UserDataRecord record{
            query.Text(1), query.Int(2) ? UserDataPermission::Public : UserDataPermission::Private,
            UtcFromTicks(query.Int(3))};
        details.userData.emplace(query.Text(0), std::move(record));
      }
    }
    {
      auto query = s.Stmt("SELECT key, value FROM read_only_data WHERE player = ?1");
      query.Bind(1, *row);
      while (query.Step()) details.readOnlyData[query.Text(0)] = query.Text(1);
    }
    {
      // Only stored values are listed, so a statistic the player has no row for is absent from the
      // map and not shown as 0.
      auto query = s.Stmt("SELECT stat, value FROM statistic_values WHERE player = ?1");
      query.Bind(1, *row);
      while (query.Step()) details.statistics[query.Text(0)] = static_cast<int>(query.Int(1));
    }
    return details;
  });
}

std::map<std::string, std::string> BackendService::AllTitleData() {
  // An empty key list asks for the whole title data.
  auto data = ReadTitleData({}, false);
  if (!data.Ok()) return {};
  auto all = data.Value().data;
  // The operator sees the secret codes themselves, where clients see their hashes.
  try {
    // Only keys already in the map are replaced. A secret key with no title data entry is not
    // added.
    for (const auto& key : impl_->secretKeys)
      if (auto code = impl_->SecretTitleValue(key); code && all.count(key)) all[key] = *code;
  } catch (const std::exception& e) {
    // The map is still returned after a failure here, and keys not yet replaced keep the value
    // that ReadTitleData gave.
    engine::Log::Error(std::string("backend: the secret title data could not be read: ") +
                       e.what());
  }
  return all;
}

Outcome<bool> BackendService::SetTitleData(const std::string& key, const std::string& value) {
  return Guarded<bool>(kAdmin, [&]() -> Outcome<bool> {
    // The length is counted in bytes, so a key with multi-byte characters reaches 64 with fewer
    // characters.
    if (key.empty() || key.size() > 64 || !IsCleanText(key))
      return Fail(BackendErrorCode::InvalidParams, "a key must be 1 to 64 bytes of plain text",
                  kAdmin);
    if (!engine::IsValidUtf8(value))
      return Fail(BackendErrorCode::InvalidParams, "the value must be UTF-8 text", kAdmin);
    if (impl_->IsSecretKey(key)) {
      SqliteTransaction transaction(impl_->db);
      impl_->SetSecretTitleValue(key, value);
      transaction.Commit();
    } else {
      impl_->SetTitleValue(key, value);
    }
    return true;
  });
}

Outcome<bool> BackendService::RemoveTitleData(const std::string& key) {
  return Guarded<bool>(kAdmin, [&]() -> Outcome<bool> {
    impl_->Stmt("DELETE FROM title_data WHERE key = ?1").Bind(1, key).Run();
    // Must be read before the next DELETE, since SQLite reports the changes of the latest
    // statement. The answer therefore tells whether the title data entry existed.
    bool removed = impl_->db.Changes() > 0;
    // Clears the meta entry stored under the prefixed key. For a key without one the statement
    // matches nothing, which is not an error.
    impl_->Stmt("DELETE FROM meta WHERE key = ?1").Bind(1, "secret:" + key).Run();
    return removed;
  });
}

Outcome<std::vector<std::string>> BackendService::SeedPlayers(const SeedOptions& options) {
  return Guarded<std::vector<std::string>>(kAdmin, [&]() -> Outcome<std::vector<std::string>> {
    if (options.count < 1 || options.count > 1'000'000)
      return Fail(BackendErrorCode::InvalidParams, "seed 1 to 1000000 players", kAdmin);
    Impl& s = *impl_;
    // Periods that are due are rolled before any score is written, so the seeded scores land in
    // the current ones.
    s.RollOverDue();
    // The standard fixes this generator's sequence, so one seed gives the same raw numbers on
    // every platform.
    std::mt19937_64 random(options.randomSeed);
    const StatisticDefinition* goals = FindStatistic("DailyGoalScores");
    const StatisticDefinition* breaks = FindStatistic("DailyBreaksScores");
    const StatisticDefinition* meters = FindStatistic("WeeklyMetersScores");
    std::vector<std::string> ids;
    // One transaction spans the whole batch, as SQLite would otherwise commit each statement by
    // itself, which is far slower for many players.
    SqliteTransaction transaction(s.db);
    for (int i = 0; i < options.count; ++i) {
      std::string name;
      if (!options.firstNames.empty() && !options.lastNames.empty()) {
        name = options.firstNames[random() % options.firstNames.size()] + " " +
               options.lastNames[random() % options.lastNames.size()];
      } else {
        // Reached when either name list is empty, which also keeps the remainders above from
        // dividing by zero. Numbering starts at "Player 1".
        name = "Player " + std::to_string(i + 1);
      }
      int64_t row = s.CreatePlayer(std::nullopt, name);
      s.SetUserValue(row, "ProfilePic", RandomProfilePic(random), true);
      s.SetUserValue(row, "Achievements", RandomAchievements(random), true);
      s.SetUserValue(row, "TeamFormation", RandomFormation(random), true);
      // The order here must match boards below, as the loop pairs the two by index. A maximum
      // below its minimum gives the minimum.
      const int64_t scores[3] = {Draw(random, options.minDailyGoals, options.maxDailyGoals),
                                 Draw(random, options.minDailyBreaks, options.maxDailyBreaks),
                                 Draw(random, options.minWeeklyMeters, options.maxWeeklyMeters)};
      const StatisticDefinition* boards[3] = {goals, breaks, meters};
      for (int b = 0; b < 3; ++b) {
        s.SubmitStatistic(*boards[b], row, scores[b]);
        // The last argument marks the score as established: NoteBoardScore then stores version -1
        // and time 0, which MayReport accepts at once, with no wait for a day or a new period.
        s.NoteBoardScore(*boards[b], row, scores[b], true);
      }
      // CreatePlayer returns the row id, while callers address players by player_id, so that is
      // fetched for the result.
      auto id = s.Stmt("SELECT player_id FROM players WHERE id = ?1");
      id.Bind(1, row);
      id.Step();
      ids.push_back(id.Text(0));
    }
    transaction.Commit();
    return ids;
  });
}

std::vector<BackendService::PeriodInfo> BackendService::ListPeriods() {
  std::vector<PeriodInfo> periods;
  Impl& s = *impl_;
  Guarded<bool>(kAdmin, [&]() -> Outcome<bool> {
    for (const auto& statistic : kStatistics) {
      PeriodInfo info;
      info.statisticName = statistic.name;
      info.period = ResetPeriodName(statistic.period);
      {
        auto query = s.Stmt("SELECT version, next_reset_ticks FROM statistics WHERE name = ?1");
        query.Bind(1, statistic.name);
        if (query.Step()) {
          info.version = static_cast<int>(query.Int(0));
          // A reset time of 0 or less stands for none, and nextReset is then left as constructed.
          if (query.Int(1) > 0) info.nextReset = UtcFromTicks(query.Int(1));
        }
      }
      {
        auto query = s.Stmt("SELECT COUNT(*) FROM statistic_values WHERE stat = ?1");
        query.Bind(1, statistic.name);
        if (query.Step()) info.entries = static_cast<int>(query.Int(0));
      }
      periods.push_back(std::move(info));
    }
    return true;
  });
  return periods;
}

Outcome<BackendService::PeriodInfo> BackendService::RollPeriodNow(
    const std::string& statisticName) {
  // The pointer is checked before the guarded block, which dereferences it without a further test.
  const StatisticDefinition* statistic = FindStatistic(statisticName);
  if (!statistic)
    return Fail(BackendErrorCode::StatisticNotFound,
                "no statistic is named \"" + statisticName + "\"", kAdmin);
  auto closed = Guarded<bool>(kAdmin, [&]() -> Outcome<bool> {
    // Overdue periods are rolled first, so that ClosePeriod acts on the one now running.
    impl_->RollOverDue();
    impl_->ClosePeriod(*statistic, impl_->Now(), true);
    return true;
  });
  if (!closed.Ok()) return closed.Error();
  // Read back from the database, so the reply shows the period as it stands after the close.
  for (auto& info : ListPeriods())
    if (info.statisticName == statisticName) return info;
  return Fail(BackendErrorCode::InternalError, "the period vanished", kAdmin);
}

Outcome<int> BackendService::GrantCurrency(const std::string& playFabId, const std::string& code,
                                           int amount) {
  return Guarded<int>(kAdmin, [&]() -> Outcome<int> {
    Impl& s = *impl_;
    auto row = s.PlayerRow(playFabId);
    if (!row) return Fail(BackendErrorCode::AccountNotFound, "no such player", kAdmin);
    if (!IsCurrency(code))
      return Fail(BackendErrorCode::InvalidVirtualCurrency, "no currency is named \"" + code + "\"",
                  kAdmin);
    if (amount < 1) return Fail(BackendErrorCode::InvalidParams, "grant 1 or more", kAdmin);
    SqliteTransaction transaction(s.db);
    // Added in 64 bits and then capped, so the sum cannot overflow: 2147483000 plus 1000 is stored
    // as 2147483647. The cap also keeps the cast to int below exact.
    int64_t balance = std::min<int64_t>(int64_t(s.Balance(*row, code)) + amount, INT32_MAX);
    if (code == kBanCurrency) s.StartBan(*row);  // a ban token given by hand is a ban too
    // Must follow StartBan, which does nothing once a token is held and itself sets the balance to
    // 1. Granting 3 tokens to a player with none starts the ban, writes 1, then writes 3 here.
    s.SetBalance(*row, code, balance);
    transaction.Commit();
    return static_cast<int>(balance);
  });
}

Outcome<int> BackendService::Ban(const std::string& playFabId) {
  return Guarded<int>(kAdmin, [&]() -> Outcome<int> {
    Impl& s = *impl_;
    auto row = s.PlayerRow(playFabId);
    if (!row) return Fail(BackendErrorCode::AccountNotFound, "no such player", kAdmin);
    SqliteTransaction transaction(s.db);
    // Does nothing while the player holds a ban token, so banning twice neither lengthens the ban
    // nor raises the count that picks its length.
    s.StartBan(*row);
    transaction.Commit();
    // The token balance: 1 after a new ban, or whatever the player already held.
    return s.Balance(*row, kBanCurrency);
  });
}

Outcome<bool> BackendService::SetStatistic(const std::string& playFabId,
                                           const std::string& statisticName, int value) {
  return Guarded<bool>(kAdmin, [&]() -> Outcome<bool> {
    Impl& s = *impl_;
    auto row = s.PlayerRow(playFabId);
    if (!row) return Fail(BackendErrorCode::AccountNotFound, "no such player", kAdmin);
    const StatisticDefinition* statistic = FindStatistic(statisticName);
    if (!statistic)
      return Fail(BackendErrorCode::StatisticNotFound,
                  "no statistic is named \"" + statisticName + "\"", kAdmin);
    if (value < 0 || value > statistic->maxValue)
      return Fail(BackendErrorCode::InvalidParams, "the value is out of range", kAdmin);
    // Rolled before the write, so the value counts for the current period and not for one that has
    // ended.
    s.RollOverDue();
    SqliteTransaction transaction(s.db);
    s.SubmitStatistic(*statistic, *row, value);
    // Values of 0 are not noted, so setting a statistic to 0 does not help the player qualify to
    // report others.
    s.NoteBoardScore(*statistic, *row, value);
    transaction.Commit();
    return true;
  });
}

}  // namespace backend
