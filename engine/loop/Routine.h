#pragma once
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

// What owns routines and Invoke calls (a scene's component): the scheduler asks it whether it is
// still there, and knows nothing else of it.
class RoutineOwner {
 public:
  virtual bool OwnerAlive() const = 0;

 protected:
  ~RoutineOwner() = default;
};

struct RoutineRunner;

// A timed routine written as a C++20 coroutine:
//   Routine Blink() { for (;;) { ...; co_await WaitForSeconds(0.5f); } }
// Started with Component::StartCoroutine; runs synchronously up to its first wait. A routine may
// co_await another Routine, which then runs to its end before the caller goes on.
class Routine {
 public:
  struct promise_type {
    RoutineRunner* runner = nullptr;
    std::coroutine_handle<promise_type> parent;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Destroy(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  ~Routine() { Destroy(); }

  // Awaiting a nested routine.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle caller);
  void await_resume() const noexcept {}

  Handle release() { return std::exchange(h_, {}); }
  bool valid() const { return static_cast<bool>(h_); }

 private:
  void Destroy() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

enum class WaitKind { None, GameTime, RealTime, NextFrame, Until, FixedUpdate };

// Waits: game time (stretches with time scale, holds at 0), real time, one frame, a condition.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};
struct WaitWhile {
  std::function<bool()> condition;
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return !condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

// Identifies a started routine for StopCoroutine. Zero means none.
struct Coroutine {
  int id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace engine
