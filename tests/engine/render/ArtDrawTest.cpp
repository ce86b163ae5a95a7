// Sprites drawn from parts: the drawings file's parsing, frames chosen by the animator's state,
// anti-aliased edges, holes, gradients, and the table's switch that turns labels into notes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "RenderFixture.h"
#include "engine/backends/Backends.h"
#include "engine/backends/DrawContext.h"
#include "engine/loop/Time.h"
#include "engine/platform/Json.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteArt.h"

using namespace engine;

namespace {

class ArtDrawTest : public RenderTest {
 protected:
  // A sprite table and drawings file of the test's own, in its folder.
  void LoadTables(const std::string& sprites, const std::string& art) {
    std::ofstream(dir_ / "sprites.json") << sprites;
    std::ofstream(dir_ / "sprite_art.json") << art;
    ASSERT_TRUE(SpriteCatalog::Get().Load(dir_ / "sprites.json"));
  }
  // 592 / (2 * 5) = 59.2 pixels per world unit, the camera at the centre.
  Rgba8 At(Vec2 world) const {
    return frame().At(static_cast<int>(640 + world.x * 59.2f), static_cast<int>(296 - world.y * 59.2f));
  }
};

const char* kSprites = R"({
  "_drawLabels": false,
  "Box": {"shape": "rect", "color": "#2050C0", "label": "BOX"},
  "Donut": {"shape": "circle", "color": "#FF0000", "label": "donut", "art": "donut"},
  "Runner": {"shape": "rect", "color": "#00FF00", "art": "runner"},
  "Inline": {"shape": "rect", "color": "#FFFFFF",
             "art": {"parts": [{"shape": "rect", "size": [1, 1], "color": "#000000", "color2": "#FFFFFF"}]}}
})";
const char* kArt = R"({
  "drawings": {
    "donut": {"parts": [{"shape": "ring", "size": [1, 1], "inner": 0.5, "color": "base"}]},
    "runner": {"fps": 2,
               "frames": [[{"shape": "rect", "at": [-0.25, 0], "size": [0.5, 1], "color": "base"}],
                          [{"shape": "rect", "at": [0.25, 0], "size": [0.5, 1], "color": "base*0.5"}]],
               "states": {"Slide": [[{"shape": "rect", "at": [0, -0.4], "size": [1, 0.2], "color": "#0000FF"}]],
                          "Hidden": [[]]}},
    "broken": {"parts": [{"shape": "star", "color": "#12"}]}
  },
  "sprites": {"Box": "no-such-drawing", "Ghost": "donut"}
})";

TEST_F(ArtDrawTest, DrawingsReplaceShapesAndLabelsBecomeNotes) {
  LoadTables(kSprites, kArt);
  EXPECT_TRUE(Log::Contains("no drawing \"no-such-drawing\""));
  EXPECT_TRUE(Log::Contains("\"Ghost\" is not in the sprite table"));
  EXPECT_TRUE(Log::Contains("drawing \"broken\": unknown shape \"star\""));
  EXPECT_FALSE(SpriteCatalog::Get().drawLabels());
  ASSERT_NE(SpriteCatalog::Get().Find("Donut").art, nullptr);
  EXPECT_EQ(SpriteCatalog::Get().Find("Box").art, nullptr);

  MakeCamera();
  auto* box = MakeSprite("Box", "Box", {-4, 0}, {2, 2});
  auto* donut = MakeSprite("Donut", "Donut", {0, 0}, {3, 3});
  auto* missing = MakeSprite("Missing", "NoSuchSprite", {4, 2}, {2.5f, 1});
  MakeSprite("Inline", "Inline", {4, -2}, {2, 2});
  Engine::RunFrames(2);
  // The ring's hole shows the background, its band the sprite's colour.
  EXPECT_EQ(At({0, 0}).r, 26);
  EXPECT_EQ(At({1.1f, 0}).r, 255);
  EXPECT_EQ(At({1.1f, 0}).g, 0);
  // Labels are notes now; the placeholder still names what is missing.
  EXPECT_EQ(drawer().FindDrawnText(box), nullptr);
  EXPECT_EQ(drawer().FindDrawnText(donut), nullptr);
  ASSERT_NE(drawer().FindDrawnText(missing), nullptr);
  EXPECT_EQ(drawer().FindDrawnText(missing)->image->text, "NoSuchSprite");
  // The inline drawing's gradient runs dark at the top to light at the bottom.
  EXPECT_LT(At({4, -1.2f}).r + 60, At({4, -2.8f}).r);
}

TEST_F(ArtDrawTest, EdgesAreSmoothed) {
  LoadTables(kSprites, kArt);
  MakeCamera();
  MakeSprite("Donut", "Donut", {0, 0}, {6, 6});
  Engine::RunFrames(1);
  // Along a row through the ring's outer edge some pixels are partly covered.
  int partial = 0;
  for (int x = 0; x < 1280; ++x) {
    const Rgba8 p = frame().At(x, 296 - 100);
    if (p.r > 40 && p.r < 240) ++partial;
  }
  EXPECT_GE(partial, 2);
  EXPECT_LE(partial, 12);
}

