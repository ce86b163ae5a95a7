#pragma once
// The footballer: lanes under keys, joystick and buttons, the hand-over of the active lane, the
// smooth move between lane heights, the dribbled ball, the metres run, the walk to the penalty
// spot and back, and the dash input.
#include <array>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"

class LayerOrder_Script;
class PlayerBody_Script;
class EmojiBubble_Script;
class Joystick;

class Player_Script : public engine::Component {
 public:
  int meterCount = 0;
  int meterScoreValue = 0;  // scene
  float rawMetersRun = 0;
  float missionRawMetersRun = 0;
  float meterScale = 1;  // scene
  bool meterCountActive = false;
  engine::Handle<EmojiBubble_Script> emojiScript;
  float penaltySpot = -4;  // scene
  float originalSpot = 0;
  engine::Handle<LayerOrder_Script> ballLayerSript;
  bool ballMoveForward = true;
  engine::Handle<engine::GameObject> ballPos, ballRot;
  float ballSpeed = 12, ballRotSpeed = -1100;
  engine::Handle<engine::GameObject> ballDestination;
  float joystickDeadzoneValue = 0.1f;
  bool joystickEffective = true;
  float horizontalAxis = 0, verticalAxis = 0;
  engine::Handle<Joystick> joystick;
  engine::Handle<PlayerBody_Script> playerBody_Script;
  bool inputAllowed = false;
  engine::Handle<LayerOrder_Script> layerOrder;
  int laneID = 1;
  std::array<engine::Vec3, 3> lanesPos{};
  float laneSwitchSpeed = 10;

  void Start() override;
  void Update() override;

  void GoingUp(bool autoControl, int laneId);
  void GoingDown(bool autoControl, int laneId);
  engine::Routine SetActiveLane(float delay);
  void LaneChange();
  void BallMovement();
  void CountRunningMeters();
  void GetFinalMeterValues();
  void InputPermit(bool permit);
  engine::Routine GoToPenaltySpot();
  engine::Routine GoToOriginalSpot();
  engine::Routine JoystickTurnOnOff();
  void DashButton();
  void DashBypass();

 private:
  void ManualLaneSwitch(int newLane);
  void HandOver(float activeDelay, float ballSortDelay);
};
