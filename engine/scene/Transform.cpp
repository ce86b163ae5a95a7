/*
 * Converts points, rotations and scales between a transform's local space and the world by
 * recursing through its parents, and edits the order of siblings. A point going out is scaled,
 * rotated and shifted at each level; coming back, the steps are undone in reverse. The sibling
 * methods edit the parent's child list, and do nothing on a root.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <string>

#include "engine/scene/ParentLookups.h"

namespace engine {

// With position (10, 0), rotation 90 and scale 2, the point (1, 0) scales to (2, 0), turns to (0,
// 2) and lands at (10, 2).
static Vec3 Apply(const Transform& t, Vec3 p) {
  float s = std::sin(t.localRotationZ * kDeg2Rad), c = std::cos(t.localRotationZ * kDeg2Rad);
  float x = p.x * t.localScale.x, y = p.y * t.localScale.y;
  return {x * c - y * s + t.localPosition.x, x * s + y * c + t.localPosition.y,
          p.z * t.localScale.z + t.localPosition.z};
}

static Vec3 Unapply(const Transform& t, Vec3 p) {
  float s = std::sin(-t.localRotationZ * kDeg2Rad), c = std::cos(-t.localRotationZ * kDeg2Rad);
  float x = p.x - t.localPosition.x, y = p.y - t.localPosition.y;
  float rx = x * c - y * s, ry = x * s + y * c;
  // A zero scale has no inverse, so that axis gives 0 instead of infinity or NaN.
  auto div = [](float v, float d) { return d == 0 ? 0.0f : v / d; };
  return {div(rx, t.localScale.x), div(ry, t.localScale.y),
          div(p.z - t.localPosition.z, t.localScale.z)};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = Apply(*this, local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // The outermost ancestor is undone first, the reverse of TransformPoint, so the recursion comes
  // before Unapply.
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  return Unapply(*this, p);
}

Vec3 Transform::PositionUnderParent() const { return parent_->TransformPoint(localPosition); }

void Transform::SetPositionUnderParent(Vec3 world) {
  localPosition = parent_->InverseTransformPoint(world);
}

float Transform::rotationZ() const {
  return localRotationZ + (parent_ ? parent_->rotationZ() : 0.0f);
}

void Transform::SetRotationZ(float worldDegrees) {
  // Under a parent at 30 degrees, a world angle of 90 stores 60.
  localRotationZ = worldDegrees - (parent_ ? parent_->rotationZ() : 0.0f);
}

Vec3 Transform::ScaleUnderParent() const {
  const Vec3 p = parent_->lossyScale();
  return {localScale.x * p.x, localScale.y * p.y, localScale.z * p.z};
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Leaves the local values as they are, so the object's world placement can change.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& v = parent_->children_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  parent_ = nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& v = parent_->children_;
  return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& v = parent_->children_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  v.push_back(this);
}

void Transform::SetAsFirstSibling() {
  if (!parent_) return;
  auto& v = parent_->children_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
  v.insert(v.begin(), this);
}

}  // namespace engine
