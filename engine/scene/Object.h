#pragma once
#include <memory>
#include <type_traits>

namespace engine {

// Base of everything a handle can point at. The life token is shared with handles so that a
// handle reads null from the moment its target is destroyed, even before the memory goes.
class Object {
 public:
  Object() : alive_(std::make_shared<bool>(true)) {}
  virtual ~Object() { *alive_ = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsAlive() const { return *alive_; }
  const std::shared_ptr<bool>& LifeToken() const { return alive_; }

 protected:
  void MarkDead() { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_;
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

  T* get() const { return (ptr_ && life_ && *life_) ? ptr_ : nullptr; }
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
