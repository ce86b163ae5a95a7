#pragma once
// The team match: two sides of eight field players who play themselves on dice. The manager holds
// what the players and the ball share (who holds the ball, who is the active opponent, the pass
// target, the duel, the bans), runs duels, fouls and cards, finds interceptors, keeps the counters
// of shot results, shows short messages, lets the camera follow the ball, and keeps the match
// clock: at its end the final whistle counts the result into the records and the player goes
// back to the team screen.
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/TeamMatchLink.h"
#include "engine/loop/Routine.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

class FieldPlayer_Script;
class TheBall_Script;

class TeamMatch_Script : public engine::Component {
 public:
  static constexpr int kPositions = 8;
  template <class T>
  using PerPosition = std::array<T, kPositions>;

  // ---- Scene values ----
  float manualTimeScale = 1;
  bool gameRunning = false;
  int samelinePassChance = 30;
  bool passtest = false;
  float distancePercent = 50;
  float speedMultiplier = 1;
  int startingPlayer = 7;
  bool startingRival = false;
  bool followTarget = true;
  engine::Vec3 camTarget{};
  engine::Handle<engine::Camera> cam;
  float camSpeed = 2;
  std::array<engine::Handle<engine::Label>, 2> scoresTxt;
  std::array<int, 4> playersScores{}, rivalsScores{};  // goals, saves, posts, outs
  engine::Handle<engine::Animator> redblueAnim;
  engine::Handle<engine::GameObject> redBlueScreen;
  std::vector<std::string> charactersSprites, gatekeepersSprites;
  PerPosition<engine::Handle<engine::SpriteRenderer>> teamCharactersIcons, rivalCharactersIcons;
  PerPosition<FieldPlayer_Script*> teamPlayers{}, rivalPlayers{};
  PerPosition<bool> teamPlayerBan{}, rivalPlayerBan{};
  std::array<bool, 3> teamBansPerLine{}, RivalBansPerLine{};
  TheBall_Script* theBall = nullptr;
  engine::Handle<engine::GameObject> onscreenMessage;
  engine::Handle<engine::Label> message;
  engine::Vec3 passIntrcptPnt{}, ballPathMidway{}, contactPoint{};
  // The match clock: its length in game seconds and the minutes it stands for on the board.
  float matchSeconds = 120;
  int matchMinutes = 90;
  std::string afterMatchScene = "TeamManagementScene";
  engine::Handle<engine::Label> clockTxt, playersGoalsTxt, rivalsGoalsTxt, playersNameTxt,
      rivalsNameTxt;

  // ---- Shared run-time state ----
  std::string ballPossesion = "Player";
  FieldPlayer_Script* ballOwner = nullptr;
  FieldPlayer_Script* activeOpponent = nullptr;
  bool contactHappening = false;
  FieldPlayer_Script* contactSideA = nullptr;
  FieldPlayer_Script* contactSideB = nullptr;
  int passTarget = 0;
  bool rivalTarget = false;
  bool sameLinePass = true;
  int shooterId = 0;
  bool secondLineIntercept = false;
  int secondIntercepter = 0;

  // ---- The squads ----
  std::optional<std::string> playersString, rivalsString;
  std::vector<int> playersRawData, rivalsRawData;
  std::array<int, 7> tp_Ids{}, tp_Levels{}, tp_Injuries{}, tp_Penalties{}, tp_Energy{},
      tp_Readiness{};
  std::array<int, 7> rp_Ids{}, rp_Levels{}, rp_Injuries{}, rp_Penalties{}, rp_Energy{},
      rp_Readiness{};
  int tp_KeeperId = -1, rp_KeeperId = -1;
  std::string playersName, rivalsName;

  // ---- The clock and the end ----
  bool kickedOff = false;
  float matchClock = 0;  // game seconds played
  bool matchOver = false;
  bool finalWhistle = false;
  bool duelRunning = false;  // from a duel's start until its result or foul sequence ends
  float settleWait = 0;      // seconds since time ran out
  // One line per event of the match (tests compare two runs by it).
  std::vector<std::string> eventLog;
  // Rolls of 0-99 that tests set up; the match draws from the random source once they are used.
  std::deque<int> scriptedDice;

  void Awake() override;
  void Start() override;
  void Update() override;

  int Dice();
  void Note(const std::string& line);

  void SetRandomCharactersIcons();
  // The pictures of the squads handed over; a side without a readable squad keeps drawn ones.
  void ParseRivalsStrings();
  engine::Routine TheVeryFirstSettings();
  void SetBallOwner(bool received);
  void RandomBallPosseion();
  void OnScreenMessage(const std::string& msg);
  void SwitchCameraFollow();
  void CameraFollowTarget();
  void MarkInterceptPoint(engine::Vec3 p1, engine::Vec3 p2);
  void FindClosestOpponent();
  void FindContactPoint();
  int FindSecondIntercepter();
  engine::Routine Confrontation();
  engine::Routine ConfrontationWinOrLose(bool win);
  engine::Routine Foul();
  void RedCardYellowCard();
  // An index into `list` whose player is not sent off on the given side, drawn evenly among
  // those; -1 when the list has none.
  int SelectNoBanCharacter(int min, const std::vector<int>& list, bool rival);
  static std::vector<int> GenerateUniqueRandomNumbers(int count, int min, int max);
  void MovementPermission(bool allow);
  void UpdateScores();
  void SceneRestart();

  // The player at a position of a side, and the side's bans.
  FieldPlayer_Script* PlayerAt(bool rival, int position) const;
  const PerPosition<bool>& BansOf(bool rival) const { return rival ? rivalPlayerBan : teamPlayerBan; }
  int PlayersGoals() const { return playersScores[0]; }
  int RivalsGoals() const { return rivalsScores[0]; }

  // The final whistle: counts the result into the records, saves, and after a pause goes back.
  engine::Routine FinalWhistle();

 private:
  bool ReadSquad(const std::optional<std::string>& text, std::vector<int>& raw,
                 std::array<int, 7>& ids, std::array<int, 7>& levels, std::array<int, 7>& injuries,
                 std::array<int, 7>& penalties, std::array<int, 7>& energy,
                 std::array<int, 7>& readiness, int& keeper);
  void UpdateClock();
  bool BallSettled() const;
};
