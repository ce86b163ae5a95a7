#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <limits>

namespace engine {

// A collider joins the contact pass's list as it is made and leaves it as it goes; the list is the
// pass's, so these two live with it.
Collider2D::Collider2D(Shape s) : shape(s) { Physics2D::Get().Register(this); }
Collider2D::~Collider2D() { Physics2D::Get().Unregister(this); }

Physics2D& Physics2D::Get() {
  static Physics2D p;
  return p;
}

namespace {
constexpr float kAway = std::numeric_limits<float>::infinity();
}  // namespace

void Physics2D::Register(Collider2D* c) { entries_.push_back({{kAway, kAway, kAway, kAway}, c, nullptr}); }

void Physics2D::Unregister(Collider2D* c) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [c](const Entry& e) { return e.c == c; });
  if (it != entries_.end()) entries_.erase(it);  // keeps the others' sorted order
}

void Physics2D::Clear() {
  contacts_.clear();
  next_.clear();
}

bool Physics2D::Touching(const Collider2D* a, const Collider2D* b) const {
  uint64_t lo = std::min(a->id(), b->id()), hi = std::max(a->id(), b->id());
  for (auto& c : contacts_)
    if (c.lo == lo && c.hi == hi) return true;
  return false;
}

void Physics2D::Deliver(Collider2D* self, Collider2D* other, bool enter) {
  GameObject* g = self->gameObject();
  if (!g->IsAlive() || !g->activeInHierarchy()) return;
  auto send = [&](GameObject* target) {
    const auto& comps = target->components();
    for (size_t i = 0; i < comps.size(); ++i) {
      Component* c = comps[i].get();
      if (!c->IsAlive() || (enter && !other->IsAlive())) continue;
      if (enter)
        c->OnTriggerEnter2D(*other);
      else
        c->OnTriggerExit2D(*other);
    }
  };
  send(g);
  if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->gameObject() != g && g->IsAlive())
    send(rb->gameObject());
}

void Physics2D::SortByLeftEdge() {
  // Insertion sort, stable, nearly free on last step's order; a shuffled list (a scene's first
  // step) goes to the library sort instead of costing n squared.
  auto before = [](const Entry& a, const Entry& b) { return a.box.minX < b.box.minX; };
  const size_t budget = 8 * entries_.size() + 64;
  size_t moves = 0;
  for (size_t i = 1; i < entries_.size(); ++i) {
    if (!before(entries_[i], entries_[i - 1])) continue;
    Entry e = entries_[i];
    size_t j = i;
    while (j > 0 && before(e, entries_[j - 1])) {
      entries_[j] = entries_[j - 1];
      --j;
      ++moves;
    }
    entries_[j] = e;
    if (moves > budget) {
      std::stable_sort(entries_.begin(), entries_.end(), before);
      return;
    }
  }
}

void Physics2D::AddPair(const Entry& a, const Entry& b) {
  if (a.body == b.body) return;  // parts of one body do not touch each other
  if (a.box.maxY <= b.box.minY || b.box.maxY <= a.box.minY) return;
  if (!a.c->Overlaps(*b.c, a.box, b.box)) return;
  const uint64_t lo = std::min(a.c->id(), b.c->id()), hi = std::max(a.c->id(), b.c->id());
  next_.push_back({lo, hi, a.c, b.c});
}

void Physics2D::FindPairs(size_t live) {
  // Only pairs with a moving body on one side count, and such bodies are few: the sweep goes
  // from the right, keeping the bodies to the right of the place it has reached (nearest last).
  // A collider without a body looks only at those bodies that start before its right edge ends;
  // a body looks at everything that does. Each pair is found once, from its left member.
  // The nearest body to the right starts first of them: a collider ending before it starts
  // meets none of them, which is the answer for nearly every collider.
  const Entry* e = entries_.data();
  bodies_.clear();
  float nearestBodyStart = std::numeric_limits<float>::infinity();
  for (size_t i = live; i-- > 0;) {
    const Entry& a = e[i];
    if (a.body) [[unlikely]] {
      for (size_t j = i + 1; j < live && e[j].box.minX < a.box.maxX; ++j) AddPair(a, e[j]);
      bodies_.push_back(i);
      nearestBodyStart = a.box.minX;
      continue;
    }
    if (!(nearestBodyStart < a.box.maxX)) continue;
    for (size_t k = bodies_.size(); k-- > 0 && e[bodies_[k]].box.minX < a.box.maxX;)
      AddPair(a, e[bodies_[k]]);
  }
}

void Physics2D::ContactPass() {
  // The pairs found do not depend on the sort's order among equal edges: the contact list is
  // sorted by collider ids below, and events go out in that order.
  const size_t count = entries_.size();
  Entry* entries = entries_.data();
  size_t live = 0;
  for (size_t k = 0; k < count; ++k) {
    Entry& e = entries[k];
    Collider2D* c = e.c;
    if (!c->IsAlive() || !c->enabled() || !c->gameObject()->activeInHierarchy()) {
      e.box = {kAway, kAway, kAway, kAway};  // sorts to the end
      e.body = nullptr;
      continue;
    }
    Rigidbody2D* rb = c->attachedRigidbody();
    if (rb && (!rb->simulated || !rb->enabled())) rb = nullptr;
    e.body = rb;
    e.box = c->shape == Collider2D::Shape::Box
                ? static_cast<const BoxCollider2D*>(c)->BoxCollider2D::Bounds()
                : static_cast<const CircleCollider2D*>(c)->CircleCollider2D::Bounds();
    ++live;
  }
  SortByLeftEdge();
  next_.clear();
  FindPairs(live);
  auto less = [](const Contact& x, const Contact& y) {
    return x.lo < y.lo || (x.lo == y.lo && x.hi < y.hi);
  };
  std::sort(next_.begin(), next_.end(), less);

  std::vector<Contact>& entered = entered_;
  std::vector<Contact>& exited = exited_;
  entered.clear();
  exited.clear();
  size_t i = 0, j = 0;
  while (i < contacts_.size() || j < next_.size()) {
    if (j == next_.size() || (i < contacts_.size() && less(contacts_[i], next_[j]))) {
      exited.push_back(contacts_[i++]);
    } else if (i == contacts_.size() || less(next_[j], contacts_[i])) {
      entered.push_back(next_[j++]);
    } else {
      ++i;
      ++j;
    }
  }
  contacts_.swap(next_);
  // Exits go to whichever side is still there, with the other collider as it was.
  for (auto& c : exited) {
    if (c.a->IsAlive()) Deliver(c.a, c.b, false);
    if (c.b->IsAlive()) Deliver(c.b, c.a, false);
  }
  for (auto& c : entered) {
    if (c.a->IsAlive() && c.b->IsAlive()) Deliver(c.a, c.b, true);
    if (c.a->IsAlive() && c.b->IsAlive()) Deliver(c.b, c.a, true);
  }
}

void Physics2D::OnComponentRemoved(Component* comp) {
  auto* gone = dynamic_cast<Collider2D*>(comp);
  if (!gone) return;
  std::vector<Collider2D*> others;
  contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                 [&](const Contact& c) {
                                   if (c.lo != gone->id() && c.hi != gone->id()) return false;
                                   others.push_back(c.a == gone ? c.b : c.a);
                                   return true;
                                 }),
                  contacts_.end());
  for (Collider2D* o : others)
    if (o->IsAlive()) Deliver(o, gone, false);
}

}  // namespace engine
