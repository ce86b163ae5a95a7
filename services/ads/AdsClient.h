#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ads {

// What a shown advert reports with each of its callbacks.
struct AdModel {
  std::string zoneId;
  std::string responseId;
};

// Callbacks of one show; every one of them runs on the main thread, in a later frame than the
// call that caused it. A show ends with onClosed or with onError.
struct ShowCallbacks {
  std::function<void(const AdModel&)> onOpened;
  std::function<void(const AdModel&)> onRewarded;  // the only one that may grant a reward
  std::function<void(const AdModel&)> onClosed;
  std::function<void(const std::string& message)> onError;
};

// The rewarded-video advertising client the game talks to. Every call returns at once; its
// answers arrive later on the main thread.
class AdsClient {
 public:
  virtual ~AdsClient() = default;

  // onSuccess gets the network's name, onFailure the reason. The key is never logged.
  virtual void Initialize(const std::string& applicationKey,
                          std::function<void(const std::string& networkName)> onSuccess,
                          std::function<void(const std::string& error)> onFailure) = 0;
  virtual void SetGdprConsent(bool consent) = 0;

  // Asks for a rewarded video for a zone: a response id to show, or the reason there is none.
  virtual void RequestRewardedVideoAd(const std::string& zoneId,
                                      std::function<void(const std::string& responseId)> onResponse,
                                      std::function<void(const std::string& error)> onError) = 0;
  // Shows a response once.
  virtual void ShowRewardedVideoAd(const std::string& responseId, ShowCallbacks callbacks) = 0;
};

// The process's advertising client: the local network (configured from data/ads.json) unless
// another was installed.
AdsClient& Client();
// Installs a client (tests install a fresh LocalAdNetwork to control it); null goes back to the
// default local network.
void SetClient(std::unique_ptr<AdsClient> client);

}  // namespace ads
