#pragma once
#include <functional>
#include <string>
#include <type_traits>

#include "engine/loop/Routine.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Component;

// One concrete type's pass bodies called directly: the frame's lists hold these, so each call goes
// straight to the body (compiled into the small function below) rather than through the virtual
// table of a component somewhere else in memory. A null entry means the virtual call runs: the
// type's body could not be named from here (a private override, say).
struct PassCalls {
  using Call = void (*)(Component*);
  Call update = nullptr, fixed = nullptr, late = nullptr;
  unsigned char passes = 0;  // the passes a component of the type may need
  const void* type = nullptr;  // the concrete type's id (ComponentTypeId)
};
template <class T>
const PassCalls* PassCallsOf();

// One address per type: what GetComponent compares before it falls back to a cast.
template <class T>
inline constexpr char componentTypeToken = 0;
template <class T>
constexpr const void* ComponentTypeId() {
  return &componentTypeToken<T>;
}

// Behaviour attached to a GameObject. Override what you need; the frame loop calls them.
class Component : public Object, public RoutineOwner {
 public:
  virtual ~Component();

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const { return *transform_; }
  const std::string& name() const;
  const std::string& tag() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on an active object.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // The frame loop drops a component from a pass the first time the default body runs, so
  // objects without an Update cost nothing per frame. Overrides must not call these bases.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { passes_ &= ~kUpdatePass; }
  virtual void FixedUpdate() { passes_ &= ~kFixedPass; }
  virtual void LateUpdate() { passes_ &= ~kLatePass; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

  // Routines die with this component, with its object's deactivation, or when stopped.
  Coroutine StartCoroutine(Routine r, std::string name = {});
  void StopCoroutine(Coroutine c);
  void StopCoroutine(const std::string& name);
  void StopAllCoroutines();

  // Game-time delayed and repeated calls, named so they can be cancelled.
  void Invoke(std::string name, std::function<void()> fn, float delay);
  void InvokeRepeating(std::string name, std::function<void()> fn, float first, float period);
  void CancelInvoke(const std::string& name = {});
  bool IsInvoking(const std::string& name = {}) const;

  bool OwnerAlive() const final { return IsAlive(); }

 private:
  friend class GameObject;
  friend class World;
  // The flags first, so they share the object's first bytes with what every pass reads.
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroyed_ = false;
  static constexpr unsigned char kUpdatePass = 1, kFixedPass = 2, kLatePass = 4;
  unsigned char passes_ = kUpdatePass | kFixedPass | kLatePass;
  // Which of the world's run lists (the three passes, and the list waiting to start) hold it.
  static constexpr unsigned char kStartList = 8;
  unsigned char listed_ = 0;
  GameObject* owner_ = nullptr;
  Transform* transform_ = nullptr;  // the owner's, kept here so Update bodies reach it directly
  const PassCalls* calls_ = nullptr;  // set by AddComponent
  int order_ = 0;
  template <class T>
  friend const PassCalls* PassCallsOf();
  template <class T>
  friend T* ComponentAs(Component* c);
};

namespace component_cast {
// Which concrete types are a given T, as found by casts.
struct Memo {
  static constexpr int kSize = 16;
  const void* types[kSize];
  bool isA[kSize];
  int count = 0;
};
}  // namespace component_cast

// `c` as a T, or null: the concrete type's id first; a type of another id is cast once per pair
// of types and the answer kept, so a lookup by a base or an interface costs no cast per call.
template <class T>
T* ComponentAs(Component* c) {
  const void* type = c->calls_ ? c->calls_->type : nullptr;
  if constexpr (std::is_base_of_v<Component, T>)
    if (type == ComponentTypeId<T>()) return static_cast<T*>(c);
  if constexpr (std::is_final_v<T>) {
    if (type) return nullptr;
    return dynamic_cast<T*>(c);
  } else {
    // The engine's objects live on the main thread; each thread keeps its own answers anyway.
    using Memo = component_cast::Memo;
    static thread_local Memo memo;
    if (type) {
      for (int i = 0; i < memo.count; ++i) {
        if (memo.types[i] != type) continue;
        if (!memo.isA[i]) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
          return static_cast<T*>(c);
        else
          return dynamic_cast<T*>(c);
      }
    }
    T* t = dynamic_cast<T*>(c);
    if (type && memo.count < Memo::kSize) {
      memo.types[memo.count] = type;
      memo.isA[memo.count] = t != nullptr;
      ++memo.count;
    }
    return t;
  }
}

namespace pass_calls {
// How a type stands to one pass: it keeps the default body (0), has a body this file can call
// directly (1), or has one only the virtual call reaches (2).
#define VELKARA_PASS_STATE(Pass)                                                      \
  template <class T>                                                                  \
  constexpr int Pass##State() {                                                       \
    if constexpr (requires { &T::Pass; }) {                                           \
      if constexpr (std::is_same_v<decltype(&T::Pass), void (Component::*)()>)        \
        return 0;                                                                     \
      else if constexpr (requires(Component* c) { static_cast<T*>(c)->T::Pass(); })   \
        return 1;                                                                     \
      else                                                                            \
        return 2;                                                                     \
    } else {                                                                          \
      return 2;                                                                       \
    }                                                                                 \
  }                                                                                   \
  template <class T>                                                                  \
  void Call##Pass(Component* c) {                                                     \
    if constexpr (Pass##State<T>() == 1) static_cast<T*>(c)->T::Pass();               \
  }
VELKARA_PASS_STATE(Update)
VELKARA_PASS_STATE(FixedUpdate)
VELKARA_PASS_STATE(LateUpdate)
#undef VELKARA_PASS_STATE
}  // namespace pass_calls

template <class T>
const PassCalls* PassCallsOf() {
  using namespace pass_calls;
  static constexpr PassCalls calls{
      UpdateState<T>() == 1 ? &CallUpdate<T> : nullptr,
      FixedUpdateState<T>() == 1 ? &CallFixedUpdate<T> : nullptr,
      LateUpdateState<T>() == 1 ? &CallLateUpdate<T> : nullptr,
      static_cast<unsigned char>((UpdateState<T>() ? Component::kUpdatePass : 0) |
                                 (FixedUpdateState<T>() ? Component::kFixedPass : 0) |
                                 (LateUpdateState<T>() ? Component::kLatePass : 0)),
      ComponentTypeId<T>()};
  return &calls;
}

}  // namespace engine
