#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/scene/ObjectPool.h"

namespace engine {

// Base of everything a handle can point at. The life token is shared with handles so that a
// handle reads null from the moment its target is destroyed, even before the memory goes.
class Object {
 public:
  Object() = default;
  virtual ~Object() {
    if (alive_) *alive_ = false;
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Objects and components come from the pool (the deleting destructor passes the full size).
  static void* operator new(std::size_t bytes) { return PoolAllocate(bytes); }
  static void operator delete(void* p, std::size_t bytes) noexcept { PoolFree(p, bytes); }

  bool IsAlive() const { return aliveHere_; }
  // Made on first use: most objects are never the target of a handle, and each token is an
  // allocation of its own.
  const std::shared_ptr<bool>& LifeToken() const {
    if (!alive_) alive_ = std::make_shared<bool>(aliveHere_);
    return alive_;
  }

 protected:
  void MarkDead() {
    if (alive_) *alive_ = false;
    aliveHere_ = false;
  }

 private:
  mutable std::shared_ptr<bool> alive_;
  bool aliveHere_ = true;
};

// Weak reference to an engine object: `if (auto* r = rival.get()) ...`. T may also be an
// interface that engine objects implement (a scene's link to another); the target must then be an
// Object as well.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) { Reset(p); }
  Handle& operator=(T* p) { Reset(p); return *this; }

  // A handle has a life token exactly when it has a target.
  T* get() const { return (life_ && *life_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

 private:
  void Reset(T* p) {
    ptr_ = p;
    if constexpr (std::is_base_of_v<Object, T>) {
      life_ = p ? static_cast<const Object*>(p)->LifeToken() : nullptr;
    } else {
      const Object* o = p ? dynamic_cast<const Object*>(p) : nullptr;
      life_ = o ? o->LifeToken() : nullptr;
      if (!o) ptr_ = nullptr;
    }
  }
  T* ptr_ = nullptr;
  std::shared_ptr<bool> life_;
};

}  // namespace engine
