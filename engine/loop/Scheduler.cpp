/*
 * Resumes suspended coroutines and fires delayed calls from two passes, ResumeFrame and
 * ResumeFixed. Start runs a routine to its first wait; each wait stores its kind and due time in
 * the routine's runner through SetWait, and NoteWait keeps a summary that lets a pass skip its
 * scan when no routine can be due. Finished runners and cancelled calls are only marked at first,
 * and Sweep removes them at the end of ResumeFrame, so routines and calls may start or stop others
 * while a pass is looping.
 */
#include "engine/loop/Scheduler.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/loop/Time.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Absorbs rounding in summed times: a wait until 1.5 is already due at 1.4999995.
constexpr double kEps = 1e-6;
thread_local RoutineRunner* gActive = nullptr;

void SetWait(Routine::Handle h, WaitKind kind, double until, std::function<bool()> cond = {},
             bool negate = false) {
  RoutineRunner* r = h.promise().runner;
  // With nested routines h is the innermost one, so that is where the runner resumes.
  r->current = h;
  r->kind = kind;
  r->until = until;
  // Ready wants a later frame than this, so a wait of 0 seconds still lasts until the next frame.
  r->waitFrame = Time::frameCount;
  r->condition = std::move(cond);
  r->negate = negate;
  NoteWait(kind, until);
}
}  // namespace

void NoteWait(WaitKind kind, double until) {
  Scheduler& s = Scheduler::Get();
  switch (kind) {
    case WaitKind::GameTime: s.nextGameDue_ = std::min(s.nextGameDue_, until); break;
    case WaitKind::FixedUpdate: s.fixedWaiting_ = true; break;
    case WaitKind::None: break;
    default: s.othersWaiting_ = true; break;
  }
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  auto& p = h.promise();
  if (p.parent) {
    p.runner->current = p.parent;
    return p.parent;
  }
  // The frame is still in use here, so it is not destroyed; done tells Resume to call Finish once
  // control is back there.
  if (p.runner) p.runner->done = true;
  return std::noop_coroutine();
}

// After logging, the coroutine goes on to its final suspend as if it had returned, so a routine
// awaiting it continues.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed with an unknown exception");
  }
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) {
  auto& p = h_.promise();
  p.parent = caller;
  p.runner = caller.promise().runner;
  p.runner->current = h_;
  return h_;
}

