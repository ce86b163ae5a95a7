/*
 * Runs scene objects through a Box2D world, one fixed step at a time. Step builds missing bodies,
 * carries transforms and stored forces into Box2D, advances the world, and writes the results back
 * to the transforms of dynamic bodies. Contacts noted while the world was locked are handed to the
 * receivers only after that, so handlers see settled positions. The singleton world keeps plain
 * pointers to its bodies, which register in Awake and must unregister before their memory goes.
 */
#include "engine/physics/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/loop/FixedSteps.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Reads back the pointer that Build stored in the body's user data.
PhysicsBody2D* Owner(b2Fixture* f) {
  return reinterpret_cast<PhysicsBody2D*>(f->GetBody()->GetUserData().pointer);
}

b2BodyType ToB2(PhysicsBody2D::Type t) {
  switch (t) {
    case PhysicsBody2D::Type::Static: return b2_staticBody;
    case PhysicsBody2D::Type::Kinematic: return b2_kinematicBody;
    default: return b2_dynamicBody;
  }
}

}  // namespace

// Box2D calls this inside its step, with the world locked: contacts are only noted here.
class PhysicsWorld2D::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld2D& w) : w_(w) {}
  void BeginContact(b2Contact* contact) override {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    PhysicsBody2D* a = Owner(fa);
    PhysicsBody2D* b = Owner(fb);
    if (!a || !b) return;
    // The pair is kept in handles that Deliver asks again, since a handler for an earlier contact
    // may have destroyed either body.
    Pending p{a, b, {}, {}, fa->IsSensor() || fb->IsSensor()};
    if (p.sensor) {
      // Box2D computes no contact points for sensors, so the centre of mass of the second body
      // stands in.
      const b2Vec2 c = fb->GetBody()->GetWorldCenter();
      p.point = {c.x, c.y};
    } else {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      if (contact->GetManifold()->pointCount > 0) p.point = {wm.points[0].x, wm.points[0].y};
      p.normal = {wm.normal.x, wm.normal.y};
    }
    w_.pending_.push_back(std::move(p));
  }

 private:
  PhysicsWorld2D& w_;
};

// ---- PhysicsBody2D ----------------------------------------------------------------------------

PhysicsBody2D::~PhysicsBody2D() {
  // Repeats what OnDestroy does, for a body that goes without it. After OnDestroy both calls find
  // nothing left to do.
  Drop();
  PhysicsWorld2D::Get().Unregister(this);
}

// Only joins the list. The Box2D body is made in the next step, so shapes and settings changed
// before then still count.
void PhysicsBody2D::Awake() { PhysicsWorld2D::Get().Register(this); }

void PhysicsBody2D::OnDestroy() {
  Drop();
  PhysicsWorld2D::Get().Unregister(this);
}

void PhysicsBody2D::OnEnable() {
  if (body_) body_->SetEnabled(true);
}

void PhysicsBody2D::OnDisable() {
  if (body_) body_->SetEnabled(false);
}

// Shapes are read only by Build: one added while a Box2D body exists has no effect until that body
// is built anew.
PhysicsBody2D& PhysicsBody2D::AddBox(Vec2 size, Vec2 offset, bool sensor) {
  Shape2D s;
  s.kind = Shape2D::Kind::Box;
  s.size = size;
  s.offset = offset;
  s.sensor = sensor;
  shapes.push_back(s);
  return *this;
}

PhysicsBody2D& PhysicsBody2D::AddCircle(float radius, Vec2 offset, bool sensor) {
  Shape2D s;
  s.kind = Shape2D::Kind::Circle;
  s.radius = radius;
  s.offset = offset;
  s.sensor = sensor;
  shapes.push_back(s);
  return *this;
}

// Forces add up until a step applies them: two calls with (0, 5) act as (0, 10) for one step. They
// are kept while the body is not yet built or is disabled.
void PhysicsBody2D::AddForce(Vec2 force) {
  pendingForce_ = pendingForce_ + force;
  hasPending_ = true;
}

void PhysicsBody2D::AddImpulse(Vec2 impulse) {
  pendingImpulse_ = pendingImpulse_ + impulse;
  hasPending_ = true;
}

void PhysicsBody2D::SetGravityScale(float scale) {
  gravityScale = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    // A sleeping body is not integrated, so without waking it the new gravity would go unnoticed.
    body_->SetAwake(true);
  }
}

