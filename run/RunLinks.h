#pragma once
// What the run needs of components that live in other subsystems (the daily-mission tracker of the
// menu side, the events component, the analytics client). Each is a small base class: the real
// component derives from it (as well as from engine::Component) and registers itself in `current`,
// so the run calls it without knowing its whole type. With nothing registered the run falls back to
// `Fallback()`, which logs the call and does nothing else.
//
// Seams still waiting for their owners are marked "SEAM".

#include <string>
#include <vector>

#include "engine/scene/Object.h"

class GameLogic;

// SEAM: the daily-missions tracker (MissionManager_Script). Persistent across scenes.
class RunMissionsLink {
 public:
  virtual ~RunMissionsLink();
  static RunMissionsLink* current;  // the registered tracker, or null
  static RunMissionsLink& Get();    // `current` or the logging fallback

  // Fields the run writes on the tracker.
  engine::Handle<GameLogic> mainSceneScrpt;
  int goalCount = 0;
  bool dashing = false;
  bool rainy = false;
  bool chasing = false;
  bool closeToBalls = false;
  int extraCoin = 0;
  int coinValue = 1;
  std::vector<bool> activePowerup = std::vector<bool>(3, false);

  virtual void Location(int where);
  virtual void MeterTriggerMissions(int meters);
  virtual void ScoreTriggerMissions(int score);
  virtual void ObsJumpSlideTriggerMissions(int jumps, int slides);
  virtual void ObsBreakTriggerMissions(const std::string& obstacleName);
  virtual void LoseTheBallTriggerMissions();
};

// SEAM: the run scene's events component (EventsManager_Script).
class RunEventsLink {
 public:
  virtual ~RunEventsLink();
  bool criticalMoment = false;
  bool noRivalAllowed = false;
  float matchTime = 0;

  // Loads the match of a match run and starts it (the fallback starts the run at once).
  virtual void SetupSelectedEvent(const std::string& eventName);
  virtual void StartTheMatch();
  virtual void ActivateDailyEvent();
};

// SEAM: the analytics client. Events are kept in memory (tests read them) and handed to `sink`
// when the analytics service installs one.
struct RunAnalytics {
  struct Event {
    std::string kind;  // "design" or "resource"
    std::string path;  // design path, or "flow:currency:itemType:itemId"
    int amount = 0;
  };
  static void Design(const std::string& path);
  static void Resource(const std::string& flow, const std::string& currency, int amount,
                       const std::string& itemType, const std::string& itemId);
  static std::vector<Event>& Sent();
  static void (*sink)(const Event&);
};
