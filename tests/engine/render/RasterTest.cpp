// The scanline raster and the sprite table's shapes, on a bare raster.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/backends/Raster.h"
#include "engine/backends/ShapePainter.h"

using namespace engine;

namespace {

// The box is half-open: x1 and y1 are not counted, so {0, 0, 40, 40} covers a whole 40 x 40
// raster.
int CountWhere(const Raster& r, const PixelRect& box, bool (*pred)(Rgba8)) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) n += pred(r.At(x, y));
  return n;
}
// Only red is looked at, which is enough for white or red on black. A partly covered edge pixel
// counts once it is more than half bright.
bool Lit(Rgba8 p) { return p.r > 127; }

TEST(Raster, PolygonsCoverPixelsWhoseCentresAreInside) {
  struct Case {
    float x0, y0, x1, y1;
    PixelRect expected;
  };
  // The centre of pixel 10 lies at 10.5. An edge at 10.4 therefore takes pixel 10 in, and one at
  // 10.6 starts at pixel 11. At the far side 20.4 stops before the centre 20.5, while 20.6
  // includes pixel 20, giving an exclusive end of 21.
  const Case cases[] = {
      {10, 10, 20, 20, {10, 10, 20, 20}},
      {10.4f, 10.4f, 20.4f, 20.4f, {10, 10, 20, 20}},
      {10.6f, 10.6f, 20.6f, 20.6f, {11, 11, 21, 21}},
      {-5, -5, 3, 2, {0, 0, 3, 2}},  // clipped by the raster
  };
  for (const Case& c : cases) {
    Raster r;
    r.Resize(40, 40);
    r.Clear({0, 0, 0, 255});
    const Vec2 quad[] = {{c.x0, c.y0}, {c.x1, c.y0}, {c.x1, c.y1}, {c.x0, c.y1}};
    r.FillConvex(quad, 4, {255, 255, 255, 255});
    const int area = (c.expected.x1 - c.expected.x0) * (c.expected.y1 - c.expected.y0);
    // The two counts work together: the right number of pixels is lit overall, and all of them lie
    // in the expected box.
    EXPECT_EQ(CountWhere(r, {0, 0, 40, 40}, Lit), area) << c.x0;
    EXPECT_EQ(CountWhere(r, c.expected, Lit), area) << c.x0;
  }
}

TEST(Raster, ConvexPiecesSharingEdgesBlendWithoutSeams) {
  Raster r;
  r.Resize(64, 64);
  r.Clear({0, 0, 0, 255});
  // A square cut into a fan of 12 slim triangles around an off-grid centre, drawn half-transparent:
  // a pixel covered twice or not at all shows.
  const Vec2 c{31.3f, 30.7f};
  std::vector<Vec2> ring;
  for (int i = 0; i < 12; ++i) {
    const float a = 6.2831853f * i / 12;
    ring.push_back({c.x + 20 * std::cos(a), c.y + 20 * std::sin(a)});
  }
  for (int i = 0; i < 12; ++i) {
    // The modulo closes the fan: the last triangle joins ring[11] to ring[0].
    const Vec2 tri[] = {c, ring[i], ring[(i + 1) % 12]};
    r.FillConvex(tri, 3, {255, 0, 0, 128});
  }
  int other = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const Rgba8 p = r.At(x, y);
      // One layer of red at alpha 128 over black gives 128, and pixels outside the fan stay 0. A
      // second layer on a shared edge would give about 192 and be counted here.
      if (p.r != 0 && p.r != 128) ++other;
    }
  EXPECT_EQ(other, 0);
  // This pixel's centre, (31.5, 30.5), is right beside the point where all twelve triangles meet.
  EXPECT_EQ(r.At(31, 30).r, 128);
}

TEST(Raster, WildCoordinatesAndClipsAreSafe) {
  Raster r;
  r.Resize(32, 32);
  r.Clear({0, 0, 0, 255});
  // These values are far beyond what an int can hold, so edges must be limited before they become
  // pixel positions.
  const Vec2 huge[] = {{-1e30f, -1e30f}, {1e30f, -1e30f}, {1e30f, 1e30f}};
  const Vec2 nan[] = {{NAN, 0}, {10, NAN}, {20, 20}};
  r.SetClip({4, 4, 8, 8});
  r.FillConvex(huge, 3, {255, 255, 255, 255});
  r.FillConvex(nan, 3, {255, 255, 255, 255});
  // The clip box is part of the raster, so the counts are equal exactly when nothing outside the
  // clip is lit. How many pixels are lit inside is left open.
  EXPECT_EQ(CountWhere(r, {0, 0, 32, 32}, Lit), CountWhere(r, {4, 4, 8, 8}, Lit));
  r.ResetClip();
  EXPECT_EQ(r.clip().x1, 32);
}

