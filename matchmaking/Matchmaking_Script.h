#pragma once
// The matchmaking screen: a pretended search for a rival, who is one of the twenty current rows
// of the cached daily-goal board, then both squads read from their team formation strings and
// shown side by side, then a next button that slides them off and starts the team match with
// both squads.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/ProfilePic_Script.h"
#include "engine/loop/Routine.h"
#include "engine/render/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

inline const std::string kMatchMakingSceneName = "MatchMakingScene";

class Matchmaking_Script : public engine::Component {
 public:
  static constexpr int kSlots = 7;
  template <class T>
  using Slots = std::array<engine::Handle<T>, kSlots>;
  using Points = std::array<engine::Vec3, 2>;  // 0 the player's side, 1 the rival's

  // ---- Scene references ----
  engine::Handle<engine::Animator> redBlueAnim;
  engine::Handle<engine::GameObject> searchingIcon, ballPiecesBg, playerInfo, rivalInfo;
  engine::Handle<ProfilePic_Script> playerProfilePic, rivalProfilePic;
  std::array<engine::Handle<engine::Label>, 2> playersName, rivalsName;
  engine::Handle<engine::Label> playersTrophies, rivalsTrophies;
  engine::Handle<engine::GameObject> playersFormation, rivalsFormation;
  Slots<engine::GameObject> playersCharacters, rivalsCharacters;
  engine::Handle<engine::GameObject> playerGatekeeper, rivalsGatekeeper;
  Slots<engine::Image> playersChIcons, rivalsChIcons;
  engine::Handle<engine::Image> playerGkIcon, rivalsGkIcon;
  Slots<engine::Label> playersChLevel, rivalsChLevel;
  engine::Handle<engine::Label> playerGkLvl, rivalsGkLvl;
  Slots<engine::Image> playersChEnergyBar, rivalsChEnergyBar;
  engine::Handle<engine::Image> playerGkEnergyBar, rivalsGkEnergyBar;
  Slots<engine::Image> playersChReadinessBar, rivalsChReadinessBar;
  Slots<engine::Image> playersChInjury, rivalsChInjury;
  Slots<engine::Image> playersChPenalty, rivalsChPenalty;
  std::vector<std::string> charactersSprites, gatekeepersSprites;
  Points outsidePosHorizontal{}, insidePos{}, outsidePosUpward{}, outsidePosDown{};
  engine::Handle<engine::GameObject> nextButton;
  // Shown instead of a rival when no row of the board holds a readable squad, with the way back.
  engine::Handle<engine::GameObject> noRivalMessage, noRivalButton;
  std::string backScene = "TeamManagementScene";

  // ---- Run-time state ----
  std::optional<std::string> playersString, rivalsString;
  std::vector<int> playersRaw, rivalsRaw;
  std::array<int, kSlots> playersChIds{}, playersChLevels{}, playersChInjuries{},
      playersChPenalties{}, playersChEnergy{}, playersChReadiness{};
  std::array<int, kSlots> rivalsChIds{}, rivalsChLevels{}, rivalsChInjuries{}, rivalsChPenalties{},
      rivalsChEnergy{}, rivalsChReadiness{};
  int playerGkId = 0, playerGkLevel = 0, playerGkEnergy = 0;
  int rivalGkId = 0, rivalGkLevel = 0, rivalGkEnergy = 0;
  bool nextBtnPressed = false;
  // The drawn row of the daily-goal board (-1 before the draw).
  int rivalRow = -1;

  void Start() override;
  void Update() override;

  void ShowVeryFirstItems();
  void NextButtonMethod();
  void SceneRestart();

  engine::Routine RivalFound();
  engine::Routine ParsePlayersFormation();
  engine::Routine ParseRivalsFormation();
  engine::Routine ShowTeamsFormations();
  engine::Routine NextButtonPressed();

  // The row the search takes: drawn from rows 0-19 among those that hold a readable formation
  // string and are not the player's own; when no row qualifies, from the rows that are not the
  // player's; when even that fails, from all twenty.
  // A current row (never the player's own) with a readable squad; -1 when there is none.
  int DrawRivalRow() const;
  void NoRivalBackButton();

  // The injury marker's colour for an injury value: none (hidden) for 0 or below, yellow for 1, 3
  // and 5, red for 2, 4, 6 and 7; nullopt above 7 (the marker is left as it is).
  static std::optional<engine::Color> InjuryColor(int injury);

 private:
  // The parts of one side.
  struct Side {
    const char* who;   // "Player", "Rival"
    const char* done;  // the log line at the end of the parse
    std::optional<std::string>* text;
    std::vector<int>* raw;
    std::array<int, kSlots>*ids, *levels, *injuries, *penalties, *energy, *readiness;
    int *gkId, *gkLevel, *gkEnergy;
    Slots<engine::Image>*icons, *energyBars, *readinessBars, *injuryMarks, *penaltyMarks;
    Slots<engine::Label>* levelLabels;
    engine::Handle<engine::Image>*gkIcon, *gkEnergyBar;
    engine::Handle<engine::Label>* gkLevelLabel;
  };
  Side PlayerSide();
  Side RivalSide();
  engine::Routine ParseFormation(Side side);
  // ParseFormation's steps, one a frame; those that can find the string wrong log why and
  // return false.
  static bool ReadPieces(const Side& s);
  bool ShowCharacters(const Side& s) const;
  static void ShowLevels(const Side& s);
  static void ShowInjuries(const Side& s);
  static void ShowPenalties(const Side& s);
  static void FillBars(const std::vector<int>& raw, int at, std::array<int, kSlots>& values,
                       const Slots<engine::Image>& bars);
  bool ShowKeeper(const Side& s) const;
  void PopIn(const engine::Handle<engine::GameObject>& slot, float delay);
};
