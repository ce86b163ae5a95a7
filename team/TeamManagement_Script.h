#pragma once
// The team-management scene: seven squad positions and the gatekeeper, the character card,
// remedies, the gym, upgrades, buying and renting, the evaluation and the match start.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/TeamAfterMatch.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/tween/Easing.h"
#include "engine/ui/UiKit.h"
#include "team/TeamAssets.h"

class ShowingGatekeeperInfo_Script;
class DecodeRivalsTeamFormation_Script;
class SceneTransition_Script;

namespace teamcolors {
constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
}  // namespace teamcolors

class TeamManagement_Script : public engine::Component {
 public:
  static inline TeamManagement_Script* instance = nullptr;

  // Designer data (data/team/team_scene.json and the asset files).
  std::vector<TeamPlayer_Script> teamPlayerScripts;
  std::vector<GatekeeperStats_Script> gatekprScrpts;
  std::vector<std::string> charactersSprites, gatekprsSprites;
  std::array<std::string, 7> postsTitles;
  std::array<std::string, 2> charBgSprites, chScrTabSprites;
  std::vector<std::string> injurySprites, injuriesDescriptions, penaltiesSprites,
      penaltiesDescriptions, injuriesRemedies, injuriesExplanation, penaltiesRemedies,
      penaltiesExplanation, energyRemedies, energyExplanation, readinessRemedies,
      readinessExplanation, remedySprites, tokensSprites, penaltyInjurySprites, matchBtnSprites,
      gymSlotSprites;
  std::vector<int> injuryRemedyPrice, penaltiesRemedyPrice, cardsRequired, upgradePrice,
      upgradeTokenReq, negativeFxPercentage;
  std::vector<float> testingValues;
  float fillRate = 0.02f, fillDelay = 0.01f;
  int readinessRegenDelay = 5, readinessRegenRate = 1, readyDecreaseRate = 5;
  float energyRegenRate = 10;
  int rosterSize = 20;  // character buttons on the selection screen

  // The screen every element is reached through, and the panels linked both ways.
  engine::ui::Screen screen;
  ShowingGatekeeperInfo_Script* gkInfoScript = nullptr;
  DecodeRivalsTeamFormation_Script* decoder = nullptr;
  SceneTransition_Script* transitionCode = nullptr;

  // Run-time state.
  std::string menuName = "Team";
  int selectedTeamPlayerSlot = 0, selectedTeamplayerId = 0, selectedPlayer = 0;
  bool emptySelection = false, swapping = false, canUseED = true;
  bool firstHalfUl = false, secondHalfUl = false;
  int popEngRnd = 0;
  std::string playerOrKeeper = "Player";
  int remedyItemID = 0;
  std::array<float, 15> statsInOrder{};
  bool brokenBone = false, hasInjury = false, hasPenalties = false;
  float delay = 0.1f;
  std::array<int, 8> totalTime{};
  std::array<double, 8> gymTimeDifference{};  // seconds
  // Evaluation.
  int playersset = 0;
  float enrgT = 0;
  int readyT = 0;
  std::array<float, 10> statsAverage{};
  // Unset until the first evaluation: an unset list counts as not empty.
  std::optional<std::string> lowEngrPlr, lowRdyPlr, ylwCardPlayers, redCardPlayers,
      ylwInjuryPlayers, redInjuryPlayers;
  int banned = 0, injured = 0;
  bool canStartTheGame = false;
  bool startingMatch = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Squad data and the formation string.
  void SetScriptablesObjs();
  engine::Routine StringifyTeamFormation();
  void StringifyTeamButton();

  // Team screen.
  void CheckTeamPlayers();
  void TeamPlayerButton(int id);
  void ShowCharacterSelectionScreen();
  void CharacterButton(int id);
  void ChangeCharacterButton();
  void ConfirmSelectedCharacter();
  void SwapConfirmationButton();
  void FinalConfirmSelectedCharacter(bool replace);
  void RemovePlayer(int id);
  void SwitchMenusButton(int id);
  engine::Routine ShowTeamScreen();
  engine::Routine ShowPopupMessage(std::string message, bool error, bool fill);
  void Popup(const std::string& message, bool error, bool fill = false);
  void UpdateCurrencies();
  void GoToSceneButton(const std::string& sceneName);
  void ShowBallTransition();
  void BallTransitionOut();
  void SceneRestart();
  void CloseOverlay(const std::string& root);

