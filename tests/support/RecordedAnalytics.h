#pragma once
// The analytics client of a test: a JsonLinesAnalytics installed as the process's client, so
// the test reads back every event the game sent.
#include <memory>

#include "services/analytics/JsonLinesAnalytics.h"

namespace test_support {

// Installs a fresh recording client (initialised unless the game is to initialise it itself)
// and returns it; it lives until another client is installed.
inline analytics::JsonLinesAnalytics* InstallRecordedAnalytics(bool initialize = true) {
  auto tracker = std::make_unique<analytics::JsonLinesAnalytics>();
  analytics::JsonLinesAnalytics* recorded = tracker.get();
  analytics::SetClient(std::move(tracker));
  if (initialize) recorded->Initialize();
  return recorded;
}

}  // namespace test_support
