// The rigid-body world: contacts delivered after the step with their points, sensors, a force
// over one step, repeatable paths, and nothing left over after a scene load.
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/loop/Time.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "tests/support/TestEnvironment.h"

using namespace engine;

namespace {

// Keeps a copy of each contact it receives, with solid contacts and sensors in separate lists so
// that each can be counted alone.
struct Recorder : Component, ContactReceiver2D {
  std::vector<Collision2D> solids, sensors;
  std::vector<bool> duringStep;
  void OnCollisionEnter2D(const Collision2D& c) override {
    solids.push_back(c);
    // Box2D keeps the world locked while it steps, and bodies cannot be created or destroyed then.
    // One flag is stored per solid contact, at the same index.
    duringStep.push_back(PhysicsWorld2D::Get().world().IsLocked());
  }
  void OnSensorEnter2D(const Collision2D& c) override { sensors.push_back(c); }
};

class PhysicsWorldTest : public test_support::FreshEngineTest {
 protected:
  PhysicsWorldTest() : FreshEngineTest({.area = "physics"}) {}
  // Also called directly by the path test to get a new world between its two runs, so it must work
  // more than once within a test.
  void SetUp() override {
    FreshEngineTest::SetUp();
    PhysicsWorld2D::Install();
    // The scene's function builds nothing, so loading it gives every test an empty start and,
    // later on, a way to clear the bodies.
    SceneManager::Register("PhysicsEmpty", [] {});
    SceneManager::LoadSceneNow("PhysicsEmpty");
  }

  // Two units high and centred at y = -1, so its top lies at y = 0, the height the tests measure
  // from.
  static GameObject* Ground() {
    GameObject* g = GameObject::Create("Ground");
    g->transform().SetPosition({0, -1, 0});
    auto* b = g->AddComponent<PhysicsBody2D>();
    b->type = PhysicsBody2D::Type::Static;
    b->AddBox({40, 2});
    return g;
  }
  // The radius is 0.25, so a ball at rest on the ground has its centre at y = 0.25.
  static GameObject* Ball(Vec3 at) {
    GameObject* g = GameObject::Create("Ball");
    g->transform().SetPosition(at);
    g->AddComponent<PhysicsBody2D>()->AddCircle(0.25f);
    return g;
  }
};

TEST_F(PhysicsWorldTest, AFallingBallTouchesTheGroundOnceAtItsTop) {
  GameObject* ground = Ground();
  auto* groundRec = ground->AddComponent<Recorder>();
  GameObject* ball = Ball({2, 2, 0});
  auto* rec = ball->AddComponent<Recorder>();
  Engine::RunFrames(120);
  // An assert, not an expect, because the lines below index the first contact.
  ASSERT_EQ(rec->solids.size(), 1u);
  ASSERT_EQ(groundRec->solids.size(), 1u);
  EXPECT_FALSE(rec->duringStep[0])
      << "delivered after the world step, with the world open to changes";
  EXPECT_EQ(rec->solids[0].other->gameObject(), ground);
  EXPECT_NEAR(rec->solids[0].point.y, 0, 0.05f);
  EXPECT_NEAR(rec->solids[0].point.x, 2, 0.05f);
  // Each side gets the normal pointing from itself to the other, so the ball sees about -1 in y
  // and the ground about +1.
  EXPECT_LT(rec->solids[0].normal.y, -0.9f) << "normal points from the ball to the ground";
  EXPECT_GT(groundRec->solids[0].normal.y, 0.9f);
  EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.03f) << "the transform follows the body";
}

TEST_F(PhysicsWorldTest, SensorsReportEntryWithoutStoppingTheBody) {
  Ground();
  GameObject* zone = GameObject::Create("Zone");
  zone->transform().SetPosition({0, 1, 0});
  auto* zb = zone->AddComponent<PhysicsBody2D>();
  zb->type = PhysicsBody2D::Type::Static;
  // The last argument makes the box a sensor. It spans y from 0.5 to 1.5, across the path of a
  // ball falling from 3.
  zb->AddBox({2, 1}, {}, true);
  auto* zoneRec = zone->AddComponent<Recorder>();
  GameObject* ball = Ball({0, 3, 0});
  auto* rec = ball->AddComponent<Recorder>();
  Engine::RunFrames(120);
  // Both sides of the overlap are told, and once each, though the ball stays inside for several
  // frames.
  EXPECT_EQ(zoneRec->sensors.size(), 1u);
  EXPECT_EQ(rec->sensors.size(), 1u);
  EXPECT_TRUE(rec->sensors[0].sensor);
  EXPECT_EQ(rec->solids.size(), 1u) << "only the ground stops it";
}

