#pragma once
// The run scene's controller: the run state every run component reads and writes, the start of
// the run, the score, the speed law with its five levels, pause, the obstacle sweep and the
// screen effects. Reached through GameLogic::instance while "MainScene" is open; other scenes'
// components reach it as RunControllerLink::Current().
//
// Fields are public and named as the rest of the run refers to them.

#include <array>
#include <string>
#include <vector>

#include "core/TuningRules.h"
#include "engine/loop/Routine.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/ui/UIElement.h"
#include "core/RunControllerLink.h"
#include "core/RunEventsLink.h"

class UI_Manager;
class Player_Script;
class PlayerBody_Script;
class Camera_Script;
class ChasingDanger_Script;
class ObstacleSpawner_Script;
class Penalty_Script;
class Snowball_Script;
class TutorialManager_Script;
class Environment_Script;
class Joystick;

enum class GameState { Playing = 0, Pause = 1 };

class GameLogic : public engine::Component, public RunControllerLink {
 public:
  static GameLogic* instance;

  // What other scenes' components read of the run.
  bool IsPlaying() const override { return gameState == GameState::Playing; }
  int ActiveLane() const override { return activeLane; }
  int SpeedDifficultyLevel() const override { return speedDifficultyLevel; }

  // --- run state ---
  GameState gameState = GameState::Pause;
  bool gameOver = false;
  bool obstaclesSwitch = false;
  bool speedIncreaseAllowed = false;
  std::string sceneName;
  bool useFinalizedData = true;  // scene
  bool canSave = true;           // scene
  bool testMode = false;

  float generalSpeed = 0;
  float generalSpeedMin = 11, generalSpeedMax = 19;
  int speedDifficultyLevel = 0;
  float timer = 0;
  float speedIncraseInterval = 30;
  float diffLevelSpeedIncrease = 10;
  float speedIncreaseAmount = 1.6f;
  float obstacleSpawnTime = 1.6f, obstacleSpawnTimeMin = 0.9f;  // scene
  float dashSpeed = 0;
  float speedBoostAmount = 12;  // scene
  bool emergencyBreak = false;
  float speedAtDeath = 0;
  float temporaryTimeScale = 1;  // starts at 1 so a resume before any pause never freezes the run

  int score = 0;
  float rawScore = 0;
  float tempScore = 0;
  float scoreRate = 0;
  float multiplierPercentage = 0;
  int jumpScore = 0, slideScore = 0;
  int currentRunTime = 0;
  int goals = 0;

  int coinValue = 1;  // scene
  int extraCoin = 0;
  int coinsCollected = 0;
  bool coinsAllowed = true;
  int dashMeterMax = 18, dashMeterAmount = 0;
  bool canDash = false, dashing = false, canFillupDashMeter = true;
  bool destructingDash = true;  // scene
  float shieldMaxDuration = 7, magnetMaxDuration = 7, coinX2MaxDuration = 7;
  float shieldTimer = 0, magnetTimer = 0, coinX2Timer = 0;
  bool magnetActive = false;
  float shieldAddedDuration = 0, magnetAddedDuration = 0, coinX2AddedDuration = 0;
  int powerupsDurationBonus = 0, multiplierDurationBonus = 0, heartDurationBonus = 0;

  int health = 2;
  int reviveChance = 1;
  bool revived = false;
  int reviveType = 0;
  std::string _DeathCause;
  int yellowCards = 0, yellowCardsLimit = 2;

  int activeLane = 1;
  std::array<engine::Vec3, 3> lanesPos{};  // scene: the lanes' rows, far to near
  bool hasTheKey = false;
  std::string keyId = "none";
  bool hasTheBall = false;
  int ballHealth = 0;
  bool rivalHasTheBall = false;
  int rivalWithBallChance = 2, slidingRivalChance = 0;
  float keySpawnTime = 12, boosterSpawnTime = 20;
  int keyItemAppearChance = 70, boosterAppearChance = 50;
  int obstacleRewardChance = 55;
  int movementControlLevel = 6;  // scene
  int obstacleControlLevel = 6;  // scene
  bool canRestartDailyEvent = true;
  bool decisionMade = false;
  std::vector<std::string> musicNames;  // scene

