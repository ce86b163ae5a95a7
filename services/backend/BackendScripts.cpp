// Virtual currencies and the server scripts of the title.

#include <algorithm>

#include "engine/platform/Json.h"
#include "services/backend/BackendServiceImpl.h"

namespace backend {

namespace {

constexpr int kMaxProfileScoreStep = 10;

// The player a script names: it must be a string naming a known player.
struct Target {
  std::optional<int64_t> row;
  std::string id;
};

Target ReadTarget(BackendService::Impl& s, const engine::Json& parameter) {
  Target target;
  auto it = parameter.find("targetPlayerId");
  if (it != parameter.end() && it->is_string()) {
    target.id = it->get<std::string>();
    target.row = s.PlayerRow(target.id);
  }
  return target;
}

}  // namespace

void BackendService::Impl::NoteBoardScore(const StatisticDefinition& statistic, int64_t player,
                                          int64_t value, bool established) {
  if (value <= 0 || !statistic.prizeCurrency || statistic.submission != ClientSubmission::Kept)
    return;
  Stmt("INSERT OR IGNORE INTO board_scored(player, stat, version, at_ticks) "
       "VALUES(?1, ?2, ?3, ?4)")
      .Bind(1, player)
      .Bind(2, statistic.name)
      .Bind(3, established ? -1 : StatisticVersion(statistic.name))
      .Bind(4, established ? 0 : Now())
      .Run();
}

bool BackendService::Impl::MayReport(int64_t player) {
  auto query = Stmt(
      "SELECT 1 FROM board_scored b JOIN statistics s ON s.name = b.stat "
      "WHERE b.player = ?1 AND (b.version < s.version OR b.at_ticks <= ?2) LIMIT 1");
  query.Bind(1, player);
  query.Bind(2, Now() - engine::DateTime::TicksPerDay);
  return query.Step();
}

void BackendService::Impl::StartBan(int64_t player) {
  if (Balance(player, kBanCurrency) > 0) return;  // the ban running now is not restarted
  int64_t count = 1;
  {
    auto query = Stmt("SELECT count FROM bans WHERE player = ?1");
    query.Bind(1, player);
    if (query.Step()) count = query.Int(0) + 1;
  }
  size_t index = std::min<size_t>(static_cast<size_t>(count - 1), kBanDays.size() - 1);
  Stmt(
      "INSERT INTO bans(player, count, ends_ticks) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(player) DO UPDATE SET count = excluded.count, ends_ticks = excluded.ends_ticks")
      .Bind(1, player)
      .Bind(2, count)
      .Bind(3, Now() + kBanDays[index] * engine::DateTime::TicksPerDay)
      .Run();
  SetBalance(player, kBanCurrency, 1);
}

std::optional<int64_t> BackendService::Impl::BanEnds(int64_t player) {
  auto query = Stmt("SELECT ends_ticks FROM bans WHERE player = ?1");
  query.Bind(1, player);
  if (!query.Step()) return std::nullopt;
  return query.Int(0);
}

Outcome<InventoryResult> BackendService::GetUserInventory(const std::string& caller) {
  const char* call = "GetUserInventory";
  return Guarded<InventoryResult>(call, [&]() -> Outcome<InventoryResult> {
    Impl& s = *impl_;
    auto row = s.PlayerRow(caller);
    if (!row) return Fail(BackendErrorCode::NotLoggedIn, "unknown player", call);
    s.RollOverDue();  // prizes of a period that just ended are in this reply
    InventoryResult result;
    for (const char* code : kCurrencies) result.virtualCurrency[code] = s.Balance(*row, code);
    return result;
  });
}

Outcome<SubtractCurrencyResult> BackendService::SubtractUserVirtualCurrency(
    const std::string& caller, const std::string& code, int amount) {
  const char* call = "SubtractUserVirtualCurrency";
  return Guarded<SubtractCurrencyResult>(call, [&]() -> Outcome<SubtractCurrencyResult> {
    Impl& s = *impl_;
    auto row = s.PlayerRow(caller);
    if (!row) return Fail(BackendErrorCode::NotLoggedIn, "unknown player", call);
    if (!IsCurrency(code))
      return Fail(BackendErrorCode::InvalidVirtualCurrency, "no currency is named \"" + code + "\"",
                  call);
    // A subtraction of nothing is refused: the game would take it as a ban lift while the ban
    // token is still there.
    if (amount <= 0)
      return Fail(BackendErrorCode::InvalidParams, "the amount must be 1 or more", call);
    s.RollOverDue();
    SqliteTransaction transaction(s.db);
    int balance = s.Balance(*row, code);
    if (amount > balance)
      return Fail(BackendErrorCode::InsufficientFunds,
                  "the balance of " + code + " is " + std::to_string(balance), call);
    // The ban token is the ban: a client takes it back only once the service's clock says the
    // ban is over, whatever the client's own clock says.
    if (code == kBanCurrency) {
      if (auto ends = s.BanEnds(*row); ends && s.Now() < *ends)
        return Fail(BackendErrorCode::PermissionDenied,
                    "the ban runs until " + UtcFromTicks(*ends).ToIso8601(), call);
    }
    s.SetBalance(*row, code, balance - amount);
    transaction.Commit();
    return SubtractCurrencyResult{code, balance - amount, -amount};
  });
}

Outcome<ScriptResult> BackendService::ExecuteCloudScript(const std::string& caller,
                                                         const std::string& functionName,
                                                         const engine::Json& parameter) {
  const char* call = "ExecuteCloudScript";
  return Guarded<ScriptResult>(call, [&]() -> Outcome<ScriptResult> {
    Impl& s = *impl_;
    auto callerRow = s.PlayerRow(caller);
    if (!callerRow) return Fail(BackendErrorCode::NotLoggedIn, "unknown player", call);
    if (!parameter.is_object())
      return Fail(BackendErrorCode::InvalidParams, "the parameter must be a JSON object", call);
    s.RollOverDue();
    Target target = ReadTarget(s, parameter);
    ScriptResult result;
    result.functionName = functionName;

    if (functionName == "reportThePlayer") {
      if (!target.row) return Fail(BackendErrorCode::AccountNotFound, "no such player", call);
      if (*target.row == *callerRow)
        return Fail(BackendErrorCode::InvalidParams, "a player cannot report himself", call);
      // One report per reporter and target in each period of "Reported", whatever the score
      // sent, so no single player can ban another; and only from an account with a board score
      // of an earlier period or day, so a handful of new accounts cannot ban anyone. Either way
      // the call succeeds.
      if (!s.MayReport(*callerRow)) {
        result.functionResult = {{"counted", false}};
        return result;
      }
      SqliteTransaction transaction(s.db);
      int period = s.StatisticVersion(kReportedStatistic);
      s.Stmt("INSERT OR IGNORE INTO reports(reporter, target, period) VALUES(?1, ?2, ?3)")
          .Bind(1, *callerRow)
          .Bind(2, *target.row)
          .Bind(3, period)
          .Run();
      bool counted = s.db.Changes() > 0;
      if (counted) {
        s.SetReadOnlyValue(*target.row, "Reports",
                           std::to_string(s.ReadOnlyInt(*target.row, "Reports") + 1));
        int64_t reported = s.StatisticValue(kReportedStatistic, *target.row).value_or(0) + 1;
        s.WriteStatistic(kReportedStatistic, *target.row, reported);
        if (reported % s.reportThreshold == 0) s.StartBan(*target.row);
      }
      transaction.Commit();
      result.functionResult = {{"counted", counted}};
      return result;
    }

    if (functionName == "addScoreToPlayer" || functionName == "resetProfileScore" ||
        functionName == "resetReports") {
      // These write scores, and a player writes only his own.
      if (!target.row || *target.row != *callerRow)
        return Fail(BackendErrorCode::PermissionDenied,
                    "this script acts only for the calling player", call);
      SqliteTransaction transaction(s.db);
      engine::Json outcome;
      if (functionName == "addScoreToPlayer") {
        int64_t step = 0;
        if (auto it = parameter.find("score"); it != parameter.end() && it->is_number_integer())
          step =
              std::clamp<int64_t>(it->get<int64_t>(), -kMaxProfileScoreStep, kMaxProfileScoreStep);
        int64_t score = s.ReadOnlyInt(*callerRow, "ProfileScore") + step;
        s.SetReadOnlyValue(*callerRow, "ProfileScore", std::to_string(score));
        outcome = {{"ProfileScore", score}};
      } else if (functionName == "resetProfileScore") {
        s.SetReadOnlyValue(*callerRow, "ProfileScore", "0");
        outcome = {{"ProfileScore", 0}};
      } else {
        s.SetReadOnlyValue(*callerRow, "Reports", "0");
        outcome = {{"Reports", 0}};
      }
      transaction.Commit();
      result.functionResult = std::move(outcome);
      return result;
    }

    return Fail(BackendErrorCode::ScriptNotFound,
                "no server script is named \"" + functionName + "\"", call);
  });
}

}  // namespace backend
