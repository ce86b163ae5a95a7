#include "engine/render/Animator.h"

#include "engine/loop/Time.h"

namespace engine {

void Animator::SetTrigger(const std::string& name) {
  history_.push_back(name);
  auto it = transitions_.find(name);
  if (it != transitions_.end()) {
    Play(it->second);
    return;
  }
  triggers_[name] = true;
}

void Animator::ResetTrigger(const std::string& name) { triggers_.erase(name); }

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

void Animator::AddState(const std::string& state, float length, bool loop) {
  State& s = states_[state];
  s.length = length;
  s.loop = loop;
}

void Animator::AddEvent(const std::string& state, float time, std::function<void()> fn) {
  states_[state].events.push_back({time, std::move(fn)});
}

void Animator::AddTriggerTransition(const std::string& trigger, const std::string& state) {
  transitions_[trigger] = state;
}

void Animator::Play(const std::string& state) {
  current_ = state;
  stateTime_ = 0;
  auto it = states_.find(state);
  if (it == states_.end()) return;
  for (auto& e : it->second.events)  // events at time 0 fire on entry
    if (e.time <= 0) e.fn();
}

void Animator::Update() {
  auto it = states_.find(current_);
  if (it == states_.end()) return;
  float dt = (unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed;
  if (dt <= 0) return;
  std::string entered = current_;
  float before = stateTime_;
  stateTime_ += dt;
  State& s = it->second;
  // Copy: an event may switch state and change the table we walk.
  auto events = s.events;
  for (auto& e : events) {
    if (e.time > before && e.time <= stateTime_) {
      e.fn();
      if (current_ != entered) return;
    }
  }
  if (s.loop && s.length > 0 && stateTime_ >= s.length) {
    stateTime_ -= s.length;
    for (auto& e : events)
      if (e.time <= 0) e.fn();
  }
}

void ParticleEffect::Play() {
  playing_ = true;
  age_ = 0;
  ++plays_;
}

void ParticleEffect::Update() {
  if (!playing_) return;
  age_ += Time::deltaTime;
  if (!loop && age_ >= duration) playing_ = false;
}

}  // namespace engine
