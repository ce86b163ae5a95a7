// Routines: synchronous start, nesting, stopping from outside and from inside.

#include "EngineFixture.h"
#include "engine/loop/Scheduler.h"
#include "engine/loop/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
struct Steps : Component {
  std::vector<std::string> log;
  Routine Inner() {
    log.push_back("inner-start");
    co_await WaitForSeconds(0.5f);
    log.push_back("inner-end@" + std::to_string(Time::frameCount));
  }
  Routine Outer() {
    log.push_back("outer-start");
    co_await Inner();
    log.push_back("outer-after@" + std::to_string(Time::frameCount));
    co_await WaitUntil([this] { return flag; });
    log.push_back("flag@" + std::to_string(Time::frameCount));
  }
  Routine StopsItself() {
    log.push_back("a");
    StopAllCoroutines();
    co_await NextFrame{};
    log.push_back("never");
  }
  bool flag = false;
};
}  // namespace

using RoutineTest = EngineTest;

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitAndNests) {
  auto* s = GameObject::Create("s")->AddComponent<Steps>();
  s->StartCoroutine(s->Outer());
  EXPECT_EQ(s->log, (std::vector<std::string>{"outer-start", "inner-start"}));
  Engine::RunFrames(30);
  EXPECT_EQ(s->log.back(), "outer-after@30");
  EXPECT_EQ(s->log[2], "inner-end@30");
  Engine::RunFrames(5);
  s->flag = true;
  Engine::RunFrames(1);
  EXPECT_EQ(s->log.back(), "flag@36");
  EXPECT_EQ(Scheduler::Get().RunningCount(), 0u);
}

TEST_F(RoutineTest, StopByHandleByNameAndFromInside) {
  auto* s = GameObject::Create("s")->AddComponent<Steps>();
  Coroutine c = s->StartCoroutine(s->Outer());
  s->StopCoroutine(c);
  s->StartCoroutine(s->Outer(), "outer");
  s->StopCoroutine("outer");
  s->StartCoroutine(s->StopsItself());
  Engine::RunFrames(60);
  EXPECT_EQ(std::count(s->log.begin(), s->log.end(), "never"), 0);
  EXPECT_EQ(std::count(s->log.begin(), s->log.end(), "inner-end@30"), 0);
  EXPECT_EQ(Scheduler::Get().RunningCount(), 0u);
}

TEST_F(RoutineTest, DiesWithItsObject) {
  auto* s = GameObject::Create("s")->AddComponent<Steps>();
  s->StartCoroutine(s->Outer());
  Destroy(s->gameObject());
  Engine::RunFrames(60);  // must not touch the freed component
  EXPECT_EQ(Scheduler::Get().RunningCount(), 0u);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartRoutines) {
  auto* g = GameObject::Create("g");
  auto* s = g->AddComponent<Steps>();
  g->SetActive(false);
  EXPECT_FALSE(s->StartCoroutine(s->Outer()));
  EXPECT_TRUE(s->log.empty());
}

namespace {
struct Sleeper : Component {
  std::vector<std::string>* log = nullptr;
  Routine Sleep(std::string id, float seconds, int times) {
    for (int i = 0; i < times; ++i) {
      co_await WaitForSeconds(seconds);
      log->push_back(id + "@" + std::to_string(Time::frameCount));
    }
  }
  Routine Starter(std::string id, float first, float then) {
    co_await WaitForSeconds(first);
    log->push_back(id + "@" + std::to_string(Time::frameCount));
    StartCoroutine(Sleep(id + "-child", then, 1));
  }
};
}  // namespace

// The frame looks at waiting routines only when one can be due; every way a wait can begin
// (a start during play, a routine started by another, a condition, a wait behind a long one)
// still ends on its own frame.
TEST_F(RoutineTest, EveryWaitEndsOnItsFrameWhateverElseWaits) {
  std::vector<std::string> log;
  auto* s = GameObject::Create("s")->AddComponent<Sleeper>();
  s->log = &log;
  s->StartCoroutine(s->Sleep("long", 2.0f, 1));      // due at frame 120
  Engine::RunFrames(10);
  s->StartCoroutine(s->Sleep("short", 0.25f, 2));    // started behind a later wait: 25, 40
  s->StartCoroutine(s->Starter("starter", 0.5f, 0.1f));  // 40, then its child at 46
  bool open = false;
  int opened = -1;
  struct Watch : Component {
    bool* open;
    int* at;
    Routine Wait() {
      co_await WaitUntil([this] { return *open; });
      *at = Time::frameCount;
    }
  };
  auto* w = GameObject::Create("w")->AddComponent<Watch>();
  w->open = &open;
  w->at = &opened;
  w->StartCoroutine(w->Wait());
  Engine::RunFrames(60);  // to frame 70
  open = true;
  Engine::RunFrames(60);  // to frame 130
  EXPECT_EQ(log, (std::vector<std::string>{"short@25", "short@40", "starter@40",
                                           "starter-child@46", "long@120"}));
  EXPECT_EQ(opened, 71);
  EXPECT_EQ(Scheduler::Get().RunningCount(), 0u);
  // After a clear, a new wait is seen though nothing was waiting.
  Scheduler::Get().Clear();
  log.clear();
  s->StartCoroutine(s->Sleep("again", 0.1f, 1));
  Engine::RunFrames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"again@" + std::to_string(Time::frameCount - 4)}));
}
