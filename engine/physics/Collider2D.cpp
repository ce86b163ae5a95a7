/*
 * Places 2D colliders in world space and tests pairs of them for overlap. A cheap comparison of
 * bounds comes first, and the exact circle tests run only on pairs that pass it.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>


namespace engine {

// The slow path of attachedRigidbody. A null result is remembered too, so a collider without a
// body searches again only when the generation changes.
Rigidbody2D* Collider2D::FindBody() const {
  body_ = gameObject()->GetComponentInParent<Rigidbody2D>();
  bodyGeneration_ = ParentLookupGeneration();
  return body_;
}

Vec2 Collider2D::Centre() const {
  const Transform& t = gameObject()->transform();
  Vec3 s = t.lossyScale();
  Vec3 p = t.position();
  return {p.x + offset.x * s.x, p.y + offset.y * s.y};
}

// The larger axis wins, so a circle stays round: radius 0.5 under scale (2, -3) gives 1.5.
float CircleCollider2D::WorldRadius() const {
  Vec3 s = gameObject()->transform().lossyScale();
  return radius * std::max(std::abs(s.x), std::abs(s.y));
}

Aabb CircleCollider2D::Bounds() const {
  Vec2 c = Centre();
  float r = WorldRadius();
  return {c.x - r, c.y - r, c.x + r, c.y + r};
}

static bool CircleBox(const CircleCollider2D& c, const Aabb& b) {
  Vec2 p = c.WorldCentre();
  float r = c.WorldRadius();
  // The box's nearest point to the centre; a centre inside the box gives distance zero.
  float nx = std::clamp(p.x, b.minX, b.maxX), ny = std::clamp(p.y, b.minY, b.maxY);
  float dx = p.x - nx, dy = p.y - ny;
  return dx * dx + dy * dy < r * r;
}

bool Collider2D::Overlaps(const Collider2D& o) const { return Overlaps(o, Bounds(), o.Bounds()); }

bool Collider2D::Overlaps(const Collider2D& o, const Aabb& a, const Aabb& b) const {
  // Boxes that merely share an edge do not overlap.
  if (a.maxX <= b.minX || b.maxX <= a.minX || a.maxY <= b.minY || b.maxY <= a.minY) return false;
  if (shape == Shape::Box && o.shape == Shape::Box) return true;
  if (shape == Shape::Circle && o.shape == Shape::Box)
    return CircleBox(static_cast<const CircleCollider2D&>(*this), b);
  if (shape == Shape::Box && o.shape == Shape::Circle)
    return CircleBox(static_cast<const CircleCollider2D&>(o), a);
  auto& c1 = static_cast<const CircleCollider2D&>(*this);
  auto& c2 = static_cast<const CircleCollider2D&>(o);
  Vec2 d = c1.WorldCentre() - c2.WorldCentre();
  float r = c1.WorldRadius() + c2.WorldRadius();
  return d.x * d.x + d.y * d.y < r * r;
}

}  // namespace engine
