#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/backend/BackendClient.h"
#include "services/backend/BackendService.h"

namespace backend {

// The calls of the client, for the latency and failure controls.
enum class BackendOperation {
  Login,
  GetTitleData,
  GetTime,
  UpdateDisplayName,
  UpdateUserData,
  GetUserData,
  GetUserReadOnlyData,
  GetLeaderboard,
  UpdatePlayerStatistics,
  GetUserInventory,
  SubtractVirtualCurrency,
  ExecuteCloudScript,
  GetAccountInfo,
  All,  // a control given for All applies to every call
};

const char* BackendOperationName(BackendOperation operation);

// The production client: runs the service in this process against SQLite. A call is queued and
// served when its latency has passed, at one of the per-frame Pump calls; its callback runs
// right there, on the main thread. So the service sees each request at the time it arrives,
// and a period that ends while a request travels is already closed when the request is served.
class EmbeddedBackend : public BackendClient {
 public:
  // The database "backend.db" in the data folder, title data seeded from data/backend/. When
  // the file cannot be opened (unreadable, not a database), every call answers
  // ServiceUnavailable and the reason is logged.
  EmbeddedBackend();
  // As above; given a start time (--clock), the service's clock starts there and then moves on
  // with the engine's frames, as the fixed device clock does, so a run repeats exactly.
  explicit EmbeddedBackend(std::optional<engine::DateTime> startClock);
  // Several clients may share one service (tests with more than one player).
  explicit EmbeddedBackend(std::shared_ptr<BackendService> service);
  ~EmbeddedBackend() override;

  // Makes `backend` the game's client (CurrentClient) and pumps it at the start of every engine
  // frame; offline follows the platform's network switch, and latency in seconds counts the
  // engine's real time. Call again after Engine::Reset, which drops frame hooks. Null uninstalls.
  static void Install(EmbeddedBackend* backend);

  // Once per frame, before the components' Update: serves every request whose latency has
  // passed, in the order they were made, and runs their callbacks. A call made from a callback
  // is served at a later Pump.
  void Pump();
  size_t PendingCount() const { return queue_.size(); }
  int FrameCount() const { return frame_; }

  bool IsAvailable() const { return service_ != nullptr; }
  BackendService& Service() { return *service_; }  // only when IsAvailable
  std::shared_ptr<BackendService> SharedService() { return service_; }
  BackendClock& ServiceClock() { return service_->Clock(); }

  // ---- Test controls ----
  // Latency of a call: at least this many Pump calls (1 = the next frame) and at least this much
  // real time, counted from the call.
  void SetLatencyFrames(BackendOperation operation, int frames);
  void SetLatencySeconds(BackendOperation operation, double seconds);
  // The next `count` calls of the operation fail with `code` (after their latency), unserved.
  void FailNext(BackendOperation operation, int count = 1,
                BackendErrorCode code = BackendErrorCode::ServiceUnavailable);
  // Every call of the operation fails until switched off.
  void SetFailing(BackendOperation operation, bool failing,
                  BackendErrorCode code = BackendErrorCode::ServiceUnavailable);
  // Offline, every call (the login too) fails with ConnectionError after its latency; the
  // service never sees it. The login state is kept, as a real client keeps its session.
  void SetOffline(bool offline) { offline_ = offline; }
  bool IsOffline() const;
  // Extra test of reachability, such as the platform's network state; offline when it says no.
  void SetReachabilityProbe(std::function<bool()> probe) { reachable_ = std::move(probe); }
  // Source of real time in seconds for the latency in seconds (steady clock by default).
  void SetRealTimeSource(std::function<double()> source) { realTime_ = std::move(source); }
  void ClearControls();

  // ---- BackendClient ----
  bool IsClientLoggedIn() const override { return !session_.empty(); }
  std::string LoggedInPlayerId() const override { return session_; }
  void LoginWithCustomId(const std::string& customId, bool createAccount,
                         ResultCallback<LoginResult> onResult, ErrorCallback onError) override;
  void GetTitleData(const std::vector<std::string>& keys, ResultCallback<TitleDataResult> onResult,
                    ErrorCallback onError) override;
  void GetTime(ResultCallback<ServerTimeResult> onResult, ErrorCallback onError) override;
  void UpdateUserTitleDisplayName(const std::string& displayName,
                                  ResultCallback<UpdateDisplayNameResult> onResult,
                                  ErrorCallback onError) override;
  void UpdateUserData(const std::map<std::string, std::string>& data,
                      std::optional<UserDataPermission> permission,
                      ResultCallback<UpdateUserDataResult> onResult,
                      ErrorCallback onError) override;
  void GetUserData(const std::string& playFabId, const std::vector<std::string>& keys,
                   ResultCallback<UserDataResult> onResult, ErrorCallback onError) override;
  void GetUserReadOnlyData(const std::string& playFabId, const std::vector<std::string>& keys,
                           ResultCallback<UserDataResult> onResult, ErrorCallback onError) override;
  void GetLeaderboard(const LeaderboardRequest& request, ResultCallback<LeaderboardResult> onResult,
                      ErrorCallback onError) override;
  void UpdatePlayerStatistics(const std::vector<StatisticUpdate>& statistics,
                              ResultCallback<UpdateStatisticsResult> onResult,
                              ErrorCallback onError) override;
  void GetUserInventory(ResultCallback<InventoryResult> onResult, ErrorCallback onError) override;
  void SubtractUserVirtualCurrency(const std::string& virtualCurrency, int amount,
                                   ResultCallback<SubtractCurrencyResult> onResult,
                                   ErrorCallback onError) override;
  void ExecuteCloudScript(const std::string& functionName, const engine::Json& functionParameter,
                          ResultCallback<ScriptResult> onResult, ErrorCallback onError) override;
  void GetAccountInfo(const std::string& playFabId, ResultCallback<AccountInfoResult> onResult,
                      ErrorCallback onError) override;

 private:
  struct Pending {
    BackendOperation operation;
    int dueFrame;
    double dueTime;
    std::function<void()> deliver;  // serves the request (or fails it) and runs a callback
  };
  struct Controls {
    int latencyFrames = 1;
    double latencySeconds = 0;
    int failNext = 0;
    BackendErrorCode failNextCode = BackendErrorCode::ServiceUnavailable;
    bool failing = false;
    BackendErrorCode failingCode = BackendErrorCode::ServiceUnavailable;
  };
  static constexpr size_t kOperations = static_cast<size_t>(BackendOperation::All);

  // Queues one call. `serve` runs the service at delivery time.
  template <class T>
  void Enqueue(BackendOperation operation, bool needsLogin, std::function<Outcome<T>()> serve,
               ResultCallback<T> onResult, ErrorCallback onError,
               std::function<void(const T&)> onServed = nullptr);
  double RealNow() const;
  Controls& ControlsOf(BackendOperation operation) {
    return controls_[static_cast<size_t>(operation)];
  }

  std::shared_ptr<BackendService> service_;
  std::string session_;
  std::vector<Pending> queue_;
  std::array<Controls, kOperations> controls_{};
  bool offline_ = false;
  std::function<bool()> reachable_;
  std::function<double()> realTime_;
  int frame_ = 0;
  bool clockFollowsFrames_ = false;
};

}  // namespace backend
