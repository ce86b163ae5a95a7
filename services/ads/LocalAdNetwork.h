#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "services/ads/AdsClient.h"
#include "services/ads/AdsConfig.h"

namespace ads {

// The production advertising network of this build: a local rewarded-video network. It accepts
// the configured application key and zones, fills requests, and shows a full-screen advert panel
// with a countdown; the reward is given when the countdown ends, and the viewer closes the panel
// (headless runs close it themselves once the reward is given). The controls let tests choose
// each outcome.
class LocalAdNetwork : public AdsClient {
 public:
  static constexpr const char* networkName = "LocalAdNetwork";

  enum class Viewing {
    WatchToEnd,  // the countdown runs out: rewarded, then closed
    CloseEarly,  // the viewer closes halfway through: closed without a reward
  };
  struct Controls {
    bool fill = true;                         // false: requests answer "No fill"
    std::optional<std::string> initError;     // initialisation fails with this text
    std::optional<std::string> requestError;  // requests fail with this text
    std::optional<std::string> showError;     // shows fail with this text instead of opening
    Viewing viewing = Viewing::WatchToEnd;
    std::optional<float> videoSeconds;  // overrides the configured length
  };

  explicit LocalAdNetwork(AdsConfig config);
  ~LocalAdNetwork() override;

  void Initialize(const std::string& applicationKey,
                  std::function<void(const std::string& networkName)> onSuccess,
                  std::function<void(const std::string& error)> onFailure) override;
  void SetGdprConsent(bool consent) override;
  void RequestRewardedVideoAd(const std::string& zoneId,
                              std::function<void(const std::string& responseId)> onResponse,
                              std::function<void(const std::string& error)> onError) override;
  void ShowRewardedVideoAd(const std::string& responseId, ShowCallbacks callbacks) override;

  Controls& controls();
  bool initialized() const;
  std::optional<bool> consent() const;  // empty until set
  bool panelOpen() const;
  // Ends the countdown of the open panel at once (tests), or closes it as the viewer would.
  void FinishVideo();
  void ClosePanel();
  int requestCount() const;
  int showCount() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace ads
