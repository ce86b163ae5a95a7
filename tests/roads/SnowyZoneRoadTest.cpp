// A player's road to the snowy zone: the first-run tutorial, runs until three goals have been
// scored on the shooting bar (the snowy land opens at the menu), then a daily run whose first key
// item is the snowy one. The zone shows the snowy land from the scenery change to its end, the
// player keeps the snowball on cold ground, wins the mini-game with taps on its two buttons, and
// after the zone the stadium is back and the jump and slide buttons take a finger's tap again.
// Buttons pressed: NewVersionCloseBtn, PlayButton, StartButton, PauseButton, EndRunButton,
// NextPageButton, ShootButton, LeftButton, RightButton, JumpButton, SlideButton.

#if __has_include("RoadSupport.h")

#include <algorithm>

#include "RoadSupport.h"
#include "engine/backends/SceneDrawer.h"
#include "engine/ui/UIElement.h"
#include "run/ColdSurface_Script.h"
#include "run/LayerOrder_Script.h"
#include "run/Obstacle_Script.h"
#include "run/Penalty_Script.h"
#include "run/Player_Script.h"
#include "run/Snowball_Script.h"
#include "run/TutorialManager_Script.h"
#include "run/UI_Manager.h"

namespace {

Snowball_Script* Snow() {
  GameLogic* gl = GameLogic::instance;
  return gl ? gl->snowballScript.get() : nullptr;
}

int ShownTapButtons() {
  int n = 0;
  for (engine::Label* l : engine::World::Get().FindObjectsOfType<engine::Label>())
    if (l->isActiveAndEnabled() && l->text() == "بزن") ++n;
  return n;
}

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

class SnowyZoneRoad : public RoadTest {
 public:
  // A seed whose runs bring the ball key items, the goals and enough cold ground in the zone.
  SnowyZoneRoad() : RoadTest(23) {}

 protected:
  // The lane a player heads for: a key item ahead, or in the snowy zone the cold ground ahead;
  // -1 when there is none.
  static int WantedLane(const GameLogic& gl, float px) {
    float best = 1e9f;
    int lane = -1;
    for (LayerOrder_Script* l : engine::World::Get().FindObjectsOfType<LayerOrder_Script>()) {
      engine::GameObject* g = l->gameObject();
      if (!g->activeInHierarchy()) continue;
      const bool key = g->tag == "BallPickup" || g->tag == "Snowy";
      const bool cold = g->GetComponent<ColdSurface_Script>() != nullptr;
      if (!key && !(cold && gl.keyId == "Snowball")) continue;
      const float dx = g->transform().position().x - px;
      if (dx < (cold ? -1.5f : 0.5f) || dx > 22 || dx >= best) continue;
      best = dx;
      lane = l->laneID;
    }
    return lane;
  }

  // No obstacle of `lane` from just behind the player to `ahead` units in front.
  static bool Clear(int lane, float px, float ahead) {
    for (Obstacle_Script* o : engine::World::Get().FindObjectsOfType<Obstacle_Script>()) {
      if (!o->gameObject()->activeInHierarchy() || o->laneID != lane) continue;
      const float dx = o->transform().position().x - px;
      if (dx > -1.5f && dx < ahead) return false;
    }
    return true;
  }

