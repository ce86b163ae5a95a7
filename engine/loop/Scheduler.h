#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"

namespace engine {

// A routine set a wait: the scheduler notes when the frame's scan can find it due.
void NoteWait(WaitKind kind, double until);

struct RoutineRunner {
  int id = 0;
  RoutineOwner* owner = nullptr;
  std::string name;
  Routine::Handle root;
  Routine::Handle current;
  WaitKind kind = WaitKind::None;
  double until = 0;
  int waitFrame = 0;
  std::function<bool()> condition;
  bool negate = false;
  bool running = false;
  bool stopped = false;
  bool done = false;
};

// Owns every running routine and pending Invoke. Resumed once per frame after Update.
class Scheduler {
 public:
  static Scheduler& Get();

  Coroutine Start(RoutineOwner* owner, Routine r, std::string name);
  void Stop(RoutineOwner* owner, int id);
  void Stop(RoutineOwner* owner, const std::string& name);
  void StopAll(RoutineOwner* owner);
  bool IsRunning(int id) const;

  int Invoke(RoutineOwner* owner, std::string name, std::function<void()> fn, float delay,
             float period, bool repeating);
  void CancelInvoke(RoutineOwner* owner, const std::string& name);  // empty name: all of owner's
  void CancelInvoke(int id);
  bool IsInvoking(RoutineOwner* owner, const std::string& name) const;

  void ResumeFrame();  // routines, then Invoke
  void ResumeFixed();  // routines waiting for the fixed step
  void Clear();
  size_t RunningCount() const;

 private:
  void Resume(RoutineRunner& r);
  void Finish(RoutineRunner& r);
  bool Ready(const RoutineRunner& r) const;
  void Sweep();

  struct InvokeEntry {
    int id;
    RoutineOwner* owner;
    std::string name;
    std::function<void()> fn;
    double due;
    double period;
    bool repeating;
    int frameScheduled;
    bool cancelled = false;
  };

  std::vector<std::unique_ptr<RoutineRunner>> runners_;
  std::vector<InvokeEntry> invokes_;
  int nextId_ = 1;
  bool resuming_ = false;
  void NoteWaiting(const RoutineRunner& r);
  friend void NoteWait(WaitKind kind, double until);
  bool fixedWaiting_ = false;  // some routine may wait for the fixed step
  // What the frame's scan of routines may find: the earliest game-time wait, and whether any
  // routine waits on something else that is checked every frame (real time, a frame, a
  // condition). While neither is due the scan is skipped.
  double nextGameDue_ = 0;
  bool othersWaiting_ = true;
  bool sweepRunners_ = false;  // a routine finished since the last sweep
};

}  // namespace engine
