#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class GameObject : public Object {
  // What the frame's passes read of every object first, next to each other.
  bool activeInHierarchy_ = true;
  bool activeSelf_ = true;
  bool removed_ = false;  // torn down by the world, awaiting deletion
  int order_ = 0;
  Transform transform_{this};

 public:
  // Creates an object in the current scene. While a scene or template is being built, Awake waits
  // until the build ends, so the builder can set fields first.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);
  bool destroyed() const { return !IsAlive(); }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    const PassCalls* calls = PassCallsOf<T>();
    raw->calls_ = calls;
    raw->passes_ &= calls->passes;  // no list time for passes the type has no body for
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (T* t = ComponentAs<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_.children()) {
      GameObject* g = ch->gameObject();
      if (!includeInactive && !g->activeSelf()) continue;
      if (auto* t = g->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (T* t = ComponentAs<T>(c.get())) out.push_back(t);
    for (Transform* ch : transform_.children()) {
      GameObject* g = ch->gameObject();
      if (!includeInactive && !g->activeSelf()) continue;
      g->GetComponentsInChildren(out, includeInactive);
    }
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g;
         g = g->transform_.parent() ? g->transform_.parent()->gameObject() : nullptr)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  bool CompareTag(const std::string& t) const { return tag == t; }
  // Child object by name, searched depth first (inactive ones included).
  GameObject* FindChild(const std::string& childName) const;

  bool persistent = false;  // kept across scene loads

 private:
  friend class Transform;
  friend class World;
  explicit GameObject(std::string n);
  void Attach(std::unique_ptr<Component> c);
  void OnHierarchyActiveChanged(bool wasActive);
  void PropagateActive(bool nowActive);
  void MarkTreeDead();

  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

// Destroys at the end of the frame; handles read null at once.
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c);
void DontDestroyOnLoad(GameObject* obj);

// Shows or hides the object a handle points at; a handle to nothing does nothing.
inline void Show(const Handle<GameObject>& h, bool on) {
  if (GameObject* g = h.get()) g->SetActive(on);
}

}  // namespace engine
