#pragma once
// What the main menu needs of the events component, and the hooks through which the menu's and
// the run's scene builders add that component. The events folder fills the hooks when its scenes
// are registered; a build without it leaves them empty and the scenes run without events.
#include <functional>
#include <string>

#include "core/RunEventsLink.h"
#include "engine/scene/GameObject.h"

// The two event names stored in GameData::activeEventName and GameData::selectedEvent.
inline constexpr const char* kDailyEventName = "Daily";
inline constexpr const char* kMatchEventName = "Match";

class MenuEventsLink {
 public:
  virtual ~MenuEventsLink() = default;
  // Calls into the main menu; the menu's scene builder fills them. Unset, the currency count-up is
  // skipped and a scene is opened by saving and loading it.
  struct MenuLink {
    std::function<void(int coin, int gem)> UpdateCurrencies;
    std::function<void(const std::string& sceneName)> GoToSceneButton;
    // The menu's buttons of the two seasonal events; each holds its time-left label
    // ("GoalFestTimerText", "PlantedKickTimerText"). Unset, the seasons run without them.
    engine::Handle<engine::GameObject> goalFestEventButton, plantedKickEventButton;
  };

  virtual void SetupSelectedEvent(const std::string& eventName) = 0;
  virtual void SettingEventsLevelsScore() = 0;
  virtual void CheckMatchEventStatus() = 0;
  virtual void ActivateDailyEvent() = 0;
  // Start the events component's own routines that check the two seasonal events.
  virtual void StartGoalFestivalCheck() = 0;
  virtual void StartPlantedKickCheck() = 0;
  // The menu's buttons into the events scene, each opening its own tab: the match event's
  // (`intro` 1: the announcement's take-part button) and the daily event's.
  virtual void MatchEventIntroButton(int intro) = 0;
  virtual void DailyEventIntroButton() = 0;
};

struct EventsSceneParts {
  // The main menu's events component with its daily screens under `canvas`.
  static inline std::function<MenuEventsLink*(engine::GameObject* canvas, MenuEventsLink::MenuLink)>
      addMenuEventsManager;
  // The run's events component (on `canvas`, or on a canvas of its own when null).
  static inline std::function<RunEventsLink*(engine::GameObject* canvas)> addRunEventsManager;
};
