#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"

namespace engine {

// Marks a moving body; its colliders (on the object or its children) are tested against the rest.
class Rigidbody2D : public Component {
 public:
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

  Rigidbody2D* attachedRigidbody() const { return gameObject()->GetComponentInParent<Rigidbody2D>(); }
  virtual Aabb Bounds() const = 0;
  bool Overlaps(const Collider2D& o) const;
  uint64_t id() const { return id_; }

 protected:
  Vec2 Centre() const;

 private:
  static inline uint64_t nextId_ = 1;
  uint64_t id_ = nextId_++;
};

class BoxCollider2D : public Collider2D {
 public:
  BoxCollider2D() : Collider2D(Shape::Box) {}
  explicit BoxCollider2D(Vec2 s, Vec2 off = {}) : Collider2D(Shape::Box) {
    size = s;
    offset = off;
  }
  Vec2 size{1, 1};
  Aabb Bounds() const override;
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
