/*
 * Holds the defaults behind the run's links: mission calls that log or do nothing, event calls
 * that log, and the in-memory record of analytics events. An overriding component replaces these
 * defaults one method at a time.
 */
#include "run/RunLinks.h"

#include "engine/platform/Log.h"
#include "run/GameLogic.h"

using engine::Log;

RunMissionsLink* RunMissionsLink::current = nullptr;

RunMissionsLink::~RunMissionsLink() {
  // Only the registered object clears the pointer, so destroying an older tracker leaves a newer
  // registration in place.
  if (current == this) current = nullptr;
}

RunMissionsLink& RunMissionsLink::Get() {
  // One fallback serves the whole program, so values written to its fields stay there between
  // runs.
  static RunMissionsLink fallback;
  return current ? *current : fallback;
}

void RunMissionsLink::Location(int where) {
  Log::Debug("missions (not built yet): Location " + std::to_string(where));
}
void RunMissionsLink::MeterTriggerMissions(int) {}
void RunMissionsLink::ScoreTriggerMissions(int) {}
void RunMissionsLink::ObsJumpSlideTriggerMissions(int, int) {}
void RunMissionsLink::ObsBreakTriggerMissions(const std::string&) {}
void RunMissionsLink::LoseTheBallTriggerMissions() {}

RunEventsLink::~RunEventsLink() = default;

void RunEventsLink::SetupSelectedEvent(const std::string& eventName) {
  Log::Info("events (not built yet): " + eventName + " run starts without its match set-up");
  // Without this call a match run would never leave the start screen, as the fallback has no match
  // to load.
  if (GameLogic* gl = GameLogic::instance) gl->StartButton();
}
void RunEventsLink::StartTheMatch() { Log::Info("events (not built yet): StartTheMatch"); }
void RunEventsLink::ActivateDailyEvent() { Log::Info("events (not built yet): ActivateDailyEvent"); }

void (*RunAnalytics::sink)(const RunAnalytics::Event&) = nullptr;

std::vector<RunAnalytics::Event>& RunAnalytics::Sent() {
  static std::vector<Event> sent;
  return sent;
}

void RunAnalytics::Design(const std::string& path) {
  Event e{"design", path, 0};
  // Recorded before the sink is called, so the list is complete even with no sink installed.
  Sent().push_back(e);
  if (sink) sink(e);
}

void RunAnalytics::Resource(const std::string& flow, const std::string& currency, int amount,
                            const std::string& itemType, const std::string& itemId) {
  Event e{"resource", flow + ":" + currency + ":" + itemType + ":" + itemId, amount};
  Sent().push_back(e);
  if (sink) sink(e);
}
