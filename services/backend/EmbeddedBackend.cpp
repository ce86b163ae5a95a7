/*
 * Serves the game's backend calls inside the process while keeping the timing and failures of a
 * remote service. Each client method captures its arguments in a closure and hands it to Enqueue,
 * which settles at once whether the call is refused and stamps the frame and time it falls due.
 * Pump, run once a frame by the hook from Install, serves the due closures and runs their
 * callbacks, so no callback runs inside the call that asked for it. The queue, the session and the
 * per-operation controls are plain members without locks, so calls and Pump belong on one thread.
 */
#include "services/backend/EmbeddedBackend.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "engine/platform/Json.h"
#include "engine/runtime/Engine.h"
#include "engine/loop/Time.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Network.h"
#include "services/backend/SqliteDb.h"

namespace backend {

namespace {
BackendClient* gCurrentClient = nullptr;
EmbeddedBackend* gPumped = nullptr;
// Engine frame of the last Pump made by the hook; -1 means none since Install.
int gPumpedFrame = -1;
}  // namespace

BackendClient* CurrentClient() {
  return gCurrentClient;
}
void SetCurrentClient(BackendClient* client) {
  gCurrentClient = client;
}

const char* BackendOperationName(BackendOperation operation) {
  switch (operation) {
    case BackendOperation::Login:
      return "LoginWithCustomId";
    case BackendOperation::GetTitleData:
      return "GetTitleData";
    case BackendOperation::GetTime:
      return "GetTime";
    case BackendOperation::UpdateDisplayName:
      return "UpdateUserTitleDisplayName";
    case BackendOperation::UpdateUserData:
      return "UpdateUserData";
    case BackendOperation::GetUserData:
      return "GetUserData";
    case BackendOperation::GetUserReadOnlyData:
      return "GetUserReadOnlyData";
    case BackendOperation::GetLeaderboard:
      return "GetLeaderboard";
    case BackendOperation::UpdatePlayerStatistics:
      return "UpdatePlayerStatistics";
    case BackendOperation::GetUserInventory:
      return "GetUserInventory";
    case BackendOperation::SubtractVirtualCurrency:
      return "SubtractUserVirtualCurrency";
    case BackendOperation::ExecuteCloudScript:
      return "ExecuteCloudScript";
    case BackendOperation::GetAccountInfo:
      return "GetAccountInfo";
    case BackendOperation::All:
      return "All";
  }
  return "Unknown";
}

namespace {
// Returns null when no database can be opened, and Enqueue then answers each call with
// ServiceUnavailable. A damaged file that could be moved gets one more try with a fresh one.
std::shared_ptr<BackendService> OpenDefaultService(std::optional<engine::DateTime> startClock) {
  const std::filesystem::path file = engine::DataFolder::File("backend.db");
  const std::string path = file.string();
  try {
    return std::make_shared<BackendService>(BackendOptions{path, DefaultSeedFolder(), startClock});
  } catch (const std::exception& e) {
    // A damaged database would leave the game offline for good. It is set aside whole (with its
    // journal files) for a person to look at, and a new one takes its place: the local save
    // stays, the player logs in as a new account and the next upload brings the cloud copy.
    // Any other failure (a full disk, a lock) leaves the file alone and the game offline.
    std::error_code ec;
    const auto* sqlite = dynamic_cast<const SqliteError*>(&e);
    // A directory in the file's place does not yield either of the codes Damaged() looks for, so
    // it is tested separately.
    const bool damaged =
        (sqlite && sqlite->Damaged()) || std::filesystem::is_directory(file, ec);
    if (!damaged) {
      engine::Log::Error("backend: the database " + path + " cannot be used: " + e.what());
      return nullptr;
    }
    std::optional<std::filesystem::path> aside;
    {
      aside = engine::SetFileAside(file);
      // SQLite pairs these files with the database by name. One left behind would be taken for the
      // new database's own, so each moves along under the matching name: if the file became "x",
      // its "-wal" becomes "x-wal".
      for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path extra = file;
        extra += suffix;
        if (aside && std::filesystem::exists(extra, ec)) {
          std::filesystem::path to = *aside;
          to += suffix;
          std::filesystem::rename(extra, to, ec);
        }
      }
    }
    if (!aside) {
      engine::Log::Report("backend: the database " + path + " cannot be used (" + e.what() +
                          ") and could not be set aside; the game plays offline");
      return nullptr;
    }
    engine::Log::Report("backend: the database " + path + " was damaged (" + e.what() +
                        "); set aside as " + aside->filename().string() +
                        ", a new one is started and the player logs in afresh");
    try {
      return std::make_shared<BackendService>(
          BackendOptions{path, DefaultSeedFolder(), startClock});
    } catch (const std::exception& again) {
      engine::Log::Error("backend: a new database " + path + " cannot be made either: " +
                         again.what());
      return nullptr;
    }
  }
}
}  // namespace

