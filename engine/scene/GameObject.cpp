/*
 * Turns a change of an object's own switch or of its parent into a change of its cached
 * activeInHierarchy_, and searches the tree by name.
 */
#include "engine/scene/GameObject.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() = default;

const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }

void GameObject::SetActive(bool on) {
  if (on == activeSelf_) return;
  // Read before activeSelf_ changes; under an inactive parent the old and new states are both
  // false, so nothing propagates.
  bool was = activeInHierarchy_;
  activeSelf_ = on;
  OnHierarchyActiveChanged(was);
}

void GameObject::OnHierarchyActiveChanged(bool wasActive) {
  Transform* p = transform_.parent();
  bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  if (now != wasActive) PropagateActive(now);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
  for (Transform* ch : transform_.children()) {
    if (ch->gameObject()->name == childName) return ch->gameObject();
    if (auto* g = ch->gameObject()->FindChild(childName)) return g;
  }
  return nullptr;
}

// Looks at direct children only, unlike FindChild, which descends.
Transform* Transform::Find(const std::string& childName) const {
  for (Transform* c : children_)
    if (c->gameObject()->name == childName) return c;
  return nullptr;
}

void DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // A child's call marks its topmost ancestor.
  obj->transform().root()->gameObject()->persistent = true;
}

}  // namespace engine
