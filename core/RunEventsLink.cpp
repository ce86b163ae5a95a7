/*
 * Stands in for the match logic with log lines, so the run can call these methods without checking
 * whether an events component exists. Only the event set-up goes further and passes control on to
 * the current run controller.
 */
#include "core/RunEventsLink.h"

#include "core/RunControllerLink.h"
#include "engine/platform/Log.h"

using engine::Log;

RunEventsLink::~RunEventsLink() = default;

void RunEventsLink::SetupSelectedEvent(const std::string& eventName) {
  Log::Info("no events component: " + eventName + " run starts without its match set-up");
  // With no run controller set, the call ends after its log line and no run starts.
  if (RunControllerLink* run = RunControllerLink::Current()) run->StartButton();
}
void RunEventsLink::StartTheMatch() { Log::Info("no events component: StartTheMatch"); }
void RunEventsLink::SaveTheMatchResult() { Log::Info("no events component: SaveTheMatchResult"); }
void RunEventsLink::ActivateDailyEvent() { Log::Info("no events component: ActivateDailyEvent"); }
void RunEventsLink::UpdateMatchGoals() { Log::Info("no events component: UpdateMatchGoals"); }
void RunEventsLink::RivalScoresAGoal() { Log::Info("no events component: RivalScoresAGoal"); }
