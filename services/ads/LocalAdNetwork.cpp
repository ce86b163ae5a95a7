/*
 * Plays the part of an advertising network inside the process: it checks the key, hands out
 * response ids and opens an AdPanel for them. The public calls record little themselves and post
 * the work through Later, so outcomes are decided when that work runs, from the State as it is
 * then. A successful Initialize must be answered before requests or shows can succeed, and each
 * show needs an id from an earlier request. Client and SetClient hold the one installed client for
 * the process.
 */
#include "services/ads/LocalAdNetwork.h"

#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "services/ads/AdPanel.h"

namespace ads {

// Held by a shared_ptr so that posted work can keep a weak reference and notice when the network
// has gone.
struct LocalAdNetwork::State {
  AdsConfig config;
  Controls controls;
  bool initialized = false;
  std::optional<bool> consent;
  int nextResponse = 1;
  std::map<std::string, std::string> responses;  // response id -> zone id, until shown
  engine::Handle<AdPanel> panel;
  int requests = 0;
  int shows = 0;
};

namespace {
// Answers arrive in a later frame on the main thread, and only while the network that was asked
// still exists (a test that installs a new network drops the old one's answers).
void Later(const std::weak_ptr<LocalAdNetwork::State>& weak,
           std::function<void(LocalAdNetwork::State&)> work) {
  engine::MainThread::Post([weak, work = std::move(work)] {
    // The lock keeps the State alive while the work runs, even if a callback replaces the client
    // and destroys its network.
    if (auto s = weak.lock()) work(*s);
  });
}
}  // namespace

LocalAdNetwork::LocalAdNetwork(AdsConfig config) : state_(std::make_shared<State>()) {
  state_->config = std::move(config);
}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::Initialize(const std::string& applicationKey,
                                std::function<void(const std::string&)> onSuccess,
                                std::function<void(const std::string&)> onFailure) {
  // Compared here, answered later; the key itself never leaves this function.
  const bool keyOk = AdsConfig::IsValidApplicationKey(applicationKey) &&
                     applicationKey == state_->config.applicationKey;
  Later(state_,
        [keyOk, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](State& s) {
          // A forced initError takes precedence over a wrong key. A failure does not clear an
          // earlier success.
          std::optional<std::string> error = s.controls.initError;
          if (!error && !keyOk) error = "Invalid application key";
          if (error) {
            if (onFailure) onFailure(*error);
            return;
          }
          s.initialized = true;
          if (onSuccess) onSuccess(networkName);
        });
}

void LocalAdNetwork::SetGdprConsent(bool consent) {
  state_->consent = consent;
}

void LocalAdNetwork::RequestRewardedVideoAd(const std::string& zoneId,
                                            std::function<void(const std::string&)> onResponse,
                                            std::function<void(const std::string&)> onError) {
  // Counts each call at once, including those later refused; shows counts only adverts that
  // opened.
  ++state_->requests;
  Later(state_,
        [zoneId, onResponse = std::move(onResponse), onError = std::move(onError)](State& s) {
          std::optional<std::string> error;
          // The first failing check names the error, so requestError hides a "No fill".
          if (!s.initialized)
            error = "Ad network is not initialized";
          else if (!s.config.HasZoneId(zoneId))
            error = "Unknown zone";
          else if (s.controls.requestError)
            error = *s.controls.requestError;
          else if (!s.controls.fill)
            error = "No fill";
          if (error) {
            if (onError) onError(*error);
            return;
          }
          std::string id = "response-" + std::to_string(s.nextResponse++);
          s.responses[id] = zoneId;
          if (onResponse) onResponse(id);
        });
}

void LocalAdNetwork::ShowRewardedVideoAd(const std::string& responseId, ShowCallbacks callbacks) {
  Later(state_, [responseId, callbacks = std::move(callbacks)](State& s) mutable {
    std::optional<std::string> error;
    // A refused show leaves its response in the map, so the same id can be tried again, for
    // instance after the open panel closes.
    auto it = s.responses.find(responseId);
    if (!s.initialized)
      error = "Ad network is not initialized";
    else if (it == s.responses.end())
      error = "No advert for this response";
    else if (s.panel.get())
      error = "Another advert is showing";
    else if (s.controls.showError)
      error = *s.controls.showError;
    if (error) {
      if (callbacks.onError) callbacks.onError(*error);
      return;
    }
    // Copies the zone id out before the erase below invalidates the iterator.
    AdModel model{it->second, responseId};
    s.responses.erase(it);  // a response is shown once
    ++s.shows;
    // Copied now because the callbacks are moved into the panel on the way to Open.
    auto onOpened = callbacks.onOpened;
    float seconds = s.controls.videoSeconds.value_or(s.config.videoSeconds);
    AdPanel* panel = AdPanel::Open(model, std::move(callbacks), seconds);
    panel->closeHalfway = s.controls.viewing == Viewing::CloseEarly;
    panel->closeWhenRewarded = engine::Application::isHeadless;
    // Stored before onOpened runs, so panelOpen already answers true inside that callback.
    s.panel = panel;
    if (onOpened) onOpened(model);
  });
}

LocalAdNetwork::Controls& LocalAdNetwork::controls() {
  return state_->controls;
}
bool LocalAdNetwork::initialized() const {
  return state_->initialized;
}
std::optional<bool> LocalAdNetwork::consent() const {
  return state_->consent;
}
bool LocalAdNetwork::panelOpen() const {
  return state_->panel.get() != nullptr;
}
int LocalAdNetwork::requestCount() const {
  return state_->requests;
}
int LocalAdNetwork::showCount() const {
  return state_->shows;
}

void LocalAdNetwork::FinishVideo() {
  if (auto* p = state_->panel.get()) p->FinishVideo();
}

void LocalAdNetwork::ClosePanel() {
  if (auto* p = state_->panel.get()) p->Close();
}

namespace {
std::unique_ptr<AdsClient>& Installed() {
  static std::unique_ptr<AdsClient> client;
  return client;
}
}  // namespace

AdsClient& Client() {
  auto& c = Installed();
  // Created on first use, and again on the first use after SetClient was given null.
  if (!c) c = std::make_unique<LocalAdNetwork>(AdsConfig::Shipped());
  return *c;
}

void SetClient(std::unique_ptr<AdsClient> client) {
  // Destroys the previous client, so references obtained from Client before this call must no
  // longer be used.
  Installed() = std::move(client);
}

}  // namespace ads
