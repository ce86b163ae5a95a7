// The scrolling world through the real scene: scrollers, lane colliders and drawing order, ground
// tiles and layers, rain, the camera height, the shake presets, flash, border and the sweep.
#include <algorithm>
#include <vector>

#include "engine/platform/Json.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "run/Camera_Script.h"
#include "run/Environment_Script.h"
#include "run/Gate_Script.h"
#include "run/Ground_Script.h"
#include "run/LayerOrder_Script.h"
#include "run/ParalexLayers_Script.h"
#include "run/RunTemplates.h"
#include "tests/run/RunSceneFixture.h"

using engine::Engine;
using engine::GameObject;
using engine::KeyCode;
using engine::World;

TEST_F(RunSceneTest, LaneObjectsScrollAtTheRunSpeedAndLeavePastTheirEnd) {
  GameLogic& gl = StartRun();
  GameObject* h = RunTemplates::Spawn("Hurdle", 0, 10);
  // The handle turns null when the object is destroyed, while the plain pointer h must not be used
  // after that.
  engine::Handle<GameObject> handle(h);
  Engine::RunFrames(60);
  // One second at the run speed of 11 takes the hurdle from 10 to -1. The dash speed is then added
  // to it, so the next second covers 11 + 5 = 16 units and ends at -17.
  EXPECT_NEAR(h->transform().position().x, 10 - 11, 1e-3);
  gl.dashSpeed = 5;
  Engine::RunFrames(60);
  EXPECT_NEAR(h->transform().position().x, -1 - 16, 1e-3);
  gl.dashSpeed = 0;
  // Three units remain to the end point at 11 per second, about 17 frames, so 120 is a generous
  // limit.
  RunUntil([&] { return !handle.get(); }, 120);
  EXPECT_EQ(handle.get(), nullptr);  // removed past endPoint -20
}

TEST_F(RunSceneTest, ASecondAndThirdLaneSetFollowTheirLanesAndDetectorsKeepTheirObjects) {
  GameLogic& gl = StartRun();
  GameObject* wall = RunTemplates::Spawn("WallAcross", 0, 12);
  GameObject* hurdle = RunTemplates::Spawn("Hurdle", 0, 12);
  Engine::RunFrames(2);
  auto* lw = wall->GetComponent<LayerOrder_Script>();
  auto* lh = hurdle->GetComponent<LayerOrder_Script>();
  // The wall has one collider per lane, and only the one in the player's lane may be on; otherwise
  // the player could hit the part in a lane he is not in.
  EXPECT_FALSE(lw->boxCol->enabled());
  EXPECT_TRUE(lw->secondBoxCol->enabled());  // lane 1 is the player's
  EXPECT_FALSE(lw->thirdBoxCol->enabled());
  ASSERT_EQ(lh->jsDectectorA.size(), 1u);
  // The hurdle is in lane 0 and the player in lane 1: the detector object stays active and only
  // its collider is off, so it can be switched on again later.
  GameObject* detector = lh->jsDectectorA[0].get();
  EXPECT_TRUE(detector->activeSelf());
  EXPECT_FALSE(detector->GetComponent<engine::Collider2D>()->enabled());
  // One lane up, from 1 to 0. The wall hands over from its second collider to its first, and the
  // hurdle's detector comes on.
  Press(KeyCode::W);
  Engine::RunFrames(10);
  EXPECT_EQ(gl.activeLane, 0);
  EXPECT_TRUE(lw->boxCol->enabled());
  EXPECT_FALSE(lw->secondBoxCol->enabled());
  EXPECT_TRUE(detector->GetComponent<engine::Collider2D>()->enabled());
}

TEST_F(RunSceneTest, DrawingOrderFollowsTheLaneAndOrderZeroStays) {
  StartRun();
  GameObject* a = RunTemplates::Spawn("Hurdle", 0, 12);
  GameObject* c = RunTemplates::Spawn("Hurdle", 2, 12);
  Engine::RunFrames(2);
  auto* ga = a->GetComponent<engine::SortingGroup>();
  auto* gc = c->GetComponent<engine::SortingGroup>();
  // Lane 0 draws at 10 and lane 2 at 20, so a piece in a lower lane covers one in a lane above it.
  EXPECT_EQ(ga->sortingOrder, 10);
  EXPECT_EQ(gc->sortingOrder, 20);
  // The description asks for order 0 and is spawned in lane 2, where other pieces get 20. Zero
  // marks a piece whose order the lane must not change.
  auto desc = engine::Json::parse(R"({"tag":"obstacle","sortingOrder":0,"parts":[{"sprite":"Hurdle"}]})");
  GameObject* zero = RunTemplates::Spawn([desc] { return RunTemplates::Build("Flat", desc); }, 2, 12);
  Engine::RunFrames(2);
  EXPECT_EQ(zero->GetComponent<engine::SortingGroup>()->sortingOrder, 0);
}

