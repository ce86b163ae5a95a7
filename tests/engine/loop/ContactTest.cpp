// Trigger contacts: enter and exit on overlap, enable, disable, move, deactivate and destroy.

#include "EngineFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/loop/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {
struct Touches : Component {
  std::vector<std::string> log;
  void OnTriggerEnter2D(Collider2D& o) override { log.push_back("enter " + o.gameObject()->name); }
  void OnTriggerExit2D(Collider2D& o) override { log.push_back("exit " + o.gameObject()->name); }
};

struct Scene {
  GameObject* player;
  GameObject* rock;
  Touches* p;
  Touches* r;
  BoxCollider2D* rockBox;
};

Scene Make(float rockX) {
  Scene s;
  s.player = GameObject::Create("player");
  s.player->AddComponent<Rigidbody2D>();
  s.player->AddComponent<BoxCollider2D>(Vec2{1, 2});
  s.p = s.player->AddComponent<Touches>();
  s.rock = GameObject::Create("rock");
  s.rock->transform().localPosition = {rockX, 0, 0};
  s.rockBox = s.rock->AddComponent<BoxCollider2D>(Vec2{1, 1});
  s.r = s.rock->AddComponent<Touches>();
  return s;
}
}  // namespace

using ContactTest = EngineTest;

TEST_F(ContactTest, EnterAndExitForEachCause) {
  struct Case {
    const char* cause;
    std::function<void(Scene&)> part;
    std::function<void(Scene&)> rejoin;  // null: not applicable
  };
  const Case cases[] = {
      {"move", [](Scene& s) { s.rock->transform().localPosition.x = 5; },
       [](Scene& s) { s.rock->transform().localPosition.x = 0.5f; }},
      {"disable", [](Scene& s) { s.rockBox->SetEnabled(false); },
       [](Scene& s) { s.rockBox->SetEnabled(true); }},
      {"deactivate-other", [](Scene& s) { s.rock->SetActive(false); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    Engine::Reset();
    Scene s = Make(0.5f);
    Engine::RunFrames(2);
    EXPECT_EQ(s.p->log, (std::vector<std::string>{"enter rock"}));
    EXPECT_EQ(s.r->log, (std::vector<std::string>{"enter player"}));
    Engine::RunFrames(5);
    EXPECT_EQ(s.p->log.size(), 1u);  // no repeats while overlapping
    c.part(s);
    Engine::RunFrames(2);
    EXPECT_EQ(s.p->log.back(), "exit rock");
    if (c.rejoin) {
      c.rejoin(s);
      Engine::RunFrames(2);
      EXPECT_EQ(s.p->log.back(), "enter rock");
      EXPECT_EQ(s.p->log.size(), 3u);
    }
  }
}

TEST_F(ContactTest, DestroyedOtherSendsExit) {
  Scene s = Make(0.5f);
  Engine::RunFrames(2);
  Destroy(s.rock);
  Engine::RunFrames(2);
  EXPECT_EQ(s.p->log, (std::vector<std::string>{"enter rock", "exit rock"}));
  EXPECT_EQ(Physics2D::Get().ContactCount(), 0u);
}

TEST_F(ContactTest, StaticCollidersDoNotTouchEachOther) {
  auto* a = GameObject::Create("a");
  a->AddComponent<BoxCollider2D>();
  auto* ta = a->AddComponent<Touches>();
  auto* b = GameObject::Create("b");
  b->AddComponent<BoxCollider2D>();
  Engine::RunFrames(3);
  EXPECT_TRUE(ta->log.empty());
  (void)b;
}

TEST_F(ContactTest, CircleAgainstBoxCorner) {
  auto* ball = GameObject::Create("ball");
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>(0.5f);
  auto* t = ball->AddComponent<Touches>();
  auto* box = GameObject::Create("box");
  box->AddComponent<BoxCollider2D>(Vec2{1, 1});
  // Bounding boxes overlap at the corner, shapes do not.
  box->transform().localPosition = {0.9f, 0.9f, 0};
  Engine::RunFrames(2);
  EXPECT_TRUE(t->log.empty());
  box->transform().localPosition = {0.6f, 0.6f, 0};
  Engine::RunFrames(2);
  EXPECT_EQ(t->log, (std::vector<std::string>{"enter box"}));
}

TEST_F(ContactTest, NoContactWhilePaused) {
  Scene s = Make(5);
  Time::timeScale = 0;
  s.rock->transform().localPosition.x = 0;
  Engine::RunFrames(10);
  EXPECT_TRUE(s.p->log.empty());
  Time::timeScale = 1;
  Engine::RunFrames(2);
  EXPECT_EQ(s.p->log.size(), 1u);
}
