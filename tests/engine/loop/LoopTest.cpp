// Frame loop timing: waits, fixed steps and delayed calls at different time scales.

#include <cmath>

#include "EngineFixture.h"
#include "engine/loop/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

struct Probe : Component {
  // Frame counts are not negative, so -1 stands for "still waiting"; RunUntilResumed depends on
  // it.
  int resumedAt = -1;
  int fixedSteps = 0;
  std::vector<int> fired;
  void FixedUpdate() override { ++fixedSteps; }
  Routine WaitGame(float s) {
    co_await WaitForSeconds(s);
    resumedAt = Time::frameCount;
  }
  Routine WaitReal(float s) {
    co_await WaitForSecondsRealtime(s);
    resumedAt = Time::frameCount;
  }
  Routine WaitFrame() {
    co_await NextFrame{};
    resumedAt = Time::frameCount;
  }
};

Probe* MakeProbe() { return GameObject::Create("probe")->AddComponent<Probe>(); }

// Steps until the probe's routine resumes or the limit is used up, and returns -1 in the second
// case. A probe can be used for one wait only, as resumedAt is not set back.
int RunUntilResumed(Probe* p, int limit) {
  for (int i = 0; i < limit && p->resumedAt < 0; ++i) Engine::Step();
  return p->resumedAt;
}

}  // namespace

using LoopTest = EngineTest;

TEST_F(LoopTest, WaitsAtEachTimeScale) {
  struct Case {
    const char* wait;
    float scale;
    int expectedFrame;  // -1: never within 1000 frames
  };
  // At 60 frames a second, one game second at scale 0.15 takes 60 / 0.15 = 400 frames, and at
  // scale 0 it never ends. Realtime waits ignore the scale.
  const Case cases[] = {
      {"game", 1.0f, 60}, {"game", 0.15f, 400}, {"game", 0.0f, -1},
      {"real", 1.0f, 60}, {"real", 0.15f, 60},  {"real", 0.0f, 60},
      {"frame", 1.0f, 1}, {"frame", 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wait) + " at scale " + std::to_string(c.scale));
    // The expected values are absolute frame numbers, so each case must count from zero again.
    Engine::Reset();
    Time::timeScale = c.scale;
    Probe* p = MakeProbe();
    std::string w = c.wait;
    if (w == "game") p->StartCoroutine(p->WaitGame(1.0f));
    if (w == "real") p->StartCoroutine(p->WaitReal(1.0f));
    if (w == "frame") p->StartCoroutine(p->WaitFrame());
    EXPECT_EQ(RunUntilResumed(p, 1000), c.expectedFrame);
  }
}

TEST_F(LoopTest, FixedStepsPerSecondAtEachScale) {
  struct Case {
    float scale;
    int steps;  // over 60 frames (one second of real time)
  };
  // A fixed step is 0.02 s of game time. Scale 0.15 gives 0.15 s, or 7.5 steps, of which 7 are
  // whole. Scale 10 would need 500 but stops at 300, five for each frame.
  const Case cases[] = {{1, 50}, {0.5f, 25}, {0.15f, 7}, {0, 0}, {2, 100}, {10, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    Engine::Reset();
    Time::timeScale = c.scale;
    Probe* p = MakeProbe();
    Engine::RunFrames(60);
    EXPECT_EQ(p->fixedSteps, c.steps);
  }
}

TEST_F(LoopTest, FixedStepSeesFixedDeltaTime) {
  struct DtProbe : Component {
    float seen = 0;
    void FixedUpdate() override { seen = Time::deltaTime; }
  };
  auto* p = GameObject::Create("p")->AddComponent<DtProbe>();
  Engine::RunFrames(3);
  // Inside FixedUpdate deltaTime reads as the fixed step; after the frame it is the frame's own
  // length again.
  EXPECT_FLOAT_EQ(p->seen, 0.02f);
  EXPECT_NEAR(Time::deltaTime, 1.0f / 60, 1e-6);
}

TEST_F(LoopTest, InvokeAndRepeatOnGameTime) {
  Probe* p = MakeProbe();
  p->Invoke("once", [p] { p->fired.push_back(-Time::frameCount); }, 1.0f);
  p->InvokeRepeating("tick", [p] { p->fired.push_back(Time::frameCount); }, 0.5f, 0.25f);
  Engine::RunFrames(60);
  // "tick" first fires at 0.5 s, frame 30, then every 15 frames. "once" is stored as a negative
  // number to tell the two apart on frame 60, where both are due.
  EXPECT_EQ(p->fired, (std::vector<int>{30, 45, -60, 60}));
  p->CancelInvoke("tick");
  EXPECT_FALSE(p->IsInvoking("tick"));
  Engine::RunFrames(60);
  EXPECT_EQ(p->fired.size(), 4u);
}

TEST_F(LoopTest, InvokeHoldsAtTimeScaleZeroAndDiesWithOwner) {
  Probe* p = MakeProbe();
  int calls = 0;
  p->Invoke("x", [&] { ++calls; }, 0.5f);
  Time::timeScale = 0;
  Engine::RunFrames(120);
  EXPECT_EQ(calls, 0);
  Time::timeScale = 1;
  // Half a second is 30 frames, with one to spare. The 120 frames at scale 0 counted for nothing.
  Engine::RunFrames(31);
  EXPECT_EQ(calls, 1);

  Probe* q = MakeProbe();
  q->InvokeRepeating("y", [&] { ++calls; }, 0.1f, 0.1f);
  Destroy(q->gameObject());
  Engine::RunFrames(60);
  EXPECT_EQ(calls, 1);
}

TEST_F(LoopTest, TimeTotalsDoNotDrift) {
  // Three minutes of frames: adding 1/60 as a float 10800 times would miss this tolerance by far.
  Engine::RunFrames(60 * 180);
  EXPECT_NEAR(Time::timeD, 180.0, 1e-9);
  EXPECT_EQ(Time::frameCount, 60 * 180);
}