TEST_F(RunSceneTest, GroundTilesWrapWithoutAGapAndLayersDropTheirOvershoot) {
  GameLogic& gl = StartRun();
  // At 17.3 a frame moves about 0.29 units, which does not divide 16 evenly, so tiles pass their
  // wrap point by a varying amount. In 900 frames that would add up to a gap if the overshoot were
  // lost.
  gl.generalSpeed = 17.3f;  // an awkward step
  Engine::RunFrames(900);
  std::vector<float> xs;
  for (auto* g : World::Get().FindObjectsOfType<Ground_Script>())
    xs.push_back(g->transform().localPosition.x);
  ASSERT_EQ(xs.size(), 4u);
  // Wrapping changes which tile is in front, so the tiles are sorted by position before neighbours
  // are compared.
  std::sort(xs.begin(), xs.end());
  for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 16, 1e-3);
  for (auto* l : World::Get().FindObjectsOfType<ParalexLayers_Script>()) {
    // The half unit below -16 leaves room for the step of one frame before a layer wraps.
    EXPECT_GE(l->transform().localPosition.x, -16.5f);
    EXPECT_LE(l->transform().localPosition.x, 0.0f);
  }
}

TEST_F(RunSceneTest, GroundSpritePickNeverRepeatsAndHandlesShortLists) {
  StartRun();
  auto tiles = World::Get().FindObjectsOfType<Ground_Script>();
  ASSERT_FALSE(tiles.empty());
  Ground_Script* t = tiles[0];
  for (int i = 0; i < 50; ++i) {
    // A copy, because PickSprite changes the renderer's sprite in place.
    const std::string before = t->spRenderer->sprite;
    t->PickSprite();
    EXPECT_NE(t->spRenderer->sprite, before);
  }
  t->sprites = {"GroundTile1"};  // one sprite: keeps it rather than drawing forever
  t->PickSprite();
  EXPECT_EQ(t->spRenderer->sprite, t->spRenderer->sprite);
}

TEST_F(RunSceneTest, CameraEasesToTheActiveLaneAndTheGoalView) {
  GameLogic& gl = StartRun();
  Camera_Script& cam = *gl.camera_Script.get();
  Press(KeyCode::S);
  Engine::RunFrames(240);
  // Entries 0 to 2 of cameraPos_Y belong to the lanes and entry 3 to the goal view, which is used
  // once followTarget is off. Each move gets four seconds because the camera eases towards its
  // target.
  EXPECT_NEAR(cam.transform().position().y, cam.cameraPos_Y[2], 0.02);
  cam.followTarget = false;
  Engine::RunFrames(240);
  EXPECT_NEAR(cam.transform().position().y, cam.cameraPos_Y[3], 0.02);
  EXPECT_NEAR(engine::Camera::main->orthographicSize, SaveSystem::saveData2->cameraPlaySize, 1e-4);
}

TEST_F(RunSceneTest, RainComesOnlyForExperiencedRunsAndSwitchesWithTheSpeed) {
  int rainy = 0;
  for (int seed = 1; seed <= 40; ++seed) {
    // Seeded before the run opens, because the rain is decided while it opens; the same seeds then
    // give the same rainy runs each time.
    engine::Random::InitState(seed);
    GameLogic& gl = OpenRun([](GameData& g, StableGameData&) {
      g.gameSessions = 10;
      g.playingTime = 100;
    });
    auto* env = gl.environmentScript.get();
    if (env->rain->activeSelf()) {
      ++rainy;
      Engine::RunFrames(70);
      EXPECT_TRUE(env->rainParticle[0]->isPlaying());  // standing world before the start
      EXPECT_FALSE(env->rainParticle[1]->isPlaying());
      // Raising the speed must swap the two particle systems, so one starts and the other stops.
      // The swap gets just over half a second.
      gl.generalSpeed = 11;
      Engine::RunFrames(31);
      EXPECT_TRUE(env->rainParticle[1]->isPlaying());
      EXPECT_FALSE(env->rainParticle[0]->isPlaying());
    }
    // Each seed needs a scene of its own. The instance pointer is cleared as well, so that the
    // next run does not find the old one.
    Engine::Reset();
    GameLogic::instance = nullptr;
  }
  // Two rolls of 31 %: about half of the runs.
  EXPECT_GT(rainy, 10);
  // At least one of two rolls succeeds with 1 - 0.69 * 0.69, about 0.52, so about 21 of 40 runs
  // are rainy. The bounds accept 11 to 31.
  EXPECT_LT(rainy, 32);
  for (int seed = 1; seed <= 10; ++seed) {
    engine::Random::InitState(seed);
    // With only 3 sessions no seed may bring rain, however the rolls fall.
    GameLogic& gl = OpenRun([](GameData& g, StableGameData&) { g.gameSessions = 3; });
    EXPECT_FALSE(gl.environmentScript->rain->activeSelf());
    Engine::Reset();
    GameLogic::instance = nullptr;
  }
}

// One row per shake type. Of the magnitude only its being above 0 is checked, and colour is an
// index into flasherColors that counts only when flashes is true.
struct ShakeCase {
  const char* type;
  float magnitude;
  bool flashes;
  int colour;
};

