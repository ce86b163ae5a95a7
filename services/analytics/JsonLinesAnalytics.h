#pragma once

#include <filesystem>
#include <vector>

#include "engine/platform/Json.h"
#include "services/analytics/AnalyticsClient.h"

namespace analytics {

// Writes every accepted event as one JSON object per line, appended to a file in the data folder
// ("analytics.jsonl" unless told otherwise). Each line carries the UTC time; Initialize opens
// the session with a "session_start" line.
//
//   {"time":"...Z","type":"design","eventId":"Tutorial:Step_A:Completed"}
//   {"time":"...Z","type":"design","eventId":"...","value":2.5}
//   {"time":"...Z","type":"resource","flow":"Source","currency":"Coin","amount":55,
//    "itemType":"Grind","itemId":"CoinPickup"}
class JsonLinesAnalytics : public AnalyticsClient {
 public:
  static constexpr const char* defaultFileName = "analytics.jsonl";

  // An empty path: the data folder's analytics.jsonl, looked up when the client initialises.
  explicit JsonLinesAnalytics(std::filesystem::path file = {});

  void Initialize() override;
  void NewDesignEvent(const std::string& eventId) override;
  void NewDesignEvent(const std::string& eventId, float value) override;
  void NewResourceEvent(ResourceFlowType flow, const std::string& currency, float amount,
                        const std::string& itemType, const std::string& itemId) override;

  bool initialized() const { return initialized_; }
  const std::filesystem::path& file() const { return file_; }
  // Every line written by this client, in order (tests).
  const std::vector<engine::Json>& Sent() const { return sent_; }

  static bool IsValidDesignEventId(const std::string& eventId);

 private:
  void Write(engine::Json event);

  std::filesystem::path file_;
  bool initialized_ = false;
  std::vector<engine::Json> sent_;
};

}  // namespace analytics