TEST(Raster, ImagesBlendPremultipliedAndScale) {
  ImageRGBA src;
  src.width = 2;
  src.height = 1;
  src.pixels = {255, 0, 0, 255, 0, 0, 255, 128};  // opaque red, half-transparent blue
  const PremulImage img = PremulImage::FromStraight(src);
  ASSERT_EQ(img.rows.size(), 1u);

  Raster r;
  r.Resize(16, 16);
  r.Clear({0, 255, 0, 255});
  // The red pixel lands on (3, 4) and the blue one on (4, 4). Blue at alpha 128 adds 128 and lets
  // 127 of the green background through.
  r.DrawImage(img, Affine::Translate(3, 4), {255, 255, 255, 255});
  EXPECT_EQ(r.At(3, 4).r, 255);
  EXPECT_EQ(r.At(3, 4).g, 0);
  const Rgba8 half = r.At(4, 4);
  EXPECT_NEAR(half.b, 128, 2);
  EXPECT_NEAR(half.g, 127, 2);
  EXPECT_EQ(r.At(5, 4).g, 255) << "nothing beyond the image";

  // A tint's alpha fades the whole image.
  r.Clear({0, 0, 0, 255});
  r.DrawImage(img, Affine::Translate(0, 0), {255, 255, 255, 64});
  EXPECT_NEAR(r.At(0, 0).r, 64, 2);

  // A solid 2 x 2 image scaled four times fills exactly 8 x 8 pixels, its rim as solid as its middle.
  ImageRGBA solid;
  solid.width = solid.height = 2;
  solid.pixels.assign(16, 255);
  // Clearing green and blue in each four-byte pixel leaves opaque red.
  for (int i = 0; i < 4; ++i) solid.pixels[i * 4 + 1] = solid.pixels[i * 4 + 2] = 0;
  r.Clear({0, 0, 0, 255});
  // The scale applies first, then the move: the image's 0 to 2 becomes 0 to 8, then 4 to 12.
  // Pixels 4 to 11 are filled, and 3 and 12 stay black.
  r.DrawImage(PremulImage::FromStraight(solid), Affine::Translate(4, 4) * Affine::Scale(4, 4),
              {255, 255, 255, 255});
  EXPECT_EQ(r.At(6, 6).r, 255);
  EXPECT_EQ(r.At(9, 9).r, 255);
  EXPECT_EQ(r.At(4, 4).r, 255);
  EXPECT_EQ(r.At(11, 11).r, 255);
  EXPECT_EQ(r.At(3, 4).r, 0);
  EXPECT_EQ(r.At(12, 8).r, 0) << "right of the image";
  EXPECT_EQ(r.At(8, 12).r, 0) << "below the image";

  // A quarter turn: the image's first row becomes a column.
  r.Clear({0, 0, 0, 255});
  // Scaled to 8 x 4 and turned, the image covers x 4 to 8 and y 2 to 10, red above y 6 and blue
  // below. The points tested are the middles of the two halves; blue is only half opaque, so it is
  // compared with red, not with a fixed level.
  r.DrawImage(img, Affine::Translate(8, 2) * Affine::RotateDegrees(90) * Affine::Scale(4, 4),
              {255, 255, 255, 255});
  EXPECT_GT(r.At(6, 4).r, 180);
  EXPECT_GT(r.At(6, 8).b, r.At(6, 8).r);
  EXPECT_EQ(r.At(10, 4).r, 0) << "right of the turned image";
}

// Shapes drawn white into a 200 x 200 box centred on a 240 x 240 raster (local y up).
struct ShapeCase {
  std::string shape;
  FillSpec fill;
  double share;                   // of the box
  // Each is a fraction of its own 100 x 100 quadrant, so the four average to share: for the
  // triangle (0.25 + 0.25 + 0.75 + 0.75) / 4 = 0.5.
  double topRight, topLeft, bottomLeft, bottomRight;  // share of each quadrant
};

Raster DrawShape(const ShapeCase& c) {
  Raster r;
  r.Resize(240, 240);
  r.Clear({0, 0, 0, 255});
  // The negative y scale turns local up into the raster's downward rows. The box, -100 to 100
  // around its centre, lands on pixels 20 to 220.
  ShapePainter::Draw(r, c.shape, {200, 200}, Affine::Translate(120, 120) * Affine::Scale(1, -1),
                     {255, 255, 255, 255}, c.fill);
  return r;
}

