#pragma once
// The snowy zone's fixture: a run with the zone switched on at a level, entering it, the ball's
// size, a fixed draw, and playing to the zone's end (SnowyZoneTest.cpp, SnowyBearTest.cpp).
#include <cstdint>
#include <functional>

#include "engine/platform/Random.h"
#include "run/Snowball_Script.h"
#include "tests/run/BallSceneFixture.h"

class SnowyZoneTest : public BallSceneTest {
 protected:
  static Snowball_Script& Snow() { return *GameLogic::instance->snowballScript.get(); }

  // A run with the tips already seen (unless `tips`), at zone level `level` through the
  // developer switch (0: by the goals).
  GameLogic& Run(int level, bool tips = false,
                 const std::function<void(GameData&, StableGameData&)>& edit = {}) {
    return StartRun([&](GameData& d, StableGameData& s) {
      d.snowyPermited = true;
      d.snowyTutorialDone = !tips;
      d.snowyTimeTutDone = !tips;
      d.bombTutorialDone = true;
      d.snowyTest = level > 0;
      d.snowyDiffLevel = level;
      d.bearDiffLevel = level;
      d.timedBear = true;
      if (edit) edit(d, s);
    });
  }

  // Takes the snowy key item and runs until the zone runs.
  static bool EnterZone(GameLogic& gl) {
    gl.StartCoroutine(gl.SnowyKeyItemPickedup(), "SnowyKeyItemPickedup");
    return RunUntil([] { return Snow().eventActive; }, 60 * 4) > 0;
  }

  // The zone's polar bear brought at once (the zone's clock at his time); false when he never
  // comes.
  static bool BringTheBear() {
    Snowball_Script& s = Snow();
    s.runTime = s.bearSpawnTime + 0.01f;
    s.canSpawnBear = true;
    return RunUntil([&] { return s.bearScript && s.bearScript->active; }, 60 * 12) > 0;
  }

  static void SetSize(float s) {
    Snow().ballSizePivot->transform().localScale = {s, s, s};
  }

  // Seeds the random source so that its next draw of 0..99 is `r`.
  static void FixNextDraw(int r) {
    for (uint64_t seed = 1; seed < 100000; ++seed) {
      engine::Random::InitState(seed);
      if (engine::Random::Range(0, 100) == r) {
        engine::Random::InitState(seed);
        return;
      }
    }
    FAIL() << "no seed draws " << r;
  }

  // Runs the zone's clock out and plays to the zone's end; `taps` taps on each bar once the
  // mini-game opens.
  static bool PlayToTheEnd(int taps) {
    Snow().runTime = 0.05f;
    bool tapped = false;
    return RunUntil(
               [&] {
                 Snowball_Script& s = Snow();
                 if (s.minigameActive && !tapped) {
                   tapped = true;
                   for (int i = 0; i < taps; ++i) {
                     s.LeftButtonMethod();
                     s.RightButtonMethod();
                   }
                 }
                 return !s.eventActive;
               },
               60 * 40) > 0;
  }
};
