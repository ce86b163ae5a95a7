#pragma once
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// Named parameters and states. A state may carry timed events that call the game, like
// animation-clip events; a trigger with a transition switches state at once. State names are
// resolved to their place in the table when they are added or played, never per frame, and a frame
// with no event due and no loop to wrap only advances the state's clock.
class Animator : public Component {
 public:
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;
  void SetBool(const std::string& name, bool v) { bools_[name] = v; }
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int v) { ints_[name] = v; }
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  float GetFloat(const std::string& name) const;

  void AddState(const std::string& state, float length, bool loop = false);
  void AddEvent(const std::string& state, float time, std::function<void()> fn);
  void AddTriggerTransition(const std::string& trigger, const std::string& state);
  void Play(const std::string& state);
  const std::string& currentState() const { return currentName_; }
  float stateTime() const { return stateTime_; }
  // Every trigger set, in order (for tests and the developer panel).
  const std::vector<std::string>& triggerHistory() const { return history_; }

  float speed = 1;
  bool unscaledTime = false;

  void Update() override;

 private:
  struct Event {
    float time;
    std::function<void()> fn;
  };
  // Each state and event in a block of its own, so an event that adds a state or an event
  // leaves the ones being walked in place.
  struct State {
    float length = 1;
    bool loop = false;
    std::vector<std::unique_ptr<Event>> events;
  };
  static constexpr float kNever = std::numeric_limits<float>::infinity();
  State& StateNamed(const std::string& name);  // added when new
  void FireEntryEvents(State& s, unsigned entry);
  // The state time at which the current state next has something to do.
  void PlanNextDue();

  std::map<std::string, bool, std::less<>> triggers_, bools_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> stateIndex_;
  std::vector<std::unique_ptr<State>> states_;
  std::map<std::string, std::string, std::less<>> transitions_;
  std::vector<std::string> history_;
  std::string currentName_;
  int current_ = -1;     // index of the current state; -1 when it names no state of the table
  unsigned entries_ = 0;  // counts state entries, so a walk can tell an event switched state
  float stateTime_ = 0;
  float nextDue_ = kNever;
};

// A particle effect's play state; the window draws a simple burst while it plays, and nothing
// once a burst that does not loop has ended. One that plays on awake plays again each time its
// object is switched on anew.
class ParticleEffect : public Component {
 public:
  float duration = 1;
  bool loop = false;
  bool playOnAwake = false;
  // The particles' colour, for an effect whose object draws no sprite (one that does lends its
  // own sprite's colour).
  Color startColor{1, 0.85f, 0.3f, 1};
  void Awake() override {
    if (playOnAwake) Play();
  }
  void OnEnable() override {
    if (enabledBefore_ && playOnAwake) Play();
    enabledBefore_ = true;
  }
  void Play();
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  float age() const { return age_; }
  int playCount() const { return plays_; }
  void Update() override;

 private:
  bool playing_ = false;
  bool enabledBefore_ = false;
  float age_ = 0;
  int plays_ = 0;
};

}  // namespace engine