Vec2 PhysicsBody2D::velocity() const {
  if (!body_) return {};
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

// Without a Box2D body the value is dropped, unlike a force, which waits for the next step.
void PhysicsBody2D::SetVelocity(Vec2 v) {
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float PhysicsBody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() : 0; }
float PhysicsBody2D::mass() const { return body_ ? body_->GetMass() : 0; }
bool PhysicsBody2D::awake() const { return body_ && body_->IsAwake(); }

// Scale is baked into the fixtures here, so a later change of scale does not resize them.
void PhysicsBody2D::Build(b2World& world) {
  const Transform& t = gameObject()->transform();
  const Vec3 p = t.position();
  b2BodyDef def;
  def.type = ToB2(type);
  def.position.Set(p.x, p.y);
  def.angle = t.rotationZ() * kDeg2Rad;
  def.gravityScale = gravityScale;
  def.linearDamping = linearDamping;
  def.angularDamping = angularDamping;
  def.fixedRotation = fixedRotation;
  def.bullet = bullet;
  def.enabled = isActiveAndEnabled();
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world.CreateBody(&def);
  const Vec3 sc = t.lossyScale();
  const float sx = std::fabs(sc.x), sy = std::fabs(sc.y);
  for (const Shape2D& s : shapes) {
    b2FixtureDef fd;
    fd.density = s.density;
    fd.friction = s.friction;
    fd.restitution = s.restitution;
    fd.isSensor = s.sensor;
    b2PolygonShape box;
    b2CircleShape circle;
    if (s.kind == Shape2D::Kind::Box) {
      // SetAsBox takes half extents. The floor keeps a thin box from degenerating: a side of 0.004
      // would give 0.002 and becomes 0.005.
      box.SetAsBox(std::max(0.005f, s.size.x * sx * 0.5f), std::max(0.005f, s.size.y * sy * 0.5f),
                   {s.offset.x * sx, s.offset.y * sy}, s.angle * kDeg2Rad);
      fd.shape = &box;
    } else {
      circle.m_radius = std::max(0.005f, s.radius * std::max(sx, sy));
      circle.m_p.Set(s.offset.x * sx, s.offset.y * sy);
      fd.shape = &circle;
    }
    // Box2D clones the shape, so the locals may go out of scope after this.
    body_->CreateFixture(&fd);
  }
  // Matches the transform just read, so the first step does not take the body for one moved by
  // game code.
  lastPos_ = {p.x, p.y};
  lastAngle_ = t.rotationZ();
}

// Must not run inside the world's own step, when Box2D is locked. Clearing the pointer makes a
// second call do nothing and lets Step build the body again.
void PhysicsBody2D::Drop() {
  if (!body_) return;
  PhysicsWorld2D::Get().world().DestroyBody(body_);
  body_ = nullptr;
}

// ---- PhysicsWorld2D ---------------------------------------------------------------------------

PhysicsWorld2D& PhysicsWorld2D::Get() {
  // Never destroyed: bodies of objects torn down at exit still reach it.
  static PhysicsWorld2D* w = new PhysicsWorld2D;
  return *w;
}

// The listener must exist first, because Clear makes the world and attaches the listener to it.
PhysicsWorld2D::PhysicsWorld2D() : listener_(std::make_unique<Listener>(*this)) { Clear(); }
PhysicsWorld2D::~PhysicsWorld2D() = default;

void PhysicsWorld2D::Install(const std::string& systemName) {
  // A second entry under the same name would step the world twice per fixed step.
  if (FixedSteps::Has(systemName)) return;
  FixedSteps::Add({systemName, [] { Get().Step(); }, [] { Get().Clear(); }});
}

b2World& PhysicsWorld2D::world() { return *world_; }

size_t PhysicsWorld2D::BodyCount() const { return world_->GetBodyCount(); }

void PhysicsWorld2D::Register(PhysicsBody2D* b) {
  // A body listed twice would be handled twice in each step.
  if (std::find(bodies_.begin(), bodies_.end(), b) == bodies_.end()) bodies_.push_back(b);
}

void PhysicsWorld2D::Unregister(PhysicsBody2D* b) {
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
}

void PhysicsWorld2D::Clear() {
  // Bodies that outlive the clear are built again in the next step.
  for (PhysicsBody2D* b : bodies_) b->body_ = nullptr;
  // Replacing the world frees its bodies, which is why the pointers to them are cleared first; a
  // later Drop would otherwise destroy freed memory.
  world_ = std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y));
  world_->SetContactListener(listener_.get());
  pending_.clear();
  steps_ = 0;
}

