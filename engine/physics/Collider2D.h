#pragma once
#include <cmath>
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/ParentLookups.h"

namespace engine {

// Marks a moving body; its colliders (on the object or its children) are tested against the rest.
class Rigidbody2D : public Component {
 public:
  // Colliders remember their body: one coming or going changes what they would find.
  Rigidbody2D() { ++ParentLookupGeneration(); }
  ~Rigidbody2D() override { ++ParentLookupGeneration(); }
  bool simulated = true;
  bool isKinematic = true;
  Vec2 velocity{};
};

struct Aabb {
  float minX, minY, maxX, maxY;
};

class Collider2D : public Component {
 public:
  enum class Shape { Box, Circle };
  explicit Collider2D(Shape s);
  ~Collider2D() override;

  Shape shape;
  Vec2 offset{};
  bool isTrigger = true;

  // Remembered until a parent changes or a body comes or goes. A body destroyed this frame is
  // skipped at once, as the find skips it, though its memory (and the generation's change) goes
  // only at the frame's end.
  Rigidbody2D* attachedRigidbody() const {
    if (bodyGeneration_ == ParentLookupGeneration() && (!body_ || body_->IsAlive())) return body_;
    return FindBody();
  }
  virtual Aabb Bounds() const = 0;
  bool Overlaps(const Collider2D& o) const;
  // The same, with both bounds already at hand.
  bool Overlaps(const Collider2D& o, const Aabb& mine, const Aabb& theirs) const;
  uint64_t id() const { return id_; }

 protected:
  Vec2 Centre() const;

 private:
  static inline uint64_t nextId_ = 1;
  Rigidbody2D* FindBody() const;
  uint64_t id_ = nextId_++;
  mutable Rigidbody2D* body_ = nullptr;
  mutable uint64_t bodyGeneration_ = ~uint64_t{0};
};

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() : Collider2D(Shape::Box) {}
  explicit BoxCollider2D(Vec2 s, Vec2 off = {}) : Collider2D(Shape::Box) {
    size = s;
    offset = off;
  }
  Vec2 size{1, 1};
  // In the header so the contact pass builds the box in place (no copy through the stack).
  Aabb Bounds() const override {
    const Transform& t = transform();
    // Plain numbers rather than vectors: the compiler keeps them in registers.
    float px, py, sx, sy;
    if (!t.parent()) {
      px = t.localPosition.x, py = t.localPosition.y;
      sx = t.localScale.x, sy = t.localScale.y;
    } else {
      const Vec3 p = t.position(), s = t.lossyScale();
      px = p.x, py = p.y, sx = s.x, sy = s.y;
    }
    const float cx = px + offset.x * sx, cy = py + offset.y * sy;
    const float hw = std::abs(size.x * sx) * 0.5f, hh = std::abs(size.y * sy) * 0.5f;
    return {cx - hw, cy - hh, cx + hw, cy + hh};
  }
};

class CircleCollider2D : public Collider2D {
 public:
  CircleCollider2D() : Collider2D(Shape::Circle) {}
  explicit CircleCollider2D(float r, Vec2 off = {}) : Collider2D(Shape::Circle) {
    radius = r;
    offset = off;
  }
  float radius = 0.5f;
  Aabb Bounds() const override;
  Vec2 WorldCentre() const { return Centre(); }
  float WorldRadius() const;
};

}  // namespace engine
