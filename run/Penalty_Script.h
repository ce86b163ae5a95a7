#pragma once
// The ball phase of the run: carrying the ball to the goal behind a distance meter, the finish line
// with its slow-down and the placed goal, the shooting bar in penalty and tackle form with the shot
// result, and the tackle against the rival who holds the ball. One in the run scene, reached as
// GameLogic::instance->penalty_Script.
//
// Bodies: Penalty_Script.cpp (approach, meter, finish line, ambience), Penalty_ScriptBar.cpp
// (shooting bar, marks, shot result), Penalty_ScriptTackle.cpp (chase clock, tackle meter, tackle).

#include <array>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"

class Rival_Script;
class PostGoalEffects_Script;
class AmbienceSource;

class Penalty_Script : public engine::Component {
 public:
  // ---- approach (fields in declaration order; "scene" values come from data/run/ball.json) ----
  float obsHitPenalty = 30;  // scene: percent of the covered distance lost on a hit with the ball
  bool tookBallBack = false;
  float distanceBonus = 20;  // scene: percent head start after a won-back ball
  bool alreadyHadTheBall = false;
  float doubleTakeBackPercentage = 50;  // scene
  float distanceBeforeLosingBall = 0;
  engine::Handle<engine::GameObject> pauseButton;
  float gateIconSize = 1;
  engine::Handle<engine::GameObject> gateIcon;
  engine::Handle<engine::Animator> penaltyBarAnim;
  std::vector<int> distanceToGate{60, 260, 300, 340, 380};  // scene: [0] test mode, [1..4] by goals
  engine::Handle<engine::Label> discountedDistanceText;
  engine::Handle<AmbienceSource> stadiumAmbience;
  float ambienceMin = 0.2f, ambienceMax = 0.5f, ambienceChangeRate = 0.02f;
  bool ambienceIncrease = false, ambienceDecrease = false;
  engine::Handle<PostGoalEffects_Script> postGoalFX_Script;
  engine::Handle<engine::GameObject> miniGameButton;
  bool buttonPressed = false;
  engine::Handle<engine::GameObject> foulArea;
  bool chaseTimerSwitch = false;
  float chaseTimer = 0;
  float chaseTimerAmount = 14;  // scene
  float tackleTimeLimit = 0;
  bool tackle = false, tackleMiniGame = false;
  float tackleAreaLeaveTime = 0.6f;  // scene
  float tackleTimer = 0;
  bool inTackleArea = false, canTackle = false;
  float tackleMeterAmount = 0;
  float tackleMeterRate = 0.9f;  // scene: fill per second
  engine::Handle<engine::Image> tackleMeter;
  engine::Handle<engine::GameObject> rival;
  engine::Handle<Rival_Script> rival_Script;
  int spaceID = 0;
  std::array<bool, 3> availableSpace{false, false, false};
  std::vector<engine::Handle<engine::GameObject>> triggers;  // [0] the target on the bar
  std::array<engine::Handle<engine::GameObject>, 2> sweetspotImages;  // [0] penalty, [1] tackle
  int tries = 0;
  std::vector<engine::Handle<engine::GameObject>> triesMarks;
  std::array<std::string, 2> triesSprites{"MissMarkEmpty", "MissMarkCross"};
  std::vector<engine::Handle<engine::Image>> triesRenderers;
  engine::Handle<engine::GameObject> triesSignsObj;
  std::vector<engine::Handle<engine::GameObject>> yellowCardsMarks;
  std::array<std::string, 2> yellowCardsSprites{"YellowCardEmpty", "YellowCardFull"};
  std::vector<engine::Handle<engine::Image>> yellowCardsRenderers;
  engine::Handle<engine::GameObject> yellowCardsSignsObj;
  int score = 0;  // hits in this shot
  std::vector<engine::Handle<engine::GameObject>> scoresMarks;
  std::array<std::string, 2> scoresSprites{"ScoreMarkEmpty", "ScoreMarkFull"};
  std::vector<engine::Handle<engine::Image>> scoresRenderers;
  engine::Handle<engine::GameObject> scoresMarksObj;
  int requiredScore = 1;
  engine::Handle<engine::GameObject> shootingBar;
  bool shootResult = false;
  bool shootingBarActive = false;
  engine::Vec2 greenArea{};
  engine::Vec2 foulAreaRange{};
  float foulAreaLimit = 14;  // scene: half width of the foul interval (bar units)
  std::array<engine::Vec2, 3> barSections{{{-190, -100}, {-45, 45}, {100, 190}}};  // scene
  engine::Handle<engine::Image> handle;
  float handlePos = 0;
  engine::Handle<engine::Animator> gateAnimator;
  engine::Prefab theGate;
  float currentRunSpeed = 0;
  float speedDecreaseRate = 0.05f;
  bool activated = false;
  int distance = 0;
  float rawDistance = 0;
  float runningRate = 0;
  engine::Handle<engine::GameObject> distanceMeter, distanceMeterTarget, distanceMeterStartPoint;
  float distanceMeterFill = 0;
  engine::Handle<engine::Label> distanceText;
  engine::Handle<engine::Image> distanceLeftImage;
  bool chasing = false;
  int missedShots = 0;
  std::string soundFxName;
  int soundFxId = 0;

