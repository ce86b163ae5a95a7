#include "engine/scene/World.h"

#include <algorithm>

#include "engine/loop/Scheduler.h"
#include "engine/loop/Time.h"

namespace engine {

World& World::Get() {
  static World w;
  return w;
}

void World::Register(GameObject* g) {
  g->order_ = nextOrder_++;
  objects_.push_back(g);
}

void World::Register(Component* c) {
  c->order_ = nextOrder_++;
  components_.push_back(c);
}

void World::QueueAwake(GameObject* g) { pendingAwake_.push_back(g); }

void World::EndBuild() {
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  for (size_t i = 0; i < pendingAwake_.size(); ++i) {
    GameObject* g = pendingAwake_[i];
    if (g->IsAlive() && g->activeInHierarchy()) AwakeObject(g);
  }
  pendingAwake_.clear();
}

void World::AwakeObject(GameObject* g) {
  for (size_t i = 0; i < g->components_.size(); ++i) {
    Component* c = g->components_[i].get();
    if (c->destroyed_ || !g->activeInHierarchy()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->onEnableCalled_ && !c->destroyed_ && g->activeInHierarchy()) {
      c->onEnableCalled_ = true;
      c->OnEnable();
    }
  }
}

GameObject* World::Instantiate(const Prefab& prefab, Vec3 position, Transform* parent) {
  if (!prefab) return nullptr;
  BeginBuild();
  GameObject* g = prefab();
  if (g) {
    g->name += "(Clone)";
    if (parent) g->transform().SetParent(parent, false);
    g->transform().localPosition = position;
  }
  EndBuild();
  return g && g->IsAlive() ? g : nullptr;
}

GameObject* World::Find(const std::string& name) const {
  for (GameObject* g : objects_)
    if (g->IsAlive() && g->activeInHierarchy() && g->name == name) return g;
  return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
  for (GameObject* g : objects_)
    if (g->IsAlive() && g->activeInHierarchy() && g->tag == tag) return g;
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (GameObject* g : objects_)
    if (g->IsAlive() && g->activeInHierarchy() && g->tag == tag) out.push_back(g);
  return out;
}

static inline bool Runnable(const Component* c) {
  return c->IsAlive() && c->enabled() && c->gameObject()->activeInHierarchy();
}

void World::StartPass() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c->started_ || !c->awoken_ || !Runnable(c)) continue;
    c->started_ = true;
    c->Start();
  }
}

void World::FixedUpdatePass() {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->started_ && Runnable(c)) c->FixedUpdate();
  }
}

void World::UpdatePass() {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c->awoken_ || !Runnable(c)) continue;
    if (!c->started_) {  // woken during this frame's Update: Start first, Update next frame
      continue;
    }
    c->Update();
  }
}

void World::LateUpdatePass() {
  size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->started_ && Runnable(c)) c->LateUpdate();
  }
}

void World::QueueDestroy(GameObject* g, float delay) {
  if (delay > 0) {
    delayed_.push_back({Handle<GameObject>(g), Time::timeD + delay});
    return;
  }
  g->MarkTreeDead();
  destroyQueue_.push_back(g);
}

void World::QueueDestroy(Component* c) {
  c->destroyed_ = true;
  c->MarkDead();
  componentDestroyQueue_.push_back(c);
}

void World::DeleteObject(GameObject* g) {
  // Children first, so each sees its parent still there in OnDestroy.
  for (Transform* ch : std::vector<Transform*>(g->transform_.children()))
    DeleteObject(ch->gameObject());
  for (auto& c : g->components_) {
    if (c->onEnableCalled_) {
      c->onEnableCalled_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    Scheduler::Get().StopAll(c.get());
    if (onComponentRemoved) onComponentRemoved(c.get());
  }
  g->transform_.DetachFromParent();
  for (Transform* ch : g->transform_.children()) ch->parent_ = nullptr;
  auto it = std::find(objects_.begin(), objects_.end(), g);
  if (it != objects_.end()) *it = nullptr;
  for (auto& c : g->components_) {
    auto ci = std::find(components_.begin(), components_.end(), c.get());
    if (ci != components_.end()) *ci = nullptr;
  }
  delete g;
}

void World::FlushDestroyed() {
  if (flushing_) return;
  flushing_ = true;
  for (auto& d : delayed_) {
    if (Time::timeD + 1e-6 >= d.due) {
      if (GameObject* g = d.target.get()) QueueDestroy(g, 0);
      d.target = nullptr;
    }
  }
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [](const DelayedDestroy& d) { return !d.target; }),
                 delayed_.end());
  bool removed = false;
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto comps = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : comps) {
      GameObject* g = c->gameObject();
      if (!g->IsAlive()) continue;  // goes with its object
      if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
      }
      if (c->awoken_) c->OnDestroy();
      Scheduler::Get().StopAll(c);
      if (onComponentRemoved) onComponentRemoved(c);
      auto ci = std::find(components_.begin(), components_.end(), c);
      if (ci != components_.end()) *ci = nullptr;
      auto& v = g->components_;
      v.erase(std::remove_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; }), v.end());
      removed = true;
    }
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* g : queue) {
      // Skip objects already deleted as a child of an earlier entry.
      if (std::find(objects_.begin(), objects_.end(), g) == objects_.end()) continue;
      DeleteObject(g);
      removed = true;
    }
  }
  if (removed) {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                      components_.end());
  }
  flushing_ = false;
}

void World::DestroyScene() {
  for (GameObject* g : std::vector<GameObject*>(objects_)) {
    if (!g || !g->IsAlive() || g->transform().parent()) continue;
    if (!g->persistent) QueueDestroy(g, 0);
  }
  for (GameObject* g : pendingAwake_)
    if (g && g->IsAlive() && !g->transform().root()->gameObject()->persistent) QueueDestroy(g, 0);
  delayed_.clear();
  FlushDestroyed();
}

void World::Clear() {
  for (GameObject* g : std::vector<GameObject*>(objects_)) {
    if (g && g->IsAlive() && !g->transform().parent()) QueueDestroy(g, 0);
  }
  delayed_.clear();
  FlushDestroyed();
  pendingAwake_.clear();
  buildDepth_ = 0;
}

}  // namespace engine
