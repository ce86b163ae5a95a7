// The run's play-time counter: whole seconds of play, with analytics marks at fixed seconds.
#include <string>

#include "core/SaveSystem.h"
#include "events/EventsManager_Script.h"
#include "services/analytics/AnalyticsClient.h"

#include "run/GameLogic.h"

void EventsManager_Script::TemporaryTimeCounter() {
  const GameLogic* run = GameLogic::instance;
  if (criticalMoment || !run || run->gameState != GameState::Playing) return;
  if (!SaveSystem::saveData->tutorialPassed) return;
  ++temporaryTimer;
  if (const char* event = PlayTimeEvent(temporaryTimer); *event)
    analytics::Client().NewDesignEvent(event);
  if (engine::Label* l = tempTimerText.get())
    l->SetText("Time: " + std::to_string(temporaryTimer) + "-- Diff Level: <" +
               std::to_string(run->speedDifficultyLevel) + ">");
}
