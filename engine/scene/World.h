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
      if (T* t = ComponentAs<T>(c); t && t->IsAlive() &&
                                      (includeInactive || c->gameObject()->activeInHierarchy()))
        return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (T* t = ComponentAs<T>(c); t && t->IsAlive() &&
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
  // Brings a component's place in the run lists in line with its state; called whenever its
  // enabled, woken, started or destroyed flag or its object's activity changes.
  void Refresh(Component* c);
  std::function<void(Component*)> onComponentRemoved;  // the contact pass listens

 private:
  // Components in creation order that a pass runs: each entry is one that is woken, enabled, on
  // an active object and (for the three passes) started and not yet shown to have no body for
  // the pass. Leaving empties the entry (compacted after the pass): its call becomes one that
  // does nothing, so the pass calls every entry without looking at it first. An entry joining
  // ahead of the pass's place is reached in the same pass, as it would be by a scan.
  struct RunList {
    struct Entry {
      PassCalls::Call call;  // the body, called directly, or a call of the virtual one
      Component* c;          // null for an empty entry
    };
    // The entries, and beside them (same places) their components' creation order: the pass
    // reads only the first, sixteen bytes an entry, so more of them stay in the cache.
    std::vector<Entry> items;
    std::vector<int> orders;
    size_t holes = 0;
    unsigned inserts = 0;  // counts insertions, so a pass sees when its entries moved
    bool running = false;
    void Join(Component* c, PassCalls::Call call);
    size_t IndexOf(int order) const;
    // Whether entries joined ahead of the one at `i` (of `order`) while it ran.
    bool Shifted(size_t i, int order) const { return i >= orders.size() || orders[i] != order; }
    void Leave(Component* c);
    void Compact();
  };
  void DeleteObject(GameObject* g);
  void RunPass(RunList& list);
  void RunPassFrom(RunList& list, size_t from);  // the rest of a pass whose entries moved
  static void EmptyEntry(Component*) {}
  // The virtual bodies, for a type whose own one cannot be named; the default body running takes
  // the component out of the pass.
  static void VirtualUpdate(Component* c);
  static void VirtualFixedUpdate(Component* c);
  static void VirtualLateUpdate(Component* c);

  std::vector<GameObject*> objects_;                 // owning pointers, roots and children
  std::vector<Component*> components_;               // creation order
  RunList updateList_, fixedList_, lateList_, startList_;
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