  // One frame of play as a player plays it: the shooting bar and the mini-game by taps, the way
  // to a key item or to cold ground by the lane keys, the rest by the keyboard autopilot.
  void PlayOneFrame() {
    GameLogic* gl = GameLogic::instance;
    if (!gl || !InScene("MainScene")) {
      engine::Engine::Step();
      return;
    }
    if (Penalty_Script* pen = gl->penalty_Script.get(); pen && pen->shootingBarActive) {
      const float mid = (pen->greenArea.x + pen->greenArea.y) / 2;
      if (std::abs(pen->handlePos - mid) < 25 && CanPress("ShootButton")) {
        Press("ShootButton");
        return;
      }
    }
    // A tip page of the zone pauses the game until its button is pressed.
    if (Shown("TutorialScreen")) {
      if (CanPress("TutorialSkipBTN")) Press("TutorialSkipBTN");
      else engine::Engine::Step();
      return;
    }
    if (Snowball_Script* s = Snow(); s && s->minigameActive && CanPress("LeftButton")) {
      Press((taps_++ % 2) ? "RightButton" : "LeftButton");
      return;
    }
    Player_Script* player = gl->player_Script.get();
    if (player && gl->gameState == GameState::Playing && player->inputAllowed &&
        engine::Time::frameCount >= busyUntil_) {
      const float px = player->transform().position().x;
      const int lane = WantedLane(*gl, px);
      const int next = lane < player->laneID ? player->laneID - 1 : player->laneID + 1;
      // Only a clear way over: nothing near in this lane or in the next one.
      if (lane >= 0 && lane != player->laneID && Clear(player->laneID, px, 3) && Clear(next, px, 5)) {
        busyUntil_ = engine::Time::frameCount + 14;
        Key(lane < player->laneID ? engine::KeyCode::W : engine::KeyCode::S);
        return;
      }
    }
    pilot_.fetchCoins = gl->keyId != "Snowball";
    pilot_.Step();
    engine::Engine::Step();
  }
  bool Play(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      PlayOneFrame();
    }
    return done();
  }

  // From the menu into a run that plays.
  bool StartARun() {
    // Whatever the menu opens over its play button is closed as a player closes it.
    const std::pair<const char*, const char*> dialogs[] = {
        {"DailyEventIntroScreen", "DailyEventIntroClose"},
        {"NewVersionScreen", "NewVersionCloseBtn"},
        {"MatchEventIntroScreen", "MatchEventIntroClose"},
        {"GoalFestWelcomeScreen", "GoalFestWelcomeButton"},
        {"GoalFestOutroScreen", "GoalFestFinishButton"},
        {"PlantedKickIntroScreen", "PlantedKickIntroButton"}};
    Until(
        [&] {
          if (CanPress("PlayButton")) return true;
          for (const auto& [screen, close] : dialogs)
            if (Shown(screen) && CanPress(close)) Press(close);
          return false;
        },
        1800);
    if (!Press("PlayButton", 1200)) return false;
    if (!WaitForScene("MainScene", 2400)) return false;
    // The pre-run menu waits for its start button, unless the run starts on its own.
    Until([] { return Playing() || CanPress("StartButton"); }, 1200);
    if (!Playing() && !Press("StartButton")) return false;
    return Until(Playing, 1200);
  }
  // The run ended from its pause menu (when it still runs), the results' pages, the menu.
  bool EndTheRunToTheMenu() {
    if (InScene("MainScene") && Playing()) {
      if (!Until([] { return CanPress("PauseButton") && GameLogic::instance->obstaclesSwitch &&
                             !GameLogic::instance->eventManager->criticalMoment; },
                 60 * 60))
        return false;
      if (!Press("PauseButton") || !Press("EndRunButton")) return false;
    }
    if (!WaitForScene("FinishScene", 60 * 60)) return false;
    // The results' pages, one tap each once its button has come.
    Until(
        [] {
          if (InScene("FinishScene") && CanPress("NextPageButton")) Press("NextPageButton");
          return !InScene("FinishScene");
        },
        60 * 120);
    return WaitForScene("MainMenu_Scene", 2400);
  }

  // A picture of what `surface` drew last, kept under VELKARA_SHOTS_DIR when it names a folder.
  static void Keep(engine::SoftwareSurface& surface, const std::string& name) {
    const char* dir = std::getenv("VELKARA_SHOTS_DIR");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(engine::SaveScreenshot(&surface, (std::filesystem::path(dir) / (name + ".png")).string()));
  }

  int taps_ = 0;
  int busyUntil_ = 0;
};