  // ---- approach (Penalty_Script.cpp) ----
  void Update() override;
  void StartTheRun();
  void StopTheRun();
  void ObstaclePenalty();
  void DashDistanceDiscount(float amount);
  void IncreaseTheAmbience(float max, float rate);
  void DecreaseTheAmbience(float min, float rate);
  void DistanceCounter();
  void DistanceMeterShowOrHide(const std::string& ShowOrHide);
  engine::Routine CharacterDistanceTalent(float amount);
  engine::Routine FinishLineReached();
  engine::Routine SettingCameraAndCharacter();
  engine::Routine ReachingGateSafty();
  void AmbienceVolumeControl();

  // ---- shooting bar and shot (Penalty_ScriptBar.cpp) ----
  void ShowingShootingBar(bool penalty);
  void BarMiniGameButton();
  void TriggerPositionChange();
  // Started by the player body at the shoot point. Reads `shootResult`; the argument is not read.
  engine::Routine PenaltyResult(bool result = false);
  void CharacterCheering();
  void SettingScoreMarksOnAndOff(bool counting, bool tackle);
  void SettingXmarksOnAndOff(bool counting, bool tackle);
  void CheckingRequiredScore(int reqScore);
  void OneScoreShot();
  void TwoScoreShot();
  void ThreeScoreShot();
  void KickSFX();
  void WrongKick();
  engine::Routine WrappingMinigame(bool shootRes);
  // The bar's target interval and handle position of this frame.
  void BarGeometry();
  // The hit test of the bar: both bounds excluded.
  bool HandleInTarget() const { return greenArea.x < handlePos && handlePos < greenArea.y; }

  // ---- chase and tackle (Penalty_ScriptTackle.cpp) ----
  void ChaseClock();
  void TackleClockAndMeter();
  void TackleScenario();
  void ProcessingTheTackle();
  // Settles the open tackle (or, from a run end, the chase) in a routine of this component.
  void TackleResult(bool result, bool foul);
  engine::Routine SetFoulArea();
  void ChaseTimeEnded();
  engine::Routine PauseButtonControl();
  void SettingYellowCardsOnAndOff(bool counting);
  bool settlingTackle() const { return settlingTackle_; }

 private:
  engine::Routine TackleResultRoutine(bool result, bool foul);
  engine::Routine ChaseTimeEndedRoutine();
  engine::Routine MeterShow();
  engine::Routine MeterHide();
  void HitShot(bool multiHit);
  bool settlingTackle_ = false;  // a tackle result is being played out
};
