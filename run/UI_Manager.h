#pragma once
// The in-run display: camera framing for the pre-run menu and for play, the counters moving into
// place at the start, the prompt box, the card and rival-goal alert, the revive offer, the hearts,
// the dash-coin counter, the player's name, and the scenery change between the stadium and the
// snowy land. It reads the run state of GameLogic and does not steer the run, except that the
// scenery change tells the missions where the player went.
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/ui/UIElement.h"

class UI_Manager : public engine::Component {
 public:
  using ObjectRef = engine::Handle<engine::GameObject>;

  // Hearts.
  ObjectRef lives;
  std::vector<engine::Handle<engine::Image>> hearts = std::vector<engine::Handle<engine::Image>>(3);
  int livesLastAmnt = 0;  // hearts shown after the last UpdateLives; starts as GameLogic.health

  // Player name and pictures.
  ObjectRef playerProfilePic, scoreboardProfilepic;
  engine::Handle<engine::Label> playerNameText;

  // Scenery change.
  ObjectRef stadiumTransition, snowTransition;

  // Revive offer and its eight parts.
  ObjectRef reviveScreen;
  std::vector<ObjectRef> reviveScreenElements = std::vector<ObjectRef>(8);

  // Prompt box.
  ObjectRef promptBox, spinningGlow, shieldBreakSign;
  engine::Handle<engine::Image> promptIcon;
  std::vector<std::string> promptIconSprites;  // scene: 10 icons
  engine::Handle<engine::Label> promptText;

  // Card and rival-goal alert.
  ObjectRef ballIcon, cardMessageBox;
  engine::Handle<engine::Image> cardImage;
  std::vector<std::string> cardsSprites;  // scene: 0 yellow, 1 red
  engine::Handle<engine::Label> cardMessage;
  engine::Vec3 _TargetPosition{};  // scene: where the box slides to (local position)

  // Developer read-outs.
  engine::Handle<engine::Label> gravityText, jumpPowerText;

  // Counters.
  ObjectRef totalCurrencies, totalCoinsCounter, totalGemsCounter;
  ObjectRef collectedCoinsCounter, scoreCounter, goalCounter;
  engine::Handle<engine::Camera> _Camera;
  ObjectRef dashCoinCounter;
  engine::Handle<engine::Image> counterFill;
  engine::Handle<engine::Label> dashCoinTxt;

  void Awake() override;
  void Start() override;

  // Camera framing.
  void SettingCameraStartingValues();
  // The size grows by `sizeSpeed` a frame up to the play size while the camera moves to the play
  // position at `posSpeed` units a second.
  void SettingCameraPlayViewValues(float sizeSpeed, float posSpeed);
  void CameraFOVincrease();
  void CameraFOVdecrease();
  void CameraFOVreset();

  void MoveUiElementsInPosition();
  void UpdateJumpSettings();
  void CheckDashMeterStatus();

  // Prompt ids: 0-2 not enough consumables (extra time, multiplier, hearts), 3 magnet, 4 shield,
  // 5 double coins, 6-9 polar-bear rewards (coins, gems, character tokens, tickets), 10 shield
  // broken.
  void PromptBoxShowsUp(int itemID);
  engine::Routine CardAndRivalGoalAlert(bool cardAlert, int mistakes);
  engine::Routine CardPulse(int repeatTime, bool cardAlert);
  engine::Routine ShowReviveScreen();
  engine::Routine ScenaryTransition(std::string scene);
  engine::Routine UpdatePlayerProfile();
  // The hearts follow GameLogic.health one frame after the call.
  void UpdateLives();

  // Prompt texts by id (0..10).
  static std::string PromptText(int itemID);

 private:
  engine::Routine UpdateLivesRoutine();
  engine::Routine GrowCameraSize(float sizeSpeed);
  engine::Routine MoveCameraToPlay(float posSpeed);
  void HeartLoss(std::vector<int> which);
  void HeartGain(std::vector<int> which);
};
