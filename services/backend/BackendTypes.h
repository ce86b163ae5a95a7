#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/DateTime.h"
#include "engine/platform/Json.h"

namespace backend {

// Error kinds of the game backend. The game only logs them; tests tell them apart.
enum class BackendErrorCode {
  ConnectionError,     // offline: the request never reached the service
  ServiceUnavailable,  // injected failure
  NotLoggedIn,
  AccountNotFound,
  InvalidParams,
  StatisticNotFound,
  NotWritable,  // a statistic only the service writes
  InvalidVirtualCurrency,
  InsufficientFunds,
  ScriptNotFound,
  PermissionDenied,  // a server script asked to act for another player
  PlayerDataLimitExceeded,  // the player's stored data would pass the service's limits
  InternalError,
};

const char* BackendErrorCodeName(BackendErrorCode code);

// One failed request: a short message, and the report the game writes to its log.
struct BackendError {
  BackendErrorCode code = BackendErrorCode::InternalError;
  std::string errorMessage;
  std::string report;  // "<call> failed: <code name>: <message>"

  static BackendError Make(BackendErrorCode code, std::string message,
                           const std::string& call = "");
};

// Either the reply of a request or its error.
template <class T>
class Outcome {
 public:
  Outcome(T value) : state_(std::move(value)) {}
  Outcome(BackendError error) : state_(std::move(error)) {}

  bool Ok() const { return state_.index() == 0; }
  const T& Value() const { return std::get<0>(state_); }
  T& Value() { return std::get<0>(state_); }
  const BackendError& Error() const { return std::get<1>(state_); }

 private:
  std::variant<T, BackendError> state_;
};

enum class UserDataPermission { Private, Public };

struct LoginResult {
  std::string playFabId;
  bool newlyCreated = false;
};

struct TitleDataResult {
  std::map<std::string, std::string> data;
};

struct ServerTimeResult {
  engine::DateTime time;  // UTC
};

struct UpdateDisplayNameResult {
  std::string displayName;
};

struct UserDataRecord {
  std::string value;
  UserDataPermission permission = UserDataPermission::Private;
  engine::DateTime lastUpdated;
};

struct UserDataResult {
  std::string playFabId;
  std::map<std::string, UserDataRecord> data;
};

struct UpdateUserDataResult {};

struct StatisticUpdate {
  std::string statisticName;
  int value = 0;
};

struct UpdateStatisticsResult {};

struct LeaderboardRequest {
  std::string statisticName;
  int startPosition = 0;
  int maxResultsCount = 10;
  // Public user-data keys to return with each row (for example "ProfilePic", "Achievements").
  std::vector<std::string> profileKeys;
};

struct LeaderboardEntry {
  int position = 0;  // 0 = first place
  std::string playFabId;
  std::optional<std::string> displayName;
  int statValue = 0;
  std::map<std::string, std::string> profileData;
};

struct LeaderboardResult {
  std::string statisticName;
  std::vector<LeaderboardEntry> leaderboard;
  int version = 0;                            // rises by one at each reset
  std::optional<engine::DateTime> nextReset;  // UTC; none for a statistic that never resets
};

struct InventoryResult {
  std::map<std::string, int> virtualCurrency;  // code -> balance, every currency of the title
};

struct SubtractCurrencyResult {
  std::string virtualCurrency;
  int balance = 0;        // after the subtraction
  int balanceChange = 0;  // negative
};

struct ScriptResult {
  std::string functionName;
  engine::Json functionResult;
};

struct AccountInfoResult {
  std::string playFabId;
  std::optional<std::string> titleDisplayName;
  engine::DateTime created;
};

template <class T>
using ResultCallback = std::function<void(const T&)>;
using ErrorCallback = std::function<void(const BackendError&)>;

}  // namespace backend