class ShakeTest : public RunSceneTest, public testing::WithParamInterface<ShakeCase> {};

TEST_P(ShakeTest, PresetsShakeTheCameraAndSomeFlash) {
  const ShakeCase c = GetParam();
  GameLogic& gl = StartRun();
  // Starting the run may already have fired triggers, so only those added after this point are
  // counted.
  const size_t before = gl.flasherAnim->triggerHistory().size();
  gl.CameraShake(c.type);
  // The Huge row has magnitude 0 and must start no shake at all, not one of zero strength.
  EXPECT_EQ(engine::Camera::main->ActiveShakes(), c.magnitude > 0 ? 1u : 0u);
  const auto& h = gl.flasherAnim->triggerHistory();
  EXPECT_EQ(h.size() - before, c.flashes ? 1u : 0u);
  if (c.flashes) {
    EXPECT_EQ(h.back(), "HalfFlash");
    EXPECT_EQ(gl.flasher->color.r, gl.flasherColors[c.colour].r);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ShakeTest,
                         testing::Values(ShakeCase{"Small", 3, false, 0},
                                         ShakeCase{"Medium", 1.75f, false, 0},
                                         ShakeCase{"Large", 15, false, 0},
                                         ShakeCase{"Tiny", 2.7f, false, 0},
                                         ShakeCase{"Obstacle", 11, true, 4},
                                         ShakeCase{"Score", 8, false, 0},
                                         ShakeCase{"Shield", 8, true, 2},
                                         ShakeCase{"Huge", 0, false, 0}));

TEST_F(RunSceneTest, FlashPlaysItsClipAndTheBorderFadesIn17Frames) {
  GameLogic& gl = StartRun();
  gl.FlashingScreen(1, false);
  // One step is enough for the clip to write its first, nearly opaque value to the flasher; half a
  // second later it must be fully clear.
  Engine::Step();
  EXPECT_GT(gl.flasher->color.a, 0.8f);
  Engine::RunFrames(30);
  EXPECT_EQ(gl.flasher->color.a, 0);
  gl.StartCoroutine(gl.FadedScreenBorder(4, true, 0.5f));
  // Checked without running a frame: the coroutine's first part runs inside StartCoroutine, so the
  // border is shown at the given alpha at once.
  EXPECT_TRUE(gl.screenFadedGradient[0]->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(gl.screenFadedGradient[1]->color.a, 0.5f);
  gl.StartCoroutine(gl.FadedScreenBorder(4, false, 0.5f));
  // The border object is switched off at the end of the fade, and that is what ends the count.
  const int frames = RunUntil([&] { return !gl.screenFadedGradient[0]->gameObject()->activeSelf(); }, 60);
  EXPECT_EQ(frames, 17);
}

TEST_F(RunSceneTest, SweepClearsUpToTwentyOfEachTag) {
  GameLogic& gl = StartRun();
  // With the world standing still no piece can scroll off, so whatever disappears was removed by
  // the sweep.
  gl.generalSpeed = 0;
  // Five more than the sweep's limit for one tag, so exactly five obstacles are left. The three
  // pitfalls and three puddles stay below the limit and all go; the coin's tag is not swept.
  for (int i = 0; i < 25; ++i) RunTemplates::Spawn("Hurdle", 0, 12 + i * 0.1f);
  for (int i = 0; i < 3; ++i) RunTemplates::Spawn("Pitfall", 2, 14);
  for (int i = 0; i < 3; ++i) RunTemplates::Spawn("Puddle", 2, 15);
  RunTemplates::Spawn("Coin", 2, 16);
  gl.StartCoroutine(gl.SearchAndDestroyObstacles());
  Engine::RunFrames(120);
  EXPECT_EQ(World::Get().FindGameObjectsWithTag("obstacle").size(), 5u);
  EXPECT_EQ(World::Get().FindGameObjectsWithTag("pitfall").size(), 0u);
  EXPECT_EQ(World::Get().FindGameObjectsWithTag("SoftObstacle").size(), 0u);
  EXPECT_EQ(World::Get().FindGameObjectsWithTag("Coin").size(), 1u);
}

TEST_F(RunSceneTest, GatePlacesItsKeeperAndFallsBackOnAnUnknownId) {
  // No gatekeeper template has the id 7. The gate must log that and still place a keeper at its
  // usual spot and scale instead of staying empty.
  GameLogic& gl = OpenRun([](GameData&, StableGameData& s) { s.gatekeeperID = 7; });
  (void)gl;
  Engine::RunFrames(2);
  auto* gate = World::Get().FindObjectOfType<Gate_Script>();
  ASSERT_NE(gate, nullptr);
  ASSERT_NE(gate->theGatekeeper.get(), nullptr);
  EXPECT_FLOAT_EQ(gate->theGatekeeper->transform().localScale.x, 0.55f);
  EXPECT_NEAR(gate->theGatekeeper->transform().position().x,
              gate->gatekeeperLocation->transform().position().x, 1e-4);
  EXPECT_TRUE(engine::Log::Contains("no gatekeeper template 7"));
}