TEST_F(SnowyZoneRoad, ThreeGoalsOpenTheSnowyLandWhoseZoneLooksSnowyAndGivesTheRunBackWhole) {
  Launch();
  ASSERT_TRUE(ToMenu());
  EXPECT_FALSE(SaveSystem::saveData2->developerTools);
  // The first-run tutorial.
  ASSERT_TRUE(Press("PlayButton"));
  ASSERT_TRUE(Until(Playing, 1800));
  ASSERT_TRUE(Drive([] { return Logged("Tutorial: passed and saved"); }, 60 * 240));
  Frames(30);
  ASSERT_TRUE(EndTheRunToTheMenu());

  // Runs until three goals stand in the records; the menu then opens the snowy land.
  for (int run = 0; run < 16 && Saved("totalGoals").get<int>() < 3; ++run) {
    SCOPED_TRACE(testing::Message() << "run " << run);
    ASSERT_TRUE(StartARun());
    const int before = Saved("totalGoals").get<int>();
    Play([&] { return !InScene("MainScene") ||
                      (GameLogic::instance && before + GameLogic::instance->goals >= 3); },
         60 * 60 * 6);
    ASSERT_TRUE(EndTheRunToTheMenu());
  }
  ASSERT_GE(Saved("totalGoals").get<int>(), 3);
  EXPECT_EQ(Saved("snowyPermited"), true);

  // The daily run whose first key item is the snowy one.
  engine::SoftwareSurface surface(1280, 592);
  engine::Engine::SetRenderer(&surface);
  ASSERT_TRUE(StartARun());
  ASSERT_TRUE(Play([] { return Snow() && Snow()->eventActive; }, 60 * 60 * 4))
      << "the snowy key item was taken";
  GameLogic& gl = *GameLogic::instance;
  ASSERT_TRUE(Play([] { return !Shown("TutorialScreen") && engine::Time::timeScale > 0; }, 60 * 20));
  Play([] { return false; }, 60);
  const auto [zoneSnow, zoneGreen] = SnowAndGreen(surface);
  EXPECT_GT(zoneSnow, 0.5f);
  EXPECT_LT(zoneGreen, 0.05f);
  Keep(surface, "road_snowy_zone");
  // Snowy all the way to the finish line and its mini-game.
  int looks = 0, coldFrames = 0;
  ASSERT_TRUE(Play(
      [&] {
        Snowball_Script* s = Snow();
        if (!s) return true;
        if (engine::Time::frameCount % 60 == 0 && !gl.uiManager->stadiumTransition->activeSelf() &&
            !Shown("TutorialScreen")) {
          const auto [snow, green] = SnowAndGreen(surface);
          EXPECT_GT(snow, 0.4f) << "frame " << engine::Time::frameCount;
          EXPECT_LT(green, 0.05f) << "frame " << engine::Time::frameCount;
          ++looks;
        }
        if (s->cooling) ++coldFrames;
        return s->minigameActive || s->timesUp && s->sizeRes && s->redMark->activeInHierarchy();
      },
      60 * 90));
  EXPECT_GT(looks, 10);
  EXPECT_GT(coldFrames, 0) << "the snowball rolled on cold ground";
  ASSERT_NE(Snow(), nullptr) << "the run ended in the zone";
  ASSERT_TRUE(Snow()->minigameActive) << "the ball reached its target size on the cold ground: "
                                      << Snow()->BallSize() << " of " << Snow()->TargetSize();
  Keep(surface, "road_snowy_minigame");
  ASSERT_TRUE(Play([] { return Snow()->decisionAlreadyMade; }, 60 * 5)) << "won by taps";

  // The zone's end: the stadium is back, no tap button of the mini-game is left, and the jump
  // and slide buttons take a finger's tap.
  ASSERT_TRUE(Play([&] { return !Snow()->eventActive && gl.obstaclesSwitch; }, 60 * 30));
  EXPECT_GE(gl.goals, 1);
  Frames(30);
  const auto [afterSnow, afterGreen] = SnowAndGreen(surface);
  EXPECT_GT(afterGreen, 0.5f);
  EXPECT_LT(afterSnow, 0.1f);
  EXPECT_EQ(ShownTapButtons(), 0);
  Keep(surface, "road_snowy_after");
  engine::Engine::SetRenderer(nullptr);
  EXPECT_TRUE(Press("JumpButton"));
  Frames(40);
  EXPECT_TRUE(Press("SlideButton"));
}

#else

#include <gtest/gtest.h>

TEST(SnowyZoneRoad, ThreeGoalsOpenTheSnowyLandWhoseZoneLooksSnowyAndGivesTheRunBackWhole) {
  GTEST_SKIP() << "waits on: the road driver tests/roads/RoadSupport.h (issue 44)";
}

#endif
