#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// Trigger contacts between the colliders of moving bodies and everything else, run in the fixed
// step. Enter fires when two enabled colliders start to overlap (also when one is enabled or moved
// into the other); exit when they part or one is disabled, deactivated or destroyed.
class Physics2D {
 public:
  static Physics2D& Get();
  void ContactPass();
  void OnComponentRemoved(Component* c);
  void Register(Collider2D* c) { colliders_.push_back(c); }
  void Unregister(Collider2D* c);
  void Clear();
  size_t ContactCount() const { return contacts_.size(); }
  bool Touching(const Collider2D* a, const Collider2D* b) const;

 private:
  struct Contact {
    uint64_t lo, hi;
    Collider2D* a;  // never dangling: removal purges contacts before the memory goes
    Collider2D* b;
  };
  struct Entry {
    Collider2D* c;
    Rigidbody2D* body;
    Aabb box;
  };
  static void Deliver(Collider2D* self, Collider2D* other, bool enter);
  void SortByLeftEdge();

  // Every collider, in the order of their left edges at the last pass (new ones at the end):
  // things move little between steps, so the next sort has little to do.
  std::vector<Collider2D*> colliders_;
  std::vector<Entry> scratch_;
  std::vector<Contact> contacts_;  // sorted by (lo, hi)
  std::vector<Contact> next_;
  std::vector<Contact> entered_, exited_;
};

}  // namespace engine