  // --- component references (set by the scene) ---
  engine::Handle<UI_Manager> uiManager;
  engine::Handle<Player_Script> player_Script;
  engine::Handle<PlayerBody_Script> playerScript_A;
  engine::Handle<Camera_Script> camera_Script;
  engine::Handle<ChasingDanger_Script> chasingDanger_Script;
  engine::Handle<ObstacleSpawner_Script> obsSpawnerScript;
  engine::Handle<Penalty_Script> penalty_Script;
  engine::Handle<Snowball_Script> snowballScript;
  engine::Handle<TutorialManager_Script> tutorialManager;
  engine::Handle<Environment_Script> environmentScript;
  // The events component of the run scene; a fallback that starts the run when none is present.
  RunEventsLink* eventManager = nullptr;

  // --- display references (set by the scene; any may be missing) ---
  engine::Handle<engine::Label> scoreText, coinsText, totalCoinText, totalGemText, goalsText,
      heartsLeftText;
  std::vector<engine::Handle<engine::Label>> currencies;  // coins, gems
  std::vector<engine::Handle<engine::GameObject>> alertSigns;
  std::vector<engine::Handle<engine::Label>> alertNumbers;
  std::vector<engine::Handle<engine::GameObject>> mainMenuElements;  // six
  std::vector<engine::Handle<engine::GameObject>> bypassingTools;
  engine::Handle<engine::GameObject> bypassToolsList;
  engine::Handle<engine::GameObject> pauseMenu, pauseMenuButtons, pauseBtn, instantExitBTN;
  engine::Handle<engine::Image> endTheRunImage;
  std::vector<std::string> endTheRunSprites;
  engine::Handle<engine::GameObject> touchBlocker, gameOverBox, reviveScreen;
  engine::Handle<engine::Image> reviverTimerImage;
  std::vector<engine::Handle<engine::GameObject>> consumablesButtons;  // window, then three buttons
  engine::Handle<engine::GameObject> livesDisplay;
  engine::Handle<engine::GameObject> magnet, magnetSprite;
  engine::Handle<engine::GameObject> dashMeterObj, dashButton, actionButtonsHolder;
  engine::Handle<engine::Image> dashMeter;
  std::vector<engine::Handle<engine::GameObject>> joysticks;
  engine::Handle<Joystick> joystickBoth, joystickVertical;
  engine::Handle<engine::Image> flasher;
  std::vector<engine::Color> flasherColors;
  engine::Handle<engine::Animator> flasherAnim;
  std::vector<engine::Handle<engine::Image>> screenFadedGradient;  // two border images
  engine::Handle<engine::ParticleEffect> windParticle, speedParticle, runningDust;
  std::vector<engine::Handle<engine::GameObject>> environments;  // 0 the stadium, 1 the snowy land
  // The mission-complete banner: the banner, its check mark, its two labels, and its hidden (0)
  // and shown (1) local positions.
  engine::Handle<engine::GameObject> missionMessage, missionCheckmark;
  std::vector<engine::Handle<engine::Label>> missionText;
  std::array<engine::Vec3, 2> missionTxtPos{};

  // --- lifecycle ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // --- this controller's operations ---
  void StartButton() override;
  void PauseTheGame();
  void ResumeTheGame();
  void SwitchingObstacles() override;
  void RunOutOfTime() override;
  void RivalGoalAlert() override;
  void UpdatePlayerProfile() override;
  void BypassObstacles();
  engine::Routine SearchAndDestroyObstacles();
  engine::Routine DestroyObstacle(engine::Handle<engine::GameObject> theObstacle);
  void GoToSceneButton(const std::string& sceneName);
  void SceneRestart();
  void FreeCoin();
  void FreeScore();
  void BypassToolsButton();
  engine::Routine UpdateCurrencies(int coin, int gem);
  void UpdateAlerts();
  void DailyEventTimeChecker();
  void PulsingAlertSigns();
  void ScoreCoinAndMeterObserver();
  void PlayingTimeObserver();
  void AspectRatioManager();
  void ControlMethod();
  // The balancing values of the records, as the rules accept them (`tuning`).
  void UsingFinalizedData(bool use, const RunTuning& tuning);
  void MissionsReleatedStuff();
  engine::Routine BlockingInteraction();
  void ScoreCounter();
  void ManagingGameSpeed();
  engine::Routine SpeedManager();
  engine::Routine StartTheGame();

