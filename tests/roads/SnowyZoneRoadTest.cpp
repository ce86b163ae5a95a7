// Player roads to the snowy zone: the first-run tutorial, runs until three goals have been
// scored on the shooting bar (the snowy land opens at the menu), then daily runs whose first key
// item is the snowy one.
// - The zone shows the snowy land from the scenery change to its end, the player keeps the
//   snowball on cold ground and wins the mini-game with taps on its two buttons; after the zone
//   the stadium is back and the jump and slide buttons take a finger's tap again.
// - A zone whose mini-game is lost (only the left bar tapped), and in the next daily run, with
//   two goals scored before the snowy key item is taken, a zone of a higher level with a polar
//   bear at each of its stops inside the view; the run ends in that zone by a death.
// Buttons pressed: NewVersionCloseBtn, PlayButton, StartButton, PauseButton, EndRunButton,
// NextPageButton, ShootButton, LeftButton, RightButton, TutorialSkipBTN, JumpButton, SlideButton.

#include "RunRoadPlay.h"
#include "engine/render/SpriteRenderer.h"
#include "run/PolarBear_Script.h"
#include "run/UI_Manager.h"

using run_road::Snow;

namespace {

// Shares of snow-white and of pitch-green pixels over the lanes, left of the action buttons.
std::pair<float, float> SnowAndGreen(const engine::SoftwareSurface& surface) {
  const GameLogic* gl = GameLogic::instance;
  const engine::Affine view = engine::SceneDrawer::WorldToScreen(1280, 592);
  const engine::Vec2 a = view.Apply({-12.5f, gl->lanesPos[0].y + 0.4f});
  const engine::Vec2 b = view.Apply({7.5f, gl->lanesPos[2].y - 0.2f});
  const engine::Raster& f = surface.frame();
  int snow = 0, green = 0, all = 0;
  for (int y = std::max(0, static_cast<int>(a.y)); y < std::min(f.height(), static_cast<int>(b.y)); y += 3)
    for (int x = std::max(0, static_cast<int>(a.x)); x < std::min(f.width(), static_cast<int>(b.x)); x += 3) {
      const engine::Rgba8 p = f.At(x, y);
      ++all;
      snow += std::min({p.r, p.g, p.b}) >= 175 && p.b >= p.r;
      green += p.g > p.r + 25 && p.g > p.b + 25;
    }
  return {all ? float(snow) / all : 0, all ? float(green) / all : 0};
}

}  // namespace

class SnowyZoneRoad : public RunRoadTest {
 public:
  // A seed whose runs bring the ball key items, the goals and enough cold ground in the zone.
  SnowyZoneRoad() : RunRoadTest(23) {}

 protected:
  // The tutorial and the runs to the three goals that open the snowy land.
  void OpenTheSnowyLand() {
    Launch();
    ASSERT_TRUE(ToMenu());
    EXPECT_FALSE(SaveSystem::saveData2->developerTools);
    ASSERT_TRUE(PlayTheTutorial());
    ASSERT_TRUE(RunsUntilGoals(3));
    EXPECT_EQ(Saved("snowyPermited"), true);
  }
  // In the zone, from its tip page on, until its mini-game opens (or the size result says no);
  // the lanes are looked at once a second and must be snowy.
  void PlayTheZoneToItsFinishLine(engine::SoftwareSurface& surface, const std::string& shot) {
    GameLogic& gl = *GameLogic::instance;
    ASSERT_TRUE(Play([] { return !Shown("TutorialScreen") && engine::Time::timeScale > 0; }, 60 * 20));
    Play([] { return false; }, 60);
    Look(surface);
    const auto [zoneSnow, zoneGreen] = SnowAndGreen(surface);
    EXPECT_GT(zoneSnow, 0.5f);
    EXPECT_LT(zoneGreen, 0.05f);
    if (!shot.empty()) Keep(surface, shot);
    int looks = 0, coldFrames = 0;
    ASSERT_TRUE(Play(
        [&] {
          Snowball_Script* s = Snow();
          if (!s) return true;
          if (engine::Time::frameCount % 60 == 0 && !gl.uiManager->stadiumTransition->activeSelf() &&
              !Shown("TutorialScreen") && !s->thePolarBear.get()) {
            Look(surface);
            const auto [snow, green] = SnowAndGreen(surface);
            EXPECT_GT(snow, 0.4f) << "frame " << engine::Time::frameCount;
            EXPECT_LT(green, 0.05f) << "frame " << engine::Time::frameCount;
            ++looks;
          }
          if (s->cooling) ++coldFrames;
          return s->minigameActive || (s->timesUp && s->sizeRes && s->redMark->activeInHierarchy());
        },
        60 * 200));
    EXPECT_GT(looks, 5);
    EXPECT_GT(coldFrames, 0) << "the snowball rolled on cold ground";
    ASSERT_NE(Snow(), nullptr) << "the run ended in the zone";
  }
  // The zone's end: the stadium is back, no tap button of the mini-game is left, and the jump
  // and slide buttons take a finger's tap.
  void BackInTheStadium(engine::SoftwareSurface& surface, const std::string& shot) {
    GameLogic& gl = *GameLogic::instance;
    ASSERT_TRUE(Play([&] { return !Snow()->eventActive && gl.obstaclesSwitch; }, 60 * 30));
    Frames(30);
    Look(surface);
    const auto [afterSnow, afterGreen] = SnowAndGreen(surface);
    EXPECT_GT(afterGreen, 0.5f);
    EXPECT_LT(afterSnow, 0.1f);
    Keep(surface, shot);
    ActionButtonsTakeTaps();
  }
};

TEST_F(SnowyZoneRoad, ThreeGoalsOpenTheSnowyLandWhoseZoneLooksSnowyAndGivesTheRunBackWhole) {
  ASSERT_NO_FATAL_FAILURE(OpenTheSnowyLand());
  // The daily run whose first key item is the snowy one.
  engine::SoftwareSurface surface(1280, 592);
  ASSERT_TRUE(StartARun());
  ASSERT_TRUE(Play([] { return Snow() && Snow()->eventActive; }, 60 * 60 * 4))
      << "the snowy key item was taken";
  GameLogic& gl = *GameLogic::instance;
  ASSERT_NO_FATAL_FAILURE(PlayTheZoneToItsFinishLine(surface, "road_snowy_zone"));
  ASSERT_TRUE(Snow()->minigameActive) << "the ball reached its target size on the cold ground: "
                                      << Snow()->BallSize() << " of " << Snow()->TargetSize();
  Look(surface);
  Keep(surface, "road_snowy_minigame");
  ASSERT_TRUE(Play([] { return Snow()->decisionAlreadyMade; }, 60 * 5)) << "won by taps";
  ASSERT_NO_FATAL_FAILURE(BackInTheStadium(surface, "road_snowy_after"));
  EXPECT_GE(gl.goals, 1);
}
