/*
 * Holds one scene's worth of play, from the menu to the finish screen, and hands what must last to
 * the save record reached through pk::D(). Awake publishes the instance, then Start loads the
 * record, picks the mission and opens the menu; StartButton spends a ticket and StartTheGame opens
 * the field. ShowFinishScreen compares the score with the record and, after a win, reloads the
 * scene, so the counters here begin afresh. Methods share objects through handles that may be
 * empty, so each is tested before use. Longer steps are coroutines, many started by name.
 */
#pragma once
// The planted-kick scene's controller: the start menu and the season's mission, tickets and
// tries, the aim, the power swing and the kick, the scoring of the three objective kinds, the end
// of a try and of a game, the level rewards and medals, and the camera.
//
// Objective kinds are indexed 0 "LandingZone", 1 "CanKnockDown", 2 "Hoop"; levels 0..2 stand for
// levels 1..3. Reward kinds of this event: 0 coins, 1 gems, 2 character tokens, 3 event tokens,
// 4 score multiplier, 5 watch, 6 heart.
#include <array>
#include <string>
#include <vector>

#include "core/RunControllerLink.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"
#include "plantedkick/PlantedKickTargets.h"

inline constexpr const char* kPlantedKickSceneName = "PlantedKick_Scene";

class PlantedKick_Script : public engine::Component, public MissionBannerHost {
 public:
  // Set in Awake and reset in OnDestroy, so it is null while no controller lives. Being static, it
  // outlasts a scene reload.
  static inline PlantedKick_Script* instance = nullptr;
  // Bounds missionID wherever it indexes the record. A scene may hold fewer templates, and
  // MissionSelect passes over the ids beyond them.
  static constexpr int kMissionSlots = 29;  // entries of the mission arrays in the save record
  static constexpr int kSkins = 3;

  static int KindIndex(const std::string& kind);  // -1 for an unknown kind
  // The order is shared with kTitles, missionsDescriptions and objectiveIconSprites. A new kind
  // needs an entry at the same index in each, and KindIndex's loop limit of 3 must grow with it.
  static constexpr std::array<const char*, 3> kKinds{"LandingZone", "CanKnockDown", "Hoop"};
  static constexpr std::array<const char*, 3> kTitles{"نقطه فرود", "انداختن قوطی ها",
                                                      "عبور از حلقه ها"};

  // ---- Flow ----
  std::vector<engine::Prefab> missions;
  // Tries used up so far. The game is over once this reaches triesMax, which StartTheGame also
  // checks in case nothing is left to kick.
  int tries = 0;
  // A placeholder until Start works out the real limit from the record and the talent.
  int triesMax = 4;
  // ShowFinishScreen weighs this against the record's minimumScore, so it must be settled before
  // that coroutine passes its first wait.
  int finalScore = 0;
  bool gameEndChecked = false;
  // Must equal a kKinds entry exactly. Any other text leaves the menu without its title,
  // description and objective icon.
  std::string gameObjective;
  engine::Handle<PlantedBallObjective_Script> objectiveScript;
  std::array<bool, 3> completedLevels{};
  std::array<bool, 3> unclaimed{};
  std::array<std::string, 3> missionsDescriptions;
  std::string testMessage;

