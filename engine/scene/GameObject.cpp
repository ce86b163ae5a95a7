#include "engine/scene/GameObject.h"

#include "engine/loop/Scheduler.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() = default;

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

void GameObject::SetActive(bool on) {
  if (on == activeSelf_) return;
  bool was = activeInHierarchy_;
  activeSelf_ = on;
  OnHierarchyActiveChanged(was);
}

void GameObject::OnHierarchyActiveChanged(bool wasActive) {
  Transform* p = transform_.parent();
  bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  if (now != wasActive) PropagateActive(now);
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

GameObject* GameObject::FindChild(const std::string& childName) const {
  for (Transform* ch : transform_.children()) {
    if (ch->gameObject()->name == childName) return ch->gameObject();
    if (auto* g = ch->gameObject()->FindChild(childName)) return g;
  }
  return nullptr;
}

void Destroy(GameObject* obj, float delay) {
  if (!obj || !obj->IsAlive()) return;
  World::Get().QueueDestroy(obj, delay);
}

void Destroy(Component* c) {
  if (!c || !c->IsAlive()) return;
  World::Get().QueueDestroy(c);
}

void DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  obj->transform().root()->gameObject()->persistent = true;
}

}  // namespace engine
