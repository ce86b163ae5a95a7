// The animator's timed events and the component lookup by type.

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/loop/Time.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

using AnimatorTest = EngineTest;

// Each event logs its name; the table of cases says what a handful of frames fire.
TEST_F(AnimatorTest, EventsFireOnceInTheirFrameLoopsRepeatAndASwitchEndsTheWalk) {
  auto* a = GameObject::Create("anim")->AddComponent<Animator>();
  std::vector<std::string> log;
  a->AddState("Run", 0.5f, /*loop=*/true);
  a->AddState("Fail", 1.0f);
  a->AddEvent("Run", 0, [&] { log.push_back("run-entry"); });
  a->AddEvent("Run", 0.11f, [&] { log.push_back("run-0.11"); });
  a->AddEvent("Run", 0.31f, [&] {
    log.push_back("run-0.31");
    a->Play("Fail");  // switches: the rest of the Run events of this frame do not fire
  });
  a->AddEvent("Run", 0.31f, [&] { log.push_back("run-0.31-after-switch"); });
  a->AddEvent("Fail", 0.21f, [&] {
    log.push_back("fail-0.21");
    // Adding to the table from an event leaves the walk in place.
    a->AddState("Late", 1.0f);
    a->AddEvent("Fail", 0.26f, [&] { log.push_back("fail-0.26"); });
  });
  a->AddTriggerTransition("Again", "Run");

  a->Play("Run");
  EXPECT_EQ(log, std::vector<std::string>{"run-entry"});
  Engine::RunFrames(7);  // 0.117 s
  EXPECT_EQ(log, (std::vector<std::string>{"run-entry", "run-0.11"}));
  Engine::RunFrames(12);  // 0.317 s: the switch
  EXPECT_EQ(log.back(), "run-0.31");
  EXPECT_EQ(a->currentState(), "Fail");
  Engine::RunFrames(13);  // 0.217 s into Fail
  EXPECT_EQ(log.back(), "fail-0.21");
  Engine::RunFrames(3);  // the event added by the last one
  EXPECT_EQ(log.back(), "fail-0.26");
  Engine::RunFrames(120);  // Fail does not loop: nothing more
  EXPECT_EQ(log, (std::vector<std::string>{"run-entry", "run-0.11", "run-0.31", "fail-0.21", "fail-0.26"}));

  // A trigger with a transition enters the state again, entry event included.
  log.clear();
  a->SetTrigger("Again");
  Engine::RunFrames(20);
  EXPECT_EQ(log, (std::vector<std::string>{"run-entry", "run-0.11", "run-0.31"}));
  EXPECT_EQ(a->triggerHistory(), std::vector<std::string>{"Again"});

  // A state played before it is in the table is found once it is added; a looping state wraps
  // (at 0.217 s, then at 0.417 s) and fires its events again each time round.
  log.clear();
  a->Play("Later");
  a->AddState("Later", 0.205f, true);
  a->AddEvent("Later", 0, [&] { log.push_back("later-entry"); });
  a->AddEvent("Later", 0.105f, [&] { log.push_back("later-0.105"); });
  Engine::RunFrames(27);
  EXPECT_EQ(log, (std::vector<std::string>{"later-0.105", "later-entry", "later-0.105", "later-entry"}));
  EXPECT_NEAR(a->stateTime(), 0.04f, 0.01f);
}

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
struct Interface {
  virtual ~Interface() = default;
};
struct WithInterface : Component, Interface {};
struct Sealed final : Component {};

using LookupTest = EngineTest;

TEST_F(LookupTest, GetComponentFindsTheTypeItsBasesAndInterfacesAndSkipsTheDestroyed) {
  GameObject* g = GameObject::Create("g");
  auto* other = g->AddComponent<Other>();
  auto* derived = g->AddComponent<Derived>();
  auto* withInterface = g->AddComponent<WithInterface>();
  auto* sealed = g->AddComponent<Sealed>();
  for (int round = 0; round < 2; ++round) {  // the second round answers from what was learnt
    EXPECT_EQ(g->GetComponent<Other>(), other);
    EXPECT_EQ(g->GetComponent<Derived>(), derived);
    EXPECT_EQ(g->GetComponent<Base>(), static_cast<Base*>(derived));
    EXPECT_EQ(g->GetComponent<Interface>(), static_cast<Interface*>(withInterface));
    EXPECT_EQ(g->GetComponent<Sealed>(), sealed);
    EXPECT_EQ(g->GetComponent<Component>(), other);
  }
  GameObject* h = GameObject::Create("h");
  h->AddComponent<Other>();
  EXPECT_EQ(h->GetComponent<Base>(), nullptr);
  EXPECT_EQ(h->GetComponent<Interface>(), nullptr);
  EXPECT_EQ(h->GetComponent<Sealed>(), nullptr);

  Destroy(derived);
  EXPECT_EQ(g->GetComponent<Base>(), nullptr);
  auto* second = g->AddComponent<Derived>();
  EXPECT_EQ(g->GetComponent<Base>(), static_cast<Base*>(second));
}

}  // namespace
