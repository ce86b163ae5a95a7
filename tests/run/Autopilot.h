#pragma once
// A player for headless runs that plays with the keys only (W and S lanes, Space jump, A slide,
// D dash), as an input script would: it looks at the track each frame and presses a key in the
// next one. It dodges what comes in its lane, fetches coins from the other lanes and dashes when
// the first-run tutorial asks for it. Every press is kept as an input-script line, so a played
// road can be written out and replayed by the program itself.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/InputScript.h"
#include "engine/runtime/Engine.h"
#include "engine/loop/Time.h"
#include "engine/scene/World.h"
#include "run/Coin_Script.h"
#include "run/GameLogic.h"
#include "run/JumpSlideDetector_Script.h"
#include "run/Obstacle_Script.h"
#include "run/PlayerBody_Script.h"
#include "run/Player_Script.h"
#include "run/TutorialManager_Script.h"

class Autopilot {
 public:
  // How far ahead (world units) the player reacts, and when it takes off or ducks.
  float lookAhead = 6.5f;
  float jumpAt = 2.4f;
  float slideAt = 2.2f;
  bool fetchCoins = true;

  // Decides for this frame; a press lands in the next frame. Returns the key pressed, or "".
  std::string Step() {
    GameLogic* gl = GameLogic::instance;
    if (!gl || gl->gameState != GameState::Playing) return "";
    Player_Script* player = gl->player_Script.get();
    PlayerBody_Script* body = gl->playerScript_A.get();
    if (!player || !body || !player->inputAllowed) return "";
    if (engine::Time::frameCount < busyUntil_) return "";

    const int step = Step(gl);
    const int level = gl->movementControlLevel;
    // The tutorial's dash steps end with a dash.
    if ((step == 3 || step == 5) && level >= 4 && gl->canDash) return Press("D", 20);

    const float px = player->transform().position().x;
    const int lane = player->laneID;
    const Threat ahead = Nearest(lane, px);
    if (ahead.found && ahead.dx < lookAhead) {
      // A lane change clears anything; otherwise over or under it.
      if (level > 0)
        for (int to : {lane - 1, lane + 1})
          if (to >= 0 && to <= 2 && Clear(to, px, ahead.dx + 1.5f) && ahead.dx > 1.6f)
            return Press(to < lane ? "W" : "S", 12);
      if (ahead.over && level >= 2 && body->isGrounded && ahead.dx < jumpAt)
        return Press("Space", 30);
      if (ahead.under && level > 2 && body->isGrounded && !body->isSliding && ahead.dx < slideAt)
        return Press("A", 30);
      return "";
    }
    // Nothing near in this lane: go for coins in the next lane when the way there is clear.
    if (fetchCoins && level > 0 && gl->coinsAllowed) {
      const int coinLane = NearestCoinLane(lane, px);
      if (coinLane >= 0 && coinLane != lane) {
        const int to = coinLane < lane ? lane - 1 : lane + 1;
        if (Clear(to, px, lookAhead)) return Press(to < lane ? "W" : "S", 12);
      }
    }
    return "";
  }

  // The presses so far, as input-script lines.
  const std::vector<std::string>& lines() const { return lines_; }
  void Note(const std::string& line) { lines_.push_back(line); }

  // Gives the next frame an input-script event and keeps its line.
  void Schedule(const std::string& what) {
    const std::string line = std::to_string(engine::Time::frameCount + 1) + " " + what;
    auto script = std::make_unique<engine::InputScript>();
    script->Parse(line);
    engine::Engine::SetInputScript(std::move(script));
    lines_.push_back(line);
  }

 private:
  struct Threat {
    bool found = false;
    float dx = 1e9f;
    bool over = false, under = false;
  };

  static int Step(GameLogic* gl) {
    auto* t = gl->tutorialManager.get();
    return t ? t->tutorialStep : 6;
  }

  std::string Press(const std::string& key, int busyFrames) {
    Schedule("key press " + key);
    busyUntil_ = engine::Time::frameCount + busyFrames;
    return key;
  }

  static bool Live(const engine::Component& c) { return c.gameObject()->activeInHierarchy(); }

  static Threat Nearest(int lane, float px) {
    Threat best;
    for (Obstacle_Script* o : engine::World::Get().FindObjectsOfType<Obstacle_Script>()) {
      if (!Live(*o) || o->laneID != lane) continue;
      const float dx = o->transform().position().x - px;
      if (dx < -0.6f || dx >= best.dx) continue;
      best = Threat{true, dx, false, false};
      bool any = false;
      for (auto& d : o->jumpSlideDetect)
        if (JumpSlideDetector_Script* s = d.get()) {
          any = true;
          (s->above ? best.over : best.under) = true;
        }
      if (!any) best.over = best.under = false;
    }
    return best;
  }

  static bool Clear(int lane, float px, float ahead) {
    for (Obstacle_Script* o : engine::World::Get().FindObjectsOfType<Obstacle_Script>()) {
      if (!Live(*o) || o->laneID != lane) continue;
      const float dx = o->transform().position().x - px;
      if (dx > -1.2f && dx < ahead) return false;
    }
    return true;
  }

  static int NearestCoinLane(int lane, float px) {
    float best = 1e9f;
    int out = -1;
    for (Coin_Script* c : engine::World::Get().FindObjectsOfType<Coin_Script>()) {
      if (!Live(*c) || c->collected) continue;
      const float dx = c->transform().position().x - px;
      if (dx < 0.5f || dx > 14) continue;
      // Prefer this lane's coins, then the nearest.
      const float score = dx + (c->laneID == lane ? -100 : 0);
      if (score < best) {
        best = score;
        out = c->laneID;
      }
    }
    return out;
  }

  int busyUntil_ = 0;
  std::vector<std::string> lines_;
};
