#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontSet.h"
#include "engine/text/RichText.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextStyle {
  float fontSize = 24;          // pixels; <size=N> tags override it per run
  uint32_t color = kWhiteRgba;  // 0xRRGGBBAA; <color=...> tags override it per run
  HAlign align = HAlign::Right;
  VAlign valign = VAlign::Top;
  float boxWidth = 0;        // 0: no wrapping, lines align within the widest line
  float boxHeight = 0;       // 0: as tall as the text (valign then has no effect)
  float lineSpacing = 1.0f;  // multiplies the fonts' line height
  float tagScale = 1.0f;     // multiplies the <size=N> tags (a label drawn smaller to fit)
  bool rightToLeft = true;   // base direction of every paragraph (Persian labels)
  bool richText = true;      // false: tags are shown as written

  bool operator==(const TextStyle&) const = default;
};

// One shaped glyph, placed.
struct GlyphPlacement {
  uint32_t glyphIndex = 0;  // in the font's own numbering (not a character)
  int fontId = 0;           // index into the FontSet the layout was made with
  int cluster = 0;          // byte offset in plainText of the character(s) this glyph draws
  float x = 0;              // pen position on the baseline, in pixels from the box's top-left
  float y = 0;
  uint32_t rgba = kWhiteRgba;
  float size = 0;     // pixel size of the glyph's run
  float advance = 0;  // how far the pen moves after it
};

struct TextLine {
  size_t firstGlyph = 0;  // the line's glyphs are glyphs[firstGlyph, firstGlyph + glyphCount),
  size_t glyphCount = 0;  // left to right as seen
  size_t byteBegin = 0;   // the line's text is plainText[byteBegin, byteEnd), without the
  size_t byteEnd = 0;     // line break or the spaces a wrap removed
  float x = 0;            // the line's box, in the layout's coordinates
  float y = 0;
  float width = 0;
  float height = 0;
  float baseline = 0;  // y of the baseline
};

struct LayoutResult {
  std::vector<GlyphPlacement> glyphs;  // line after line, each left to right
  float width = 0;                     // the layout box: boxWidth (or the widest line when 0)
  float height = 0;                    // boxHeight (or the lines' total height when 0)
  std::vector<TextLine> lines;
  std::string plainText;           // the text without tags; clusters point into it
  const FontSet* fonts = nullptr;  // what fontId refers to
};

// Shapes `text` (bidi with the style's base direction, Arabic joining, mirrored brackets, font
// fallback per character, rich-text runs) and breaks it into lines at '\n' and, when boxWidth is
// set, at spaces. A word wider than the box gets a line of its own and overflows it.
// With no fonts the result has the plain text and no glyphs.
LayoutResult LayoutText(std::string_view text, const TextStyle& style,
                        const FontSet& fonts = FontSet::Default());

// The source text of the glyphs as they are seen, left to right, one line per line. A cluster of
// several characters (a ligature) keeps them in text order. A right-to-left word comes out
// backwards and a number forwards: tests read the visual order from it. The bidi marks that hold
// a number unit together (engine/text/NumberText.h) draw nothing and are left out.
std::string VisualOrderText(const LayoutResult& layout);

}  // namespace engine