void WaitForSeconds::await_suspend(Routine::Handle h) {
  SetWait(h, WaitKind::GameTime, Time::timeD + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) {
  SetWait(h, WaitKind::RealTime, Time::realtimeD + seconds);
}
void NextFrame::await_suspend(Routine::Handle h) { SetWait(h, WaitKind::NextFrame, 0); }
void WaitForFixedUpdate::await_suspend(Routine::Handle h) { SetWait(h, WaitKind::FixedUpdate, 0); }
void WaitUntil::await_suspend(Routine::Handle h) { SetWait(h, WaitKind::Until, 0, condition); }
// negate reverses the test in Ready, so this resumes when the condition turns false.
void WaitWhile::await_suspend(Routine::Handle h) { SetWait(h, WaitKind::Until, 0, condition, true); }

Scheduler& Scheduler::Get() {
  static Scheduler s;
  return s;
}

Coroutine Scheduler::Start(RoutineOwner* owner, Routine r, std::string name) {
  if (!r.valid()) return {};
  auto runner = std::make_unique<RoutineRunner>();
  runner->id = nextId_++;
  runner->owner = owner;
  runner->name = std::move(name);
  runner->root = r.release();
  runner->root.promise().runner = runner.get();
  runner->current = runner->root;
  RoutineRunner& ref = *runner;
  // The runner is held by pointer, so ref and the address in the promise stay good when the vector
  // grows.
  runners_.push_back(std::move(runner));
  int id = ref.id;
  Resume(ref);  // synchronously up to the first wait
  return Coroutine{id};
}

void Scheduler::Resume(RoutineRunner& r) {
  if (r.stopped || r.done) return;
  RoutineRunner* prev = gActive;
  gActive = &r;
  // While this is set, a stop from inside the routine only marks it, and the check after the
  // resume tears it down.
  r.running = true;
  r.kind = WaitKind::None;
  r.current.resume();
  r.running = false;
  gActive = prev;
  if (r.done || r.stopped) Finish(r);
}

void Scheduler::Finish(RoutineRunner& r) {
  if (r.running) {
    r.stopped = true;  // torn down once it suspends
    return;
  }
  sweepRunners_ = true;
  // This also destroys nested routines whose Routine objects live in the root's frame.
  if (r.root) r.root.destroy();
  r.root = {};
  r.current = {};
  r.stopped = true;
  r.done = true;
  r.condition = nullptr;
}

void Scheduler::Stop(RoutineOwner* owner, int id) {
  for (auto& r : runners_)
    if (r->id == id && r->owner == owner) Finish(*r);
}

void Scheduler::Stop(RoutineOwner* owner, const std::string& name) {
  for (auto& r : runners_)
    if (r->owner == owner && r->name == name && !r->done) Finish(*r);
}

void Scheduler::StopAll(RoutineOwner* owner) {
  for (auto& r : runners_)
    if (r->owner == owner && !r->done) Finish(*r);
  // Delayed calls survive StopAll while the owner is alive; only a dead owner's are cancelled.
  for (auto& e : invokes_)
    if (e.owner == owner && !owner->OwnerAlive()) e.cancelled = true;
}

bool Scheduler::IsRunning(int id) const {
  for (auto& r : runners_)
    if (r->id == id) return !r->done;
  return false;
}

bool Scheduler::Ready(const RoutineRunner& r) const {
  if (r.done || r.stopped || r.running) return false;
  switch (r.kind) {
    case WaitKind::GameTime:
      return Time::frameCount > r.waitFrame && Time::timeD + kEps >= r.until;
    case WaitKind::RealTime:
      return Time::frameCount > r.waitFrame && Time::realtimeD + kEps >= r.until;
    case WaitKind::NextFrame:
      return Time::frameCount > r.waitFrame;
    case WaitKind::Until:
      return Time::frameCount > r.waitFrame && (r.condition() != r.negate);
    case WaitKind::FixedUpdate:
    case WaitKind::None:
      return false;
  }
  return false;
}

void Scheduler::NoteWaiting(const RoutineRunner& r) {
  if (r.done || r.stopped) return;
  if (r.running) {
    othersWaiting_ = true;  // it sets its wait when it suspends; look again next frame
    return;
  }
  NoteWait(r.kind, r.until);
}

void Scheduler::ResumeFrame() {
  // Routines started during this pass are not resumed again in it.
  if (othersWaiting_ || Time::timeD + kEps >= nextGameDue_) {
    // Gathered afresh: the routines still waiting below, and the waits set by those resumed.
    othersWaiting_ = false;
    nextGameDue_ = std::numeric_limits<double>::infinity();
    size_t n = runners_.size();
    for (size_t i = 0; i < n; ++i) {
      RoutineRunner& r = *runners_[i];
      if (Ready(r))
        Resume(r);
      else
        NoteWaiting(r);
    }
  }
  size_t m = invokes_.size();
  for (size_t i = 0; i < m; ++i) {
    InvokeEntry& e = invokes_[i];
    if (e.cancelled || !e.owner->OwnerAlive()) { e.cancelled = true; continue; }
    if (Time::frameCount <= e.frameScheduled || Time::timeD + kEps < e.due) continue;
    auto fn = e.fn;  // the call may add invokes and move the vector
    if (e.repeating) {
      // Advancing from the due time avoids drift, and late calls catch up one per frame: with
      // period 0.1 and due 0.1, a frame at 0.35 fires once and sets due to 0.2.
      e.due += e.period;
      e.frameScheduled = Time::frameCount;
    } else {
      // Set before fn runs because e may dangle afterwards; during the call IsInvoking no longer
      // counts this entry.
      e.cancelled = true;
    }
    fn();
  }
  Sweep();
}

void Scheduler::ResumeFixed() {
  // Most frames no routine waits for the fixed step; a wait started sets the flag again.
  if (!fixedWaiting_) return;
  // Cleared before the loop because a resumed routine that waits for the fixed step again sets it.
  // The loop has no frame check, so several steps in one frame can each resume the same routine.
  fixedWaiting_ = false;
  size_t n = runners_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineRunner& r = *runners_[i];
    if (r.done || r.stopped || r.kind != WaitKind::FixedUpdate) continue;
    if (r.running)
      fixedWaiting_ = true;  // still waiting: next step
    else
      Resume(r);
  }
}

void Scheduler::Sweep() {
  if (sweepRunners_) {
    sweepRunners_ = false;
    runners_.erase(std::remove_if(runners_.begin(), runners_.end(),
                                  [](const auto& r) { return r->done && !r->running; }),
                   runners_.end());
  }
  if (!invokes_.empty())
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const InvokeEntry& e) { return e.cancelled; }),
                 invokes_.end());
}

int Scheduler::Invoke(RoutineOwner* owner, std::string name, std::function<void()> fn, float delay,
                      float period, bool repeating) {
  // A repeating period is at least 0.0001. The current frame is recorded so that even a delay of 0
  // fires in a later frame.
  InvokeEntry e{nextId_++, owner, std::move(name), std::move(fn), Time::timeD + delay,
                repeating ? std::max(period, 0.0001f) : 0.0, repeating, Time::frameCount};
  invokes_.push_back(std::move(e));
  return invokes_.back().id;
}

// An empty name matches all of the owner's calls.
void Scheduler::CancelInvoke(RoutineOwner* owner, const std::string& name) {
  for (auto& e : invokes_)
    if (e.owner == owner && (name.empty() || e.name == name)) e.cancelled = true;
}

void Scheduler::CancelInvoke(int id) {
  for (auto& e : invokes_)
    if (e.id == id) e.cancelled = true;
}

bool Scheduler::IsInvoking(RoutineOwner* owner, const std::string& name) const {
  for (auto& e : invokes_)
    if (!e.cancelled && e.owner == owner && (name.empty() || e.name == name)) return true;
  return false;
}

void Scheduler::Clear() {
  for (auto& r : runners_) {
    r->running = false;
    Finish(*r);
  }
  runners_.clear();
  invokes_.clear();
  // These values force a full scan in the next ResumeFrame, which works them out again. nextId_ is
  // left alone, so old ids do not match routines started later.
  nextGameDue_ = 0;
  othersWaiting_ = true;
  sweepRunners_ = false;
}

size_t Scheduler::RunningCount() const {
  size_t n = 0;
  for (auto& r : runners_) n += !r->done;
  return n;
}

}  // namespace engine
