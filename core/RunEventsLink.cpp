#include "core/RunEventsLink.h"

#include "engine/platform/Log.h"
#include "run/GameLogic.h"

using engine::Log;

RunEventsLink::~RunEventsLink() = default;

void RunEventsLink::SetupSelectedEvent(const std::string& eventName) {
  Log::Info("events (not built yet): " + eventName + " run starts without its match set-up");
  if (GameLogic* gl = GameLogic::instance) gl->StartButton();
}
void RunEventsLink::StartTheMatch() { Log::Info("events (not built yet): StartTheMatch"); }
void RunEventsLink::SaveTheMatchResult() { Log::Info("events (not built yet): SaveTheMatchResult"); }
void RunEventsLink::ActivateDailyEvent() { Log::Info("events (not built yet): ActivateDailyEvent"); }
