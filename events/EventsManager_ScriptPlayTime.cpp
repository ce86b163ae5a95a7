// The run's play-time counter: whole seconds of play, with analytics marks at fixed seconds.
#include <string>

#include "core/RunControllerLink.h"
#include "core/SaveSystem.h"
#include "events/EventsManager_Script.h"
#include "services/analytics/AnalyticsClient.h"

void EventsManager_Script::TemporaryTimeCounter() {
  const RunControllerLink* run = RunControllerLink::Current();
  // Seconds count only while the run is playing, with no critical moment and the tutorial passed;
  // otherwise the counter keeps its value.
  if (criticalMoment || !run || !run->IsPlaying()) return;
  if (!SaveSystem::saveData->tutorialPassed) return;
  ++temporaryTimer;
  // The first character is tested, so PlayTimeEvent has to return an empty string, not null, for a
  // second without a mark.
  if (const char* event = PlayTimeEvent(temporaryTimer); *event)
    analytics::Client().NewDesignEvent(event);
  if (engine::Label* l = tempTimerText.get())
    l->SetText("Time: " + std::to_string(temporaryTimer) + "-- Diff Level: <" +
               std::to_string(run->SpeedDifficultyLevel()) + ">");
}
