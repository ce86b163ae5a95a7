// Easing curves and tween semantics: timing, replacement, target loss, loops, real time.

#include <functional>

#include "EngineFixture.h"
#include "engine/loop/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

using namespace engine;

// Pure curve checks that need no engine. Each curve is probed where it differs from its
// neighbours: InOutQuad at 0.25 gives 2 * 0.25 * 0.25 = 0.125, while at 0.5 it would give the same
// 0.5 as Linear. The Back and Elastic rows expect values outside 0 to 1.
TEST(Easing, EndsAndMidpoints) {
  struct Case {
    Ease e;
    float t, expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},       {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},     {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InSine, 0.5f, 0.29289f},   {Ease::OutSine, 0.5f, 0.70711f},
      {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InBack, 0.5f, -0.08770f},
      {Ease::OutBack, 0.5f, 1.08770f},  {Ease::OutElastic, 0.1f, 1.25f},
      {Ease::InElastic, 0.9f, -0.25f},  {Ease::InCubic, 0.5f, 0.125f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.e));
    EXPECT_NEAR(Evaluate(c.e, c.t), c.expected, 1e-3);
    // Curves that overshoot on the way must still begin at 0 and land on 1, or a tween would miss
    // its end value.
    EXPECT_FLOAT_EQ(Evaluate(c.e, 0), 0);
    EXPECT_FLOAT_EQ(Evaluate(c.e, 1), 1);
  }
}

using TweenTest = EngineTest;

TEST_F(TweenTest, MovesOverItsDurationAndCallsBack) {
  auto* g = GameObject::Create("g");
  int done = 0;
  Tween::MoveX(g, 10, 1.0f).OnComplete([&] { ++done; });
  // Thirty frames are half a second, half of the tween, so x is half way to 10.
  Engine::RunFrames(30);
  EXPECT_NEAR(g->transform().position().x, 5, 1e-3);
  Engine::RunFrames(30);
  EXPECT_NEAR(g->transform().position().x, 10, 1e-4);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(Tween::IsTweening(g));
}

// A later tween takes over when its delay has run out, not when it is created. Otherwise the first
// would be cut off at once and the scale would not reach 1.
TEST_F(TweenTest, LaterTweenReplacesWhenItStarts) {
  auto* g = GameObject::Create("g");
  g->transform().localScale = {0, 0, 0};
  Tween::Scale(g, {1, 1, 1}, 0.5f);
  // The delay ends at frame 90. The first tween is done at frame 30, so at frame 60 the scale
  // rests at 1.
  Tween::Scale(g, {0, 0, 0}, 0.5f).SetDelay(1.5f);
  Engine::RunFrames(60);
  EXPECT_NEAR(g->transform().localScale.x, 1, 1e-4);  // first played whole
  // Now at frame 105, 15 frames into a tween of 30, so the scale is half way from 1 to 0.
  Engine::RunFrames(30 + 15);
  EXPECT_NEAR(g->transform().localScale.x, 0.5f, 0.02f);  // second under way
  Engine::RunFrames(30);
  EXPECT_NEAR(g->transform().localScale.x, 0, 1e-4);

  // Replacement while the first still runs.
  Tween::MoveX(g, 100, 1.0f);
  Engine::RunFrames(30);
  // Starts from about 50 with the first tween half done. Both would end 30 frames later, so a
  // first tween left running would pull x towards 100 and away from -1.
  Tween::MoveX(g, -1, 0.5f);
  Engine::RunFrames(30);
  EXPECT_NEAR(g->transform().position().x, -1, 1e-4);
}

TEST_F(TweenTest, TargetLossStopsQuietly) {
  auto* g = GameObject::Create("g");
  int done = 0;
  Tween::MoveY(g, 5, 1.0f).OnComplete([&] { ++done; });
  Engine::RunFrames(10);
  Destroy(g);
  // Runs well past the 60 frames the tween would have taken, so a late callback would show up.
  Engine::RunFrames(100);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0u);
}

