#pragma once
// The kicked ball, the mission's objective with its movers, the cans and the hoops of the
// planted-kick scene. They reach the scene controller through PlantedKick_Script::instance.
#include <array>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

class PlantedKick_Script;
class Hoop_Script;

// A stand-in for a particle effect: a tinted burst that pops when played.

class PlantedBall_Script : public engine::Component, public engine::ContactReceiver2D {
 public:
  // The ball must be gone or settle inside these bounds (world units).
  static constexpr float kFieldMinX = -30, kFieldMaxX = 160, kFieldMinY = -8;
  static constexpr float kRestSpeed = 0.3f;    // units per second: rolling out
  static constexpr float kRestSeconds = 1.0f;  // at rest this long after a kick ends the try

  engine::Handle<PlantedKick_Script> manager;
  int contactsCount = 0;
  engine::Prefab dustFx;
  bool kicked = false;  // the try's kick was applied (the safety end checks watch from then on)
  float restTime = 0;

  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& contact) override;
  void OnSensorEnter2D(const engine::Collision2D& contact) override;
  engine::PhysicsBody2D* body() const { return GetComponent<engine::PhysicsBody2D>(); }
};

class PlantedBallObjective_Script : public engine::Component {
 public:
  std::string objective;  // "LandingZone", "CanKnockDown" or "Hoop"
  int reduceTries = 0;
  float cameraZoom = 0;
  engine::Handle<engine::GameObject> viewFinder;

  struct Mover {
    engine::Handle<engine::GameObject> obstacle;
    std::array<engine::Vec3, 2> startAndEnd{};
    float speed = 0;
    engine::Vec3 target{};
  };
  Mover movingObstacleA, movingObstacleB, movingObstacleC;
  struct Turner {
    engine::Handle<engine::GameObject> object;
    float speed = 0;  // degrees per second
  };
  Turner rotObjectA, rotObjectB, rotObjectC;
  std::vector<engine::Handle<engine::GameObject>> followers, folTargets;

  engine::Handle<engine::SpriteRenderer> landingZoneSprite;
  engine::Handle<engine::ParticleEffect> landingZoneParticle;
  int landingZoneScore = 0;
  int landingZoneScoreMax = 3;
  int fallenCans = 0;
  int canScoreMax = 3;
  bool hoopScoreAllowed = true;
  std::vector<engine::Handle<Hoop_Script>> hoops;
  int hoopScore = 0;
  int hoopScoreMax = 3;
  int lastScore = 0;

  void Start() override;
  void Update() override;
  engine::Routine ReduceTries();
  void SetTheCamera();

 private:
  void Move(Mover& m);
};

class Can_Script : public engine::Component, public engine::ContactReceiver2D {
 public:
  bool fallen = false;
  engine::Prefab particleFX;
  bool wheightless = false;
  bool moving = false;
  engine::Handle<engine::GameObject> targetToFollow;

  engine::PhysicsBody2D* myRB() const { return GetComponent<engine::PhysicsBody2D>(); }
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& contact) override;
  engine::Routine Death();
};

class Hoop_Script : public engine::Component, public engine::ContactReceiver2D {
 public:
  bool ballPassThrough = false;
  std::vector<engine::Handle<engine::SpriteRenderer>> sprites;
  engine::Handle<PlantedBallObjective_Script> objective_Script;

  void OnSensorEnter2D(const engine::Collision2D& contact) override;
  void HoopColor(const std::string& clr);
};
