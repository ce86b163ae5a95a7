#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/backend/BackendTypes.h"

namespace backend {

// The game's view of its backend. Every call returns at once; exactly one of its two callbacks
// runs later, on the main thread, in a later frame than the call. Calls other than the login
// need a logged-in client; without one they answer NotLoggedIn (also in a later frame).
class BackendClient {
 public:
  virtual ~BackendClient() = default;

  // Answered synchronously: whether a login has succeeded on this client.
  virtual bool IsClientLoggedIn() const = 0;
  // The logged-in player's id; empty before a login.
  virtual std::string LoggedInPlayerId() const = 0;

  // customId is the login credential; implementations never log or store it in the clear.
  virtual void LoginWithCustomId(const std::string& customId, bool createAccount,
                                 ResultCallback<LoginResult> onResult, ErrorCallback onError) = 0;

  // Empty keys: the whole title data.
  virtual void GetTitleData(const std::vector<std::string>& keys,
                            ResultCallback<TitleDataResult> onResult, ErrorCallback onError) = 0;

  virtual void GetTime(ResultCallback<ServerTimeResult> onResult, ErrorCallback onError) = 0;

  virtual void UpdateUserTitleDisplayName(const std::string& displayName,
                                          ResultCallback<UpdateDisplayNameResult> onResult,
                                          ErrorCallback onError) = 0;

  // No permission given: private.
  virtual void UpdateUserData(const std::map<std::string, std::string>& data,
                              std::optional<UserDataPermission> permission,
                              ResultCallback<UpdateUserDataResult> onResult,
                              ErrorCallback onError) = 0;

  // Empty playFabId: the player's own data (all keys). Another player's: public keys only.
  // Empty keys: every key.
  virtual void GetUserData(const std::string& playFabId, const std::vector<std::string>& keys,
                           ResultCallback<UserDataResult> onResult, ErrorCallback onError) = 0;

  // Data only the service writes ("ProfileScore", "Reports"); readable by its owner only.
  virtual void GetUserReadOnlyData(const std::string& playFabId,
                                   const std::vector<std::string>& keys,
                                   ResultCallback<UserDataResult> onResult,
                                   ErrorCallback onError) = 0;

  virtual void GetLeaderboard(const LeaderboardRequest& request,
                              ResultCallback<LeaderboardResult> onResult,
                              ErrorCallback onError) = 0;

  // Values go into the current period of each statistic; no version is sent.
  virtual void UpdatePlayerStatistics(const std::vector<StatisticUpdate>& statistics,
                                      ResultCallback<UpdateStatisticsResult> onResult,
                                      ErrorCallback onError) = 0;

  virtual void GetUserInventory(ResultCallback<InventoryResult> onResult,
                                ErrorCallback onError) = 0;

  virtual void SubtractUserVirtualCurrency(const std::string& virtualCurrency, int amount,
                                           ResultCallback<SubtractCurrencyResult> onResult,
                                           ErrorCallback onError) = 0;

  virtual void ExecuteCloudScript(const std::string& functionName,
                                  const engine::Json& functionParameter,
                                  ResultCallback<ScriptResult> onResult, ErrorCallback onError) = 0;

  // Empty playFabId: the player's own account.
  virtual void GetAccountInfo(const std::string& playFabId,
                              ResultCallback<AccountInfoResult> onResult,
                              ErrorCallback onError) = 0;
};

// The client the game talks to. The start-up installs one; tests install their own. Not owned.
BackendClient* CurrentClient();
void SetCurrentClient(BackendClient* client);

}  // namespace backend
