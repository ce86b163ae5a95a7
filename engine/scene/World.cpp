/*
 * Drives the life of scene objects: deferred waking after a build, the Start and per-frame passes,
 * and queued destruction. Refresh turns a component's flags into membership of the run lists,
 * which stay sorted by the order number given at registration. Destruction is marked at once but
 * carried out in FlushDestroyed, which clears the lists before freeing memory. Callbacks can
 * create, enable or destroy things in the middle of a loop, so the order of flag writes, calls and
 * list edits matters throughout.
 */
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
  // Objects and components draw from one rising counter, so order numbers are unique and a
  // component's number also identifies its run list entry.
  g->order_ = nextOrder_++;
  objects_.push_back(g);
}

void World::Register(Component* c) {
  c->order_ = nextOrder_++;
  components_.push_back(c);
}

void World::RunList::Join(Component* c, PassCalls::Call call) {
  // With orders {3, 5, 9}, order 7 gives index 2 and is inserted before 9. Order 5 finds its own
  // slot at index 1 and refills it, which moves nothing and so leaves `inserts` alone.
  const size_t at = IndexOf(c->order_);
  if (at < orders.size() && orders[at] == c->order_) {
    items[at] = {call, c};  // its own empty entry, still in place
    --holes;
    return;
  }
  // Joining behind the pass's place shifts the running entry along; the pass finds it again.
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), Entry{call, c});
  orders.insert(orders.begin() + static_cast<std::ptrdiff_t>(at), c->order_);
  ++inserts;
}

size_t World::RunList::IndexOf(int order) const {
  return static_cast<size_t>(std::lower_bound(orders.begin(), orders.end(), order) - orders.begin());
}

void World::RunList::Leave(Component* c) {
  const size_t at = IndexOf(c->order_);
  // An entry already emptied holds null, so leaving twice does not count a second hole.
  if (at >= orders.size() || items[at].c != c) return;
  // The order number stays behind in `orders`, which keeps the binary search valid and lets the
  // component rejoin in place.
  items[at] = {&World::EmptyEntry, nullptr};
  ++holes;
}

void World::RunList::Compact() {
  // A running pass holds indexes and a raw pointer into the storage, so holes wait until it ends.
  if (running || holes == 0) return;
  size_t kept = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].c) continue;
    items[kept] = items[i];
    orders[kept] = orders[i];
    ++kept;
  }
  items.resize(kept);
  orders.resize(kept);
  holes = 0;
}

void World::Refresh(Component* c) {
  const bool live = !c->destroyed_ && c->enabled_ && c->owner_->activeInHierarchy_ && c->awoken_;
  unsigned want = 0;
  if (live && !c->started_) want |= Component::kStartList;
  if (live && c->started_) {
    want |= c->passes_ & (Component::kUpdatePass | Component::kFixedPass | Component::kLatePass);
  }
  // The XOR leaves just the lists to touch. When a component has started, its start bit goes and
  // its pass bits come, so one call takes it out of startList_ and puts it into the others.
  const unsigned change = want ^ c->listed_;
  if (!change) return;
  c->listed_ = want;
  auto apply = [&](unsigned bit, RunList& list, PassCalls::Call call) {
    if (!(change & bit)) return;
    if (want & bit)
      list.Join(c, call);
    else
      list.Leave(c);
  };
  const PassCalls* calls = c->calls_;
  apply(Component::kStartList, startList_, nullptr);
  apply(Component::kFixedPass, fixedList_,
        calls && calls->fixed ? calls->fixed : &World::VirtualFixedUpdate);
  apply(Component::kUpdatePass, updateList_,
        calls && calls->update ? calls->update : &World::VirtualUpdate);
  apply(Component::kLatePass, lateList_,
        calls && calls->late ? calls->late : &World::VirtualLateUpdate);
}

void World::VirtualUpdate(Component* c) {
  c->Update();
  // If the pass bit was cleared while the body ran, Refresh empties the entry so later passes skip
  // this component.
  if (!(c->passes_ & Component::kUpdatePass)) Get().Refresh(c);
}
void World::VirtualFixedUpdate(Component* c) {
  c->FixedUpdate();
  if (!(c->passes_ & Component::kFixedPass)) Get().Refresh(c);
}
void World::VirtualLateUpdate(Component* c) {
  c->LateUpdate();
  if (!(c->passes_ & Component::kLatePass)) Get().Refresh(c);
}

void World::QueueAwake(GameObject* g) { pendingAwake_.push_back(g); }

void World::EndBuild() {
  // An EndBuild without a matching BeginBuild is ignored, and a nested one just lowers the depth.
  if (buildDepth_ == 0 || --buildDepth_ > 0) return;
  // An Awake may itself build objects, and that inner EndBuild walks and clears this same list.
  // The index and the size read on each turn survive this, and the component flags stop a second
  // visit from waking anything twice.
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
      // Set before the callback so a nested AwakeObject cannot call Awake again, and before
      // Refresh so the component can enter the start list.
      c->awoken_ = true;
      Refresh(c);
      c->Awake();
    }
    // Checked afresh because Awake may have disabled or destroyed the component, or deactivated
    // its object.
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
    // Written after parenting, so `position` is relative to `parent` when there is one.
    g->transform().localPosition = position;
  }
  EndBuild();
  // EndBuild may have run Awake, which can destroy the new object; the caller then gets null.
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

