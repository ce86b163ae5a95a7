#pragma once
// The chasing danger: a meter that fills with time while the run plays. When it is full the giant
// balls catch the footballer and the run dies, whatever lives are left. A dash pushes it back,
// hits push it forward, and the balls shake the camera as they come close.

#include <vector>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

class GiantBall_Script;

class ChasingDanger_Script : public engine::Component {
 public:
  static constexpr float kFull = 100;
  static constexpr float kPushBackStep = 0.65f;      // meter points per 0.05 s
  static constexpr float kTutorialPushBackStep = 3;  // the same while the tutorial runs
  static constexpr float kPushBackInterval = 0.05f;
  static constexpr float kPenaltyStep = 0.5f;  // meter points per 0.03 s
  static constexpr float kPenaltyInterval = 0.03f;
  static constexpr float kBackoffAmount = 12;  // DangerBackoff and key F

  float chaseMeterAmount = 0;       // 0..100
  float meterDecreaseRate = 1.44f;  // points added per second while active
  bool meterActive = false;
  bool chaseLimit = false;  // the tutorial caps the meter
  float chaseLimitAmount = 100;
  engine::Handle<engine::GameObject> theDanger;  // the danger's picture
  float stepSize = 1;                            // scene: x = amount / stepSize + startPoint
  float startPoint = -14;
  engine::Handle<engine::Image> chaseMeterBar;
  std::vector<engine::Handle<GiantBall_Script>> giantBalls_Script;
  bool alreadyActive = false;  // a push-back paused an active meter and must restart it
  float dangerPushBackRate = kPushBackStep;

  void Start() override;
  void Update() override;

  // Push-back: pauses an active meter, takes `amount` points off in steps, restarts it. Starts a
  // routine on this component; several may run at once.
  void DecreaseDanger(float amount);
  // Push-forward by `amount` points in steps (a hit 10, a soft obstacle 13); a routine as well.
  void DamagePenalty(float amount);
  // Animation events and the test key: a push-back of 12.
  void DangerBackoff();
  // Finish lines: bring a meter above 50 back to 50.
  void RetreatForMiniGame();
  // Repeating check of how close the balls are: shake and bounce volume.
  void BallsApproachingCameraShake();

  // Switches the meter off for a death, a time-out, the snowy zone, the bear or a finish line.
  // A push-back running meanwhile then leaves it off.
  void StopMeter();

 private:
  engine::Routine PushBack(float amount);
  engine::Routine PushForward(float amount);
  void ShowMeter();
};
