#include "engine/scene/Component.h"

#include "engine/loop/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  World::Get().Refresh(this);
  if (destroyed_ || !awoken_ || !owner_->activeInHierarchy()) return;
  if (on && !onEnableCalled_) {
    onEnableCalled_ = true;
    OnEnable();
  } else if (!on && onEnableCalled_) {
    onEnableCalled_ = false;
    OnDisable();
  }
}

Coroutine Component::StartCoroutine(Routine r, std::string name) {
  // An inactive or destroyed owner cannot run routines (the frame is dropped unstarted).
  if (destroyed_ || !owner_->activeInHierarchy()) return {};
  return Scheduler::Get().Start(this, std::move(r), std::move(name));
}

void Component::StopCoroutine(Coroutine c) {
  if (c.id) Scheduler::Get().Stop(this, c.id);
}
void Component::StopCoroutine(const std::string& name) { Scheduler::Get().Stop(this, name); }
void Component::StopAllCoroutines() { Scheduler::Get().StopAll(this); }

void Component::Invoke(std::string name, std::function<void()> fn, float delay) {
  if (destroyed_) return;
  Scheduler::Get().Invoke(this, std::move(name), std::move(fn), delay, 0, false);
}

void Component::InvokeRepeating(std::string name, std::function<void()> fn, float first,
                                float period) {
  if (destroyed_) return;
  Scheduler::Get().Invoke(this, std::move(name), std::move(fn), first, period, true);
}

void Component::CancelInvoke(const std::string& name) { Scheduler::Get().CancelInvoke(this, name); }
bool Component::IsInvoking(const std::string& name) const {
  return Scheduler::Get().IsInvoking(const_cast<Component*>(this), name);
}

}  // namespace engine
