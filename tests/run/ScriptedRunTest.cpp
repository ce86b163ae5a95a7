// A whole ball phase played headless through the real scene: the ball is picked up on the track,
// carried to the goal, the bar is watched and pressed inside its target, and the goal counts.
// The bar is drawn on the software surface and checked in the screenshot.
#include <cstdlib>

#include "BallSceneFixture.h"
#include "engine/backends/Backends.h"
#include "engine/backends/SoftwareSurface.h"
#include "engine/platform/Files.h"
#include "engine/platform/Png.h"
#include "run/RunTemplates.h"
#include "tests/support/LookedAtSurface.h"

using namespace engine;

namespace {

// Pixels of the frame near the bar's target that carry the target's green.
int TargetGreenPixels(const ImageRGBA& img, int cx, int cy, int halfW, int halfH) {
  int n = 0;
  for (int y = std::max(0, cy - halfH); y < std::min(img.height, cy + halfH); ++y)
    for (int x = std::max(0, cx - halfW); x < std::min(img.width, cx + halfW); ++x) {
      const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
      n += p[1] > 150 && p[0] < 140 && p[2] < 140;
    }
  return n;
}

}  // namespace

TEST_F(BallSceneTest, ScriptedRunPicksUpTheBallReachesTheGoalAndScores) {
  GameLogic& gl = StartRun([](GameData& g, StableGameData&) { g.testMode = true; });
  ActivateMission(0, 0, 3);
  Penalty_Script& p = Pen();

  // The ball lies on the track ahead of the player.
  ASSERT_NE(RunTemplates::Spawn("BallPickup", gl.activeLane, -2), nullptr);
  ASSERT_GT(RunUntil([&] { return gl.hasTheBall; }, 120), 0);
  EXPECT_EQ(p.distance, 60);  // test mode: the short approach

  // Run the approach out and on to the penalty area.
  ASSERT_GT(RunUntil([&] { return !p.activated; }, 60 * 10), 0);
  ASSERT_TRUE(ToTheBar());

  // Watch the handle and press the moment it is inside the target; draw that frame.
  test_support::LookedAtSurface surface(1280, 592);
  Engine::SetRenderer(&surface);
  GameObject* h = p.handle->gameObject();
  ASSERT_GT(RunUntil([&] {
              const float x = h->transform().localPosition.x;
              return x > p.greenArea.x + 10 && x < p.greenArea.y - 10;
            },
            60 * 4),
            0);
  const std::string shot = (dir / "ball-bar.png").string();
  ASSERT_TRUE(SaveScreenshot(&surface, shot));
  if (const char* keep = std::getenv("VELKARA_BALL_SHOT"))
    std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
  Engine::SetRenderer(nullptr);
  Press(KeyCode::Space);
  EXPECT_TRUE(p.shootResult);
  EXPECT_EQ(gl.goals, 1);

  // The screenshot shows the bar with its green target where the target is.
  auto bytes = ReadWholeFile(shot, 16u << 20);
  ASSERT_TRUE(bytes);
  auto png = DecodePng(*bytes);
  ASSERT_TRUE(png);
  const Vec3 bar = p.shootingBar->transform().localPosition;
  const int cx = static_cast<int>(640 + bar.x + p.triggers[0]->transform().localPosition.x);
  const int cy = static_cast<int>(296 - bar.y);
  EXPECT_GT(TargetGreenPixels(*png, cx, cy, 45, 20), 500);
  const int elsewhere = static_cast<int>(640 + bar.x + (p.triggers[0]->transform().localPosition.x > 0 ? -200 : 200));
  EXPECT_LT(TargetGreenPixels(*png, elsewhere, cy, 30, 20), 50);

  // The shot at the shoot point is a goal, and the run goes on with the ball phase over.
  ASSERT_GT(RunUntil([&] { return gl.keyId == "none"; }, 60 * 10), 0);
  ASSERT_GT(RunUntil([&] { return gl.goalsText->text() == "1"; }, 60 * 4), 0);
  EXPECT_EQ(SaveSystem::saveData2->firstInt[0], 1);
  ASSERT_GT(RunUntil([&] { return gl.speedIncreaseAllowed; }, 60 * 20), 0);
  EXPECT_FALSE(gl.hasTheBall);
  EXPECT_EQ(gl.gameState, GameState::Playing);
}

// Two minutes of play with the spawner on, lanes changed now and then and the bar pressed when
// the handle is in the target: balls and rivals come and go, one ball at a time.
TEST_F(BallSceneTest, LongRunWithTheSpawnerKeepsOneBallAtATime) {
  GameLogic& gl = StartRun([](GameData&, StableGameData& s) {
    s.keyItemSpawnTime = 3;
    s.keyItemAppearChance = 100;
  });
  gl.health = 1000;
  gl.obsSpawnerScript->SetEnabled(true);
  int ballPhases = 0, thefts = 0;
  bool had = false, stolen = false;
  for (int f = 0; f < 60 * 120; ++f) {
    Penalty_Script& p = Pen();
    const float hx = p.handle->gameObject()->transform().localPosition.x;
    if (p.shootingBarActive && !p.tackle && hx > p.greenArea.x + 8 && hx < p.greenArea.y - 8)
      Press(KeyCode::Space);
    else if (f % 200 == 0)
      Press(f % 400 ? KeyCode::W : KeyCode::S);
    Engine::Step();
    ASSERT_FALSE(gl.hasTheBall && gl.rivalHasTheBall) << "frame " << f;
    ballPhases += gl.hasTheBall && !had;
    thefts += gl.rivalHasTheBall && !stolen;
    had = gl.hasTheBall;
    stolen = gl.rivalHasTheBall;
    if (gl.gameOver) break;
  }
  EXPECT_GT(ballPhases, 1);
  EXPECT_GT(thefts, 0);
}