void PhysicsWorld2D::Step() {
  const float dt = Time::fixedDeltaTime;
  // The kinematic velocities below divide by dt.
  if (dt <= 0) return;
  world_->SetGravity({gravity.x, gravity.y});
  for (size_t i = 0; i < bodies_.size(); ++i) {
    PhysicsBody2D* pb = bodies_[i];
    if (!pb->IsAlive() || !pb->gameObject() || pb->gameObject()->destroyed()) continue;
    if (!pb->body_) pb->Build(*world_);
    b2Body* b = pb->body_;
    b->SetEnabled(pb->isActiveAndEnabled());
    // Skips the stored forces too, so they wait until the body is enabled again.
    if (!b->IsEnabled()) continue;
    const Transform& t = pb->gameObject()->transform();
    const Vec3 p3 = t.position();
    const Vec2 p{p3.x, p3.y};
    const float angle = t.rotationZ();
    switch (pb->type) {
      case PhysicsBody2D::Type::Kinematic: {
        const b2Vec2 at = b->GetPosition();
        // The velocity that reaches the transform in exactly one step: from 1.0 to 1.1 with dt
        // 0.02 is 5. Moving by velocity, not by teleport, lets the body push dynamic ones on its
        // way.
        b->SetLinearVelocity({(p.x - at.x) / dt, (p.y - at.y) / dt});
        b->SetAngularVelocity((angle * kDeg2Rad - b->GetAngle()) / dt);
        break;
      }
      case PhysicsBody2D::Type::Static: {
        const b2Vec2 at = b->GetPosition();
        // SetTransform updates the broad phase, so a static body that has not moved is left alone.
        if (at.x != p.x || at.y != p.y || b->GetAngle() != angle * kDeg2Rad)
          b->SetTransform({p.x, p.y}, angle * kDeg2Rad);
        break;
      }
      case PhysicsBody2D::Type::Dynamic:
        // Moved by game code since the step wrote it: carried there at rest.
        if (p.x != pb->lastPos_.x || p.y != pb->lastPos_.y || angle != pb->lastAngle_) {
          b->SetTransform({p.x, p.y}, angle * kDeg2Rad);
          b->SetLinearVelocity({0, 0});
          b->SetAngularVelocity(0);
          // Setting zero velocity does not wake a body, and one asleep would hang at its new
          // place.
          b->SetAwake(true);
        }
        break;
    }
    // Comes after the switch, because an impulse changes velocity at once and the reset of a moved
    // body would wipe it out.
    if (pb->hasPending_) {
      b->ApplyForceToCenter({pb->pendingForce_.x, pb->pendingForce_.y}, true);
      b->ApplyLinearImpulseToCenter({pb->pendingImpulse_.x, pb->pendingImpulse_.y}, true);
      pb->pendingForce_ = {};
      pb->pendingImpulse_ = {};
      pb->hasPending_ = false;
    }
  }
  world_->Step(dt, velocityIterations, positionIterations);
  ++steps_;
  for (PhysicsBody2D* pb : bodies_) {
    b2Body* b = pb->body_;
    if (!b || pb->type != PhysicsBody2D::Type::Dynamic || !b->IsEnabled()) continue;
    Transform& t = pb->gameObject()->transform();
    const b2Vec2 at = b->GetPosition();
    t.SetPosition({at.x, at.y, t.position().z});
    t.SetRotationZ(b->GetAngle() / kDeg2Rad);
    // Read back instead of reusing Box2D's values: the trip through the transform can round, and
    // the exact comparison in the next step would take the difference for a move and stop the
    // body.
    const Vec3 back = t.position();
    pb->lastPos_ = {back.x, back.y};
    pb->lastAngle_ = t.rotationZ();
  }
  delivering_.clear();
  // The swap leaves the walked list alone if a handler calls Clear, which empties pending_.
  delivering_.swap(pending_);
  for (const Pending& p : delivering_) Deliver(p);
  delivering_.clear();
}

void PhysicsWorld2D::Deliver(const Pending& p) {
  auto send = [&](PhysicsBody2D* self, PhysicsBody2D* other, Vec2 normal) {
    GameObject* g = self->gameObject();
    if (!g || g->destroyed() || !g->activeInHierarchy()) return;
    Collision2D c{other, p.point, normal, p.sensor};
    const auto& comps = g->components();
    // Handlers may add components or destroy either side, so the size and the alive checks are
    // evaluated anew for each component.
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* comp = comps[i].get();
      if (!comp->IsAlive() || !comp->enabled() || !other->IsAlive()) continue;
      auto* r = dynamic_cast<ContactReceiver2D*>(comp);
      if (!r) continue;
      if (p.sensor)
        r->OnSensorEnter2D(c);
      else
        r->OnCollisionEnter2D(c);
    }
  };
  if (PhysicsBody2D* a = p.a.get(); a && p.b.get()) send(a, p.b.get(), p.normal);
  // The normal points from a to b, so b gets it reversed: (0, 1) arrives as (0, -1). Both handles
  // are asked again because a's handlers have just run.
  if (PhysicsBody2D* b = p.b.get(); b && p.a.get()) send(b, p.a.get(), p.normal * -1.0f);
}

}  // namespace engine
