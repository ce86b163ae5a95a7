#pragma once
// SEAM (ball approach, shot and tackle issues): the ball phase. The body reports ball losses,
// obstacle hits with the ball and the tackle area here; the phase itself comes with those issues.
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"

class Penalty_Script : public engine::Component {
 public:
  float distanceMeterFill = 0;
  float distanceBeforeLosingBall = 0;
  bool alreadyHadTheBall = false;
  bool tackleMiniGame = false;
  bool inTackleArea = false;

  void StopTheRun();
  void ObstaclePenalty();
  void ShowingShootingBar(bool show);
  engine::Routine PenaltyResult();
  // A slide during the tackle mini-game starts the tackle scenario.
  void TackleScenario();
};
