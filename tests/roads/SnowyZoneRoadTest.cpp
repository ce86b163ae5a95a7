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
#include "tests/support/LookedAtSurface.h"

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
  test_support::LookedAtSurface surface(1280, 592);
  ASSERT_TRUE(StartARun());
  ASSERT_TRUE(Play([] { return Snow() && Snow()->eventActive; }, 60 * 60 * 4))
      << "the snowy key item was taken";
  GameLogic& gl = *GameLogic::instance;
  ASSERT_NO_FATAL_FAILURE(PlayTheZoneToItsFinishLine(surface, "snowy-zone"));
  ASSERT_TRUE(Snow()->minigameActive) << "the ball reached its target size on the cold ground: "
                                      << Snow()->BallSize() << " of " << Snow()->TargetSize();
  Look(surface);
  Keep(surface, "snowy-minigame");
  {
    // The mini-game's panel leaves the footballer on his way to the gate in sight.
    engine::GameObject* panel = Find("MinigamePanel");
    ASSERT_NE(panel, nullptr);
    const engine::UIElement::Rect r = panel->GetComponent<engine::UIElement>()->CanvasRect();
    const engine::Affine view = engine::SceneDrawer::WorldToScreen(1280, 592);
    const engine::Vec3 feet = gl.player_Script->transform().position();
    for (const float up : {0.0f, 1.0f, 2.0f}) {
      const engine::Vec2 px = view.Apply({feet.x, feet.y + up});
      EXPECT_FALSE(r.Contains(engine::EventSystem::ScreenToCanvas({px.x, 592 - px.y})))
          << "the panel covers the footballer " << up << " above his feet";
    }
  }
  ASSERT_TRUE(Play([] { return Snow()->decisionAlreadyMade; }, 60 * 5)) << "won by taps";
  ASSERT_NO_FATAL_FAILURE(BackInTheStadium(surface, "snowy-after"));
  EXPECT_GE(gl.goals, 1);
}