TEST(Shapes, AreasAndFillsMatchTheirGeometry) {
  using F = Image::FillMethod;
  // A circle fills pi / 4 of its box, about 0.785. The ring loses a hole of 0.62 times the radius,
  // leaving about 0.483.
  const double kCircle = 3.14159265 / 4, kRing = kCircle * (1 - 0.62 * 0.62);
  // Four corners of radius r lose (4 - pi) * r * r together; with r a quarter of the side, about
  // 0.946 remains.
  const double kRound = 1 - (4 - 3.14159265) * 0.25 * 0.25;
  // The shares also fix the directions: horizontal fills grow from the left, vertical ones from
  // the bottom, and radial ones from the top, clockwise when the flag is true. A horizontal 0.25
  // covers 50 of the 100 columns in each left quadrant, hence 0.5 there.
  const ShapeCase cases[] = {
      {"rect", {}, 1, 1, 1, 1, 1},
      {"hexagon", {}, 1, 1, 1, 1, 1},  // unknown shapes draw as rect
      {"circle", {}, kCircle, kCircle, kCircle, kCircle, kCircle},
      {"roundrect", {}, kRound, kRound, kRound, kRound, kRound},
      {"triangle", {}, 0.5, 0.25, 0.25, 0.75, 0.75},
      {"diamond", {}, 0.5, 0.5, 0.5, 0.5, 0.5},
      {"ring", {}, kRing, kRing, kRing, kRing, kRing},
      {"rect", {F::Horizontal, 0.25f}, 0.25, 0, 0.5, 0.5, 0},
      {"rect", {F::Vertical, 0.5f}, 0.5, 0, 0, 1, 1},
      {"rect", {F::Radial360, 0.25f, true}, 0.25, 1, 0, 0, 0},
      {"rect", {F::Radial360, 0.25f, false}, 0.25, 0, 1, 0, 0},
      {"rect", {F::Radial360, 0.75f, true}, 0.75, 1, 0, 1, 1},
      {"rect", {F::Radial360, 0.125f, true}, 0.125, 0.5, 0, 0, 0},
      {"rect", {F::Radial360, 0, true}, 0, 0, 0, 0, 0},
      {"rect", {F::Radial360, 1, true}, 1, 1, 1, 1, 1},
      {"circle", {F::Radial360, 0.5f, true}, kCircle / 2, kCircle, 0, 0, kCircle},
      {"ring", {F::Radial360, 0.5f, true}, kRing / 2, kRing, 0, 0, kRing},
      {"circle", {F::Horizontal, 0.5f}, kCircle / 2, 0, kCircle, kCircle, 0},
  };
  for (const ShapeCase& c : cases) {
    const Raster r = DrawShape(c);
    const std::string what = c.shape + " fill " + std::to_string(static_cast<int>(c.fill.method)) + " " +
                             std::to_string(c.fill.amount);
    const double quadrant = 100.0 * 100.0;
    // The tolerance leaves room for pixels along curved and slanted rims.
    EXPECT_NEAR(CountWhere(r, {0, 0, 240, 240}, Lit) / (4 * quadrant), c.share, 0.02) << what;
    EXPECT_NEAR(CountWhere(r, {120, 20, 220, 120}, Lit) / quadrant, c.topRight, 0.03) << what;
    EXPECT_NEAR(CountWhere(r, {20, 20, 120, 120}, Lit) / quadrant, c.topLeft, 0.03) << what;
    EXPECT_NEAR(CountWhere(r, {20, 120, 120, 220}, Lit) / quadrant, c.bottomLeft, 0.03) << what;
    EXPECT_NEAR(CountWhere(r, {120, 120, 220, 220}, Lit) / quadrant, c.bottomRight, 0.03) << what;
  }
}

TEST(Shapes, RingHasAHoleAndBordersStayInside) {
  // The expected shares are not read here, so they are left at zero.
  const Raster ring = DrawShape({"ring", {}, 0, 0, 0, 0, 0});
  EXPECT_FALSE(Lit(ring.At(120, 120)));
  // 90 pixels from the centre is within the band, which runs from radius 62 to 100.
  EXPECT_TRUE(Lit(ring.At(120 + 90, 120)));

  Raster r;
  r.Resize(240, 240);
  r.Clear({0, 0, 0, 255});
  ShapePainter::DrawBorder(r, {200, 200}, Affine::Translate(120, 120) * Affine::Scale(1, -1),
                           {255, 255, 255, 255}, 3);
  // A border 3 wide takes 3 pixels off each side, so the inner square is 194 wide.
  EXPECT_EQ(CountWhere(r, {0, 0, 240, 240}, Lit), 200 * 200 - 194 * 194);
  EXPECT_FALSE(Lit(r.At(120, 120)));
  EXPECT_TRUE(Lit(r.At(20, 120)));
  EXPECT_FALSE(Lit(r.At(19, 120)));
}

}  // namespace
