#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// Named parameters and states. A state may carry timed events that call the game, like
// animation-clip events; a trigger with a transition switches state at once.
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
  const std::string& currentState() const { return current_; }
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
  struct State {
    float length = 1;
    bool loop = false;
    std::vector<Event> events;
  };
  std::map<std::string, bool> triggers_, bools_;
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
  std::map<std::string, State> states_;
  std::map<std::string, std::string> transitions_;
  std::vector<std::string> history_;
  std::string current_;
  float stateTime_ = 0;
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