  // --- screen effects (scrolling world) ---
  void FlashingScreen(int colorIndex, bool halfFlash);
  engine::Routine FadedScreenBorder(int colorIndex, bool onOffSwitch, float alphaValue);
  void CameraShake(const std::string& type);
  engine::Routine SlowMotionOff();

  // --- coins, dash, power-ups, consumables, talents (GameLogicEconomy.cpp) ---
  std::vector<engine::Handle<engine::GameObject>> powerupsMeters;  // timer bars: shield, magnet, x2
  std::vector<engine::Handle<engine::Image>> powerupsMeterJuice;
  std::vector<engine::Handle<engine::GameObject>> consumablesUiIcons;  // multiplier, 3 time icons
  std::vector<engine::Handle<engine::Label>> powerupsBonusTimeText;  // three
  engine::Handle<engine::Label> multiplierBonusAmount;
  std::vector<engine::Handle<engine::Label>> consumableQuantity, consumableEffect;  // three each
  std::vector<engine::Handle<engine::GameObject>> consumablesBtnPivots;
  std::vector<engine::Handle<engine::ParticleEffect>> consumablesPfx;
  std::vector<engine::Handle<engine::Image>> watchConsumableBars, multiplierConsumableBars,
      extraLifeConsumableBars;  // two each

  void CollectCoin();
  void UpdateCoinsUI();
  void FillingDashMeter(int amount);
  void Dash();
  engine::Routine TemporarySpeedup(float amount, float duration);
  void ConsumablesButton(int consumableID);
  void UpdateConsumablesInfo();
  void FinalizingPowerupsDuration();
  void ActivatePowerup(int powerupID);
  // Start a power-up, or refill the one that runs (one routine per power-up).
  void ShieldPowerup();
  void MagnetPowerup();
  void CoinX2Powerup();
  void CharacterTalentCheck();

  // --- the distance talent, death and run end, the ball phase, the snowy zone, the display ---
  void CharacterDistanceTalent(float amount);
  // death, revive, run end
  engine::Routine Death(std::string cause, std::string methodName, bool abrupt);
  engine::Routine RunningOutOfTime();
  engine::Routine FinishTheRun();
  void ReviveButton(int _RType);
  engine::Routine Revival(int type);
  void EndTheRunButton();
  void CheckCriticalMomentStatus();
  void InstantExit();
  // ball phase, rival, snowy zone, display
  void GotTheBall(bool fromRival);
  engine::Routine SnowyKeyItemPickedup();
  engine::Routine ReactivateSnowyPromptVariables();
  void SnowyOfferScreenButton(int response);
  void BombMethod();  // starts the snowball's bomb
  void MissionCompleteMessage(const std::string& text) override;

  // --- ball phase (GameLogicBall.cpp) ---
  std::vector<engine::Handle<engine::GameObject>> theBallSprite;  // the ball at the player's feet
  std::vector<engine::Handle<engine::Image>> yellowCardIcon;      // the two card icons
  void ShowTheBall(bool onOff);
  // Back into the lanes after a shot ("Penalty") or the snowy finish line ("Snowy").
  engine::Routine RepositioningAfterEventEnds(float lastGeneralSpeed, float speedIncreaseRate,
                                              std::string eventID);
  engine::Routine ReceiveYellowCard(int amount);

  // The play-view colour of the screen flash for an index, or white when the scene has none.
  engine::Color FlashColor(int colorIndex) const;
  bool runStarted() const { return runStarted_; }

 private:
  // Coins, dash and power-ups (GameLogicEconomy.cpp).
  void ShowDashCounter();
  void EndDashDisplay();
  void ShowAddedDurations();
  // ConsumablesButton's three goods, each used once more; false when the run allows no more.
  bool UseExtraTime();
  bool UseMultiplier();
  bool UseExtraHeart();
  void ShowPowerupBar(int index, bool on);
  void ApplyTalent(bool timeTalentsOnly);
  engine::Routine PowerupCountdown(int powerupID);
  bool shieldRunning_ = false, magnetRunning_ = false, coinX2Running_ = false;

  RunEventsLink fallbackEvents_;
  bool runStarted_ = false;
  bool reviveOffered_ = false;  // the revive offer of a death counts down
  bool runFinishing_ = false;   // the results are being handed over (once per run)
};
