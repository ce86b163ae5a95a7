#pragma once
// The snowy zone and its snowball (one in the run scene, GameLogic::instance->snowballScript):
// the zone's level and clock, the ball that grows on cold ground and melts on warm ground or in a
// bear's flames, the tip pages, the finish line with its size test and two-bar mini-game and
// shot, the polar bear's arrival, the bomb and the clean-up after the bear, and the hand-back to
// the stadium.
//
// Bodies: Snowball_Script.cpp (zone, ball, tips, zone end), Snowball_ScriptMinigame.cpp (finish
// line, size result, mini-game, shot), Snowball_ScriptBear.cpp (bear arrival, level, bomb).
// "scene" values come from data/run/snowy.json.
#include <array>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"

class PolarBear_Script;

class Snowball_Script : public engine::Component {
 public:
  // ---- zone and ball ----
  bool eventActive = false;
  int difficultyLevel = 0;                                // 0 until the first zone of the scene
  std::vector<float> difficutlyTimes = {40, 60, 70};      // scene: zone seconds by level
  std::vector<float> targetSize = {1.6f, 1.8f, 2.0f};     // scene: each above 1
  int highDiffChance = 30;                                // scene
  float runTime = 0;
  bool timesUp = false;
  bool pauseTheTime = false;
  float timerTipTime = 0;
  bool timeTipShown = false;
  int tutScrCredit = 1;
  float snowballMaxSize = 1;
  float generalSpeedLimit = 15;        // scene
  float chasingDangerAdvantage = 30;   // scene
  int coinChanceAdvantage = 15;        // scene
  float obsSpawnTimeAdvantage = 0.3f;  // scene
  float growRate = 0.05f, shrinkRate = 0.04f;  // scene
  engine::Vec3 sizeIncreaseRate{}, sizeDecreaseRate{};
  float iceEffect = 1, fireEffect = 1;  // scene
  float extraTempMultiplier = 0;
  float heatTempDiscount = 0;
  float tempretureMultiplier = 0;
  bool cooling = false, warming = false;
  bool exposed = false;
  bool snowballImmune = false;  // warm ground and flames do not melt the ball
  std::vector<bool> forbiddenLanes = std::vector<bool>(3, false);  // lanes a bear's flame burns
  bool turningOn = false, turningOff = false;
  float alphaValue = 0;
  float moveSpeed = 8;   // scene
  float rotSpeed = 360;  // scene

  engine::Handle<engine::GameObject> theSnowball, ballSizePivot, rotPivot, followingSpot;
  engine::Handle<engine::SpriteRenderer> glow;
  engine::Handle<engine::SortingGroup> sortGroup;
  engine::Handle<engine::Collider2D> circleCol;
  engine::Handle<engine::ParticleEffect> snowTrail, coldWave, heatWave;
  engine::Handle<engine::GameObject> snowballBar;
  engine::Handle<engine::Image> freezBar;
  engine::Handle<engine::GameObject> timerDisplay;
  engine::Handle<engine::Label> timerDisplayNum;
  engine::Handle<engine::GameObject> tutorialScreen, snowballTip, bombTip, timeTip, tutorialSkipBTN;

  // ---- finish line and mini-game ----
  float finLineAdvantage = 50;  // scene: percent of a tenth of the target size
  float finLineAdvntgAmnt = 0;
  float speedDecreaseRate = 0.05f;
  float currentRunSpeed = 0;
  engine::Prefab theGate;  // scene
  engine::Handle<engine::Animator> gateAnimator;
  std::vector<float> barsTargetAmount = {10, 12, 14};  // scene: by level
  float tapPower = 1;                                  // scene
  float barDrainRate = 1.5f;                           // scene: per real second
  float latchSaftyAmount = 0;
  float leftBarAmount = 0, rightBarAmount = 0;
  bool leftLatch = false, rightLatch = false;
  bool minigameActive = false;
  bool decisionAlreadyMade = false;
  bool minigameResult = false;
  engine::Handle<engine::GameObject> minigameObject, minigamePanel;
  engine::Handle<engine::Image> leftButtonBar, rightButtonBar;
  engine::Handle<engine::GameObject> snowballIcon;
  engine::Handle<engine::ParticleEffect> leftPfx, rightPfx, snowballUiExplo;
  engine::Handle<engine::GameObject> sizeRes, greenMark, redMark;
  engine::Handle<engine::Image> spinningGlow;
  std::vector<engine::Handle<engine::Label>> ballSizeResultText;  // two

