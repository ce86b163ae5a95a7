#pragma once

// What the roads to the timed events share: a new player's way from an empty data folder through
// the first-run tutorial and ordinary runs, played as a player plays them (the lane and jump keys,
// the shooting bar and the snowy mini-game by taps, a run ended from its pause menu, the results'
// pages one tap each), until the menu opens the event the road is about. Every dialog that the
// menu opens over its buttons is closed with its own button, as a player closes it.

#include <cmath>
#include <functional>
#include <string>

#include "RunRoadPlay.h"
#include "engine/loop/Time.h"
#include "run/LayerOrder_Script.h"
#include "run/Penalty_Script.h"
#include "run/Player_Script.h"
#include "run/Snowball_Script.h"

class EventsRoad : public RunRoadTest {
 public:
  explicit EventsRoad(uint64_t seed = 23) : RunRoadTest(seed) {}

 protected:
  // Waits in the menu until `button` can be pressed, closing the dialogs that come over it, one
  // at a time, but the one the road answers itself (`answeredByTheRoad`).
  bool MenuButtonFree(const std::string& button, int limit = 1800) const {
    return Until(
        [&] {
          CloseMenuDialogs(true, answeredByTheRoad);
          return CanPress(button);
        },
        limit);
  }

  // One frame of play as a player plays it: the shooting bar by taps when the handle is in the
  // middle of its target, the snowy zone's tip pages and mini-game by taps, the way to a ball by
  // the lane keys, the rest by the keyboard autopilot.
  void PlayOneFrame() override {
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
    if (Shown("TutorialScreen")) {
      if (CanPress("TutorialSkipBTN")) Press("TutorialSkipBTN");
      else engine::Engine::Step();
      return;
    }
    if (Snowball_Script* s = gl->snowballScript.get(); s && s->minigameActive && CanPress("LeftButton")) {
      Press((taps_++ % 2) ? "RightButton" : "LeftButton");
      return;
    }
    Player_Script* player = gl->player_Script.get();
    if (player && gl->gameState == GameState::Playing && player->inputAllowed &&
        engine::Time::frameCount >= busyUntil_) {
      const float px = player->transform().position().x;
      const int lane = BallLane(px);
      const int next = lane < player->laneID ? player->laneID - 1 : player->laneID + 1;
      if (lane >= 0 && lane != player->laneID && Clear(player->laneID, px, 3) && Clear(next, px, 5)) {
        busyUntil_ = engine::Time::frameCount + 14;
        Key(lane < player->laneID ? engine::KeyCode::W : engine::KeyCode::S);
        return;
      }
    }
    pilot_.Step();
    engine::Engine::Step();
  }

  // The first launch to the menu through the first-run tutorial, its results and the menu again.
  bool PastTheTutorial() {
    Launch();
    if (!ToMenu()) return false;
    EXPECT_FALSE(SaveSystem::saveData2->developerTools);
    return PlayTheTutorial();
  }

  // From the menu's play button into a run that plays.
  bool StartARun() {
    if (!MenuButtonFree("PlayButton")) {
      ADD_FAILURE() << "play button: " << TapBlocker("PlayButton") << " in " << engine::SceneManager::activeSceneName();
      return false;
    }
    if (!Press("PlayButton", 1200)) return false;
    if (!WaitForScene("MainScene", 2400)) return false;
    // The pre-run menu waits for its start button unless the run starts by itself.
    Until([] { return Playing() || CanPress("StartButton"); }, 1200);
    if (!Playing() && !Press("StartButton")) return false;
    return Until(Playing, 1200);
  }
  // Ordinary runs, each played until it has a goal or has lasted `seconds`, then ended, until
  // `done` holds in the menu (at most `runs` runs).
  bool RunsUntil(const std::function<bool()>& done, int runs, int seconds = 90) {
    for (int run = 0; run < runs; ++run) {
      MenuButtonFree("PlayButton");
      if (done()) return true;
      SCOPED_TRACE(testing::Message() << "run " << run);
      if (!StartARun()) {
        ADD_FAILURE() << "no run started";
        return false;
      }
      const int start = engine::Time::frameCount;
      Play([&] { return !InScene("MainScene") || (GameLogic::instance && GameLogic::instance->goals >= 1) ||
                        engine::Time::frameCount - start > 60 * seconds; },
           60 * 60 * 4);
      // The goal's repositioning over before the pause.
      Play([] { return !InScene("MainScene") || !GameLogic::instance->eventManager->criticalMoment; }, 60 * 10);
      if (!EndTheRunToTheMenu()) {
        ADD_FAILURE() << "the run did not end in the menu: " << engine::SceneManager::activeSceneName();
        return false;
      }
    }
    MenuButtonFree("PlayButton");
    return done();
  }

  // One ordinary run from the menu back to the menu.
  bool OneMoreRun() {
    int checks = 0;
    return RunsUntil([&] { return checks++ > 0; }, 1);
  }

  int Goals() const {
    const engine::Json g = Saved("totalGoals");
    return g.is_number() ? g.get<int>() : 0;
  }
  int Sessions() const {
    const engine::Json g = Saved("gameSessions");
    return g.is_number() ? g.get<int>() : 0;
  }

 private:
  // The lane of the nearest ball ahead; -1 when none is in sight.
  static int BallLane(float px) {
    float best = 1e9f;
    int lane = -1;
    for (LayerOrder_Script* l : engine::World::Get().FindObjectsOfType<LayerOrder_Script>()) {
      engine::GameObject* g = l->gameObject();
      if (!g->activeInHierarchy() || g->tag != "BallPickup") continue;
      const float dx = g->transform().position().x - px;
      if (dx < 0.5f || dx > 22 || dx >= best) continue;
      best = dx;
      lane = l->laneID;
    }
    return lane;
  }

 protected:
  std::string answeredByTheRoad;
};