TEST_F(ArtDrawTest, FramesFollowTheAnimatorStateAndTheClock) {
  LoadTables(kSprites, kArt);
  MakeCamera();
  auto* root = GameObject::Create("Root");
  auto* anim = root->AddComponent<Animator>();
  anim->AddState("Run", 1, true);
  anim->AddState("Slide", 1);
  anim->AddState("Hidden", 1);
  anim->Play("Run");
  MakeSprite("Runner", "Runner", {0, 0}, {2, 2}, 0, root);
  auto* loose = MakeSprite("Loose", "Runner", {-4, 0}, {2, 2});
  Engine::RunFrames(1);
  // No frames for "Run": the clock's frames, the left half first.
  EXPECT_EQ(At({-0.5f, 0.5f}).g, 255);
  EXPECT_EQ(At({0.5f, 0.5f}).g, 26);
  anim->Play("Slide");
  Engine::RunFrames(1);
  EXPECT_EQ(At({0, -0.8f}).b, 255);
  EXPECT_EQ(At({-0.5f, 0.5f}).g, 26) << "the slide pose is low";
  anim->Play("Hidden");
  Engine::RunFrames(1);
  EXPECT_EQ(At({0, -0.8f}).b, 26) << "an empty frame draws nothing";
  // Half a second later (2 frames a second) the loose sprite shows its second frame, darker.
  const float before = Time::time;
  while (Time::time < before + 0.5f) Engine::RunFrames(1);
  EXPECT_NEAR(At({-3.5f, 0.5f}).g, 128, 1);
  EXPECT_EQ(At({-4.5f, 0.5f}).g, 26);
  (void)loose;
}

TEST_F(ArtDrawTest, MalformedDrawingsAreRefusedWholeWithAReason) {
  const struct {
    const char* json;
    const char* why;
  } cases[] = {
      {R"({"parts": [{"shape": "circle", "color": "red"}]})", "is not #RRGGBB"},
      {R"({"parts": [{"shape": "poly", "points": [[0, 0], [1, 1]]}]})", "3 to 64 points"},
      {R"({"parts": [{"shape": "rect", "at": [0]}]})", "at is not [x, y]"},
      {R"({"parts": [{"shape": "rect", "color": "base*x"}]})", "is not base"},
      {R"({"parts": {}})", "not a list of parts"},
      {R"({"fps": 3})", "no parts"},
      {R"([1, 2])", "not an object"},
  };
  for (const auto& c : cases) {
    Log::ClearCaptured();
    auto doc = ParseJson(c.json);
    ASSERT_TRUE(doc) << c.json;
    EXPECT_EQ(ArtBook::Parse(*doc, "d"), nullptr) << c.json;
    EXPECT_TRUE(Log::Contains(c.why)) << c.json;
  }
  auto good = ParseJson(R"({"spin": 90, "parts": [{"shape": "line", "from": [0, 0], "to": [1, 0],
                           "color": "base*0.5@0.5"}]})");
  auto art = ArtBook::Parse(*good, "ok");
  ASSERT_NE(art, nullptr);
  const Color c = art->frames[0][0].color.Resolve({1, 0.5f, 0, 0.8f});
  EXPECT_FLOAT_EQ(c.r, 0.5f);
  EXPECT_FLOAT_EQ(c.g, 0.25f);
  EXPECT_FLOAT_EQ(c.a, 0.4f);
}

// Writes a sheet of the game's drawings when VELKARA_ART_SHEET names a file, to look at them
// large: every drawing of the sprite table, and the footballer in each pose.
TEST_F(ArtDrawTest, GameDrawingsLoadCleanly) {
  Log::ClearCaptured();
  ASSERT_TRUE(SpriteCatalog::Get().Load(std::string(VELKARA_FIXTURES) + "/../../data/sprites.json"));
  EXPECT_FALSE(Log::Contains("drawing")) << "the game's drawings load without complaint";
  EXPECT_FALSE(SpriteCatalog::Get().drawLabels());
  const char* sheet = std::getenv("VELKARA_ART_SHEET");
  if (!sheet) return;
  auto* cam = MakeCamera(5);
  cam->backgroundColor = {0.3f, 0.5f, 0.3f, 1};
  const char* poses[] = {"Run", "Run", "Run", "Jump", "Slide", "Fail"};
  for (int i = 0; i < 6; ++i) {
    auto* root = GameObject::Create("Figure");
    root->transform().localPosition = {-9.5f + i * 1.7f, -0.5f, 0};
    auto* anim = root->AddComponent<Animator>();
    for (const char* p : poses) anim->AddState(p, 10, true);
    anim->Play(poses[i]);
    MakeSprite("Body", "Character00", {0, 1.2f}, {0.8f, 2.4f}, 3, root);
    MakeSprite("Head", "CharacterHead", {0, 2.75f}, {0.7f, 0.7f}, 4, root);
  }
  const char* things[] = {"GiantBall", "Coin", "GemIcon", "Heart", "Hurdle", "Barrier", "Cone",
                          "ShieldBooster", "MagnetBooster", "CoinX2Booster", "CloseButton",
                          "NextPageButton", "ShootButton", "Pitfall", "GoalGate", "ResultsScoreIcon"};
  for (int i = 0; i < 16; ++i)
    MakeSprite("Thing", things[i], {-8.5f + (i % 8) * 2.2f, -2.4f - (i / 8) * 2.1f}, {1.6f, 1.6f});
  Engine::RunFrames(1);
  ASSERT_TRUE(SaveScreenshot(surface_.get(), sheet));
}

}  // namespace
