/*
 * Keeps drawn text images between frames, so a text that stays the same is rasterised once. Get
 * looks an entry up by a hash of text, style and scale; on a miss it takes the layout from the
 * shared cache and draws it through RasteriseLayout. EndFrame advances the frame count that Get
 * stamps on entries and drops those long unused. A reference from Get stays good until EndFrame or
 * Clear removes its entry.
 */
#include "engine/backends/TextCache.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

#include "engine/backends/Raster.h"
#include "engine/text/GlyphRaster.h"
#include "engine/text/LayoutCache.h"

namespace engine {

namespace {

constexpr int kMaxSide = 4096;  // a runaway text never allocates more than this per side

// The result depends on order, so swapping two values, such as box width and height, gives another
// hash.
size_t Mix(size_t h, size_t v) { return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)); }

// The hash only narrows the search; Get still compares the full key. A new style field that
// changes the picture must be part of TextStyle's comparison, while adding it here merely cuts
// collisions.
size_t KeyHash(std::string_view text, const TextStyle& s, float scale) {
  size_t h = std::hash<std::string_view>{}(text);
  for (float f : {s.fontSize, s.boxWidth, s.boxHeight, s.lineSpacing, s.tagScale, scale})
    h = Mix(h, std::bit_cast<uint32_t>(f));
  h = Mix(h, s.color);
  return Mix(h, static_cast<size_t>(s.align) | static_cast<size_t>(s.valign) << 4 |
                    static_cast<size_t>(s.rightToLeft) << 8 | static_cast<size_t>(s.richText) << 9);
}

}  // namespace

PremulImage RasteriseLayout(const LayoutResult& layout, float scale, int& pad) {
  float largest = 0;
  for (const GlyphPlacement& g : layout.glyphs) largest = std::max(largest, g.size);
  // Room for glyphs that reach past the line box (marks, descenders, overhangs).
  pad = static_cast<int>(std::ceil(largest * scale * 0.35f)) + 2;
  ImageRGBA img;
  img.width = std::clamp(static_cast<int>(std::ceil(layout.width * scale)) + 2 * pad, 1, kMaxSide);
  img.height = std::clamp(static_cast<int>(std::ceil(layout.height * scale)) + 2 * pad, 1, kMaxSide);
  img.pixels.assign(static_cast<size_t>(img.width) * img.height * 4, 0);
  if (layout.glyphs.empty()) return PremulImage::FromStraight(img);
  // Works on a copy, since the caller keeps the layout in the style's units. Scaling the
  // placements first draws glyphs at their final size rather than stretching an image.
  LayoutResult scaled;
  scaled.fonts = layout.fonts;
  scaled.glyphs = layout.glyphs;
  for (GlyphPlacement& g : scaled.glyphs) {
    g.x *= scale;
    g.y *= scale;
    g.size *= scale;
    g.advance *= scale;
  }
  DrawLayout(scaled, img.pixels.data(), img.width, img.height, img.width * 4, pad, pad);
  return PremulImage::FromStraight(img);
}

const TextImage& TextCache::Get(std::string_view text, const TextStyle& style, float scale) {
  const size_t h = KeyHash(text, style, scale);
  auto [first, last] = entries_.equal_range(h);
  for (auto it = first; it != last; ++it) {
    TextImage& e = *it->second;
    if (e.scale == scale && e.style == style && e.text == text) {
      e.lastUsed = frame_;
      return e;
    }
  }
  ++misses_;
  auto e = std::make_unique<TextImage>();
  e->text = std::string(text);
  e->style = style;
  e->scale = scale;
  e->layout = LayoutCache::Shared().Get(text, style);
  e->pixels = RasteriseLayout(e->layout, scale, e->pad);
  e->lastUsed = frame_;
  // The multimap holds pointers, so growing it does not move the image behind a reference already
  // returned.
  return *entries_.emplace(h, std::move(e))->second;
}

void TextCache::EndFrame() {
  ++frame_;
  // Sweeps every 30th frame, so an entry goes 121 to 150 frames after its last use.
  if (frame_ % 30 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second->lastUsed > kKeepFrames)
      it = entries_.erase(it);
    else
      ++it;
  }
}

void TextCache::Clear() { entries_.clear(); }

}  // namespace engine