  engine::Handle<engine::GameObject> startMenu, startButton, timerBG, startMenuBlocker, objectiveIconObj;
  engine::Handle<engine::Label> timerTxt, ticketAmountTxt, missionTitle;
  // Both labels receive the same text, so they must be set as a pair; promptMessageTxt and
  // missionText work the same way.
  std::array<engine::Handle<engine::Label>, 2> missionDescription;
  engine::Handle<engine::Image> objectiveIcon;
  std::array<std::string, 3> objectiveIconSprites;
  std::array<engine::Handle<engine::GameObject>, 3> levelCheckMarks;
  std::array<engine::Handle<engine::GameObject>, 5> ballIcons;
  std::vector<engine::Handle<engine::GameObject>> xOnTries;
  engine::Handle<engine::GameObject> shootButton, zoomInButton, zoomOutButton, directionArrow;
  std::vector<engine::Handle<engine::GameObject>> directionButtons;
  engine::Handle<engine::GameObject> promptMessage;
  std::array<engine::Handle<engine::Label>, 2> promptMessageTxt;
  engine::Handle<engine::GameObject> missionMessage, missionCheckmark;
  std::array<engine::Handle<engine::Label>, 2> missionText;
  // Local positions of the banner: index 0 is where it rests between messages, index 1 where it
  // stops to be read.
  std::array<engine::Vec3, 2> missionTxtPos{};
  engine::Handle<engine::GameObject> finishScreen, boxBG, winBox, loseBox, noRewardScreen,
      chestGlow;
  std::vector<engine::Handle<engine::GameObject>> winBoxElements, loseBoxElements;
  // The index is the level, 0 to 2, matching plantedKickLevelCompleted in the record.
  std::array<engine::Handle<engine::GameObject>, 3> chests, rewardsGlow;
  // Indexed by skin first, then by character id. Both come from the record, so
  // SetSelectedCharacter checks them against kSkins and the list's size before use.
  std::array<std::vector<engine::Prefab>, kSkins> characters;  // charactersA, B, C by id
  engine::Handle<engine::GameObject> theCharacter;
  engine::Handle<engine::Animator> characterAnim;
  engine::Handle<engine::GameObject> characterTransform;
  engine::Handle<engine::GameObject> bypassButton, ticketButtonObj, fastForwardButton,
      saveButtonObj;
  engine::Handle<engine::GameObject> developerPanel;  // holds the developer buttons

  // ---- Shot ----
  float kickPower = 0;
  float kickPowerMax = 260;
  // Signed rate of change. Start copies kickPowerIncreaseSpeed into it, so a scene opens with a
  // positive rate; the decrease speed carries its own minus sign.
  float kickPowerChangeRate = 0;
  float kickPowerIncreaseSpeed = 200;
  float kickPowerDecreaseSpeed = -200;
  engine::Handle<engine::Image> powerMeterBar;
  std::array<engine::Handle<engine::GameObject>, 2> startAndEndPoints;
  float rotateSpeed = 40;
  engine::Vec2 shootDirection{};
  bool shootButtonHold = false, canHoldShootButton = true;
  bool upButtonHold = false, downButtonHold = false;
  bool canHoldUpButton = true, canHoldDownButton = true;
  float characterSpeed = 4;
  float animationDelay = 0.6f;
  std::vector<engine::Prefab> balls;
  engine::Handle<engine::PhysicsBody2D> ballRB;
  engine::Handle<PlantedBall_Script> ballScript;
  bool contactedDetection = false;
  engine::Handle<engine::Image> rewardBar;
  std::array<engine::Handle<engine::GameObject>, 3> rewards;
  engine::Handle<engine::SpriteRenderer> landingZoneCircle;
  engine::Vec3 ballSpawn{4, 0.06f, 0};
  engine::Vec3 characterSpawn{0, -0.42f, 0};
  float characterKickX = 3.2f;

  // ---- Rewards ----
  std::array<engine::Handle<engine::Image>, 6> rewardIconInStartMenu;
  std::array<engine::Handle<engine::Label>, 6> startMenuRewardsAmnt;
  engine::Handle<engine::Image> secondLevelReward;
  std::array<engine::Handle<engine::Image>, 2> thirdLevelRewards;
  std::array<std::string, 7> rewardTypesSprite;
  engine::Prefab popupIcon;
  engine::Prefab particleFX;
  engine::Handle<engine::GameObject> rewardList;
  std::vector<engine::Handle<engine::GameObject>> rewardsOnPaper, rewardItems;
  std::vector<engine::Handle<engine::Label>> rewardsOnPaperAmnt, rewardsAmount;

