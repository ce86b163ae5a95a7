// World sprites: draw order by layer, sorting group and order, the camera's mapping and shake.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/backends/SceneDrawer.h"
#include "engine/render/Animator.h"
#include "engine/loop/Time.h"

using namespace engine;

namespace {

// Two ways of checking share this fixture: sort order is read as a list of names with nothing
// drawn, while looks are read as pixels of the last frame run.
class WorldDrawTest : public RenderTest {
 protected:
  // Needs no camera and no frame, since the sprites are collected straight from the scene. Back to
  // front: the last name is drawn on top.
  std::vector<std::string> DrawOrder() {
    std::vector<SpriteRenderer*> sprites;
    SceneDrawer::CollectSpritesInDrawOrder(sprites);
    std::vector<std::string> names;
    for (auto* s : sprites) names.push_back(s->gameObject()->name);
    return names;
  }
  // Goes through the drawer's own view, asked for anew at each call, so it follows the camera as
  // it stands now while the pixels come from the last frame. Run a frame after changing the scene
  // and before reading. The size must match the fixture's 1280 x 592 surface.
  Rgba8 AtWorld(Vec2 w) {
    const Affine view = SceneDrawer::WorldToScreen(1280, 592);
    const Vec2 p = view.Apply(w);
    return frame().At(static_cast<int>(p.x), static_cast<int>(p.y));
  }
};

struct SpriteSpec {
  std::string name;
  std::string layer = "Default";
  int order = 0;
  std::string parent;  // a group made earlier in the list, or ""
  bool group = false;  // a sorting group (with `order` as its order) rather than a sprite
  bool active = true;
  bool enabled = true;
};
SpriteSpec S(std::string name, int order = 0, std::string layer = "Default", std::string parent = "") {
  SpriteSpec s;
  s.name = std::move(name);
  s.order = order;
  s.layer = std::move(layer);
  s.parent = std::move(parent);
  return s;
}
// `order` has no default here because it places the whole group among its neighbours.
SpriteSpec G(std::string name, int order, std::string layer = "Default", std::string parent = "") {
  SpriteSpec s = S(std::move(name), order, std::move(layer), std::move(parent));
  s.group = true;
  return s;
}

TEST_F(WorldDrawTest, SpritesSortByLayerGroupOrderAndCreation) {
  struct Case {
    const char* what;
    std::vector<SpriteSpec> sprites;
    std::vector<std::string> expected;
  };
  // Built by hand because S has no parameters for these two flags.
  SpriteSpec inactive = S("A"), disabled = S("B");
  inactive.active = false;
  disabled.enabled = false;
  // In the first group case G counts as 5, so X (-10) and Y (3) both land between Z (4) and W (6);
  // by their own orders alone they would come before Z. In the nested case A takes Inner's 10 and
  // follows B (5); with Outer's 1 it would come first.
  const Case cases[] = {
      {"orders", {S("A", 2), S("B", 0), S("C", 1)}, {"B", "C", "A"}},
      {"layers before orders", {S("A", -5, "Foreground"), S("B", 10), S("C", 100, "Background")}, {"C", "B", "A"}},
      {"ties keep creation order", {S("A"), S("B"), S("C")}, {"A", "B", "C"}},
      {"a group sorts as one unit, its members by their own order",
       {G("G", 5), S("X", -10, "Default", "G"), S("Y", 3, "Default", "G"), S("Z", 4), S("W", 6)},
       {"Z", "X", "Y", "W"}},
      {"the nearest group wins",
       {G("Outer", 1), G("Inner", 10, "Default", "Outer"), S("A", 0, "Default", "Inner"), S("B", 5)},
       {"B", "A"}},
      {"a group's layer decides",
       {G("G", 50, "Background"), S("A", 0, "Foreground", "G"), S("B", -50)},
       {"A", "B"}},
      {"inactive and disabled sprites are left out", {inactive, disabled, S("C")}, {"C"}},
  };
  for (const Case& c : cases) {
    // Clears the previous case's objects, which would otherwise be collected too.
    Engine::Reset();
    std::map<std::string, GameObject*> made;
    for (const SpriteSpec& s : c.sprites) {
      // The lookup yields null for a name not made yet, and the object would then be created
      // without a parent, so a group must be listed before its members.
      GameObject* parent = s.parent.empty() ? nullptr : made[s.parent];
      auto* go = GameObject::Create(s.name, parent);
      made[s.name] = go;
      if (s.group) {
        auto* g = go->AddComponent<SortingGroup>(s.order);
        g->sortingLayer = s.layer;
        // A group gets no renderer, so its name is absent from the expected order; its active and
        // enabled flags are not applied.
        continue;
      }
      auto* r = go->AddComponent<SpriteRenderer>("TestBlank", Vec2{1, 1}, s.order);
      r->sortingLayer = s.layer;
      r->SetEnabled(s.enabled);
      go->SetActive(s.active);
    }
    EXPECT_EQ(DrawOrder(), c.expected) << c.what;
  }
}

TEST_F(WorldDrawTest, LaterInTheOrderIsDrawnOnTop) {
  MakeCamera();
  auto* red = MakeSprite("Red", "TestBlank", {0, 0}, {2, 2}, 5);
  red->color = {1, 0, 0, 1};
  auto* blue = MakeSprite("Blue", "TestBlank", {0.5f, 0}, {2, 2}, 1);
  blue->color = {0, 0, 1, 1};
  Engine::RunFrames(1);
  // Red covers x from -1 to 1 and blue from -0.5 to 1.5, so 0.2 lies in the overlap and shows the
  // winner, while 1.3 is blue alone.
  EXPECT_EQ(AtWorld({0.2f, 0}).r, 255);
  EXPECT_EQ(AtWorld({1.3f, 0}).b, 255);
  red->sortingOrder = 0;
  Engine::RunFrames(1);
  EXPECT_EQ(AtWorld({0.2f, 0}).b, 255);
  // A disabled group no longer lifts its sprite.
  auto* group = red->gameObject()->AddComponent<SortingGroup>(9);
  // Red's own order is still 0, below blue's 1; the group's 9 is what brings it to the front.
  Engine::RunFrames(1);
  EXPECT_EQ(AtWorld({0.2f, 0}).r, 255);
  group->SetEnabled(false);
  Engine::RunFrames(1);
  EXPECT_EQ(AtWorld({0.2f, 0}).b, 255);
}

TEST_F(WorldDrawTest, CameraMapsWorldUnitsToPixels) {
  struct Case {
    float size;
    Vec3 camera;
    Vec3 sprite;
    Vec2 pixel;  // where the sprite's centre lands
  };
  // The camera's size is half the visible height: 592 / (2 * 5) = 59.2 pixels a unit, and 118.4 at
  // size 2.5. Pixel rows grow downwards, so a sprite one unit up lands at 296 - 59.2. The numbers
  // are worked out here rather than through AtWorld, which would share any error in the drawer's
  // mapping.
  const Case cases[] = {
      {5, {0, 0, -10}, {0, 0}, {640, 296}},
      {5, {0, 0, -10}, {2, 1}, {640 + 2 * 59.2f, 296 - 59.2f}},
      {2.5f, {0, 0, -10}, {2, 1}, {640 + 2 * 118.4f, 296 - 118.4f}},
      {5, {3, -1, -10}, {3, -1}, {640, 296}},
      {5, {3, -1, -10}, {0, 0}, {640 - 3 * 59.2f, 296 - 59.2f}},
  };
  for (const Case& c : cases) {
    Engine::Reset();
    MakeCamera(c.size, c.camera);
    auto* s = MakeSprite("Dot", "TestBlank", c.sprite, {0.2f, 0.2f});
    s->color = {1, 0, 0, 1};
    Engine::RunFrames(1);
    const Rgba8 centre = frame().At(static_cast<int>(c.pixel.x), static_cast<int>(c.pixel.y));
    EXPECT_EQ(centre.r, 255) << c.size << " " << c.camera.x;
    // Half of the 0.2-unit sprite is 5.92 pixels at size 5; two pixels further must be off it,
    // which catches a sprite drawn too large.
    const float halfPx = 0.1f * 592 / (2 * c.size);
    EXPECT_NE(frame().At(static_cast<int>(c.pixel.x + halfPx + 2), static_cast<int>(c.pixel.y)).r, 255);
  }
}

TEST_F(WorldDrawTest, ShakeMovesTheViewAndTransformsTurnSprites) {
  Camera* cam = MakeCamera();
  auto* bar = MakeSprite("Bar", "TestBlank", {0, 0}, {4, 0.4f});
  bar->color = {0, 1, 0, 1};
  bar->transform().localRotationZ = 90;  // now upright
  Engine::RunFrames(1);
  // Turned, the bar reaches 2 units up and down but only 0.2 to each side.
  EXPECT_EQ(AtWorld({0, 1.5f}).g, 255);
  EXPECT_NE(AtWorld({1.5f, 0}).g, 255);

  // A shake moves what is drawn by the camera's offset.
  cam->rotationInfluence = 0;
  cam->ShakeOnce(20, 2, 0, 5);
  Engine::RunFrames(20);
  const Vec3 off = cam->shakeOffset();
  // The upright bar is 0.2 units wide on each side, so a smaller offset could leave it over the
  // centre and make the last check meaningless.
  ASSERT_GT(std::abs(off.x), 0.3f);
  // The picture moves against the camera: an offset to the right shifts the bar left, and an
  // offset upwards shifts it down, to a larger row.
  EXPECT_EQ(frame().At(static_cast<int>(640 - off.x * 59.2f), static_cast<int>(296 + off.y * 59.2f)).g, 255);
  EXPECT_NE(frame().At(640, 296).g, 255) << "the bar left its unshaken place";
}

TEST_F(WorldDrawTest, FlipsMirrorTheShape) {
  MakeCamera();
  auto* arrow = MakeSprite("Arrow", "TestArrow", {0, 0}, {2, 2});
  Engine::RunFrames(1);
  // The arrow fills its lower corners but not its upper ones, so one empty corner tells which way
  // up it is.
  EXPECT_EQ(AtWorld({0, 0.8f}).r, 255);
  EXPECT_NE(AtWorld({-0.8f, 0.8f}).r, 255);
  EXPECT_EQ(AtWorld({-0.8f, -0.8f}).r, 255);
  arrow->flipY = true;
  Engine::RunFrames(1);
  EXPECT_EQ(AtWorld({0, -0.8f}).r, 255);
  EXPECT_NE(AtWorld({-0.8f, -0.8f}).r, 255);
  EXPECT_EQ(AtWorld({-0.8f, 0.8f}).r, 255);
}

TEST_F(WorldDrawTest, PlayingEffectsDrawABurstThatFades) {
  MakeCamera();
  auto* fx = GameObject::Create("Sparks")->AddComponent<ParticleEffect>();
  fx->duration = 1;
  // Counts bright pixels in a 200 x 192 patch around the screen's centre; the background's red of
  // 26 stays under the threshold of 100.
  auto lit = [&] {
    int n = 0;
    for (int y = 200; y < 392; ++y)
      for (int x = 540; x < 740; ++x) n += frame().At(x, y).r > 100;
    return n;
  };
  // Nothing may show before Play: adding the effect does not start it.
  Engine::RunFrames(1);
  EXPECT_EQ(lit(), 0);
  fx->Play();
  Engine::RunFrames(6);
  const int early = lit();
  EXPECT_GT(early, 50);
  Engine::RunFrames(60);
  EXPECT_EQ(lit(), 0) << "over after its duration";
}

TEST_F(WorldDrawTest, TheSpriteTableWarnsAboutWhatItCannotDraw) {
  // The fixture table was read in SetUp.
  const SpriteInfo& odd = SpriteCatalog::Get().Find("TestOdd");
  EXPECT_TRUE(odd.known);
  EXPECT_EQ(odd.shape, "rect");
  // The extra brackets keep the macro from splitting the braces at their commas.
  EXPECT_EQ(odd.color, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(Log::Contains("sprite \"TestOdd\": unknown shape \"hexagon\", drawn as rect"));
  EXPECT_TRUE(Log::Contains("sprite \"TestOdd\": colour \"not a colour\" is not #RRGGBB or #RRGGBBAA"));
  const SpriteInfo& coin = SpriteCatalog::Get().Find("TestCoin");
  EXPECT_EQ(coin.label, "سکه");
  EXPECT_EQ(coin.color, Color::FromRGBA8(0xFFD21FFF));
  // A missing name still yields an entry to read, marked as not known.
  EXPECT_FALSE(SpriteCatalog::Get().Find("NotInTheTable").known);
  EXPECT_EQ(SpriteCatalog::Get().Find("TestWide").nativeSize, (Vec2{200, 100}));
}

TEST_F(WorldDrawTest, NoCameraDrawsBlackUnderTheInterface) {
  MakeSprite("Lost", "TestBlank", {0, 0}, {2, 2});
  GameObject* canvas = MakeCanvas();
  auto* img = MakeUi<Image>("Box", canvas, {0, 0}, {100, 100});
  img->color = {0, 0, 1, 1};
  Engine::RunFrames(1);
  EXPECT_EQ(frame().At(640, 296).b, 255);
  // The box ends at x = 690, so this pixel shows the bare backdrop: 0, not the 26 that
  // MakeCamera's background gives.
  EXPECT_EQ(frame().At(900, 296).r, 0);
  EXPECT_EQ(frame().At(900, 296).b, 0);
}

}  // namespace
