/*
 * Paints a finished layout into a caller's RGBA image. DrawLayout() takes each placed glyph,
 * fetches its coverage bitmap from the font, clips it to the image and hands every covered pixel
 * to Blend(). The layout's fonts must still be alive, since it holds only a pointer to them.
 */
#include "engine/text/GlyphRaster.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Straight-alpha "over" of a colour with coverage already folded into `srcA` (0..255).
inline void Blend(uint8_t* dst, uint32_t r, uint32_t g, uint32_t b, uint32_t srcA) {
  if (srcA == 0) return;
  const uint32_t dstA = dst[3];
  if (srcA == 255 || dstA == 0) {
    dst[0] = static_cast<uint8_t>(r);
    dst[1] = static_cast<uint8_t>(g);
    dst[2] = static_cast<uint8_t>(b);
    dst[3] = static_cast<uint8_t>(srcA == 255 ? 255 : srcA);
    return;
  }
  // outA = sa + da (1 - sa); outC = (sc sa + dc da (1 - sa)) / outA, all in 0..255 fixed point.
  const uint32_t keep = dstA * (255 - srcA);   // 0..65025
  // Example: white at srcA 128 over opaque black gives keep 32385 and outA255 65025, so each
  // channel becomes 128 and alpha stays 255. It is never zero here, as srcA is at least 1.
  const uint32_t outA255 = srcA * 255 + keep;  // outA * 255
  auto mix = [&](uint32_t s, uint32_t d) {
    return static_cast<uint8_t>((s * srcA * 255 + d * keep + outA255 / 2) / outA255);
  };
  dst[0] = mix(r, dst[0]);
  dst[1] = mix(g, dst[1]);
  dst[2] = mix(b, dst[2]);
  dst[3] = static_cast<uint8_t>((outA255 + 127) / 255);
}

}  // namespace

void DrawLayout(const LayoutResult& layout, uint8_t* rgba, int width, int height, int stride,
                int originX, int originY, float opacity) {
  if (!rgba || !layout.fonts || width <= 0 || height <= 0) return;
  // Written this way round so that NaN is turned away too.
  if (!(opacity > 0)) return;
  const uint32_t opacity255 = static_cast<uint32_t>(std::lround(std::min(opacity, 1.0f) * 255));
  for (const GlyphPlacement& glyph : layout.glyphs) {
    const Font* font = layout.fonts->Get(glyph.fontId);
    if (!font) continue;
    const GlyphBitmap* bitmap = font->Bitmap(glyph.glyphIndex, glyph.size);
    if (!bitmap || bitmap->width == 0 || bitmap->height == 0) continue;
    const uint32_t r = (glyph.rgba >> 24) & 0xFF;
    const uint32_t g = (glyph.rgba >> 16) & 0xFF;
    const uint32_t b = (glyph.rgba >> 8) & 0xFF;
    const uint32_t a = (glyph.rgba & 0xFF) * opacity255;  // 0..65025
    if (a == 0) continue;
    const int left = originX + static_cast<int>(std::lround(glyph.x)) + bitmap->left;
    const int top = originY + static_cast<int>(std::lround(glyph.y)) - bitmap->top;
    // With left = -3 drawing starts at bitmap column 3; a glyph wholly outside leaves x1 <= x0 or
    // y1 <= y0 and draws nothing.
    const int x0 = std::max(0, -left);
    const int y0 = std::max(0, -top);
    const int x1 = std::min(bitmap->width, width - left);
    const int y1 = std::min(bitmap->height, height - top);
    for (int y = y0; y < y1; ++y) {
      const uint8_t* cover = bitmap->alpha.data() + static_cast<size_t>(y) * bitmap->width;
      uint8_t* row = rgba + static_cast<ptrdiff_t>(top + y) * stride;
      for (int x = x0; x < x1; ++x) {
        const uint32_t c = cover[x];
        if (c == 0) continue;
        // Adding 32512 rounds to nearest: coverage 128, alpha 255 and opacity 0.5 (128 of 255)
        // make a 32640 and srcA 64.
        Blend(row + static_cast<ptrdiff_t>(left + x) * 4, r, g, b, (c * a + 32512) / 65025);
      }
    }
  }
}

}  // namespace engine
