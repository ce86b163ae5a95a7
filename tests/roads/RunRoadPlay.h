#pragma once

// A player's runs for the road tests that go through the run: from the menu's play button into
// a run, the run played as a player plays it (the lanes, jump, slide and dash on the play keys,
// the shooting bar and the snowy mini-game by taps on their buttons), the run ended from its
// pause menu, the results' pages tapped through, the menu again.
//
//   class RunRoad : public RunRoadTest {};
//   TEST_F(RunRoad, ...) {
//     Launch();
//     ASSERT_TRUE(ToMenu());
//     ASSERT_TRUE(PlayTheTutorial());           // the first run is the tutorial
//     ASSERT_TRUE(StartARun());                 // PlayButton, the pre-run menu's StartButton
//     Play([] { return ...; }, frames);         // the player's frames until `done`
//     ASSERT_TRUE(EndTheRunToTheMenu());        // PauseButton, EndRunButton, NextPageButton...
//   }
//
// Pictures cost: a frame drawn on the software surface takes milliseconds where a frame that is
// not drawn takes microseconds, so a road draws only the frames it looks at (Look).

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "RoadSupport.h"
#include "engine/backends/SceneDrawer.h"
#include "engine/ui/UIElement.h"
#include "run/ColdSurface_Script.h"
#include "run/LayerOrder_Script.h"
#include "run/Obstacle_Script.h"
#include "run/Penalty_Script.h"
#include "run/Player_Script.h"
#include "run/PolarBear_Script.h"
#include "run/Snowball_Script.h"
#include "run/TutorialManager_Script.h"

namespace run_road {

inline Snowball_Script* Snow() {
  GameLogic* gl = GameLogic::instance;
  return gl ? gl->snowballScript.get() : nullptr;
}

// The mini-game's tap buttons ("بزن") a player can see.
inline int ShownTapButtons() {
  int n = 0;
  for (engine::Label* l : engine::World::Get().FindObjectsOfType<engine::Label>())
    if (l->isActiveAndEnabled() && l->text() == "بزن") ++n;
  return n;
}

}  // namespace run_road

class RunRoadTest : public RoadTest {
 public:
  explicit RunRoadTest(uint64_t seed = 7) : RoadTest(seed) {}

  // How the player meets the snowy mini-game: both buttons in turn (a win), only the left one
  // (the right bar never latches: a loss), or no tap at all.
  enum class MiniGame { Win, LeftOnly, NoTaps };
  MiniGame miniGame = MiniGame::Win;
  // The player steers clear of the snowy key item while this holds.
  std::function<bool()> avoidSnowy = [] { return false; };
  // Where the shooting bar's handle is stopped: in the middle of the green area, or outside it.
  bool aimForGoal = true;
  // In the snowy zone the player heads for cold ground (to grow the snowball) while this holds.
  bool chaseCold = true;
  // A player who keeps his hands off the lanes, jump, slide and dash runs into what comes.
  bool dodge = true;

 protected:
  // The lane a player heads for: a key item ahead, or in the snowy zone the cold ground ahead;
  // -1 when there is none.
  int WantedLane(const GameLogic& gl, float px) const {
    float best = 1e9f;
    int lane = -1;
    const bool skipSnowy = avoidSnowy();
    for (LayerOrder_Script* l : engine::World::Get().FindObjectsOfType<LayerOrder_Script>()) {
      engine::GameObject* g = l->gameObject();
      if (!g->activeInHierarchy()) continue;
      const bool key = g->tag == "BallPickup" || (g->tag == "Snowy" && !skipSnowy);
      const bool cold = g->GetComponent<ColdSurface_Script>() != nullptr;
      if (!key && !(cold && chaseCold && gl.keyId == "Snowball")) continue;
      const float dx = g->transform().position().x - px;
      if (dx < (cold ? -1.5f : 0.5f) || dx > 22 || dx >= best) continue;
      best = dx;
      lane = l->laneID;
    }
    return lane;
  }
  // The lane of a snowy key item coming in the player's lane, -1 when none.
  static bool SnowyAhead(int lane, float px) {
    for (LayerOrder_Script* l : engine::World::Get().FindObjectsOfType<LayerOrder_Script>()) {
      engine::GameObject* g = l->gameObject();
      if (!g->activeInHierarchy() || g->tag != "Snowy" || l->laneID != lane) continue;
      const float dx = g->transform().position().x - px;
      if (dx > -0.5f && dx < 14) return true;
    }
    return false;
  }

