#pragma once
// SEAM: what the run needs of the run scene's events component (EventsManager_Script, the events
// issue). The real component derives from RunEventsLink as well as from engine::Component, and the
// run scene hands it to GameLogic::eventManager. Until it exists GameLogic keeps a fallback that
// logs each call and starts the run at once when a match run asks to be set up.
#include <string>

#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"

class RunEventsLink {
 public:
  virtual ~RunEventsLink();
  bool criticalMoment = false;
  bool noRivalAllowed = false;
  float matchTime = 0;
  // The match run's start-and-result screen and its animator (integer "Result").
  engine::Handle<engine::GameObject> startAndResultScreen;
  engine::Handle<engine::Animator> resultScreenAnim;

  // Loads the match of a match run and starts it (the fallback starts the run at once).
  virtual void SetupSelectedEvent(const std::string& eventName);
  virtual void StartTheMatch();
  virtual void ActivateDailyEvent();
  // Stores the result of a finished match run in the records (without saving).
  virtual void SaveTheMatchResult();
};
