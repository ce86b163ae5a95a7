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
