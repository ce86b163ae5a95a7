// Trigger contacts: enter and exit on overlap, enable, disable, move, deactivate and destroy.

#include "EngineFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/loop/Time.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <random>

using namespace engine;

namespace {
// Writes down each trigger callback with the other object's name in the order received, so
// comparing the log checks the kind, the partner, the order and the absence of repeats.
struct Touches : Component {
  std::vector<std::string> log;
  void OnTriggerEnter2D(Collider2D& o) override { log.push_back("enter " + o.gameObject()->name); }
  void OnTriggerExit2D(Collider2D& o) override { log.push_back("exit " + o.gameObject()->name); }
};

// Plain pointers to objects held by the engine's world. A set is good only until the next
// Engine::Reset, so each case makes its own.
struct Scene {
  GameObject* player;
  GameObject* rock;
  Touches* p;
  Touches* r;
  BoxCollider2D* rockBox;
};

// Only the player gets a Rigidbody2D. In x it spans -0.5 to 0.5 and the rock rockX - 0.5 to rockX
// + 0.5, so 0.5 starts them overlapping (rock from 0 to 1) and 5 starts them apart (4.5 to 5.5).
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
    // Contacts change in fixed steps and a single frame may pass without one, so a change gets two
    // frames to show.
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
      // Enter, exit, enter: a repeated callback would raise the count.
      EXPECT_EQ(s.p->log.size(), 3u);
    }
  }
}

TEST_F(ContactTest, DestroyedOtherSendsExit) {
  Scene s = Make(0.5f);
  Engine::RunFrames(2);
  // From here only the player's log is read, not the rock's pointers. The exit callback still
  // reads the rock's name, so the object must last until the exit is sent.
  Destroy(s.rock);
  Engine::RunFrames(2);
  EXPECT_EQ(s.p->log, (std::vector<std::string>{"enter rock", "exit rock"}));
  EXPECT_EQ(Physics2D::Get().ContactCount(), 0u);
}

// Neither object has a Rigidbody2D, and a contact needs one on at least one side. Both boxes stay
// where they were created, on top of each other, so distance is not what keeps the log empty.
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
  // The box's nearest corner is at (0.4, 0.4), about 0.57 from the ball's centre and beyond its
  // 0.5 radius. At 0.6 the corner comes to (0.1, 0.1), about 0.14 away, and they touch.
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
  // The overlap made during the pause is found once time runs again, and gives a single enter.
  Time::timeScale = 1;
  Engine::RunFrames(2);
  EXPECT_EQ(s.p->log.size(), 1u);
}

// A crowd of boxes and circles of many sizes, some on moving bodies (one body with two colliders,
// one collider on a child of its body), shuffled about, switched off and on between frames: after
// every fixed step the contact list holds exactly the pairs a check of every pair finds.
TEST_F(ContactTest, ContactsMatchACheckOfEveryPairAsACrowdMoves) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> place(-12.0f, 12.0f), size(0.2f, 6.0f), step(-1.5f, 1.5f);
  std::vector<Collider2D*> colliders;
  std::vector<GameObject*> movers;
  auto addBox = [&](GameObject* g, float w, float h) {
    colliders.push_back(g->AddComponent<BoxCollider2D>(Vec2{w, h}));
  };
  for (int i = 0; i < 4; ++i) {
    auto* body = GameObject::Create("body" + std::to_string(i));
    body->AddComponent<Rigidbody2D>();
    body->transform().localPosition = {place(rng), place(rng) * 0.3f, 0};
    if (i == 3)
      colliders.push_back(body->AddComponent<CircleCollider2D>(1.0f));
    else
      addBox(body, size(rng), size(rng));
    if (i == 0) addBox(body, 2.0f, 0.5f);  // a second collider of the same body
    // The hand has a collider but no Rigidbody2D of its own, so it counts as part of body1. It is
    // left out of movers because it follows its parent.
    if (i == 1) {
      auto* hand = GameObject::Create("hand", body);
      hand->transform().localPosition = {1.5f, 0, 0};
      addBox(hand, 1.0f, 1.0f);
    }
    movers.push_back(body);
  }
  for (int i = 0; i < 40; ++i) {
    auto* g = GameObject::Create("thing" + std::to_string(i));
    g->transform().localPosition = {place(rng), place(rng) * 0.3f, 0};
    // Multiples of 5 become circles first, so the boxes 20 wide are things 7, 14, 21 and 28.
    if (i % 5 == 0)
      colliders.push_back(g->AddComponent<CircleCollider2D>(size(rng) * 0.5f));
    else
      addBox(g, i % 7 == 0 ? 20.0f : size(rng), size(rng));  // now and then a very wide one
    movers.push_back(g);
  }
  auto inPlay = [](Collider2D* c) {
    return c->enabled() && c->gameObject()->activeInHierarchy();
  };
  auto body = [](Collider2D* c) -> Rigidbody2D* { return c->attachedRigidbody(); };
  int checked = 0, touching = 0;
  for (int frame = 0; frame < 240; ++frame) {
    for (GameObject* g : movers) {
      Vec3& p = g->transform().localPosition;
      p.x = std::clamp(p.x + step(rng), -14.0f, 14.0f);
      p.y = std::clamp(p.y + step(rng) * 0.3f, -4.0f, 4.0f);
    }
    Collider2D* flip = colliders[rng() % colliders.size()];
    flip->SetEnabled(!flip->enabled());
    // Movers 0 to 3 are the bodies, so only the 40 things are ever hidden; a body's colliders go
    // out of play only through the flip above.
    GameObject* hide = movers[4 + rng() % 40];
    hide->SetActive(!hide->activeSelf());
    const float fixedBefore = Time::fixedTime;
    Engine::Step();
    // Without a fixed step the contact list still describes earlier positions, so comparing it now
    // would fail wrongly. The moves and switches made so far are checked after the next step.
    if (Time::fixedTime == fixedBefore) continue;
    for (size_t i = 0; i < colliders.size(); ++i)
      for (size_t j = i + 1; j < colliders.size(); ++j) {
        Collider2D* a = colliders[i];
        Collider2D* b = colliders[j];
        // Two colliders without a body never touch, nor do two of the same body, such as body1's
        // box and its hand.
        const bool expected = inPlay(a) && inPlay(b) && (body(a) || body(b)) &&
                              body(a) != body(b) && a->Overlaps(*b);
        ASSERT_EQ(Physics2D::Get().Touching(a, b), expected)
            << "frame " << frame << ": " << a->gameObject()->name << " and "
            << b->gameObject()->name;
        ++checked;
        touching += expected;
      }
  }
  EXPECT_GT(touching, 200);  // the crowd does meet
  // There are 46 colliders and so 1035 pairs a step; passing 100000 takes at least 97 checked
  // steps of the 240 frames, which shows the loop did not skip most of its work.
  EXPECT_GT(checked, 100000);
}
