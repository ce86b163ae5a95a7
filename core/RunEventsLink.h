#pragma once
// What the run needs of the run scene's events component (the match event and the daily round).
// The events component derives from RunEventsLink as well as from engine::Component and the run
// scene hands it to GameLogic::eventManager. A run scene built without it uses this base, which
// logs each call and starts a match run at once as an ordinary run.
#include <array>
#include <string>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"

class RunEventsLink {
 public:
  virtual ~RunEventsLink();
  bool criticalMoment = false;
  bool noRivalAllowed = false;
  float matchTime = 0;
  // The match run's start-and-result screen and its animator (integer "Result").
  engine::Handle<engine::GameObject> startAndResultScreen;
  engine::Handle<engine::Animator> resultScreenAnim;

  // What the ball phase reads: the approach distance of a match run by the goals scored in it
  // (entry 3 for 3 and more), and the rival kits - country colours by country id, and the default
  // kit outside a match run.
  // Empty in the base: a match run then takes the ordinary distances.
  std::vector<int> distanceToGate;
  std::vector<engine::Color> countriesShirtColor, countriesPantsColor, countriesSocksColor;
  std::vector<engine::Color> rivalDefaultColors;
  std::array<int, 3> rivalDefaultOutfitColors{0, 1, 2};  // shirt, pants, socks; drawn at start

  // Loads the match of a match run and starts it (the base starts the run at once).
  virtual void SetupSelectedEvent(const std::string& eventName);
  virtual void StartTheMatch();
  virtual void ActivateDailyEvent();
  // A goal of the player in a match run, and one of the rival side.
  virtual void UpdateMatchGoals();
  virtual void RivalScoresAGoal();
  // Stores the result of a finished match run in the records (without saving).
  virtual void SaveTheMatchResult();
};
