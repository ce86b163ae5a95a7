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
  void Register(Collider2D* c);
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
  // A collider as the pass sees it: its box and body as of the pass, or, for one not in play
  // (destroyed, disabled, on an inactive object), a box far to the right, so it sorts last.
  struct Entry {
    Aabb box;
    Collider2D* c;
    Rigidbody2D* body;
  };
  static void Deliver(Collider2D* self, Collider2D* other, bool enter);
  void SortByLeftEdge();
  void FindPairs(size_t live);
  void AddPair(const Entry& a, const Entry& b);

  // Every collider (new ones at the end), kept in the order of their left edges at the last
  // pass: things move little between steps, so the next sort has little to do.
  std::vector<Entry> entries_;
  std::vector<size_t> bodies_;     // the pass's scratch: entries of moving bodies
  std::vector<Contact> contacts_;  // sorted by (lo, hi)
  std::vector<Contact> next_;
  std::vector<Contact> entered_, exited_;
};

}  // namespace engine
