/*
 * Runs named animation states on a clock and calls game callbacks at set times within them.
 * Triggers with a transition lead to Play, which restarts the clock and fires the entry events;
 * Update then advances it and fires what has come due. The entry counter ties these together: a
 * callback may call Play itself, and the walk that called it sees the count change and stops.
 */
#include "engine/render/Animator.h"

#include "engine/loop/Time.h"

namespace engine {

// A trigger with a transition is used up at once and never stored, so GetTrigger stays false for
// it; others stay set until ResetTrigger.
void Animator::SetTrigger(const std::string& name) {
  history_.push_back(name);
  auto it = transitions_.find(name);
  if (it != transitions_.end()) {
    Play(it->second);
    return;
  }
  triggers_[name] = true;
}

void Animator::ResetTrigger(const std::string& name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

bool Animator::GetTrigger(const std::string& name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}
bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}
int Animator::GetInteger(const std::string& name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}
float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0 : it->second;
}

// AddEvent may come before AddState: the state is created with its defaults, and AddState later
// sets length and loop but keeps the events.
Animator::State& Animator::StateNamed(const std::string& name) {
  auto it = stateIndex_.find(name);
  if (it == stateIndex_.end()) {
    it = stateIndex_.emplace(name, static_cast<int>(states_.size())).first;
    states_.push_back(std::make_unique<State>());
    if (name == currentName_) current_ = it->second;  // played before it was added
  }
  return *states_[static_cast<size_t>(it->second)];
}

void Animator::AddState(const std::string& state, float length, bool loop) {
  State& s = StateNamed(state);
  s.length = length;
  s.loop = loop;
  if (state == currentName_) PlanNextDue();
}

void Animator::AddEvent(const std::string& state, float time, std::function<void()> fn) {
  StateNamed(state).events.push_back(std::make_unique<Event>(Event{time, std::move(fn)}));
  if (state == currentName_) PlanNextDue();
}

void Animator::AddTriggerTransition(const std::string& trigger, const std::string& state) {
  transitions_[trigger] = state;
}

void Animator::FireEntryEvents(State& s, unsigned entry) {
  // Only the events there when the state was entered; one that switches state ends the walk.
  const size_t count = s.events.size();
  for (size_t i = 0; i < count && entry == entries_; ++i)
    if (s.events[i]->time <= 0) s.events[i]->fn();
}

// Strictly later than the clock, since events at the current time have had their turn. In a
// looping state of length 1 with an event at 0.4, a clock at 0.5 gives 1, the wrap.
void Animator::PlanNextDue() {
  nextDue_ = kNever;
  if (current_ < 0) return;
  const State& s = *states_[static_cast<size_t>(current_)];
  for (const auto& e : s.events)
    if (e->time > stateTime_ && e->time < nextDue_) nextDue_ = e->time;
  if (s.loop && s.length > 0 && s.length < nextDue_) nextDue_ = s.length;
}

void Animator::Play(const std::string& state) {
  if (&state != &currentName_) currentName_ = state;
  stateTime_ = 0;
  const unsigned entry = ++entries_;
  auto it = stateIndex_.find(state);
  current_ = it == stateIndex_.end() ? -1 : it->second;
  PlanNextDue();
  if (current_ < 0) return;
  FireEntryEvents(*states_[static_cast<size_t>(current_)], entry);  // events at time 0 fire on entry
  // After a switch the nested Play has already planned for the new state.
  if (entry == entries_) PlanNextDue();
}

void Animator::Update() {
  if (current_ < 0) return;
  const float dt = (unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed;
  if (dt <= 0) return;
  const float before = stateTime_;
  stateTime_ += dt;
  if (stateTime_ < nextDue_) return;  // nothing due: the clock only moves on
  const unsigned entry = entries_;
  State& s = *states_[static_cast<size_t>(current_)];
  const size_t count = s.events.size();
  for (size_t i = 0; i < count; ++i) {
    const Event& e = *s.events[i];
    // Open at the start, so an event landing exactly on one frame's end does not fire again in the
    // next.
    if (e.time > before && e.time <= stateTime_) {
      e.fn();
      if (entry != entries_) return;  // the event switched state
    }
  }
  if (s.loop && s.length > 0 && stateTime_ >= s.length) {
    // Keeps the overshoot: with length 1, a clock at 1.1 goes on from 0.1.
    stateTime_ -= s.length;
    FireEntryEvents(s, entry);
    if (entry != entries_) return;
  }
  PlanNextDue();
}

void ParticleEffect::Play() {
  playing_ = true;
  age_ = 0;
  ++plays_;
}

void ParticleEffect::Update() {
  if (!playing_) return;
  age_ += Time::deltaTime;
  // The age stays where the burst ended until the next Play.
  if (!loop && age_ >= duration) playing_ = false;
}

}  // namespace engine
