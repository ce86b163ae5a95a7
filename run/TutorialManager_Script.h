#pragma once
// The first-run tutorial: while the tutorial has not been passed, the first run walks the player
// through six steps (A lane changes, B jumping, C sliding, D dashing away from the chasing balls,
// E collecting coins for the dash meter, F dashing again), then turns into a normal run, saves the
// tutorial as passed and brings the obstacles back in three stages.
//
// It drives the run through the controller's control levels, the spawner's obstacle range and
// lane rule, and the chasing danger's cap and rate. `tutorialStep` is read by the run: no score
// below 6, the dash at 3 and 5, the full dash meter at 4, hits at 0 to 5.
#include <array>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/ui/UIElement.h"

class ChasingDanger_Script;
class GameLogic;
class ObstacleSpawner_Script;

class TutorialManager_Script : public engine::Component {
 public:
  static constexpr float kStepASafety = 8;  // seconds without a hit that end step A
  static constexpr float kSafety = 7;       // steps B and C, and after every hit
  static constexpr float kReminderAfter = 6;

  std::vector<bool> lanesAlreadyVisited = std::vector<bool>(3, false);  // spawn method 4
  engine::Handle<engine::GameObject> controlSchemeScreen;
  engine::Handle<engine::Camera> mainCam;
  int tutorialStep = 0;  // 0 step A .. 5 step F, 6 finished (also when passed before)
  engine::Handle<ObstacleSpawner_Script> obsSpawnerScript;
  engine::Handle<ChasingDanger_Script> chDangerScript;
  engine::Handle<engine::Animator> uiAnimation;  // overlay: "StepA", "StepB", "StepC", "Return"
  engine::Handle<engine::GameObject> jumpButton;
  engine::Handle<engine::Image> jumpBtnArrow;
  engine::Handle<engine::GameObject> slideButton;
  engine::Handle<engine::Image> slideBtnArrow;
  float saftyTimer = 0;
  bool activateSaftyTimer = false;
  std::array<engine::Handle<engine::Label>, 2> buttonsInfo;  // jump and slide hints, two layouts
  std::array<engine::Handle<engine::Label>, 2> dashBtnInfo;
  engine::Handle<engine::Image> dashBtnArrow;
  engine::Handle<engine::GameObject> dashButton;
  // [0] the dash button's place with the on-screen buttons, [1] with full-swipe control.
  std::array<engine::Vec3, 2> dashButtonPositions{};
  float moveRemiderTimer = 0;
  bool reminderAllowed = false;
  int reminderRepeatTimes = 2;

  // Scene text of the jump hint (step B); the other hints are the tutorial's own.
  std::string jumpHintText;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // End of the consumables window: step A for a new player, else the tutorial is over.
  void CheckTutorialStatus();

  engine::Routine TutorialStep_A();
  engine::Routine TutorialStep_B();
  engine::Routine TutorialStep_C();
  engine::Routine TutorialStep_D();
  engine::Routine TutorialStep_E();  // started by the dash of step D
  engine::Routine TutorialStep_F();  // started by the full dash meter of step E
  engine::Routine TutorialEnd();     // started by the dash of step F

  engine::Routine ControlObstacleLevel();
  engine::Routine ResetChaseMeter();
  engine::Routine CameraPositionChange();
  engine::Routine CameraZoomChange();
  engine::Routine ControlReminder();

  // The run's tuning as it stood when the tutorial took over, restored at its end.
  struct Tuning {
    int dashMeterMax = 18;
    int obstacleRewardChance = 55;
    float chaseRate = 1.44f;
  };
  const Tuning& tuningBefore() const { return tuningBefore_; }

 private:
  void StartStep(int step);
  engine::Routine ArrowBlink(engine::Handle<engine::Image> arrow);
  void ShowHints(std::array<engine::Handle<engine::Label>, 2>& hints, bool on);
  void SetHints(std::array<engine::Handle<engine::Label>, 2>& hints, const std::string& text);
  void Overlay(const std::string& trigger);
  void SetObstacles(int indexMin, int indexMax, int method);

  void SlowDown(bool on);

  Tuning tuningBefore_;
  bool slowed_ = false;  // this tutorial has the time scale at 0.5
};

// Builds the tutorial manager with its screen (data/run/tutorial.json) on the run scene. The
// controller's jump, slide and dash buttons must exist already.
TutorialManager_Script* BuildTutorialManager(GameLogic& gl);