  // ---- Camera ----
  engine::Handle<engine::Camera> mainCam;
  engine::Handle<engine::GameObject> camTransform;
  // What CameraFollow moves toward: the ball, the view finder or the middle point. While it is
  // empty the camera stays where it is.
  engine::Handle<engine::GameObject> cameraTarget;
  float cameraSpeed = 2;
  // Camera size above the base of 5, measured once the aspect addition is in. Zoom goals add it
  // again so that they suit the screen's shape.
  float aspectRatioDifference = 0;
  // Extra size for a high ball, from 0 to 4. ControlCameraSize stores it; it reaches the camera
  // when SwitchCameraTarget builds a zoom goal from it.
  float cameraAddedSize = 0;
  engine::Handle<engine::GameObject> viewFinder;
  bool selectViewFinder = false;
  engine::Handle<engine::GameObject> middlePoint;
  // Half the view finder's x, despite being used as a distance. MiddlePointPlacement must have run
  // with selectViewFinder set before CameraZoomOut can make use of it.
  float midPointTrgtDistance = 0;
  // Sizes the zoom toggle moves between. Zero in zoomOutValue means no zoom-out has been recorded
  // yet, and Zoom then changes the target without changing the size.
  float zoomOutValue = 0, zoomInValue = 0;
  // True when the toggle last chose the ball, false when it chose the middle point. Zooming reads
  // it as it starts to pick its direction.
  bool zooming = false;
  engine::Handle<engine::GameObject> ballShadow;
  std::vector<engine::Handle<engine::GameObject>> clouds;
  float cloudsSpeed = -0.6f;
  engine::Handle<engine::Image> heightIndicator;
  float previousYPos = 0;
  float ballHeight = 0;  // the ball's height when the scene started
  static constexpr float kMinCameraSize = 1.0f;

  // ---- Lifecycle ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // ---- Flow ----
  void StartButton();
  void GoToSceneButton(const std::string& sceneName);
  void RetryButton();
  void SaveButton();
  void FreeTicket();
  void FastForwardEventTimer();
  void TestMissionMessage();
  void MissionCompleteMessage(const std::string& message) override;
  // With win false the score is ignored; with win true it decides between the reward box and the
  // no-reward screen.
  engine::Routine ShowFinishScreen(bool win);
  void SceneRestart();
  void ResetEventData();
  void SetSelectedCharacter(int charID, int sknID);
  void MissionSelect();
  engine::Routine UpdateStartMenu();
  void CheckEventState();
  void TimerUpdate();
  engine::Routine StartTheGame();
  // Takes the text by value because the coroutine may outlive the caller's string; a reference
  // could dangle after the first wait.
  engine::Routine PromptMessage(std::string message);
  void ShowPrompt(const std::string& message);

  // ---- Shot ----
  void ShootButtonPressed();
  void PowerButtonRelease();
  void HoldDirButton(int direction);
  void ReleaseDirButton(int direction);
  void TriesUpdate();
  void ReplaceNewCharacterAndBall();
  engine::Routine StartCharacterAnimation();
  void ShootTheBall();
  void KickPowerStart();
  void DirectionUp();
  void DirectionDown();
  void ShootDirectionMethod();
  engine::Routine GameEndCheck();
  void StartGameEndCheck();
  void landingPointResponse(bool target);
  engine::Routine LandingZoneScoring();
  engine::Routine CanKnockingScoring();
  engine::Routine HoopScoring();
  void LinkBall(engine::GameObject* ball);
  // Marks levels 1..score reached (in the record, and in this game's list when asked).
  void MarkLevels(int score, bool inGame);

  // ---- Rewards ----
  engine::Routine ClaimeUnlockedRewards();
  void ReceiveTheRewards(int rewardID, int rewardAmount);
  void RewardIconPopup(int iconID, float iconSize);
  void InfoPopup(int iconID, int rewardType, int rewardID);
  void ShowRewardsList(int rewardID);
  engine::Routine RewardsListPopup(int rwrdID);
  void UpdateRewardsOnPaper(int id);
  void SyncAndShowLandingZoneReward(int score);
  void SyncAndShowCanKnockDownReward(int score);
  void SyncAndShowHoopReward(int score);
  void ShowStartMenuRewards();
  // The reward table of the mission's kind: false for an unknown kind.
  bool Table(std::array<int, 3>& kinds, std::array<int, 3>& amounts) const;

  // ---- Camera ----
  void AspectRatioManager();
  void BallShadowMovement();
  void CameraFollow();
  void ControlCameraSize();
  void MiddlePointPlacement();
  void CloudsMovement();
  void HeightChecker();
  // Takes 0 for the ball, 1 for the view finder and 2 for the middle point. Other values just
  // reset cameraSpeed.
  void SwitchCameraTarget(int targetID);
  void Zoom();
  engine::Routine CameraZoomOut();
  engine::Routine CameraZoomFix(float zoomAmnt);
  engine::Routine Zooming();
  float CamSize() const;
  void SetCamSize(float size);

 private:
  engine::Routine FillBar(float goal);
  void SyncAndShow(int score, const std::array<int, 3>& kinds, const std::array<int, 3>& amounts);
  void DeveloperKeys();
};
