// Drawings kept as images: a kept drawing copies onto the frame as the parts themselves would
// fill it (translucent parts and outlines reaching past the box included), only still drawings
// are kept, a size met once (a tween passing through) is not, and images not drawn for a while
// are let go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/backends/ArtCache.h"
#include "engine/backends/ArtPainter.h"
#include "engine/backends/Raster.h"
#include "engine/platform/Json.h"

using namespace engine;

namespace {

std::shared_ptr<SpriteArt> Art(const std::string& json) {
  auto j = Json::parse(json);
  auto art = ArtBook::Parse(j, "test");
  EXPECT_NE(art, nullptr) << json;
  return art;
}

// A background with something in every channel, so a wrong blend shows.
void Backdrop(Raster& r) {
  r.Clear({30, 90, 160, 255});
  r.FillRect({0, 0, r.width() / 2, r.height()}, {200, 180, 40, 255});
}

int MaxDifference(const Raster& a, const Raster& b) {
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Rgba8 p = a.At(x, y), q = b.At(x, y);
      worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b),
                        std::abs(p.a - q.a)});
    }
  return worst;
}

// Sprite units to raster pixels: `scale` pixels a unit, the sprite's centre at (cx, cy), y up.
Affine Place(float cx, float cy, float sx, float sy) { return {sx, 0, 0, -sy, cx, cy}; }

TEST(ArtCache, AKeptDrawingCopiesAsItsPartsWouldFill) {
  const std::string shapes =
      R"({"parts":[{"shape":"roundrect","size":[1,1],"color":"base","color2":"base*0.6",
          "outline":"#000000AA","outlineWidth":0.06},
         {"shape":"circle","at":[0.3,0.3],"size":[0.5,0.5],"color":"#FFFFFF80"},
         {"shape":"line","from":[-0.6,-0.4],"to":[0.7,0.2],"width":0.1,"color":"#E5393599"},
         {"shape":"ring","size":[0.8,0.8],"color":"base*1.4@0.5"}]})";
  struct Case {
    const char* what;
    Vec2 size;
    Affine place;
    Color colour;
  };
  const Case cases[] = {
      {"opaque colour, square", {2, 2}, Place(60, 60, 30, 30), {0.2f, 0.6f, 0.9f, 1}},
      {"translucent colour", {2, 2}, Place(60, 60, 30, 30), {0.9f, 0.3f, 0.2f, 0.5f}},
      {"wide box over both halves", {4, 1}, Place(64, 50, 20, 20), {0.4f, 0.8f, 0.3f, 1}},
      {"mirrored", {2, 2}, Place(70, 60, -25, 25), {0.8f, 0.8f, 0.1f, 1}},
      {"upside down", {2, 2}, Place(70, 60, 25, -25), {0.5f, 0.2f, 0.9f, 0.8f}},
      {"parts past the raster's edge", {3, 3}, Place(10, 10, 20, 20), {0.1f, 0.9f, 0.9f, 1}},
  };
  auto art = Art(shapes);
  ASSERT_NE(art, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Raster direct, cached;
    direct.Resize(128, 100);
    cached.Resize(128, 100);
    Backdrop(direct);
    Backdrop(cached);
    ArtPainter::Draw(direct, *art, art->frames[0], c.size, c.place, c.colour, 0);
    ArtCache cache;
    Raster scratch;
    scratch.Resize(128, 100);
    EXPECT_FALSE(cache.TryDraw(scratch, *art, art->frames[0], c.size, c.place, c.colour))
        << "a size met the first time is filled directly";
    cache.EndFrame();
    ASSERT_TRUE(cache.TryDraw(cached, *art, art->frames[0], c.size, c.place, c.colour));
    EXPECT_EQ(cache.images(), 1u);
    EXPECT_LE(MaxDifference(direct, cached), 3);
  }
}

