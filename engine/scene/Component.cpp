/*
 * Stopping and timing calls on a component pass straight to the shared Scheduler with the
 * component itself as owner, so one component's names don't touch another's.
 */
#include "engine/scene/Component.h"

#include "engine/loop/Scheduler.h"

namespace engine {

Component::~Component() = default;

void Component::StopCoroutine(Coroutine c) {
  // A handle whose id is 0 stops nothing.
  if (c.id) Scheduler::Get().Stop(this, c.id);
}
void Component::StopCoroutine(const std::string& name) { Scheduler::Get().Stop(this, name); }
void Component::StopAllCoroutines() { Scheduler::Get().StopAll(this); }

void Component::Invoke(std::string name, std::function<void()> fn, float delay) {
  // After destruction a request is dropped silently.
  if (destroyed_) return;
  // Period 0 with repeat off makes this a single call.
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
