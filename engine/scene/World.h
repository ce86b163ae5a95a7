#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

// A template (prefab): a function that builds a configured object.
using Prefab = std::function<GameObject*()>;

// Every live object and component. Components run in creation order.
class World {
 public:
  static World& Get();

  // Builds an object from a template; the copy is named "<name>(Clone)".
  GameObject* Instantiate(const Prefab& prefab, Vec3 position, Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab) { return Instantiate(prefab, {}, nullptr); }

  // While building, Awake and OnEnable wait until the outermost build ends.
  void BeginBuild() { ++buildDepth_; }
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

  GameObject* Find(const std::string& name) const;  // active objects only
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && t->IsAlive() &&
                                         (includeInactive || c->gameObject()->activeInHierarchy()))
        return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (auto* t = dynamic_cast<T*>(c); t && t->IsAlive() &&
                                         (includeInactive || c->gameObject()->activeInHierarchy()))
        out.push_back(t);
    return out;
  }

  // Frame phases.
  void StartPass();
  void FixedUpdatePass();
  void UpdatePass();
  void LateUpdatePass();
  void FlushDestroyed();

  // Scene change: removes everything not kept across loads.
  void DestroyScene();
  void Clear();  // everything, persistent objects too

  const std::vector<Component*>& components() const { return components_; }
  const std::vector<GameObject*>& objects() const { return objects_; }
  size_t ObjectCount() const { return objects_.size(); }

  // Called by GameObject and Component.
  void Register(GameObject* g);
  void Register(Component* c);
  void QueueAwake(GameObject* g);
  void QueueDestroy(GameObject* g, float delay = 0);
  void QueueDestroy(Component* c);
  void AwakeObject(GameObject* g);  // Awake + OnEnable of components not yet woken
  std::function<void(Component*)> onComponentRemoved;  // the contact pass listens

 private:
  template <class F>
  void ForEachLive(F&& f);
  void DeleteObject(GameObject* g);
  static bool Runnable(const Component* c);
  template <class F>
  static void RunPass(std::vector<Component*>& list, unsigned bit, F&& call);

  std::vector<GameObject*> objects_;                 // owning pointers, roots and children
  std::vector<Component*> components_;               // creation order
  // Per-pass lists in creation order; a component leaves a list once it shows it has no body
  // for that pass. Entries of destroyed components are nulled and compacted.
  std::vector<Component*> updateList_, fixedList_, lateList_, startQueue_;
  std::vector<GameObject*> pendingAwake_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  struct DelayedDestroy {
    Handle<GameObject> target;
    double due;
  };
  std::vector<DelayedDestroy> delayed_;
  std::vector<GameObject*> graveyard_;  // torn down, deleted once the lists are compacted
  int buildDepth_ = 0;
  int nextOrder_ = 1;
  bool flushing_ = false;
};

inline GameObject* Instantiate(const Prefab& p, Vec3 pos = {}, Transform* parent = nullptr) {
  return World::Get().Instantiate(p, pos, parent);
}

}  // namespace engine