  // The lane burns, or its flame warning shows (a polar bear's flame comes there).
  static bool LaneBurns(int lane) {
    Snowball_Script* s = run_road::Snow();
    if (!s || lane < 0 || lane > 2) return false;
    if (lane < static_cast<int>(s->forbiddenLanes.size()) && s->forbiddenLanes[lane]) return true;
    if (PolarBear_Script* b = s->bearScript.get())
      if (lane < static_cast<int>(b->flamesAlerts.size()))
        if (engine::GameObject* sign = b->flamesAlerts[lane].get(); sign && sign->activeInHierarchy()) return true;
    return false;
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
  virtual void PlayOneFrame() {
    GameLogic* gl = GameLogic::instance;
    if (!gl || !InScene("MainScene")) {
      engine::Engine::Step();
      return;
    }
    if (Penalty_Script* pen = gl->penalty_Script.get(); pen && pen->shootingBarActive) {
      const float mid = (pen->greenArea.x + pen->greenArea.y) / 2;
      const float half = std::abs(pen->greenArea.y - pen->greenArea.x) / 2;
      const float off = std::abs(pen->handlePos - mid);
      if ((aimForGoal ? off < 25 : off > half + 40) && CanPress("ShootButton")) {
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
    if (Snowball_Script* s = run_road::Snow(); s && s->minigameActive && miniGame != MiniGame::NoTaps &&
                                                CanPress("LeftButton")) {
      const bool right = miniGame == MiniGame::Win && (taps_++ % 2);
      Press(right ? "RightButton" : "LeftButton");
      return;
    }
    if (!dodge) {
      engine::Engine::Step();
      return;
    }
    Player_Script* player = gl->player_Script.get();
    if (player && gl->gameState == GameState::Playing && player->inputAllowed &&
        engine::Time::frameCount >= busyUntil_) {
      const float px = player->transform().position().x;
      int lane = WantedLane(*gl, px);
      // Out of a lane that burns or is about to.
      if (LaneBurns(player->laneID)) {
        for (int to : {player->laneID - 1, player->laneID + 1})
          if (to >= 0 && to <= 2 && !LaneBurns(to) && Clear(to, px, 4)) {
            busyUntil_ = engine::Time::frameCount + 14;
            Key(to < player->laneID ? engine::KeyCode::W : engine::KeyCode::S);
            return;
          }
      }
      // Out of the way of a snowy key item that is not wanted yet.
      if (lane < 0 && avoidSnowy() && SnowyAhead(player->laneID, px)) lane = player->laneID == 0 ? 1 : 0;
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

  // The first run of a new player: the tutorial on the play keys, ended from its pause menu.
  bool PlayTheTutorial() {
    if (!Press("PlayButton")) return false;
    if (!Until(Playing, 1800)) return false;
    if (!Drive([] { return Logged("Tutorial: passed and saved"); }, 60 * 240)) return false;
    Frames(30);
    return EndTheRunToTheMenu();
  }

  // From the menu into a run that plays.
  bool StartARun() {
    MenuClearFor("PlayButton");
    if (!Press("PlayButton", 1200)) return false;
    if (!WaitForScene("MainScene", 2400)) return false;
    // The pre-run menu waits for its start button, unless the run starts on its own.
    Until([] { return Playing() || CanPress("StartButton"); }, 1200);
    if (!Playing() && !Press("StartButton")) return false;
    return Until(Playing, 1200);
  }
  // The run ended from its pause menu while it still runs (a run that ends by itself meanwhile
  // is not paused), the results' pages, the menu.
  bool EndTheRunToTheMenu() {
    if (InScene("MainScene") && Playing()) {
      if (!Until([] { return !Playing() || PauseAllowed(); }, 60 * 60)) return false;
      if (Playing() && (!Press("PauseButton") || !Press("EndRunButton"))) return false;
    }
    if (!WaitForScene("FinishScene", 60 * 60)) return false;
    return ResultsToTheMenu();
  }
  // Whether the pause menu may end the run now: away from the ball's last metres and the
  // scenery's changes.
  static bool PauseAllowed() {
    return CanPress("PauseButton") && GameLogic::instance->obstaclesSwitch &&
           !GameLogic::instance->eventManager->criticalMoment;
  }
  // The pause button pressed once the run may be ended from the pause menu.
  bool PauseWhenAllowed() { return Until(PauseAllowed, 60 * 60) && Press("PauseButton"); }
  // Runs, each ended from its pause menu once it has scored, until `goals` goals stand in the
  // records.
  bool RunsUntilGoals(int goals, int runs = 16) {
    for (int run = 0; run < runs && Saved("totalGoals").get<int>() < goals; ++run) {
      SCOPED_TRACE(testing::Message() << "run " << run);
      if (!StartARun()) return false;
      const int before = Saved("totalGoals").get<int>();
      Play([&] { return !InScene("MainScene") ||
                        (GameLogic::instance && before + GameLogic::instance->goals >= goals); },
           60 * 60 * 6);
      if (!EndTheRunToTheMenu()) return false;
    }
    return Saved("totalGoals").get<int>() >= goals;
  }

  // One frame drawn on `surface`, for a look at it (the others are not drawn at all).
  static void Look(engine::SoftwareSurface& surface) {
    engine::Engine::SetRenderer(&surface);
    engine::Engine::Step();
    engine::Engine::SetRenderer(nullptr);
  }
  // A picture of what `surface` drew last, kept under VELKARA_SHOTS_DIR when it names a folder.
  static void Keep(engine::SoftwareSurface& surface, const std::string& name) {
    const char* dir = std::getenv("VELKARA_SHOTS_DIR");
    if (!dir || !*dir) return;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(engine::SaveScreenshot(&surface, (std::filesystem::path(dir) / (name + ".png")).string()));
  }

  // After a zone's mini-game: nothing of it is left on screen, and the jump and slide buttons
  // take a finger's tap at their centres.
  void ActionButtonsTakeTaps() {
    EXPECT_EQ(run_road::ShownTapButtons(), 0) << "a tap button of the mini-game is still on screen";
    for (const char* name : {"JumpButton", "SlideButton"}) {
      SCOPED_TRACE(name);
      ASSERT_TRUE(Until([&] { return CanPress(name); }, 600)) << TapBlocker(name);
      auto* button = dynamic_cast<engine::Button*>(test_support::TapTarget(name));
      ASSERT_NE(button, nullptr);
      // A finger at the very centre of the button: it is the top-most there and takes the tap.
      EXPECT_EQ(engine::EventSystem::Raycast(button->CanvasCentre()), button)
          << "covered at its centre";
      const int clicks = button->clickCount();
      engine::Input::QueuePointer(engine::PointerPhase::Down, button->ScreenCentre());
      engine::Input::QueuePointer(engine::PointerPhase::Up, button->ScreenCentre());
      engine::Engine::Step();
      EXPECT_EQ(button->clickCount(), clicks + 1);
      Frames(40);
    }
  }

  int taps_ = 0;
  int busyUntil_ = 0;
};
