#pragma once

#include <memory>
#include <string>

namespace analytics {

enum class ResourceFlowType { Source, Sink };

// The game-analytics client. Events are fire-and-forget: nothing is returned, a bad event is
// dropped with a warning, and nothing is sent before Initialize.
class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  virtual void Initialize() = 0;
  // Design events are named by a path of one to five parts joined by ':'
  // ("Gameplay:Time:20_Seconds").
  virtual void NewDesignEvent(const std::string& eventId) = 0;
  virtual void NewDesignEvent(const std::string& eventId, float value) = 0;
  // A currency entering (Source) or leaving (Sink) the player's hands.
  virtual void NewResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                                const std::string& itemType, const std::string& itemId) = 0;
};

// The process's analytics client: JSON lines in the data folder unless another was installed.
AnalyticsClient& Client();
// Installs a client (tests install a fresh one); null goes back to the default.
void SetClient(std::unique_ptr<AnalyticsClient> client);

const char* FlowName(ResourceFlowType flow);

}  // namespace analytics