  // Character card.
  void OpenCharacterCard(int slot, int id);
  void CheckTeamPlayersInjuryState();
  void CharacterTabAlertCheck();
  engine::Routine PresentCardsAndLevelInfo(int id);
  engine::Routine EnergyBarFill(int id);
  engine::Routine ReadinessBarFill(int id);
  engine::Routine CardsBarFill(int id);
  void CheckCharacterStatus(int id);
  engine::Routine SplitNumber(int id, bool upgrade, bool charScreen);
  void ShowSelectedPlayerStats(int id, bool upgraded, bool charScreen);
  static bool HasDeciamal(float number);
  static std::string StatText(float value, int fractionSize);
  // The designed fraction size, kept below the whole number's (the label's font size).
  int FractionSize(const std::string& label, int designed) const;
  void CheckNegativeEffects(int id);
  void StatsPageButton();
  void StatusPageButton();
  void GatekeeperFieldButton();
  void PulsingAlertSigns();
  // Alert level of a character: 0 none, 1 yellow, 2 red (position alert rule).
  int AlertLevel(int id) const;

  // Remedies and the after-match update.
  void StatusScreenButtons(int btnID);
  void ShowRemedyScreen(int id, int messageID);
  void ExplanationButton();
  void SpendRemedyItemMethods();
  void SpendRemedyItem();
  void UseMedkit();
  void PayPenaltyPrice();
  void UseEnergyDrink();
  // The after-match update told in three popups; `alreadyCounted` when the match applied it.
  engine::Routine OneMatchPassed(bool alreadyCounted = false);
  team::AfterMatchRules AfterMatchRules() const;
  // Back from a team match: the update the match saved is shown and the alerts redrawn.
  engine::Routine AfterTeamMatch();
  void InflictRandomInjuries();
  void ImposeRandomPenlaties();
  void DeveloperKeys();

  // Gym.
  int GymSlots() const;
  void AddPlayerToGym(int id);
  void AddPlayerToGymButtonMethod();
  void GymSlotButton(int id);
  void ShowSelectedGymPlayer(int id);
  void UpdateTheGym();
  static int CalculateGymTime(int readiness);
  void RegenerateReadiness();
  engine::Routine ShowGymScreen();

  // Upgrades, buying, renting.
  void UpgradeButton();
  void PayingUpgradePriceMethods();
  void PayUpgradePrice();
  engine::Routine UpgradeSelectedCharacter(int id);
  void CheckUpgradeAvailability();
  void ShowRentScreen();
  void BuyPlayerButton();
  void UnlockSelectedCharacter(int c);
  void RentButton();
  void CheckRentState();
  bool CheckRents();
  int RemoveAboveLevelLimit();
  void UnlockAllPlayers();
  void FreeResources(int id);
  // Balance of a price kind (0 coins, 1 gems, 2 tokens, 3 goals, 4 VIP tokens); null otherwise.
  int* Balance(int kind);
  static std::string KindRefusal(int kind);
  int CardsRequiredAt(int level) const;

  // Evaluation and match start.
  void EvaluateTeamButton();
  engine::Routine EvaluateTheTeam();
  void TeamEnergyMath();
  void TeamReadinessMath();
  void GetTeamAverageStats();
  void TeamFormation(float a, float b, float c);
  void CheckTeamPenalties();
  void CheckTeamInjuries();
  void StartButtonStatus();
  void EvaluateScreenMessage(int id);
  void StartButtonMethod();
  engine::Routine StartTheGame();
  engine::Routine FinalReview();
  bool SquadComplete() const;

  // Element access by name (nullptr when the screen has no such element).
  engine::GameObject* G(const std::string& name) const { return screen.Obj(name); }
  engine::Image* I(const std::string& name) const;
  engine::Label* L(const std::string& name) const;
  void SetLabel(const std::string& name, const std::string& text) const;
  void SetLabels(const std::string& prefix, int n, const std::string& text) const;
  void SetFill(const std::string& name, float f) const;
  void SetSprite(const std::string& name, const std::string& sprite, bool native = false) const;
  void SetTint(const std::string& name, engine::Color c) const;
  void ShowObj(const std::string& name, bool on) const;
  void ScaleTo(const std::string& name, engine::Vec3 to, float time, float delay,
               engine::Ease ease, engine::Vec3 from) const;
  void Sfx(const std::string& name, float pitch = 1) const;

  const TeamPlayer_Script* Player(int id) const;
  const GatekeeperStats_Script* Keeper(int id) const;
  std::string NameFA(int id) const;
  std::string NameEN(int id) const;
  static bool ValidCharacter(int id);

 private:
  float pitch_ = 1;
};
