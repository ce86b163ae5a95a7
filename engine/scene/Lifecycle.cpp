// The life of objects and components: attaching, activation and enabling (with Awake, OnEnable
// and OnDisable in their order), parenting, and destruction. These are the steps that change the
// world's run lists, so they are kept here, above both the objects and the world; the objects'
// own files need neither the world nor the scheduler.
#include <vector>

#include "engine/loop/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ParentLookups.h"
#include "engine/scene/World.h"

namespace engine {

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  World::Get().Refresh(this);
  if (destroyed_ || !awoken_ || !owner_->activeInHierarchy()) return;
  if (on && !onEnableCalled_) {
    onEnableCalled_ = true;
    OnEnable();
  } else if (!on && onEnableCalled_) {
    onEnableCalled_ = false;
    OnDisable();
  }
}

Coroutine Component::StartCoroutine(Routine r, std::string name) {
  // An inactive or destroyed owner cannot run routines (the frame is dropped unstarted).
  if (destroyed_ || !owner_->activeInHierarchy()) return {};
  return Scheduler::Get().Start(this, std::move(r), std::move(name));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  for (Transform* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  Vec3 wp = position();
  float wr = rotationZ();
  Vec3 ws = lossyScale();
  bool wasActive = owner_->activeInHierarchy();
  ++ParentLookupGeneration();
  DetachFromParent();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotationZ(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    auto div = [](float v, float d) { return d == 0 ? 0.0f : v / d; };
    localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  owner_->OnHierarchyActiveChanged(wasActive);
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  auto* g = new GameObject(std::move(name));
  World& w = World::Get();
  w.Register(g);
  if (parent) g->transform_.SetParent(&parent->transform_, false);
  if (w.building()) w.QueueAwake(g);
  return g;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->transform_ = &transform_;
  components_.push_back(std::move(c));
  World& w = World::Get();
  w.Register(raw);
  if (!w.building() && activeInHierarchy_) {
    raw->awoken_ = true;
    w.Refresh(raw);
    raw->Awake();
    if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy_ && !raw->onEnableCalled_) {
      raw->onEnableCalled_ = true;
      raw->OnEnable();
    }
  }
}

void GameObject::PropagateActive(bool nowActive) {
  activeInHierarchy_ = nowActive;
  World& w = World::Get();
  for (size_t i = 0; i < components_.size(); ++i) w.Refresh(components_[i].get());
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (nowActive) {
      if (w.building()) continue;  // the build's end wakes it
      if (!c->awoken_) {
        c->awoken_ = true;
        w.Refresh(c);
        c->Awake();
      }
      if (c->enabled_ && !c->onEnableCalled_ && activeInHierarchy_ && !c->destroyed_) {
        c->onEnableCalled_ = true;
        c->OnEnable();
      }
    } else {
      if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
      }
      Scheduler::Get().StopAll(c);
    }
  }
  for (Transform* ch : std::vector<Transform*>(transform_.children())) {
    GameObject* g = ch->gameObject();
    if (g->activeSelf_ && g->activeInHierarchy_ != nowActive) g->PropagateActive(nowActive);
  }
}

void GameObject::MarkTreeDead() {
  if (!IsAlive()) return;
  MarkDead();
  World& w = World::Get();
  for (auto& c : components_) {
    c->destroyed_ = true;
    c->MarkDead();
    w.Refresh(c.get());
  }
  for (Transform* ch : transform_.children()) ch->gameObject()->MarkTreeDead();
}

void Destroy(GameObject* obj, float delay) {
  if (!obj || !obj->IsAlive()) return;
  World::Get().QueueDestroy(obj, delay);
}

void Destroy(Component* c) {
  if (!c || !c->IsAlive()) return;
  World::Get().QueueDestroy(c);
}

}  // namespace engine