  // ---- polar bear ----
  bool canSpawnBear = false;
  float bearSpawnTime = 0;
  int bearDifficulty = 1;
  engine::Prefab polarBearPrefab;  // scene
  engine::Handle<engine::GameObject> thePolarBear;
  engine::Handle<PolarBear_Script> bearScript;
  float bearMoveSpeed = 6;  // scene
  // scene: the arrival path; the last stop stands inside the play view, where the bomb lands
  engine::Vec3 destinationA{0.35f, -2.4f, 0}, destinationB{0.35f, -0.8f, 0},
      destinationC{10.5f, -0.8f, 0};
  float polarBearChaseAdv = 0.5f;  // scene
  std::vector<engine::Handle<engine::GameObject>> dangerSigns;  // one per lane
  // What one hit on the polar bear pays (the prompt shows it).
  int bearCoinReward = 0, bearGemReward = 0, bearTokenReward = 0, bearTicketReward = 0;
  engine::Prefab bombPrefab;  // scene
  engine::Handle<engine::GameObject> theBomb;
  std::array<engine::Vec3, 3> bomSpwnPnts{};  // scene
  engine::Handle<engine::GameObject> controlPoint;
  float t = 0;

  // ---- lifecycle ----
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  // ---- zone and ball (Snowball_Script.cpp) ----
  engine::Routine StartTheRun();
  void SetDifficultyLevel();
  void EventTimer();
  void Movement();
  void BallSizeManager();
  void FlameExposure();
  void FreezOrBurn(const std::string& hotOrCold, bool intense);
  void BallSizeBonus(int percent);
  engine::Routine TurnGlowOn(std::string color);
  engine::Routine TurnGlowOff();
  engine::Routine UpdateSortingOrder(float delay);
  void UpdateSortingOrder();  // at once (the player's lane change calls it after its own delay)
  engine::Routine TutorialPageExpire();
  void SkipTutorialButton();
  void ShowTipPage(engine::GameObject* page);
  engine::Routine SetThingsBackToNormal();

  // ---- finish line and mini-game (Snowball_ScriptMinigame.cpp) ----
  engine::Routine FinishLineReached();
  engine::Routine ReachingGateSafty();
  engine::Routine SettingCameraAndCharacter();
  engine::Routine CorrectBallSize();
  engine::Routine WrongBallSize();
  engine::Routine StartMinigame();
  void LeftButtonMethod();
  void RightButtonMethod();
  void MinigameManager();
  void SpinTheIcon();
  engine::Routine MinigameWin();
  void MinigameLost();
  // The mini-game's display (panel, bars and both tap buttons) off at once.
  void HideMinigame();
  engine::Routine HideMinigameAfterShrink();  // once the panel has shrunk (0.5 s, real time)
  // A death or a quit ends an open mini-game: an undecided one is lost, its display goes.
  void EndMinigameNow();
  void ShowMinigameStuff();
  engine::Routine MinigameResult(bool result);

  // ---- polar bear (Snowball_ScriptBear.cpp) ----
  engine::Routine SpawnPolarBear();
  void SetBearDifficulty();
  void BearDifficultyLevelManager();
  engine::Routine BombMethod();
  static engine::Vec3 CalculateBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1,
                                           engine::Vec3 p2);
  void AfterBearMethod();
  void KelvorisTalentEffect();
  void BombTip();
  // Moves `obj` toward `to` at `speed` units per second of game time until it stands there.
  engine::Routine Drive(engine::Handle<engine::GameObject> obj, engine::Vec3 to, float speed);
  void GiveBackChaseAdvantage();

  // The level's entry of a per-level table, the level clamped to 1..3 and the table's size.
  static int LevelIndex(int level, size_t tableSize);
  float TargetSize() const;
  float BarTarget() const;
  float BallSize() const;
  bool shotTaken() const { return shotTaken_; }
  bool advantagesApplied() const { return advantagesApplied_; }

 private:
  void SetBallScale(float xy, bool allThree);
  void RestoreAdvantages();
  bool bombInFlight_ = false;
  bool shotTaken_ = false;          // one shot per zone
  bool minigameEnded_ = false;      // a death or a quit ended this zone's mini-game
  bool advantagesApplied_ = false;  // the zone's advantages are on (taken off once)
  bool zoneStarted_ = false;        // StartTheRun ran for this zone (one start per zone)
  bool dashTakenForBear_ = false;
  bool chaseAdvTaken_ = false;  // the bear's chase advantage is on (given back once)
  // The run's values before the zone, restored at its end.
  float speedMaxBefore_ = 0, keySpawnTimeBefore_ = 0;
  int keyChanceBefore_ = 0;
};