void World::StartPass() {
  // Only components woken and able to run wait here; a component joining behind the pass's
  // place (an earlier one enabled by a later one's Start) starts next frame.
  RunList& list = startList_;
  list.running = true;
  for (size_t i = 0; i < list.items.size(); ++i) {
    Component* c = list.items[i].c;
    if (!c) continue;
    const int order = list.orders[i];
    // Set before Refresh, which moves the component from the start list to its pass lists, and
    // before Start runs.
    c->started_ = true;
    Refresh(c);
    c->Start();
    // If order 9 runs at index 2 and order 4 joins ahead, 9 moves to index 3. The search resumes
    // there, so nothing is started twice or skipped.
    if (list.Shifted(i, order)) i = list.IndexOf(order);
  }
  list.running = false;
  list.Compact();
}

void World::RunPass(RunList& list) {
  list.running = true;
  // The list's storage is read again only when a call inserted into it. Every entry is called as
  // it stands (an empty one does nothing), so the loop is the calls and nothing else.
  const RunList::Entry* items = list.items.data();
  size_t n = list.items.size();
  const unsigned inserts = list.inserts;
  for (size_t i = 0; i < n; ++i) {
    Component* c = items[i].c;
    items[i].call(c);
    if (list.inserts != inserts) [[unlikely]] {
      // Entries joined ahead of this one (only a call can add them, so it is a component, whose
      // memory lasts until the frame's end): go on from where it stands now.
      list.running = false;
      RunPassFrom(list, list.IndexOf(c->order_) + 1);
      return;
    }
  }
  list.running = false;
  list.Compact();
}

void World::RunPassFrom(RunList& list, size_t from) {
  list.running = true;
  for (size_t i = from; i < list.items.size(); ++i) {
    const int order = list.orders[i];
    const unsigned inserts = list.inserts;
    list.items[i].call(list.items[i].c);
    if (list.inserts != inserts) i = list.IndexOf(order);
  }
  list.running = false;
  list.Compact();
}

void World::FixedUpdatePass() { RunPass(fixedList_); }

// A component woken during this frame's Update gets its Start, then Update, next frame.
void World::UpdatePass() { RunPass(updateList_); }

void World::LateUpdatePass() { RunPass(lateList_); }

void World::QueueDestroy(GameObject* g, float delay) {
  if (delay > 0) {
    // Held by handle, since the object may be destroyed by other means before the time is up.
    delayed_.push_back({Handle<GameObject>(g), Time::timeD + delay});
    return;
  }
  // Marked dead now, so the searches that test IsAlive pass over it while it waits for the flush.
  g->MarkTreeDead();
  destroyQueue_.push_back(g);
}

void World::QueueDestroy(Component* c) {
  c->destroyed_ = true;
  c->MarkDead();
  Refresh(c);
  componentDestroyQueue_.push_back(c);
}

void World::DeleteObject(GameObject* g) {
  // Children first, so each sees its parent still there in OnDestroy.
  for (Transform* ch : std::vector<Transform*>(g->transform_.children()))
    DeleteObject(ch->gameObject());
  for (auto& c : g->components_) {
    // OnDisable answers an earlier OnEnable, and OnDestroy an earlier Awake; a component never
    // woken gets neither.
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
  g->transform_.children_.clear();
  g->removed_ = true;
  graveyard_.push_back(g);
}

void World::FlushDestroyed() {
  // A callback that flushes again returns here; what it queued is picked up by the outer loop.
  if (flushing_) return;
  flushing_ = true;
  for (auto& d : delayed_) {
    // The tolerance absorbs rounding: due at 2.0, an object goes at 1.9999995.
    if (Time::timeD + 1e-6 >= d.due) {
      if (GameObject* g = d.target.get()) QueueDestroy(g, 0);
      d.target = nullptr;
    }
  }
  delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                [](const DelayedDestroy& d) { return !d.target; }),
                 delayed_.end());
  // Keeps removed components allocated until components_ and the run lists have dropped their
  // pointers.
  std::vector<std::unique_ptr<Component>> loose;
  // Repeats until both queues are empty, since OnDisable and OnDestroy may queue more. Each round
  // moves a queue out first, so additions do not disturb the loop over it.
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
      auto& v = g->components_;
      for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == c) {
          loose.push_back(std::move(*it));
          v.erase(it);
          break;
        }
    }
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* g : queue)
      if (!g->removed_) DeleteObject(g);  // a child may have gone with an earlier parent
  }
  if (!graveyard_.empty() || !loose.empty()) {
    // Compact every list before the memory goes; destroyed entries are flagged.
    // Destroyed components left the run lists when they were flagged.
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](Component* c) { return c->destroyed_; }),
                      components_.end());
    for (RunList* list : {&updateList_, &fixedList_, &lateList_, &startList_}) list->Compact();
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](GameObject* g) { return g->removed_; }),
                   objects_.end());
    for (GameObject* g : graveyard_) delete g;
    graveyard_.clear();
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
  // Drops outstanding timed destroys, those of persistent objects included.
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
  // Abandons any open build; its later EndBuild finds depth 0 and returns.
  buildDepth_ = 0;
}

}  // namespace engine
