/*
 * Holds an object's local placement and its links to parent and children. World values are worked
 * out on each call, so a change to a parent shows in its children with nothing to refresh. The
 * links are plain pointers: a parent's list and the child's parent_ must change together.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Math.h"

namespace engine {

class GameObject;

// Position, rotation about z (degrees) and scale, relative to the parent.
class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  // Bounds-checked: an index outside the list throws std::out_of_range.
  Transform* GetChild(int i) const { return children_.at(i); }
  Transform* Find(const std::string& childName) const;
  Transform* root();

  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();

  Vec3 localPosition{};
  float localRotationZ = 0;
  Vec3 localScale{1, 1, 1};

  // A root's world values are its local ones; only a child works them out through its parents.
  Vec3 position() const { return parent_ ? PositionUnderParent() : localPosition; }
  void SetPosition(Vec3 world) {
    if (parent_)
      SetPositionUnderParent(world);
    else
      localPosition = world;
  }
  float rotationZ() const;
  void SetRotationZ(float worldDegrees);
  // Multiplies scales axis by axis and ignores rotations between the levels.
  Vec3 lossyScale() const { return parent_ ? ScaleUnderParent() : localScale; }
  // The delta is in world axes, even under a turned or scaled parent.
  void Translate(Vec3 delta) { SetPosition(position() + delta); }
  void RotateZ(float degrees) { localRotationZ += degrees; }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

 private:
  friend class GameObject;
  friend class World;
  void DetachFromParent();
  // This and the next two helpers dereference parent_ unchecked, so call them for a child.
  Vec3 PositionUnderParent() const;
  void SetPositionUnderParent(Vec3 world);
  Vec3 ScaleUnderParent() const;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