EmbeddedBackend::EmbeddedBackend() : EmbeddedBackend(std::nullopt) {}

EmbeddedBackend::EmbeddedBackend(std::optional<engine::DateTime> startClock)
    : EmbeddedBackend(OpenDefaultService(startClock)) {
  // The delegated constructor has finished by now, so service_ shows whether the database opened.
  // The flag needs a service because the frame hook advances the service's clock without a null
  // test.
  clockFollowsFrames_ = startClock.has_value() && service_ != nullptr;
}

EmbeddedBackend::EmbeddedBackend(std::shared_ptr<BackendService> service)
    : service_(std::move(service)) {}

// The frame hook stays registered after this and finds a null gPumped. Each pointer is cleared
// only if it is still this object, so destroying an old client leaves its replacement installed.
// Calls still queued are dropped without a callback.
EmbeddedBackend::~EmbeddedBackend() {
  if (CurrentClient() == this) SetCurrentClient(nullptr);
  if (gPumped == this) gPumped = nullptr;
}

void EmbeddedBackend::Install(EmbeddedBackend* backend) {
  SetCurrentClient(backend);
  gPumped = backend;
  gPumpedFrame = -1;
  if (!backend) return;
  backend->SetReachabilityProbe([] { return engine::Network::IsReachable(); });
  backend->SetRealTimeSource([] { return engine::Time::realtimeD; });
  // Installing twice adds a second hook; the frame check keeps it to one Pump a frame.
  engine::Engine::AddFrameHook([] {
    // The hook reads the global instead of capturing a client, so a hook added by an earlier
    // Install drives whichever client is installed now.
    if (!gPumped || gPumpedFrame == engine::Time::frameCount) return;
    gPumpedFrame = engine::Time::frameCount;
    // Advanced before Pump, so the requests served in this frame see its time. The step is a
    // constant, not measured time, which keeps runs repeatable.
    if (gPumped->clockFollowsFrames_) gPumped->ServiceClock().Advance(engine::Time::kFrameSeconds);
    gPumped->Pump();
  });
}