TEST(ArtCache, OnlyStillUnturnedDrawingsAreKept) {
  const std::string part = R"([{"shape":"circle","size":[1,1],"color":"base"}])";
  struct Case {
    const char* what;
    std::string json;
    Affine place;
    bool kept;
  };
  const Case cases[] = {
      {"still", R"({"parts":)" + part + "}", Place(50, 50, 40, 40), true},
      {"spinning", R"({"spin":90,"parts":)" + part + "}", Place(50, 50, 40, 40), false},
      {"a coin's turn", R"({"squeeze":1,"parts":)" + part + "}", Place(50, 50, 40, 40), false},
      {"bobbing", R"({"bob":0.1,"parts":)" + part + "}", Place(50, 50, 40, 40), false},
      {"turned", R"({"parts":)" + part + "}",
       Affine::Translate(50, 50) * Affine::RotateDegrees(30) * Affine::Scale(40, -40), false},
      {"too small to pay", R"({"parts":)" + part + "}", Place(50, 50, 6, 6), false},
      {"wholly off the raster", R"({"parts":)" + part + "}", Place(-400, 50, 40, 40), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto art = Art(c.json);
    ASSERT_NE(art, nullptr);
    Raster r;
    r.Resize(100, 100);
    ArtCache cache;
    for (int frame = 0; frame < 3; ++frame) {
      cache.TryDraw(r, *art, art->frames[0], {1, 1}, c.place, {1, 0, 0, 1});
      cache.EndFrame();
    }
    EXPECT_EQ(cache.images() > 0, c.kept);
  }
}

TEST(ArtCache, ATweenIsNotKeptAndUnusedImagesGo) {
  auto art = Art(R"({"parts":[{"shape":"roundrect","size":[1,1],"color":"base"}]})");
  ASSERT_NE(art, nullptr);
  Raster r;
  r.Resize(200, 200);
  ArtCache cache;
  // A panel growing from nothing: a new size every frame, none of them kept.
  for (int frame = 1; frame <= 60; ++frame) {
    const float s = 2.0f * frame;
    cache.TryDraw(r, *art, art->frames[0], {1, 1}, Place(100, 100, s, s), {0, 0.5f, 1, 1});
    cache.EndFrame();
  }
  EXPECT_EQ(cache.images(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
  // At rest it is kept from its second frame, and let go once no longer drawn.
  for (int frame = 0; frame < 2; ++frame) {
    cache.TryDraw(r, *art, art->frames[0], {1, 1}, Place(100, 100, 120, 120), {0, 0.5f, 1, 1});
    cache.EndFrame();
  }
  EXPECT_EQ(cache.images(), 1u);
  EXPECT_GE(cache.bytes(), 120u * 120u * 4u);
  // Another colour is another image.
  for (int frame = 0; frame < 2; ++frame) {
    cache.TryDraw(r, *art, art->frames[0], {1, 1}, Place(100, 100, 120, 120), {1, 0.5f, 0, 1});
    cache.EndFrame();
  }
  EXPECT_EQ(cache.images(), 2u);
  for (int frame = 0; frame <= ArtCache::kKeepFrames + 1; ++frame) cache.EndFrame();
  EXPECT_EQ(cache.images(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
}

TEST(ArtCache, KeptImagesStayWithinTheirBudgetTheLongestUnusedGoingFirst) {
  auto art = Art(R"({"parts":[{"shape":"rect","size":[1,1],"color":"base"}]})");
  ASSERT_NE(art, nullptr);
  Raster r;
  r.Resize(300, 300);
  ArtCache cache;
  const Affine place = Place(150, 150, 256, 256);  // 256 KB and more an image
  const int colours = static_cast<int>(ArtCache::kMaxBytes / (256 * 256 * 4)) + 20;
  for (int i = 0; i < colours; ++i) {
    const Color c{i / 255.0f, 0.5f, 0.5f, 1};
    for (int frame = 0; frame < 2; ++frame) {
      cache.TryDraw(r, *art, art->frames[0], {1, 1}, place, c);
      cache.EndFrame();
    }
    EXPECT_LE(cache.bytes(), ArtCache::kMaxBytes);
  }
  EXPECT_LT(cache.images(), static_cast<size_t>(colours));
  // The colour drawn last is among those kept: drawn again, it comes from its image.
  const Color last{(colours - 1) / 255.0f, 0.5f, 0.5f, 1};
  const size_t before = cache.images();
  EXPECT_TRUE(cache.TryDraw(r, *art, art->frames[0], {1, 1}, place, last));
  EXPECT_EQ(cache.images(), before);
}

}  // namespace
