#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/text/GlyphRaster.h"
#include "engine/text/TextLayout.h"

using namespace engine;

namespace {

struct Image {
  int width, height;
  std::vector<uint8_t> pixels;
  Image(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) : width(w), height(h) {
    pixels.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = r;
      pixels[i + 1] = g;
      pixels[i + 2] = b;
      pixels[i + 3] = a;
    }
  }
  const uint8_t* At(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * width + x) * 4];
  }
  void Draw(const LayoutResult& r, int x, int y, float opacity = 1) {
    DrawLayout(r, pixels.data(), width, height, width * 4, x, y, opacity);
  }
};

TEST(GlyphRaster, RunColoursLandWhereTheirGlyphsAre) {
  TextStyle style;
  style.fontSize = 32;
  LayoutResult r = LayoutText("سکه: 1250 (ویژه) <color=yellow>+50</color>", style);
  ASSERT_FALSE(r.glyphs.empty());
  Image img(static_cast<int>(r.width) + 20, static_cast<int>(r.height) + 20, 0, 0, 80, 255);
  img.Draw(r, 10, 10);

  // "+50" is yellow and drawn leftmost; the rest is white and to its right.
  const float close = r.glyphs[3].x;  // after "5", "0", "+", " "
  int yellow = 0, white = 0, yellowRight = 0, whiteLeft = 0;
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.At(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] < 60) {
        ++yellow;
        if (x - 10 > close) ++yellowRight;
      } else if (p[0] > 200 && p[1] > 200 && p[2] > 200) {
        ++white;
        if (x - 10 < close) ++whiteLeft;
      }
      EXPECT_EQ(p[3], 255);
    }
  }
  EXPECT_GT(yellow, 50);
  EXPECT_GT(white, 200);
  EXPECT_EQ(yellowRight, 0);
  EXPECT_EQ(whiteLeft, 0);
}

TEST(GlyphRaster, ClipsAtTheImageEdges) {
  LayoutResult r = LayoutText("سکه: 1250 (ویژه)", TextStyle{});
  // The whole line drawn with room around it: what any clipped drawing must show of it.
  constexpr int kMargin = 50;
  Image whole(static_cast<int>(r.width) + 2 * kMargin, static_cast<int>(r.height) + 2 * kMargin, 0,
              0, 0, 255);
  whole.Draw(r, kMargin, kMargin);
  long ink = 0;
  for (size_t i = 0; i < whole.pixels.size(); i += 4) ink += whole.pixels[i];
  ASSERT_GT(ink, 0);
  // Targets that cut the line on each side, one far outside it and a single pixel: each pixel of
  // the target is the whole drawing's pixel at the same place on the line, nothing more or less,
  // up to the edge rows and columns (and the sanitizers catch a write outside).
  const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
  for (auto [x, y, tw, th] : {std::tuple{-40, -20, 30, 10}, std::tuple{25, 5, 30, 10},
                              std::tuple{-w / 2, -h / 2, w / 2 + 3, h / 2 + 3},
                              std::tuple{-1000, -1000, 4, 4}, std::tuple{0, 0, 1, 1},
                              std::tuple{-w / 3, 2, 7, h}}) {
    SCOPED_TRACE(::testing::Message() << "target " << tw << "x" << th << " at " << x << "," << y);
    Image clip(tw, th, 0, 0, 0, 255);
    clip.Draw(r, x, y);
    int differing = 0;
    for (int py = 0; py < th; ++py)
      for (int px = 0; px < tw; ++px) {
        const int wx = px - x + kMargin, wy = py - y + kMargin;
        const bool onWhole = wx >= 0 && wy >= 0 && wx < whole.width && wy < whole.height;
        for (int c = 0; c < 4; ++c) {
          const uint8_t want = onWhole ? whole.At(wx, wy)[c] : (c == 3 ? 255 : 0);
          if (clip.At(px, py)[c] != want) ++differing;
        }
      }
    EXPECT_EQ(differing, 0);
  }
  // No target or a target of no width draws nothing and reads nothing.
  Image img(8, 8, 0, 0, 0, 255);
  DrawLayout(r, nullptr, 8, 8, 32, 0, 0);
  DrawLayout(r, img.pixels.data(), 0, 8, 32, 0, 0);
  EXPECT_EQ(img.pixels, Image(8, 8, 0, 0, 0, 255).pixels);
}

TEST(GlyphRaster, OpacityAndTransparentTargets) {
  TextStyle style;
  style.fontSize = 40;
  LayoutResult r = LayoutText("۱۲۵۰", style);
  const int w = static_cast<int>(r.width) + 4, h = static_cast<int>(r.height) + 4;
  Image full(w, h, 0, 0, 0, 255), half(w, h, 0, 0, 0, 255), none(w, h, 0, 0, 0, 255);
  full.Draw(r, 2, 2, 1.0f);
  half.Draw(r, 2, 2, 0.5f);
  none.Draw(r, 2, 2, 0.0f);
  long sumFull = 0, sumHalf = 0, sumNone = 0;
  for (size_t i = 0; i < full.pixels.size(); i += 4) {
    sumFull += full.pixels[i];
    sumHalf += half.pixels[i];
    sumNone += none.pixels[i];
  }
  EXPECT_GT(sumFull, 0);
  EXPECT_NEAR(static_cast<double>(sumHalf) / sumFull, 0.5, 0.02);
  EXPECT_EQ(sumNone, 0);

  // On a clear image the text brings its own coverage as alpha and keeps its colour.
  Image clear(w, h, 0, 0, 0, 0);
  clear.Draw(r, 2, 2);
  int opaque = 0;
  for (size_t i = 0; i < clear.pixels.size(); i += 4) {
    if (clear.pixels[i + 3] == 0) continue;
    EXPECT_EQ(clear.pixels[i], 255);
    if (clear.pixels[i + 3] == 255) ++opaque;
  }
  EXPECT_GT(opaque, 20);
}

TEST(GlyphRaster, BitmapsAreRenderedOncePerSize) {
  FontSet fonts(FontSet::DefaultFontPaths());
  TextStyle style;
  LayoutResult r = LayoutText("سکه سکه 11", style, fonts);
  Image img(200, 80, 0, 0, 0, 255);
  img.Draw(r, 0, 0);
  const size_t once = fonts.Get(0)->CachedBitmapCount();
  EXPECT_GT(once, 0u);
  EXPECT_LT(once, r.glyphs.size());  // repeated glyphs share a bitmap
  img.Draw(r, 0, 0);
  EXPECT_EQ(fonts.Get(0)->CachedBitmapCount(), once);
  style.fontSize = 30;
  img.Draw(LayoutText("سکه سکه 11", style, fonts), 0, 0);
  EXPECT_GT(fonts.Get(0)->CachedBitmapCount(), once);
}

}  // namespace
