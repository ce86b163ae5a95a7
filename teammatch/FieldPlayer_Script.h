#pragma once
// One of the sixteen players of the team match: his place in the line graph (whom he passes to,
// whom he faces, who chases his shots), his marks (holder, active opponent), the dice of his
// decisions, passes and shots, and his runs (to an intercept point, to a duel partner's home,
// back home, a wander walk).
#include <array>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class TeamMatch_Script;

class FieldPlayer_Script : public engine::Component {
 public:
  // ---- Scene values ----
  TeamMatch_Script* manager = nullptr;
  bool rivalPlayer = false;
  int position = 0;    // 0-1 defenders, 2-4 midfielders, 5-6 forwards, 7 gatekeeper
  int substitute = 0;  // who takes the ball in his place while he is sent off
  float runSpeed = 4;
  // Base circle: 0 the player's side, 1 the rival side, 2 the holder, 3 the active opponent.
  std::array<engine::Color, 4> colors{};
  engine::Handle<engine::SpriteRenderer> baseCirle, ballIcon, picture;
  std::array<float, 2> limitX{}, limitZ{};
  // The gatekeeper's next line; the other positions take theirs from the graph.
  std::vector<int> keeperNextLine{0, 1, 4};

  // ---- Run-time state ----
  bool hasBall = false;
  bool decisionMade = false;
  bool activeOpponent = false;
  bool canSlPass = true, canBeChallenged = true;
  bool yellowCard = false, banned = false;
  bool interceptingBall = false;
  bool canMove = true, abortMove = false;
  engine::Vec3 originalPosition{};  // home, on the pitch
  engine::Vec3 destination{};
  std::vector<int> samelineNumbers, nextlineNumbers, facingRivals, rivalsSecondLine;

  void Awake() override;
  void Start() override;

  // The graph of one position (also used before Start by the manager's searches).
  void SetLineGraph();
  void CheckActionAvailability();
  void BallPossesion(bool hasit);
  void SetCircleColor();
  void SetOpponentState(bool state);
  void SuccessfulPass();
  // A pass whose roll failed: the passer keeps the ball and decides again.
  void FailedPass();
  void MovePermission(bool allow);
  void SetNewDestination();
  void FindActiveOpponent();

  engine::Routine TakingAction();
  engine::Routine PassTheBall();
  engine::Routine SuccessfulShoot();
  engine::Routine GoToInterceptPoint();
  engine::Routine GoToOpponentsPosition(engine::Vec3 oppPos);
  engine::Routine BackToPosition();

  // The decision for a roll r of 0-99 by the table of lines: 0 pass, 1 shoot, 2 duel.
  enum class Action { Pass, Shoot, Duel };
  static Action Decide(int position, int r, bool canBeChallenged);
  // The shot result for a roll of 0-99; `postRoll` picks between the two posts (0 or 1).
  static int ShotResult(int r, int postRoll);
  // The line of a position: 0 defenders, 1 midfielders, 2 forwards and the gatekeeper.
  static int LineOf(int position);

  // Ends whatever run he is on (a duel moves him itself).
  void StopRun() { ++runId_; }

  engine::Vec3 pitch() const;
  void SetPitch(engine::Vec3 p);

 private:
  void Pop();
  engine::Routine Walk();
  // A player runs to one place at a time: a new run ends the one before.
  int runId_ = 0;
};

// A player as the match's log lines name him: P (the player's side) or R (the rival's) and his
// position, "-" for none.
inline std::string PlayerTag(const FieldPlayer_Script* p) {
  return p ? std::string(p->rivalPlayer ? "R" : "P") + std::to_string(p->position) : "-";
}
