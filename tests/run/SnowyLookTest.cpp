// What the snowy zone shows: the snowy land from the scenery change to the zone's end and the
// stadium after it, the mini-game's display gone however the mini-game ends (the jump and slide
// buttons take taps again), the prompts and the pause screen above the zone's counters, and every
// stop of the polar bear inside the view. VELKARA_SNOWY_SHOTS names a folder to keep the pictures.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/backends/Backends.h"
#include "engine/backends/SceneDrawer.h"
#include "engine/backends/SoftwareSurface.h"
#include "engine/platform/Png.h"
#include "engine/ui/UIElement.h"
#include "run/PolarBear_Script.h"
#include "run/Snowball_Script.h"
#include "run/UI_Manager.h"
#include "tests/run/BallSceneFixture.h"
#include "tests/run/SnowyZoneFixture.h"
#include "tests/support/LookedAtSurface.h"

using namespace engine;

namespace {

Snowball_Script& Snow() { return *GameLogic::instance->snowballScript.get(); }

struct LaneColours {
  float snow = 0, green = 0;
};

// The shares of snow-white and of pitch-green pixels over the three lanes, left of the buttons.
LaneColours MeasureLanes(const SoftwareSurface& surface, const GameLogic& gl) {
  const Affine view = SceneDrawer::WorldToScreen(1280, 592);
  const Vec2 a = view.Apply({-12.5f, gl.lanesPos[0].y + 0.4f});
  const Vec2 b = view.Apply({7.5f, gl.lanesPos[2].y - 0.2f});
  const Raster& f = surface.frame();
  int snow = 0, green = 0, all = 0;
  for (int y = std::max(0, static_cast<int>(a.y)); y < std::min(f.height(), static_cast<int>(b.y)); y += 2)
    for (int x = std::max(0, static_cast<int>(a.x)); x < std::min(f.width(), static_cast<int>(b.x)); x += 2) {
      const Rgba8 p = f.At(x, y);
      ++all;
      if (std::min({p.r, p.g, p.b}) >= 175 && p.b >= p.r) ++snow;
      if (p.g > p.r + 25 && p.g > p.b + 25) ++green;
    }
  if (all == 0) return {};
  return {static_cast<float>(snow) / all, static_cast<float>(green) / all};
}

GameObject* Element(const char* name) { return World::Get().Find(name); }

Vec2 CentreOf(const char* name) {
  GameObject* g = Element(name);
  UIElement* e = g ? g->GetComponent<UIElement>() : nullptr;
  if (!e) return {100000, 100000};
  const UIElement::Rect r = e->CanvasRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// The name of the button a finger at the centre of `name` presses, or of whatever takes the touch.
std::string TapAtCentreOf(const char* name) {
  UIElement* hit = EventSystem::Raycast(CentreOf(name));
  if (!hit) return "nothing";
  if (Button* b = hit->gameObject()->GetComponentInParent<Button>()) return b->gameObject()->name;
  return hit->gameObject()->name;
}

int ShownTapButtons() {
  int n = 0;
  for (Label* l : World::Get().FindObjectsOfType<Label>())
    if (l->isActiveAndEnabled() && l->text() == "بزن") ++n;
  return n;
}

// Draw order position among the active elements (-1 when not drawn).
int DrawIndex(const char* name) {
  std::vector<UIElement*> all;
  CollectUIInDrawOrder(all);
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i]->gameObject()->name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

class SnowyLookTest : public SnowyZoneTest {
 protected:
  // Runs the clock out with a ball of the target size and waits for the mini-game to open.
  static bool OpenMinigame() {
    SetSize(Snow().TargetSize());
    Snow().canSpawnBear = false;
    Snow().runTime = 0.05f;
    return RunUntil([] { return Snow().minigameActive; }, 60 * 12) > 0;
  }
  void Shoot(SoftwareSurface& surface, const std::string& name) {
    const std::string file = (dir / (name + ".png")).string();
    EXPECT_TRUE(SaveScreenshot(&surface, file));
    if (const char* keep = std::getenv("VELKARA_SNOWY_SHOTS"))
      std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                 std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_F(SnowyLookTest, TheZoneRunsInTheSnowyLandAndTheStadiumComesBackAfterIt) {
  GameLogic& gl = Run(1);
  test_support::LookedAtSurface surface(1280, 592);
  Engine::SetRenderer(&surface);
  Engine::RunFrames(1);
  const LaneColours before = MeasureLanes(surface, gl);
  EXPECT_GT(before.green, 0.6f) << "the run starts on the stadium's pitch";

  ASSERT_TRUE(EnterZone(gl));
  Engine::RunFrames(10);
  ASSERT_EQ(gl.environments.size(), 2u);
  EXPECT_FALSE(gl.environments[0]->activeSelf());
  EXPECT_TRUE(gl.environments[1]->activeSelf());
  const LaneColours zone = MeasureLanes(surface, gl);
  EXPECT_GT(zone.snow, 0.6f);
  EXPECT_LT(zone.green, 0.05f);
  Shoot(surface, "snowy_land");

  // Through the finish line and the size result the land stays snowy, until the way back.
  Snow().runTime = 0.05f;
  int sampled = 0;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    Engine::Step();
    if (gl.uiManager->stadiumTransition->activeSelf()) break;
    if (frame % 20 != 0) continue;
    const LaneColours c = MeasureLanes(surface, gl);
    EXPECT_GT(c.snow, 0.5f) << "frame " << frame;
    EXPECT_LT(c.green, 0.05f) << "frame " << frame;
    ++sampled;
  }
  EXPECT_GT(sampled, 5);
  ASSERT_GT(RunUntil([] { return !Snow().eventActive; }, 60 * 12), 0);
  Engine::RunFrames(1);
  EXPECT_TRUE(gl.environments[0]->activeSelf());
  EXPECT_FALSE(gl.environments[1]->activeSelf());
  const LaneColours after = MeasureLanes(surface, gl);
  EXPECT_GT(after.green, 0.6f);
  EXPECT_LT(after.snow, 0.1f);
  Shoot(surface, "snowy_land_after");
  Engine::SetRenderer(nullptr);
}

TEST_F(SnowyLookTest, TheMiniGamesButtonsGoHoweverItEndsAndTheActionButtonsTakeTapsAgain) {
  enum class End { Won, Lost, Death };
  for (End end : {End::Won, End::Lost, End::Death}) {
    SCOPED_TRACE(static_cast<int>(end));
    GameLogic& gl = Run(1, false, [](GameData& d, StableGameData&) { d.consumableAmount[2] = 5; });
    ASSERT_TRUE(EnterZone(gl));
    ASSERT_TRUE(OpenMinigame());
    EXPECT_EQ(ShownTapButtons(), 2);
    EXPECT_EQ(TapAtCentreOf("LeftButton"), "LeftButton");
    Snowball_Script& s = Snow();
    if (end == End::Won) {
      for (int i = 0; i <= static_cast<int>(s.BarTarget() / s.tapPower); ++i) {
        s.LeftButtonMethod();
        s.RightButtonMethod();
      }
      ASSERT_GT(RunUntil([&] { return s.decisionAlreadyMade; }, 5), 0);
    } else if (end == End::Death) {
      gl.StartCoroutine(gl.Death("Obstacle", "test", false), "Death");
      EXPECT_EQ(ShownTapButtons(), 0) << "the death ends the mini-game at once";
      ASSERT_GT(RunUntil([&] { return gl.uiManager->reviveScreen->activeSelf(); }, 60 * 30), 0)
          << Time::timeScale << " " << gl.reviveChance << " " << gl.generalSpeed;
      Engine::RunFrames(60);
      gl.ReviveButton(0);
    }
    ASSERT_GT(RunUntil([&] { return !s.eventActive; }, 60 * 40), 0);
    EXPECT_EQ(s.minigameResult, end == End::Won);
    ASSERT_GT(RunUntil([&] { return gl.actionButtonsHolder->activeInHierarchy() &&
                                    gl.playerScript_A->jumpButton->activeInHierarchy(); },
                       60 * 20),
              0);
    Engine::RunFrames(60);
    EXPECT_EQ(ShownTapButtons(), 0);
    EXPECT_FALSE(s.minigameObject->activeSelf());
    EXPECT_EQ(TapAtCentreOf("JumpButton"), "JumpButton");
    EXPECT_EQ(TapAtCentreOf("SlideButton"), "SlideButton");
    TearDown();
    SetUp();
  }
}

TEST_F(SnowyLookTest, PromptsAndThePauseScreenLieAboveTheZonesCounters) {
  GameLogic& gl = Run(2);
  test_support::LookedAtSurface surface(1280, 592);
  Engine::SetRenderer(&surface);
  ASSERT_TRUE(EnterZone(gl));
  Snow().canSpawnBear = false;
  Engine::RunFrames(30);
  gl.uiManager->PromptBoxShowsUp(6);
  Engine::RunFrames(30);
  Shoot(surface, "snowy_prompt");
  const int prompt = DrawIndex("PromptBox");
  for (const char* counter : {"TimerDisplay", "SnowballBar", "ScoreText", "CoinsPanel", "ChaseMeter"}) {
    ASSERT_GE(DrawIndex(counter), 0) << counter;
    EXPECT_GT(prompt, DrawIndex(counter)) << "the prompt is drawn over " << counter;
  }

  gl.PauseTheGame();
  gl.pauseMenu->SetActive(true);
  Engine::RunFrames(2);
  Shoot(surface, "snowy_pause");
  for (const char* counter : {"TimerDisplay", "SnowballBar", "ScoreText", "PromptBox"})
    EXPECT_GT(DrawIndex("PauseMenu"), DrawIndex(counter)) << counter;
  EXPECT_EQ(TapAtCentreOf("TimerDisplay"), "PauseMenu");
  EXPECT_EQ(TapAtCentreOf("ResumeButton"), "ResumeButton");
  gl.pauseMenu->SetActive(false);
  gl.ResumeTheGame();

  // The pause screen covers the mini-game too: its buttons take no touch while it is up.
  ASSERT_TRUE(OpenMinigame());
  gl.PauseTheGame();
  gl.pauseMenu->SetActive(true);
  Engine::RunFrames(2);
  Shoot(surface, "snowy_minigame_pause");
  EXPECT_EQ(TapAtCentreOf("LeftButton"), "PauseMenu");
  EXPECT_EQ(TapAtCentreOf("RightButton"), "PauseMenu");
  Engine::SetRenderer(nullptr);
}

TEST_F(SnowyLookTest, EveryStopOfThePolarBearLiesInsideTheView) {
  GameLogic& gl = Run(2);
  test_support::LookedAtSurface surface(1280, 592);
  Engine::SetRenderer(&surface);
  ASSERT_TRUE(EnterZone(gl));
  Snowball_Script& s = Snow();
  s.runTime = s.bearSpawnTime + 0.01f;
  s.canSpawnBear = true;
  ASSERT_GT(RunUntil([&] { return s.thePolarBear.get() != nullptr; }, 60), 0);
  const Affine view = SceneDrawer::WorldToScreen(1280, 592);
  const std::pair<const char*, Vec3> stops[] = {
      {"snowy_bear_stop_a", s.destinationA}, {"snowy_bear_stop_b", s.destinationB},
      {"snowy_bear_stop_c", s.destinationC}};
  for (const auto& stop : stops) {
    const char* name = stop.first;
    const Vec3 at = stop.second;
    SCOPED_TRACE(name);
    ASSERT_GT(RunUntil([&] { return (s.thePolarBear->transform().position() - at).Length() < 1e-3f; },
                       60 * 10),
              0);
    Engine::RunFrames(1);
    Shoot(surface, name);
    std::vector<SpriteRenderer*> parts;
    s.thePolarBear->GetComponentsInChildren(parts);
    ASSERT_FALSE(parts.empty());
    for (SpriteRenderer* r : parts) {
      const Vec3 c = r->transform().position();
      const Vec2 lo = view.Apply({c.x - r->size.x / 2, c.y + r->size.y / 2});
      const Vec2 hi = view.Apply({c.x + r->size.x / 2, c.y - r->size.y / 2});
      EXPECT_GE(lo.x, 0) << r->gameObject()->name;
      EXPECT_LE(hi.x, 1280) << r->gameObject()->name;
      EXPECT_GE(lo.y, 0) << r->gameObject()->name;
      EXPECT_LE(hi.y, 592) << r->gameObject()->name;
    }
  }
  Engine::SetRenderer(nullptr);
}

// In the zone the spawner lays the zone's own pieces (snow piles, ice cubes, cold and warm
// ground), never the stadium's cones, hurdles, bars, banners, crates, mud, pitfalls or walls.
TEST_F(SnowyLookTest, TheZonesTrackIsLaidWithSnowAndIce) {
  GameLogic& gl = Run(1);
  test_support::LookedAtSurface surface(1280, 592);
  Engine::SetRenderer(&surface);
  ASSERT_TRUE(EnterZone(gl));
  gl.obsSpawnerScript->SetEnabled(true);
  const std::set<std::string> stadium = {"Cone", "Hurdle", "HighBar", "Banner",
                                         "Crate", "Mud",    "Pitfall", "Wall"};
  std::set<std::string> seen;
  for (int frame = 0; frame < 60 * 12; ++frame) {
    Engine::Step();
    for (LayerOrder_Script* l : World::Get().FindObjectsOfType<LayerOrder_Script>()) {
      std::string name = l->gameObject()->name;
      if (const size_t at = name.find("(Clone)"); at != std::string::npos) name.resize(at);
      seen.insert(name);
    }
  }
  Shoot(surface, "snowy_track");
  for (const std::string& n : seen) EXPECT_EQ(stadium.count(n), 0u) << n << " in the snowy zone";
  EXPECT_TRUE(seen.count("SnowPile") || seen.count("IceCube") || seen.count("ColdGround") ||
              seen.count("WarmGround"))
      << "the zone's own pieces were laid";
  Engine::SetRenderer(nullptr);
}

// The run's controls are held while the zone begins, and the snowball tip pauses the game then;
// the tip's own button lies above the holding and takes the tap that lets the run go on.
TEST_F(SnowyLookTest, TheTipPagesButtonTakesATapWhileTheRunsControlsAreHeld) {
  GameLogic& gl = StartRun([](GameData& d, StableGameData&) {
    d.snowyPermited = true;
    d.snowyTutorialDone = false;
    d.snowyTimeTutDone = true;
  });
  ASSERT_TRUE(EnterZone(gl));
  ASSERT_TRUE(Snow().tutorialScreen->activeSelf());
  EXPECT_TRUE(gl.touchBlocker->activeSelf()) << "the run's controls are still held";
  Engine::RunFrames(60 * 5);  // the skip button comes 4 s (real time) later
  EXPECT_EQ(TapAtCentreOf("TutorialSkipBTN"), "TutorialSkipBTN");
  EXPECT_EQ(TapAtCentreOf("PauseButton"), "TutorialScreen") << "the page covers the run";
}
