// Virtual currencies and the server scripts of the title.

#include <algorithm>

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
      // sent, so no single player can ban another.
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
        if (reported % s.reportThreshold == 0) s.GrantAtLeast(*target.row, kBanCurrency, 1);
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