double EmbeddedBackend::RealNow() const {
  if (realTime_) return realTime_();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The manual switch wins over the probe, which is asked afresh at each check; with no probe set
// only the switch counts.
bool EmbeddedBackend::IsOffline() const {
  return offline_ || (reachable_ && !reachable_());
}

void EmbeddedBackend::SetLatencyFrames(BackendOperation operation, int frames) {
  frames = std::max(frames, 1);  // never inside the call's own frame
  // All is one past the last slot of controls_, so it must be spread over the array here and never
  // reach ControlsOf.
  if (operation == BackendOperation::All)
    for (auto& c : controls_) c.latencyFrames = frames;
  else
    ControlsOf(operation).latencyFrames = frames;
}

void EmbeddedBackend::SetLatencySeconds(BackendOperation operation, double seconds) {
  seconds = std::max(seconds, 0.0);
  if (operation == BackendOperation::All)
    for (auto& c : controls_) c.latencySeconds = seconds;
  else
    ControlsOf(operation).latencySeconds = seconds;
}

// Sets the count instead of adding to it, so 0 or less cancels earlier failures. For All each
// operation gets its own count: with count 1, the next login and the next GetTime both fail.
void EmbeddedBackend::FailNext(BackendOperation operation, int count, BackendErrorCode code) {
  auto apply = [&](Controls& c) {
    c.failNext = std::max(count, 0);
    c.failNextCode = code;
  };
  if (operation == BackendOperation::All)
    for (auto& c : controls_) apply(c);
  else
    apply(ControlsOf(operation));
}

void EmbeddedBackend::SetFailing(BackendOperation operation, bool failing, BackendErrorCode code) {
  auto apply = [&](Controls& c) {
    c.failing = failing;
    c.failingCode = code;
  };
  if (operation == BackendOperation::All)
    for (auto& c : controls_) apply(c);
  else
    apply(ControlsOf(operation));
}

// Also drops the probe set by Install, so the platform's network state counts again only after
// another Install or SetReachabilityProbe. The session, the queue and the time source stay.
void EmbeddedBackend::ClearControls() {
  controls_ = {};
  offline_ = false;
  reachable_ = nullptr;
}

// Every client method ends here. A refusal is decided now but delivered like a reply, after the
// latency, so callers get errors on the same path as results. onServed is the client's own step
// and runs before the caller's onResult.
template <class T>
void EmbeddedBackend::Enqueue(BackendOperation operation, bool needsLogin,
                              std::function<Outcome<T>()> serve, ResultCallback<T> onResult,
                              ErrorCallback onError, std::function<void(const T&)> onServed) {
  const std::string call = BackendOperationName(operation);
  Controls& controls = ControlsOf(operation);
  // Decided when the call is made: it never reaches the service.
  std::optional<BackendError> refused;
  // The first match wins, and the order matters. Offline comes before the injected failures, so an
  // offline call does not use up failNext. The login test comes last, so an injected code shows
  // even without a session.
  if (!service_) {
    refused = BackendError::Make(BackendErrorCode::ServiceUnavailable,
                                 "the backend database cannot be used", call);
  } else if (IsOffline()) {
    refused = BackendError::Make(BackendErrorCode::ConnectionError, "the backend cannot be reached",
                                 call);
  } else if (controls.failing) {
    refused = BackendError::Make(controls.failingCode, "injected failure", call);
  } else if (controls.failNext > 0) {
    --controls.failNext;
    refused = BackendError::Make(controls.failNextCode, "injected failure", call);
  } else if (needsLogin && session_.empty()) {
    // session_ is set when the login is delivered, so a call made right after a first
    // LoginWithCustomId, before its reply, is refused.
    refused =
        BackendError::Make(BackendErrorCode::NotLoggedIn, "the client is not logged in", call);
  }

  Pending pending;
  pending.operation = operation;
  // With frame_ at 10 and a latency of 1 the call is due at 11, which the next Pump reaches by
  // raising frame_ first. A call from a callback inside that Pump has frame_ at 11 and is due at
  // 12.
  pending.dueFrame = frame_ + controls.latencyFrames;
  pending.dueTime = RealNow() + controls.latencySeconds;
  pending.deliver = [serve = std::move(serve), onResult = std::move(onResult),
                     onError = std::move(onError), onServed = std::move(onServed),
                     refused = std::move(refused)]() {
    if (refused) {
      if (onError) onError(*refused);
      return;
    }
    Outcome<T> outcome = serve();
    if (outcome.Ok()) {
      // The login stores the session here, so onResult can already make calls that need one.
      if (onServed) onServed(outcome.Value());
      if (onResult) onResult(outcome.Value());
    } else if (onError) {
      onError(outcome.Error());
    }
  };
  queue_.push_back(std::move(pending));
}

void EmbeddedBackend::Pump() {
  ++frame_;
  double now = RealNow();
  std::vector<Pending> due;
  std::vector<Pending> waiting;
  // Both lists keep the order of the queue, though a call with a short latency can overtake an
  // older one that still waits.
  for (auto& pending : queue_)
    (pending.dueFrame <= frame_ && pending.dueTime <= now ? due : waiting)
        .push_back(std::move(pending));
  // The queue is settled before any callback runs, since a callback may enqueue. Its new call
  // lands in queue_ and not in the list being walked.
  queue_ = std::move(waiting);
  for (auto& pending : due) {
    try {
      pending.deliver();
    } catch (const std::exception& e) {
      // One faulty reply handler must not swallow the replies after it.
      engine::Log::Error(std::string("backend: a reply handler of ") +
                         BackendOperationName(pending.operation) + " threw: " + e.what());
    }
  }
}

// ---------------------------------------------------------------------------------------------

void EmbeddedBackend::LoginWithCustomId(const std::string& customId, bool createAccount,
                                        ResultCallback<LoginResult> onResult,
                                        ErrorCallback onError) {
  // Held by the closure as a shared pointer. It may be null, but then Enqueue refuses the call and
  // the closure that uses it never runs.
  auto service = service_;
  // The one call made without a session. A successful login replaces the current session, and a
  // failed one leaves it as it was.
  Enqueue<LoginResult>(
      BackendOperation::Login, false,
      [service, customId, createAccount] {
        return service->LoginWithCustomId(customId, createAccount);
      },
      std::move(onResult), std::move(onError),
      [this](const LoginResult& result) { session_ = result.playFabId; });
}

void EmbeddedBackend::GetTitleData(const std::vector<std::string>& keys,
                                   ResultCallback<TitleDataResult> onResult,
                                   ErrorCallback onError) {
  auto service = service_;
  Enqueue<TitleDataResult>(
      BackendOperation::GetTitleData, true, [service, keys] { return service->GetTitleData(keys); },
      std::move(onResult), std::move(onError));
}

void EmbeddedBackend::GetTime(ResultCallback<ServerTimeResult> onResult, ErrorCallback onError) {
  auto service = service_;
  // The service is asked at delivery, so a reply that waits 60 frames carries the later time, not
  // that of the call.
  Enqueue<ServerTimeResult>(
      BackendOperation::GetTime, true, [service] { return service->GetTime(); },
      std::move(onResult), std::move(onError));
}

void EmbeddedBackend::UpdateUserTitleDisplayName(const std::string& displayName,
                                                 ResultCallback<UpdateDisplayNameResult> onResult,
                                                 ErrorCallback onError) {
  auto service = service_;
  // The player id is copied when the call is made, as in the calls below, so a login delivered
  // meanwhile does not move the change to another account.
  Enqueue<UpdateDisplayNameResult>(
      BackendOperation::UpdateDisplayName, true,
      [service, caller = session_, displayName] {
        return service->UpdateUserTitleDisplayName(caller, displayName);
      },
      std::move(onResult), std::move(onError));
}

void EmbeddedBackend::UpdateUserData(const std::map<std::string, std::string>& data,
                                     std::optional<UserDataPermission> permission,
                                     ResultCallback<UpdateUserDataResult> onResult,
                                     ErrorCallback onError) {
  auto service = service_;
  // data is copied, so the caller may change its map at once. An empty permission goes on to the
  // service as it is.
  Enqueue<UpdateUserDataResult>(
      BackendOperation::UpdateUserData, true,
      [service, caller = session_, data, permission] {
        return service->UpdateUserData(caller, data, permission);
      },
      std::move(onResult), std::move(onError));
}

void EmbeddedBackend::GetUserData(const std::string& playFabId,
                                  const std::vector<std::string>& keys,
                                  ResultCallback<UserDataResult> onResult, ErrorCallback onError) {
  auto service = service_;
  Enqueue<UserDataResult>(
      BackendOperation::GetUserData, true,
      [service, caller = session_, playFabId, keys] {
        return service->GetUserData(caller, playFabId, keys);
      },
      std::move(onResult), std::move(onError));
}

void EmbeddedBackend::GetUserReadOnlyData(const std::string& playFabId,
                                          const std::vector<std::string>& keys,
                                          ResultCallback<UserDataResult> onResult,
                                          ErrorCallback onError) {
  auto service = service_;
  Enqueue<UserDataResult>(
      BackendOperation::GetUserReadOnlyData, true,
      [service, caller = session_, playFabId, keys] {
        return service->GetUserReadOnlyData(caller, playFabId, keys);
      },
      std::move(onResult), std::move(onError));
}

void EmbeddedBackend::GetLeaderboard(const LeaderboardRequest& request,
                                     ResultCallback<LeaderboardResult> onResult,
                                     ErrorCallback onError) {
  auto service = service_;
  Enqueue<LeaderboardResult>(
      BackendOperation::GetLeaderboard, true,
      [service, caller = session_, request] { return service->GetLeaderboard(caller, request); },
      std::move(onResult), std::move(onError));
}

void EmbeddedBackend::UpdatePlayerStatistics(const std::vector<StatisticUpdate>& statistics,
                                             ResultCallback<UpdateStatisticsResult> onResult,
                                             ErrorCallback onError) {
  auto service = service_;
  Enqueue<UpdateStatisticsResult>(
      BackendOperation::UpdatePlayerStatistics, true,
      [service, caller = session_, statistics] {
        return service->UpdatePlayerStatistics(caller, statistics);
      },
      std::move(onResult), std::move(onError));
}

void EmbeddedBackend::GetUserInventory(ResultCallback<InventoryResult> onResult,
                                       ErrorCallback onError) {
  auto service = service_;
  Enqueue<InventoryResult>(
      BackendOperation::GetUserInventory, true,
      [service, caller = session_] { return service->GetUserInventory(caller); },
      std::move(onResult), std::move(onError));
}

void EmbeddedBackend::SubtractUserVirtualCurrency(const std::string& virtualCurrency, int amount,
                                                  ResultCallback<SubtractCurrencyResult> onResult,
                                                  ErrorCallback onError) {
  auto service = service_;
  // The amount is not checked here. Subtractions with equal latency reach the service in the order
  // made, so each is judged after the ones before it.
  Enqueue<SubtractCurrencyResult>(
      BackendOperation::SubtractVirtualCurrency, true,
      [service, caller = session_, virtualCurrency, amount] {
        return service->SubtractUserVirtualCurrency(caller, virtualCurrency, amount);
      },
      std::move(onResult), std::move(onError));
}

void EmbeddedBackend::ExecuteCloudScript(const std::string& functionName,
                                         const engine::Json& functionParameter,
                                         ResultCallback<ScriptResult> onResult,
                                         ErrorCallback onError) {
  auto service = service_;
  Enqueue<ScriptResult>(
      BackendOperation::ExecuteCloudScript, true,
      [service, caller = session_, functionName, functionParameter] {
        return service->ExecuteCloudScript(caller, functionName, functionParameter);
      },
      std::move(onResult), std::move(onError));
}

void EmbeddedBackend::GetAccountInfo(const std::string& playFabId,
                                     ResultCallback<AccountInfoResult> onResult,
                                     ErrorCallback onError) {
  auto service = service_;
  Enqueue<AccountInfoResult>(
      BackendOperation::GetAccountInfo, true,
      [service, caller = session_, playFabId] {
        return service->GetAccountInfo(caller, playFabId);
      },
      std::move(onResult), std::move(onError));
}

}  // namespace backend
