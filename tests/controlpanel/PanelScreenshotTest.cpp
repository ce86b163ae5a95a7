// The panel as drawn: every caption and value reaches the screen on one line inside its box and
// on the screen, and no two texts sit on top of each other. The frame is also written to the
// test's data folder (panel.png) for a look.
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "PanelTestSupport.h"
#include "engine/backends/SoftwareSurface.h"
#include "engine/platform/Png.h"
#include "tests/support/LookedAtSurface.h"

namespace {

class PanelScreenshotTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    surface_ = std::make_unique<test_support::LookedAtSurface>(1280, 592);
    engine::Engine::SetRenderer(surface_.get());
  }
  void TearDown() override {
    engine::Engine::SetRenderer(nullptr);
    PanelTest::TearDown();
    surface_.reset();
  }
  void WritePng(const std::string& file) {
    const engine::Raster& r = surface_->frame();
    engine::ImageRGBA img;
    img.width = r.width();
    img.height = r.height();
    img.pixels.reserve(static_cast<size_t>(img.width) * img.height * 4);
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const engine::Rgba8 p = r.At(x, y);
        img.pixels.insert(img.pixels.end(), {p.r, p.g, p.b, 255});
      }
    auto png = engine::EncodePng(img);
    ASSERT_TRUE(png.has_value());
    std::ofstream(dir_ / file, std::ios::binary) << *png;
    // VELKARA_SHOTS=DIR keeps a copy to look at.
    if (const char* keep = std::getenv("VELKARA_SHOTS"))
      std::ofstream(std::filesystem::path(keep) / file, std::ios::binary) << *png;
  }
  std::unique_ptr<engine::SoftwareSurface> surface_;
};

// The ink of a drawn text on the raster: its glyphs' pen span, placed in its box.
engine::PixelRect Ink(const engine::DrawnText& t) {
  const auto& glyphs = t.image->layout.glyphs;
  float x0 = 1e9f, x1 = -1e9f;
  for (const auto& g : glyphs) {
    x0 = std::min(x0, g.x);
    x1 = std::max(x1, g.x + g.advance);
  }
  return {t.box.x0 + static_cast<int>(x0), t.box.y0, t.box.x0 + static_cast<int>(x1), t.box.y1};
}

}  // namespace

TEST_F(PanelScreenshotTest, EveryLabelReadsOnOneLineInsideItsBoxWithNothingOverIt) {
  // The widest texts: a countdown with two-digit parts and large currency counts.
  EditStored([](GameData& d, StableGameData&) {
    d.dailyEventClock = engine::DeviceClock::Now().AddSeconds(23 * 3600 + 59 * 60 + 58.5);
    d.totalCoin = 1234567;
    d.totalGem = 99999;
    d.totalCharacterToken = 99999;
  });
  OpenPanel();
  Frames(2);
  WritePng("panel.png");
  const auto& drawn = surface_->drawer().drawnTexts();
  ASSERT_GT(drawn.size(), 60u);

  const std::string labels[] = {"PanelTitle",
                                "CoinsText",
                                "yellowCardLimitCaption",
                                "speedIncraseIntervalCaption",
                                "laneSwitchSpeedText",
                                "ChaseSpeedCaption",
                                "DailyEventTimerText",
                                "TestModeButtonText",
                                "ShortTimeCaption",
                                "PlantedKickCaption",
                                "JumpPauseCaption",
                                "ApplyButtonText",
                                "ResetButtonText"};
  for (const std::string& name : labels) {
    engine::GameObject* g = Find(name);
    ASSERT_NE(g, nullptr) << name;
    const auto* d = surface_->drawer().FindDrawnText(g->GetComponent<engine::Label>());
    ASSERT_NE(d, nullptr) << name << " not drawn";
    EXPECT_FALSE(d->image->layout.glyphs.empty()) << name << ": fonts-noto-core is needed";
  }

  std::vector<engine::PixelRect> inks;
  for (const engine::DrawnText& t : drawn) {
    const auto* label = dynamic_cast<const engine::Label*>(t.source);
    if (!label || t.image->layout.glyphs.empty()) continue;
    const std::string& name = label->gameObject()->name;
    EXPECT_EQ(t.image->layout.lines.size(), 1u) << name << " wraps: " << label->text();
    const engine::PixelRect ink = Ink(t);
    EXPECT_GE(ink.x0, t.box.x0 - 1) << name << " overflows its box: " << label->text();
    EXPECT_LE(ink.x1, t.box.x1 + 1) << name << " overflows its box: " << label->text();
    EXPECT_GE(ink.x0, 0) << name;
    EXPECT_LE(ink.x1, 1280) << name;
    EXPECT_GE(t.box.y0, 0) << name;
    EXPECT_LE(t.box.y1, 592) << name;
    for (const engine::PixelRect& other : inks) {
      const engine::PixelRect both = ink.Intersect(other);
      // Boxes of neighbouring rows may touch; text ink must not cross another's middle.
      EXPECT_TRUE(both.Empty() || both.x1 - both.x0 <= 2 || both.y1 - both.y0 <= 6)
          << name << " overlaps another text";
    }
    inks.push_back(ink);
  }
}

TEST_F(PanelScreenshotTest, TheBlockerCoversThePanelWhileTheToolsAreOff) {
  OpenPanel(false);
  Frames(2);
  WritePng("blocked.png");
  const auto* note =
      surface_->drawer().FindDrawnText(Find("BlockerText")->GetComponent<engine::Label>());
  ASSERT_NE(note, nullptr);
  // What lies under the blocker is darkened to near black: a pixel of the tuning panel's area.
  const engine::Rgba8 p = surface_->frame().At(300, 300);
  EXPECT_LT(p.r + p.g + p.b, 100);  // the panel there is #22303D, 143 in all
  // Touches land on the blocker, not on the buttons under it.
  auto* hit = engine::EventSystem::Raycast(
      engine::Vec2{-165, -190});  // the apply button's place in canvas units
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject()->name, "Blocker");
}
