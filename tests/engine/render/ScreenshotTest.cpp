// The headless screenshot of a test scene: a Persian coin label with rich text, sprites from the
// table, a placeholder for an unknown name, and the interface over the world.
#include <gtest/gtest.h>

#include <algorithm>

#include "RenderFixture.h"
#include "engine/backends/Backends.h"
#include "engine/platform/Files.h"
#include "engine/platform/Png.h"
#include "engine/text/FontSet.h"
#include "engine/text/TextLayout.h"

using namespace engine;

namespace {

const std::string kCoinLabel = "سکه: 1250 (ویژه) <color=yellow>+50</color>";

bool IsYellow(Rgba8 p) { return p.r > 180 && p.g > 160 && p.b < 90; }
bool IsWhite(Rgba8 p) { return p.r > 200 && p.g > 200 && p.b > 200; }

class ScreenshotTest : public RenderTest {
 protected:
  void BuildScene() {
    MakeCamera();
    crate = MakeSprite("Crate", "TestCrate", {-4, 2}, {1.5f, 1.5f});
    coin = MakeSprite("Coin", "TestCoin", {0, -3}, {1, 1});
    missing = MakeSprite("Missing", "NoSuchSprite", {4, 2}, {2.5f, 1});
    GameObject* canvas = MakeCanvas();
    auto* panel = MakeUi<Image>("Panel", canvas, {0, 220}, {760, 110});
    panel->sprite = "TestPanel";
    label = MakeUi<Label>("CoinLabel", canvas, {0, 220}, {740, 90});
    label->SetText(kCoinLabel);
    label->fontSize = 40;
  }
  SpriteRenderer* crate = nullptr;
  SpriteRenderer* coin = nullptr;
  SpriteRenderer* missing = nullptr;
  Label* label = nullptr;
};

TEST_F(ScreenshotTest, CoinLabelReadsRightToLeftWithNumberInOrder) {
  BuildScene();
  Engine::RunFrames(2);
  const DrawnText* drawn = drawer().FindDrawnText(label);
  ASSERT_NE(drawn, nullptr);
  const LayoutResult& layout = drawn->image->layout;
  ASSERT_FALSE(layout.glyphs.empty()) << "fonts-noto-core is needed for the labels";

  // The order of the glyphs as drawn, left to right: "+50" leftmost, the words backwards, the
  // number forwards. A reversed number or unmirrored brackets read differently.
  EXPECT_EQ(VisualOrderText(layout), "50+ )هژیو( 1250 :هکس");
  const size_t digits = layout.plainText.find("1250");
  ASSERT_NE(digits, std::string::npos);
  float previous = -1e9f;
  for (size_t k = 0; k < 4; ++k) {
    auto g = std::find_if(layout.glyphs.begin(), layout.glyphs.end(),
                          [&](const GlyphPlacement& p) { return p.cluster == static_cast<int>(digits + k); });
    ASSERT_NE(g, layout.glyphs.end());
    EXPECT_GT(g->x, previous) << "digit " << k;
    previous = g->x;
  }
  // Joined letters: the first letter of "سکه" takes its joining form, not the lone letter.
  const Font* arabic = FontSet::Default().Get(layout.glyphs.back().fontId);
  ASSERT_NE(arabic, nullptr);
  auto sin = std::find_if(layout.glyphs.begin(), layout.glyphs.end(),
                          [](const GlyphPlacement& p) { return p.cluster == 0; });
  ASSERT_NE(sin, layout.glyphs.end());
  EXPECT_NE(sin->glyphIndex, arabic->GlyphFor(U'س'));

  // On screen: the yellow "+50" sits left of every white letter of the label.
  int yellowMax = -1, yellowCount = 0, whiteMin = 1 << 30, whiteCount = 0;
  const PixelRect box = drawn->box.Intersect({0, 0, frame().width(), frame().height()});
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const Rgba8 p = frame().At(x, y);
      if (IsYellow(p)) yellowMax = std::max(yellowMax, x), ++yellowCount;
      if (IsWhite(p)) whiteMin = std::min(whiteMin, x), ++whiteCount;
    }
  EXPECT_GT(yellowCount, 50);
  EXPECT_GT(whiteCount, 200);
  EXPECT_LT(yellowMax, whiteMin);
  // Centred in its label: the box's middle is the label's middle, 220 units above the centre.
  EXPECT_NEAR((drawn->box.x0 + drawn->box.x1) / 2.0, 640, 2);
  EXPECT_NEAR((drawn->box.y0 + drawn->box.y1) / 2.0, 296 - 220, 2);
}

TEST_F(ScreenshotTest, PngMatchesTheFrameAndShowsTheSprites) {
  BuildScene();
  Engine::RunFrames(3);
  const std::string file = (dir_ / "shot.png").string();
  ASSERT_TRUE(SaveScreenshot(surface_.get(), file));
  if (const char* keep = std::getenv("VELKARA_KEEP_SHOT")) std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);
  auto bytes = ReadWholeFile(file);
  ASSERT_TRUE(bytes);
  auto png = DecodePng(*bytes);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 1280);
  EXPECT_EQ(png->height, 592);
  EXPECT_EQ(png->pixels, frame().ToImage().pixels);

  // 592 / (2 * 5) = 59.2 pixels per world unit, the camera at the centre.
  auto at = [&](Vec2 world) {
    return frame().At(static_cast<int>(640 + world.x * 59.2f), static_cast<int>(296 - world.y * 59.2f));
  };
  const Rgba8 crateEdge = at({-4.6f, 2.6f});  // inside the crate, clear of its label
  EXPECT_EQ(crateEdge.b, 0xC0);
  EXPECT_EQ(crateEdge.r, 0x20);
  const Rgba8 coinEdge = at({0.35f, -3});
  EXPECT_EQ(coinEdge.r, 0xFF);
  EXPECT_EQ(coinEdge.g, 0xD2);
  const Rgba8 placeholder = at({4 + 1.0f, 2 + 0.3f});
  EXPECT_EQ(placeholder.r, 255);
  EXPECT_EQ(placeholder.g, 0);
  EXPECT_EQ(placeholder.b, 255);
  EXPECT_EQ(at({0, 0}).r, 26) << "the camera's background";

  // Each sprite's label, and the unknown one's name.
  ASSERT_NE(drawer().FindDrawnText(crate), nullptr);
  EXPECT_EQ(drawer().FindDrawnText(crate)->image->text, "BOX");
  ASSERT_NE(drawer().FindDrawnText(coin), nullptr);
  EXPECT_EQ(drawer().FindDrawnText(coin)->image->text, "سکه");
  ASSERT_NE(drawer().FindDrawnText(missing), nullptr);
  EXPECT_EQ(drawer().FindDrawnText(missing)->image->text, "NoSuchSprite");
}

TEST_F(ScreenshotTest, WithoutADrawnFrameNothingIsWritten) {
  const std::string file = (dir_ / "none.png").string();
  EXPECT_FALSE(SaveScreenshot(nullptr, file));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(Log::Contains("Screenshot not written"));
  BuildScene();
  Engine::RunFrames(1);
  EXPECT_FALSE(SaveScreenshot(surface_.get(), (dir_ / "no-such-folder" / "x.png").string() + "/"));
}

}  // namespace