TEST_F(PhysicsWorldTest, AForceActsForOneStepOnly) {
  GameObject* ball = Ball({0, 0, 0});
  auto* b = ball->GetComponent<PhysicsBody2D>();
  // Without gravity the force is the only thing that can change the velocity.
  b->gravityScale = 0;
  Engine::RunFrames(2);
  const float m = b->mass();
  // The expected velocity divides by this mass, so it must be above zero.
  ASSERT_GT(m, 0);
  b->AddForce({100, 0});
  // A frame is shorter than a fixed step and may hold none, so the loop runs frames until the step
  // count moves.
  const int before = PhysicsWorld2D::Get().steps();
  while (PhysicsWorld2D::Get().steps() == before) Engine::RunFrames(1);
  // Velocity gained is force * step / mass: 100 * 0.02 = 2, divided by the mass.
  EXPECT_NEAR(b->velocity().x, 100 * 0.02f / m, 1e-3f);
  Engine::RunFrames(30);
  EXPECT_NEAR(b->velocity().x, 100 * 0.02f / m, 1e-3f) << "no force after that step";
}

TEST_F(PhysicsWorldTest, TheSamePushGivesTheSamePath) {
  auto run = [&] {
    // Builds everything anew, so the second run starts from the same state as the first.
    SetUp();
    Ground();
    GameObject* ball = Ball({0, 0.3f, 0});
    for (int i = 0; i < 3; ++i) {
      GameObject* box = GameObject::Create("Box");
      // Boxes 0.5 wide at x = 6, 6.6 and 7.2 leave gaps of 0.1, and a height of 0.6 centred at 0.3
      // puts them right on the ground.
      box->transform().SetPosition({6.0f + 0.6f * i, 0.3f, 0});
      box->AddComponent<PhysicsBody2D>()->AddBox({0.5f, 0.6f});
    }
    Engine::RunFrames(5);
    ball->GetComponent<PhysicsBody2D>()->AddForce({120, 60});
    std::vector<Vec3> path;
    for (int f = 0; f < 240; ++f) {
      Engine::RunFrames(1);
      path.push_back(ball->transform().position());
    }
    return path;
  };
  const auto a = run();
  const auto b = run();
  ASSERT_EQ(a.size(), b.size());
  // Compared with no tolerance, since a small difference in a chain of contacts grows from frame
  // to frame. The assert stops at the first frame that differs.
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "frame " << i;
}

TEST_F(PhysicsWorldTest, MovedAndDestroyedBodiesAndSceneLoads) {
  GameObject* ground = Ground();
  GameObject* ball = Ball({0, 3, 0});
  auto* rec = ball->AddComponent<Recorder>();
  Engine::RunFrames(5);
  // Carried where game code put it, at rest.
  ball->transform().SetPosition({10, 5, 0});
  Engine::RunFrames(1);
  // The new position must carry over to the body; if it did not, the next step would write the old
  // place back.
  EXPECT_NEAR(ball->transform().position().x, 10, 1e-3f);
  // A destroyed ground delivers nothing and leaves the world.
  Destroy(ground);
  // The ball was still above the ground when the ground went, so an empty list shows that no
  // contact was delivered on the way down.
  Engine::RunFrames(200);
  EXPECT_TRUE(rec->solids.empty());
  EXPECT_LT(ball->transform().position().y, 0) << "it fell through where the ground was";
  SceneManager::LoadSceneNow("PhysicsEmpty");
  Engine::RunFrames(2);
  // The ball was never destroyed by hand, so it is the scene load that has to remove its body.
  EXPECT_EQ(PhysicsWorld2D::Get().BodyCount(), 0u);
}

}  // namespace
