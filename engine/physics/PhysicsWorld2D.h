#pragma once
// Rigid bodies on Box2D, tied to game objects. The world steps once per fixed step (0.02 s of
// scaled time) as a fixed-step system; contacts found during a step are queued and delivered
// after it, on the main thread, to the components of both bodies' objects that implement
// ContactReceiver2D (solid contacts with their first contact point; sensor overlaps as a
// sensor enter). A body's transform is the truth between steps: an object moved by game code
// since the last step is carried there (a kinematic body by a velocity over the step, so what it
// pushes is pushed; a static or dynamic one is set there); after the step dynamic bodies write
// their pose back to their transforms.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

class b2Body;
class b2World;

namespace engine {

class PhysicsBody2D;

struct Collision2D {
  PhysicsBody2D* other = nullptr;  // the body touched (alive while the call lasts)
  Vec2 point{};                    // first contact point in world units (sensors: the other's centre)
  Vec2 normal{};                   // from this body towards the other
  bool sensor = false;
};

// Components that want the contacts of the body on their object.
class ContactReceiver2D {
 public:
  virtual ~ContactReceiver2D() = default;
  virtual void OnCollisionEnter2D(const Collision2D& /*contact*/) {}
  virtual void OnSensorEnter2D(const Collision2D& /*contact*/) {}
};

struct Shape2D {
  enum class Kind { Box, Circle };
  Kind kind = Kind::Box;
  Vec2 size{1, 1};  // box extent
  float radius = 0.5f;
  Vec2 offset{};
  float angle = 0;  // box turn in degrees, about the offset
  bool sensor = false;
  float density = 1;
  float friction = 0.4f;
  float restitution = 0;
};

class PhysicsBody2D : public Component {
 public:
  enum class Type { Static, Kinematic, Dynamic };

  Type type = Type::Dynamic;
  float gravityScale = 1;
  float linearDamping = 0;
  float angularDamping = 0.05f;
  bool fixedRotation = false;
  bool bullet = false;
  std::vector<Shape2D> shapes;

  ~PhysicsBody2D() override;
  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;

  PhysicsBody2D& AddBox(Vec2 size, Vec2 offset = {}, bool sensor = false);
  PhysicsBody2D& AddCircle(float radius, Vec2 offset = {}, bool sensor = false);

  // A force over the next step (cleared after it), at the centre of mass.
  void AddForce(Vec2 force);
  void AddImpulse(Vec2 impulse);
  void SetGravityScale(float scale);
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;
  float mass() const;
  bool awake() const;
  // The body of the world (null until the first step after it was made).
  b2Body* body() const { return body_; }

 private:
  friend class PhysicsWorld2D;
  void Build(b2World& world);
  void Drop();
  b2Body* body_ = nullptr;
  Vec2 pendingForce_{};
  Vec2 pendingImpulse_{};
  Vec2 lastPos_{};
  float lastAngle_ = 0;
  bool hasPending_ = false;
};

class PhysicsWorld2D {
 public:
  static constexpr const char* kSystemName = "PhysicsWorld2D";
  static PhysicsWorld2D& Get();

  // Adds the world's step to the engine's fixed steps once (later calls keep its place).
  static void Install(const std::string& systemName = kSystemName);

  Vec2 gravity{0, -9.81f};
  int velocityIterations = 8;
  int positionIterations = 3;

  void Step();
  // Forgets every body and queued contact (a scene load, an engine reset).
  void Clear();
  size_t BodyCount() const;
  int steps() const { return steps_; }
  b2World& world();

 private:
  friend class PhysicsBody2D;
  struct Pending {
    Handle<PhysicsBody2D> a, b;
    Vec2 point, normal;
    bool sensor;
  };
  class Listener;
  PhysicsWorld2D();
  ~PhysicsWorld2D();
  void Register(PhysicsBody2D* b);
  void Unregister(PhysicsBody2D* b);
  void Deliver(const Pending& p);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::vector<PhysicsBody2D*> bodies_;  // creation order, which keeps the steps repeatable
  std::vector<Pending> pending_;
  std::vector<Pending> delivering_;
  int steps_ = 0;
};

}  // namespace engine
