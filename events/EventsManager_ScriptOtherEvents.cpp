// The events component's duties for the match event, the goal festival and the planted-kick
// event. Those events are built in their own issues, which replace these bodies; until then the
// menu's checks and the once-a-second displays find nothing to do, and a match asked for by the
// run is refused in the log (the run then plays as an ordinary one).
#include "engine/platform/Log.h"
#include "events/EventsManager_Script.h"
#include "core/RunControllerLink.h"

using engine::Log;

void EventsManager_Script::SelectMatchEvent() {
  // Without the match there is nothing to wait for: the run starts as an ordinary one.
  Log::Warning("Match event is not available in this build; the run starts at once");
  if (RunControllerLink* run = RunControllerLink::Current()) run->StartButton();
}

void EventsManager_Script::CheckMatchEventStatus() {}

engine::Routine EventsManager_Script::CheckGoalFestivalAvailability() { co_return; }

engine::Routine EventsManager_Script::CheckPlantedKickAvailability() { co_return; }

void EventsManager_Script::MatchEventMatchTimer() {}

void EventsManager_Script::GoalFestivalTimerDisplay() {}

void EventsManager_Script::PlantedKickTimerDisplay() {}

void EventsManager_Script::StartTheMatch() {
  Log::Warning("Match event is not available in this build: no match clock");
}

void EventsManager_Script::UpdateMatchGoals() {}

void EventsManager_Script::RivalScoresAGoal() {}

void EventsManager_Script::SaveTheMatchResult() {
  Log::Warning("Match event is not available in this build: no match result stored");
}