TEST_F(SnowyZoneRoad, AMiniGameLostAPolarBearMetAndADeathInTheZoneOfTheNextDailyRun) {
  ASSERT_NO_FATAL_FAILURE(OpenTheSnowyLand());
  test_support::LookedAtSurface surface(1280, 592);

  // The first zone: only the left bar is tapped, so the right one never latches.
  miniGame = MiniGame::LeftOnly;
  ASSERT_TRUE(StartARun());
  ASSERT_TRUE(Play([] { return Snow() && Snow()->eventActive; }, 60 * 60 * 4))
      << "the snowy key item was taken";
  GameLogic* gl = GameLogic::instance;
  const int snowyGoals = Saved("snowyTotalGoals").get<int>();
  ASSERT_NO_FATAL_FAILURE(PlayTheZoneToItsFinishLine(surface, ""));
  ASSERT_TRUE(Snow()->minigameActive) << "the ball reached its target size on the cold ground: "
                                      << Snow()->BallSize() << " of " << Snow()->TargetSize();
  const int goalsBefore = gl->goals;
  ASSERT_TRUE(Play([] { return !Snow()->minigameActive; }, 60 * 30));
  EXPECT_FALSE(Snow()->decisionAlreadyMade) << "one bar alone never wins";
  EXPECT_FALSE(Snow()->minigameResult);
  Look(surface);
  Keep(surface, "snowy-minigame-lost");
  ASSERT_NO_FATAL_FAILURE(BackInTheStadium(surface, "snowy-after-lost"));
  EXPECT_EQ(gl->goals, goalsBefore) << "a lost mini-game is no goal";
  EXPECT_EQ(SaveSystem::saveData->snowyTotalGoals, snowyGoals);
  ASSERT_TRUE(EndTheRunToTheMenu());
  EXPECT_EQ(Saved("snowyIntroduced"), true);

  // The next daily runs: the player keeps out of the snowy key item's way until two goals stand
  // in the run, so the zone it opens has a polar bear.
  miniGame = MiniGame::Win;
  avoidSnowy = [] { return GameLogic::instance && GameLogic::instance->goals < 2; };
  bool zone = false;
  for (int run = 0; run < 4 && !zone; ++run) {
    SCOPED_TRACE(testing::Message() << "run " << run);
    ASSERT_TRUE(StartARun());
    zone = Play([] { return !InScene("MainScene") || (Snow() && Snow()->eventActive); }, 60 * 60 * 8) &&
           InScene("MainScene");
    if (!zone) {
      ASSERT_TRUE(EndTheRunToTheMenu());
    }
  }
  ASSERT_TRUE(zone) << "a zone after two goals";
  gl = GameLogic::instance;
  EXPECT_GE(gl->goals, 2);
  EXPECT_GE(Snow()->difficultyLevel, 2) << "two goals make a zone of level 2 or 3";
  avoidSnowy = [] { return false; };
  chaseCold = false;  // no mini-game wanted here: the safe lanes first

  // Halfway through the zone the bear drives in; at each of its stops it stands in the view.
  std::string why;
  ASSERT_TRUE(Play(
      [&] {
        if (GameLogic* g = GameLogic::instance; g && g->gameOver && why.empty())
          why = "death by " + g->_DeathCause + " at health " + std::to_string(g->health) + ", zone clock " +
                std::to_string(Snow()->runTime) + ", bear due at " + std::to_string(Snow()->bearSpawnTime);
        return !Snow() || Snow()->thePolarBear.get();
      },
      60 * 120) &&
              Snow() && Snow()->thePolarBear.get())
      << "the bear came: " << why;
  Snowball_Script* s = Snow();
  const std::pair<const char*, engine::Vec3> stops[] = {{"snowy-bear-a", s->destinationA},
                                                         {"snowy-bear-b", s->destinationB},
                                                         {"snowy-bear-c", s->destinationC}};
  const engine::Affine view = engine::SceneDrawer::WorldToScreen(1280, 592);
  for (const auto& stop : stops) {
    const char* name = stop.first;
    const engine::Vec3 at = stop.second;
    SCOPED_TRACE(name);
    ASSERT_TRUE(Play(
        [&] {
          engine::GameObject* bear = s->thePolarBear.get();
          return bear && (bear->transform().position() - at).Length() < 1e-3f;
        },
        60 * 20));
    Look(surface);
    Keep(surface, name);
    std::vector<engine::SpriteRenderer*> parts;
    s->thePolarBear->GetComponentsInChildren(parts);
    ASSERT_FALSE(parts.empty());
    for (engine::SpriteRenderer* r : parts) {
      if (!r->gameObject()->activeInHierarchy()) continue;
      const engine::Vec3 c = r->transform().position();
      const engine::Vec2 lo = view.Apply({c.x - r->size.x / 2, c.y + r->size.y / 2});
      const engine::Vec2 hi = view.Apply({c.x + r->size.x / 2, c.y - r->size.y / 2});
      EXPECT_TRUE(lo.x >= 0 && hi.x <= 1280 && lo.y >= 0 && hi.y <= 592)
          << r->gameObject()->name << " out of the view";
    }
  }
  ASSERT_TRUE(Play([&] { PolarBear_Script* b = s->bearScript.get(); return b && b->active; }, 60 * 5));
  EXPECT_TRUE(Logged("Polar bear spawned"));
  EXPECT_TRUE(s->pauseTheTime) << "the zone's clock stands while the bear is there";
  const float clockWithTheBear = s->runTime;

  // A level 1 bear leaves when its time is up; the zone's clock goes on.
  ASSERT_TRUE(Play([&] { return !Snow() || !Snow()->thePolarBear.get(); }, 60 * 60)) << "the bear left";
  ASSERT_NE(Snow(), nullptr) << "the run ended while the bear was there";
  EXPECT_TRUE(Logged("Time To Take Out The Bears: "));
  EXPECT_EQ(Saved("bearLevelsIntroduced")[0], true) << "the first bear is of level 1";
  ASSERT_TRUE(Play([&] { return Snow()->runTime < clockWithTheBear - 1; }, 60 * 5)) << "the clock runs again";
  Look(surface);
  Keep(surface, "snowy-after-bear");

  // The player stops dodging: the hits take the lives, the run ends in the zone (the revive
  // offer runs out), and the results follow.
  dodge = false;
  ASSERT_TRUE(Play([&] { return gl->gameOver; }, 60 * 120)) << "a death in the zone";
  EXPECT_TRUE(Snow() && Snow()->eventActive);
  EXPECT_EQ(run_road::ShownTapButtons(), 0);
  dodge = true;
  ASSERT_TRUE(WaitForScene("FinishScene", 60 * 30));
  ASSERT_TRUE(ResultsToTheMenu());

  // The next run starts whole: no tap button of the mini-game, the jump and slide buttons take
  // a finger's tap.
  ASSERT_TRUE(StartARun());
  Play([] { return false; }, 60 * 3);
  ActionButtonsTakeTaps();
}
