#pragma once
// What other scenes' components may ask of the run controller while a run scene is open (the
// mission tracker, the events component). The run controller implements it and sets itself as the
// current one while it lives.
#include <string>

#include "engine/scene/Object.h"

// A scene controller that shows the mission-complete banner (the run, the planted kick).
class MissionBannerHost {
 public:
  virtual ~MissionBannerHost() = default;
  virtual void MissionCompleteMessage(const std::string& text) = 0;
};

class RunControllerLink : public MissionBannerHost {
 public:
  // The run controller of the open run scene, or null.
  static RunControllerLink* Current() { return current_.get(); }
  static void SetCurrent(RunControllerLink* run) { current_ = run; }
  static void ClearCurrent(const RunControllerLink* run) {
    if (current_.get() == run) current_ = nullptr;
  }

  virtual bool IsPlaying() const = 0;
  virtual int ActiveLane() const = 0;
  virtual int SpeedDifficultyLevel() const = 0;
  // The pre-run menu's start: opens the consumables window and starts the run.
  virtual void StartButton() = 0;
  // Ends the run without a revive offer (the match clock's time-out).
  virtual void RunOutOfTime() = 0;
  // The in-run message of a goal scored by the rival side.
  virtual void RivalGoalAlert() = 0;
  // Toggles the run's obstacle spawning (slow-motion animation events come in pairs).
  virtual void SwitchingObstacles() = 0;
  // Redraws the player's pictures and name on the run's display.
  virtual void UpdatePlayerProfile() = 0;

 private:
  static inline engine::Handle<RunControllerLink> current_;
};