TEST_F(TweenTest, RealTimeTweenRunsWhilePausedAndGameTweenHolds) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  Time::timeScale = 0;
  // With the time scale at 0 the 30 frames still add up to 0.5 s of real time, which finishes this
  // tween; the one on b sees no time pass.
  Tween::MoveX(a, 1, 0.5f).SetIgnoreTimeScale();
  Tween::MoveX(b, 1, 0.5f);
  Engine::RunFrames(30);
  EXPECT_NEAR(a->transform().position().x, 1, 1e-4);
  EXPECT_NEAR(b->transform().position().x, 0, 1e-6);
}

TEST_F(TweenTest, LoopsPingPongAndEndlessSpin) {
  auto* g = GameObject::Create("g");
  int done = 0;
  // The duration is for one leg: out to 2 in the first 30 frames, back to 0 in the next 30.
  // OnComplete is called once, after both legs.
  Tween::MoveX(g, 2, 0.5f).SetLoops(2, LoopType::PingPong).OnComplete([&] { ++done; });
  Engine::RunFrames(30);
  EXPECT_NEAR(g->transform().position().x, 2, 1e-3);
  Engine::RunFrames(30);
  EXPECT_NEAR(g->transform().position().x, 0, 1e-3);
  EXPECT_EQ(done, 1);

  auto* w = GameObject::Create("wheel");
  // -1 loops without end. The angle adds up across loops and is not wrapped at 360: 150 frames are
  // 2.5 turns, 2.5 * 360 = 900.
  Tween::RotateAround(w, 360, 1.0f).SetLoops(-1);
  Engine::RunFrames(150);
  EXPECT_NEAR(w->transform().localRotationZ, 900, 1e-2);
  EXPECT_TRUE(Tween::IsTweening(w));
}

TEST_F(TweenTest, FadesAColour) {
  auto* g = GameObject::Create("g");
  auto* sr = g->AddComponent<SpriteRenderer>("dot");
  // The tween is given the object, yet it has to change the colour of the renderer on it.
  Tween::Alpha(g, 0, 1.0f);
  Engine::RunFrames(60);
  EXPECT_NEAR(sr->color.a, 0, 1e-4);
}

// Callbacks that change the tweens while they are being stepped: a tween started from a callback
// plays from the next frame, one killed from a callback stops at once, and clearing all of them
// from a callback ends the pass without harm.
TEST_F(TweenTest, CallbacksThatStartKillOrClearTweensMidPass) {
  struct Case {
    const char* what;
    std::function<void(GameObject* g, GameObject* other)> onFirstEnd;
    float xAfter;      // where g stands a second later
    // A negative value means the other object must stay where it stood when g's tween ended.
    float otherAfter;  // and the other object
    size_t left;       // tweens still running then
  };
  const Case cases[] = {
      {"start a tween of its own target",
       [](GameObject* g, GameObject*) { Tween::MoveX(g, 0, 0.5f); }, 0, 4, 0},
      {"start a long one that is still running",
       [](GameObject* g, GameObject*) { Tween::ScaleX(g, 3, 5.0f); }, 1, 4, 1},
      {"kill the other's tween", [](GameObject*, GameObject* o) { Tween::Kill(o); }, 1, -1, 0},
      {"clear every tween", [](GameObject*, GameObject*) { Tween::Clear(); }, 1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Reset();
    auto* g = GameObject::Create("g");
    auto* other = GameObject::Create("other");
    // Ends at frame 30, when the other tween has 15 of its 45 frames to go. Holding c by reference
    // is fine, since the table outlives the frames run here.
    Tween::MoveX(g, 1, 0.5f).OnComplete([&c, g, other] { c.onFirstEnd(g, other); });
    // Stepped after g's tween in the same pass, so a kill or a clear lands mid-pass.
    Tween::MoveX(other, 4, 0.75f);
    Engine::RunFrames(30);
    EXPECT_NEAR(g->transform().localPosition.x, 1, 1e-4);
    const float otherAtEnd = other->transform().localPosition.x;
    // One second more: enough for a new 0.5 s tween and for the rest of the other's, but not for
    // the 5 s one, which is why that case leaves one running.
    Engine::RunFrames(60);
    EXPECT_NEAR(g->transform().localPosition.x, c.xAfter, 1e-4);
    EXPECT_NEAR(other->transform().localPosition.x, c.otherAfter < 0 ? otherAtEnd : c.otherAfter,
                1e-4);
    EXPECT_EQ(Tween::ActiveCount(), c.left);
  }
}
