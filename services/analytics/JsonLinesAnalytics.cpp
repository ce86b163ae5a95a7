/*
 * Checks analytics events and appends the accepted ones to a file, one JSON object per line.
 * Initialize settles the file path and writes the opening line; until then events are dropped with
 * a warning. The event methods share the same path: check the state, check the arguments, then
 * pass a JSON object to Write, which adds the time and keeps a copy in sent_.
 */
#include "services/analytics/JsonLinesAnalytics.h"

#include <cmath>
#include <fstream>

#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"

namespace analytics {

using engine::Json;
using engine::Log;

const char* FlowName(ResourceFlowType flow) {
  return flow == ResourceFlowType::Source ? "Source" : "Sink";
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

bool JsonLinesAnalytics::IsValidDesignEventId(const std::string& eventId) {
  if (eventId.empty() || eventId.size() > 256) return false;
  int parts = 1;
  size_t start = 0;
  // Runs one step past the last character so that the end closes a part as ':' does. For "a:b" the
  // parts end at 1 and 3, giving two; "a:" fails at 2, where i equals start.
  for (size_t i = 0; i <= eventId.size(); ++i) {
    if (i == eventId.size() || eventId[i] == ':') {
      if (i == start) return false;  // empty part
      if (i < eventId.size()) ++parts;
      start = i + 1;
    }
  }
  return parts <= 5;
}

void JsonLinesAnalytics::Initialize() {
  if (initialized_) {
    Log::Warning("Analytics: already initialized");
    return;
  }
  // Looked up here and not in the constructor, so a data folder chosen in between is respected.
  if (file_.empty()) file_ = engine::DataFolder::File(defaultFileName);
  initialized_ = true;
  Write(Json{{"type", "session_start"}});
}

void JsonLinesAnalytics::NewDesignEvent(const std::string& eventId) {
  if (!initialized_) {
    Log::Warning("Analytics: not initialized; design event dropped: " + eventId);
    return;
  }
  if (!IsValidDesignEventId(eventId)) {
    Log::Warning("Analytics: malformed design event dropped: " + eventId);
    return;
  }
  Write(Json{{"type", "design"}, {"eventId", eventId}});
}

void JsonLinesAnalytics::NewDesignEvent(const std::string& eventId, float value) {
  if (!initialized_) {
    Log::Warning("Analytics: not initialized; design event dropped: " + eventId);
    return;
  }
  // NaN and infinity are refused because JSON has no number for them.
  if (!IsValidDesignEventId(eventId) || !std::isfinite(value)) {
    Log::Warning("Analytics: malformed design event dropped: " + eventId);
    return;
  }
  Write(Json{{"type", "design"}, {"eventId", eventId}, {"value", value}});
}

void JsonLinesAnalytics::NewResourceEvent(ResourceFlowType flow, const std::string& currency,
                                          float amount, const std::string& itemType,
                                          const std::string& itemId) {
  if (!initialized_) {
    Log::Warning("Analytics: not initialized; resource event dropped: " + itemType + ":" + itemId);
    return;
  }
  // The direction lies in flow, so the amount must not be negative; zero is accepted.
  if (currency.empty() || itemType.empty() || itemId.empty() || !std::isfinite(amount) ||
      amount < 0) {
    Log::Warning("Analytics: malformed resource event dropped: " + itemType + ":" + itemId);
    return;
  }
  Write(Json{{"type", "resource"},
             {"flow", FlowName(flow)},
             {"currency", currency},
             {"amount", amount},
             {"itemType", itemType},
             {"itemId", itemId}});
}

void JsonLinesAnalytics::Write(Json event) {
  Json line{{"time", engine::DeviceClock::UtcNow().ToIso8601()}};
  for (auto& [k, v] : event.items()) line[k] = v;
  // Opened anew for each event in append mode, so lines from earlier sessions are kept.
  std::ofstream out(file_, std::ios::app | std::ios::binary);
  if (out) out << engine::DumpJson(line) << '\n';
  if (!out) Log::Warning("Analytics: could not append to " + file_.string());
  // Kept even when the append failed, so sent_ can hold lines that the file lacks.
  sent_.push_back(std::move(line));
}

namespace {
std::unique_ptr<AnalyticsClient>& Installed() {
  static std::unique_ptr<AnalyticsClient> client;
  return client;
}
}  // namespace

AnalyticsClient& Client() {
  auto& c = Installed();
  // The default client starts uninitialised; the caller still has to call Initialize.
  if (!c) c = std::make_unique<JsonLinesAnalytics>();
  return *c;
}

void SetClient(std::unique_ptr<AnalyticsClient> client) {
  Installed() = std::move(client);
}

}  // namespace analytics
