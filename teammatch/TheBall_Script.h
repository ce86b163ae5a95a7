#pragma once
// The ball of the team match: the path of a pass, curved flights of passes and post rebounds, the
// straight flight of a shot on its own shot ball, interceptions of both, the shot's result with
// its pause, sounds, message and counters, and each frame the spin, the trail and the shadows.
#include <array>
#include <functional>
#include <string>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class FieldPlayer_Script;
class TeamMatch_Script;

class TheBall_Script : public engine::Component {
 public:
  // ---- Scene values ----
  TeamMatch_Script* manager = nullptr;
  engine::Handle<engine::GameObject> theBall, ballShadow, trail, ballShadow2;
  float ballSpeed = 8;
  float rotSpeed = 720;
  std::function<engine::GameObject*()> shootingBallPrefab;
  std::array<float, 3> shootSpeeds{0.8f, 1.0f, 1.2f};
  std::array<engine::Vec3, 8> rivalsShootingTargets{}, playersShootingTargets{};
  engine::Vec3 ballStartPoint{}, ballEndPoint{}, curvePoint{};

  // ---- Run-time state ----
  std::string ballState = "Stop";
  float t = 0, t2 = 0;
  float distance = 0;
  bool ballIntercepted = false;
  bool canBeInterupted = false;
  bool rotating = false;
  engine::Handle<engine::GameObject> shootingBall;
  std::array<engine::Vec3, 4> tirakBallPos{};
  engine::Vec3 ballPitch{};  // where the flying ball is, height in y
  engine::Vec3 shotPitch{};  // where the shot ball is
  // From a shot's start until its result is settled (counters written, play given back).
  bool shotInPlay = false;

  void Start() override;
  void Update() override;

  void SetTirakBallPositions();
  engine::Routine SetBallPath();
  engine::Routine BallCurvedMovement(bool p2p);
  static engine::Vec3 CalculateBezierPoint(float t, engine::Vec3 p0, engine::Vec3 p1,
                                           engine::Vec3 p2);
  engine::Routine Gate2PlayerBallPath(engine::Vec3 p1, engine::Vec3 p2);
  engine::Routine ShootTheBall(engine::Vec3 spawnP, bool rival, int result);
  engine::Routine ShootResult(int result, bool rival);

  // Progress per second of a flight of `distance` at `ballSpeed`; a flight of no length (or no
  // speed) has nothing to cover and ends on its first step.
  static float FlightStep(float distance, float speed, float dt);

 private:
  // ShootTheBall's steps: the shot placed and aimed (its aim returned), the kick with the
  // players the dice send to stop it, and who gets the ball of a stopped shot (none: it went on).
  engine::Vec3 PlaceTheShot(engine::Vec3 spawnP, bool rival, int result);
  void KickTheShot(bool rival);
  FieldPlayer_Script* ShotReceiver(bool rival);
  void ShadowMovement();
  void BallRotation();
  void EndDuelOnLanding();
};
