#pragma once

#include <cstdint>

#include "engine/text/TextLayout.h"

namespace engine {

// Draws a layout into an RGBA8 image (rows `stride` bytes apart, straight alpha), the layout
// box's top-left at (originX, originY). Each glyph is blended over what is there in its run's
// colour, times `opacity` (for fades without a new layout). Pixels outside the image are
// skipped. Glyph bitmaps are rendered once per (font, glyph, size) and kept by the fonts.
void DrawLayout(const LayoutResult& layout, uint8_t* rgba, int width, int height, int stride,
                int originX, int originY, float opacity = 1.0f);

}  // namespace engine
