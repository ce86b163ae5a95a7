/*
 * Turns a styled text into positioned glyphs. LayoutText() cleans the bytes and reads the runs, a
 * Shaper picks a font per character and shapes stretches of text with FriBidi and HarfBuzz,
 * AddParagraphs() splits at newlines and wraps, LineStack piles the lines up, and Align() moves
 * them into the box. Glyphs, runs and lines refer to each other through byte offsets into the
 * plain text. VisualOrderText() goes back from a layout to the characters in the order they are
 * seen.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/NumberText.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Valid UTF-8 with '\r' dropped (so "\r\n" breaks once); bad bytes become U+FFFD.
std::string CleanUtf8(std::string_view in) {
  // NextCodePoint() does not check what it decodes, so every bad sequence must be gone after this.
  std::string out;
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    const auto b = static_cast<unsigned char>(in[i]);
    if (b < 0x80) {
      if (b != '\r') out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // C0 and C1 could only start overlong forms and F5 upwards lies past U+10FFFF, so they count
    // as bad leads, like a stray continuation byte.
    size_t len = (b >= 0xC2 && b <= 0xDF)   ? 2
                 : (b >= 0xE0 && b <= 0xEF) ? 3
                 : (b >= 0xF0 && b <= 0xF4) ? 4
                                            : 0;
    bool ok = len != 0 && i + len <= in.size();
    for (size_t k = 1; ok && k < len; ++k) {
      ok = (static_cast<unsigned char>(in[i + k]) & 0xC0) == 0x80;
    }
    if (ok && len >= 3) {
      const auto b1 = static_cast<unsigned char>(in[i + 1]);
      if (b == 0xE0 && b1 < 0xA0) ok = false;   // overlong
      if (b == 0xED && b1 >= 0xA0) ok = false;  // surrogate
      if (b == 0xF0 && b1 < 0x90) ok = false;   // overlong
      if (b == 0xF4 && b1 >= 0x90) ok = false;  // past U+10FFFF
    }
    if (ok) {
      out.append(in.substr(i, len));
      i += len;
    } else {
      // One replacement per bad byte, then a fresh start at the next one: a cut-off E2 82 before
      // "A" gives two replacements and keeps the "A".
      out.append("\xEF\xBF\xBD");
      ++i;
    }
  }
  return out;
}

// Decodes valid UTF-8 at `i`, advancing it.
char32_t NextCodePoint(const std::string& s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  const size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
  char32_t c = b & (0x7F >> len);
  for (size_t k = 1; k < len && i + k < s.size(); ++k) {
    c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  }
  i += len;
  return c ? c : kReplacement;
}

struct Shaped {
  uint32_t glyph;
  int fontId;
  size_t cluster;
  float advance;
  float offsetX;
  float offsetY;  // downwards
  float size;
  uint32_t rgba;
};

// A stretch of one line with one bidi level, font and script: HarfBuzz shapes it in one go.
struct Item {
  size_t first;  // code point indices into the line
  size_t last;
  FriBidiLevel level;
  int fontId;
  hb_script_t script;
};

// A line's code points with the byte offset of each in the line, plus the line's end.
struct LineText {
  std::vector<FriBidiChar> chars;
  std::vector<size_t> offsets;
};

LineText DecodeLine(const std::string& s, size_t begin, size_t end) {
  LineText line;
  line.chars.reserve(end - begin);
  line.offsets.reserve(end - begin + 1);
  for (size_t i = begin; i < end;) {
    line.offsets.push_back(i - begin);
    line.chars.push_back(NextCodePoint(s, i));
  }
  // The extra offset lets an item that ends with the line read offsets[last] as its end.
  line.offsets.push_back(end - begin);
  return line;
}

// Scripts, with spaces, digits and marks taking the script of the text around them.
std::vector<hb_script_t> Scripts(const std::vector<FriBidiChar>& chars) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<hb_script_t> scripts(chars.size(), HB_SCRIPT_COMMON);
  hb_script_t last = HB_SCRIPT_INVALID;
  size_t pendingFrom = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    const hb_script_t sc = hb_unicode_script(unicode, chars[i]);
    if (sc == HB_SCRIPT_COMMON || sc == HB_SCRIPT_INHERITED || sc == HB_SCRIPT_UNKNOWN) {
      // Before the first real script this stores HB_SCRIPT_INVALID, which the fill below replaces:
      // in "12 " followed by Persian letters, the first three characters become Arabic too.
      scripts[i] = last;
      continue;
    }
    if (last == HB_SCRIPT_INVALID) {
      std::fill(scripts.begin() + static_cast<ptrdiff_t>(pendingFrom),
                scripts.begin() + static_cast<ptrdiff_t>(i), sc);
    }
    scripts[i] = last = sc;
    pendingFrom = i + 1;
  }
  if (last == HB_SCRIPT_INVALID) std::fill(scripts.begin(), scripts.end(), HB_SCRIPT_COMMON);
  return scripts;
}

// Visual order of the items (rule L2): from the highest level down to the lowest odd one,
// reverse every stretch at that level or above.
std::vector<size_t> VisualOrder(const std::vector<Item>& items) {
  std::vector<size_t> order(items.size());
  // Plain ints: a level is a signed char, which cannot hold the "no odd level yet" mark.
  int highest = 0, lowestOdd = 255;
  for (size_t k = 0; k < items.size(); ++k) {
    order[k] = k;
    const int level = items[k].level;
    highest = std::max(highest, level);
    if (level % 2 == 1) lowestOdd = std::min(lowestOdd, level);
  }
  // Levels 1, 2, 2 start as 0 1 2; level 2 reverses the last two to 0 2 1, level 1 reverses all to
  // 1 2 0, so the left-to-right pair reads in its own order, left of item 0. With no odd level the
  // loop does not run.
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (size_t k = 0; k < order.size();) {
      if (items[order[k]].level < level) {
        ++k;
        continue;
      }
      size_t stop = k;
      while (stop < order.size() && items[order[stop]].level >= level) ++stop;
      std::reverse(order.begin() + static_cast<ptrdiff_t>(k),
                   order.begin() + static_cast<ptrdiff_t>(stop));
      k = stop;
    }
  }
  return order;
}

hb_language_t Persian() {
  static const hb_language_t language = hb_language_from_string("fa", -1);
  return language;
}

// Holds what shaping any stretch of one text needs: the font of every byte and one HarfBuzz buffer
// that each item clears and refills. The text and the fonts are only referenced and must outlive
// it. Shape() is const but writes to the shared buffer, so two calls cannot run at once.
class Shaper {
 public:
  Shaper(const RichText& rich, const FontSet& fonts, bool rightToLeft)
      : rich_(rich), fonts_(fonts), rightToLeft_(rightToLeft), buffer_(hb_buffer_create()) {
    const std::string& s = rich.plain;
    fontOfByte_.assign(s.size(), -1);
    int previous = -1;
    // Fonts are chosen once over the whole text, not per line, so wrapping never changes a
    // character's font. A newline passes the previous font on to the next paragraph.
    for (size_t i = 0; i < s.size();) {
      const size_t start = i;
      const char32_t c = NextCodePoint(s, i);
      const int font = c == '\n' ? previous : fonts.FontFor(c, previous);
      std::fill(fontOfByte_.begin() + static_cast<ptrdiff_t>(start),
                fontOfByte_.begin() + static_cast<ptrdiff_t>(std::min(i, s.size())), font);
      previous = font;
    }
  }
  ~Shaper() { hb_buffer_destroy(buffer_); }
  Shaper(const Shaper&) = delete;
  Shaper& operator=(const Shaper&) = delete;

  // Shapes plain[begin, end) as one line with the base direction; glyphs come out left to right.
  std::vector<Shaped> Shape(size_t begin, size_t end) const {
    std::vector<Shaped> out;
    if (end <= begin) return out;
    const LineText line = DecodeLine(rich_.plain, begin, end);
    const std::vector<Item> items =
        Items(begin, line, BidiLevels(line.chars), Scripts(line.chars));
    out.reserve(line.chars.size());
    for (size_t k : VisualOrder(items)) ShapeItem(items[k], begin, end, line, out);
    return out;
  }

  const RichRun& RunAt(size_t byte) const {
    // Finds the first run that starts after the byte and steps back one: with runs at 0, 5 and 9,
    // byte 7 finds 9 and returns the run at 5. There must be at least one run.
    auto it = std::upper_bound(rich_.runs.begin(), rich_.runs.end(), byte,
                               [](size_t b, const RichRun& r) { return b < r.offset; });
    return it == rich_.runs.begin() ? *it : *(it - 1);
  }

  // Unicode bidi: levels per character (digits keep their order, brackets pair up).
  std::vector<FriBidiLevel> BidiLevels(const std::vector<FriBidiChar>& chars) const {
    const auto n = static_cast<FriBidiStrIndex>(chars.size());
    std::vector<FriBidiCharType> types(chars.size());
    std::vector<FriBidiBracketType> brackets(chars.size());
    std::vector<FriBidiLevel> levels(chars.size(), rightToLeft_ ? 1 : 0);
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    FriBidiParType direction = rightToLeft_ ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    // Returns 0 on failure; every character then takes the base level, so the line is still drawn
    // in one direction.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                            levels.data()) == 0) {
      std::fill(levels.begin(), levels.end(), rightToLeft_ ? 1 : 0);
    }
    return levels;
  }

  // The line cut where the level, the font or the script changes.
  std::vector<Item> Items(size_t begin, const LineText& line, const std::vector<FriBidiLevel>& levels,
                          const std::vector<hb_script_t>& scripts) const {
    std::vector<Item> items;
    for (size_t i = 0; i < line.chars.size(); ++i) {
      const int font = std::max(0, fontOfByte_[begin + line.offsets[i]]);
      // Colour and size do not cut an item: a word with one coloured letter still shapes as a
      // whole, and each glyph finds its own run later.
      if (!items.empty() && items.back().level == levels[i] && items.back().fontId == font &&
          items.back().script == scripts[i]) {
        items.back().last = i + 1;
      } else {
        items.push_back({i, i + 1, levels[i], font, scripts[i]});
      }
    }
    return items;
  }

  // One item shaped by HarfBuzz, its glyphs appended to `out` in visual order.
  void ShapeItem(const Item& item, size_t begin, size_t end, const LineText& line,
                 std::vector<Shaped>& out) const {
    const Font* font = fonts_.Get(item.fontId);
    if (!font) return;
    const std::string& s = rich_.plain;
    hb_buffer_clear_contents(buffer_);
    const auto itemStart = static_cast<unsigned>(line.offsets[item.first]);
    const auto itemLength = static_cast<int>(line.offsets[item.last] - line.offsets[item.first]);
    // The whole line is context, so letters join across item edges.
    hb_buffer_add_utf8(buffer_, s.data() + begin, static_cast<int>(end - begin), itemStart,
                       itemLength);
    // HarfBuzz hands back right-to-left glyphs already in left-to-right drawing order, so
    // appending the items in visual order is enough.
    hb_buffer_set_direction(buffer_, item.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer_, item.script);
    hb_buffer_set_language(buffer_, rightToLeft_ ? Persian() : hb_language_get_default());
    int flags = HB_BUFFER_FLAG_DEFAULT;
    if (item.first == 0) flags |= HB_BUFFER_FLAG_BOT;
    if (item.last == line.chars.size()) flags |= HB_BUFFER_FLAG_EOT;
    hb_buffer_set_flags(buffer_, static_cast<hb_buffer_flags_t>(flags));
    hb_shape(font->ShapeFont(), buffer_, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer_, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer_, &count);
    for (unsigned g = 0; g < count; ++g) {
      const size_t cluster = begin + std::min<size_t>(infos[g].cluster, end - begin - 1);
      // The bidi marks have done their work by now; they draw nothing.
      size_t at = cluster;
      if (IsDirectionMark(NextCodePoint(s, at))) continue;
      // Looked up by the cluster's first byte, so a ligature across two colours is drawn in the
      // first one.
      const RichRun& run = RunAt(cluster);
      // Positions come in 1/64 pixel at the shaping size, hence 256 x 64 = 16384: an advance of
      // 8192 in a 32 pixel run is 16 pixels.
      const float scale = run.size / (static_cast<float>(Font::kShapePixels) * 64.0f);
      out.push_back({infos[g].codepoint, item.fontId, cluster,
                     static_cast<float>(positions[g].x_advance) * scale,
                     static_cast<float>(positions[g].x_offset) * scale,
                     -static_cast<float>(positions[g].y_offset) * scale, run.size, run.rgba});
    }
  }

 private:
  const RichText& rich_;
  const FontSet& fonts_;
  bool rightToLeft_;
  hb_buffer_t* buffer_;
  std::vector<int> fontOfByte_;
};

// Where to end lines in plain[begin, end) so each fits `boxWidth`, measured on the paragraph's
// shaping in text order. Returns [lineBegin, lineEnd) pairs with the breaking spaces left out.
std::vector<std::pair<size_t, size_t>> BreakParagraph(const std::string& s, size_t begin,
                                                      size_t end, const std::vector<Shaped>& shaped,
                                                      float boxWidth) {
  std::vector<float> prefix(end - begin + 1, 0.0f);
  // Advances are summed by byte, not by glyph order, since the glyphs are in visual order;
  // width(a, b) is then one subtraction for any stretch in text order.
  for (const Shaped& g : shaped) prefix[g.cluster - begin + 1] += g.advance;
  for (size_t i = 1; i < prefix.size(); ++i) prefix[i] += prefix[i - 1];
  auto width = [&](size_t a, size_t b) { return prefix[b - begin] - prefix[a - begin]; };
  auto trimmedEnd = [&](size_t a, size_t b) {
    while (b > a && s[b - 1] == ' ') --b;
    return b;
  };

  std::vector<std::pair<size_t, size_t>> lines;
  size_t lineStart = begin;
  while (lineStart < end) {
    size_t fit = std::string::npos;
    size_t candidate = lineStart;
    // "ab cd ef" at 10 pixels a character in a 55 pixel box: "ab" (20) and "ab cd" (50) fit, the
    // whole (80) does not, so the line ends at byte 5 and the next starts at 6, past the space.
    while (true) {
      // Searching from candidate + 1 steps past the space tried last, so every round moves on.
      // Only U+0020 breaks a line; a no-break space holds its words together.
      size_t space = s.find(' ', candidate + 1);
      size_t stop = (space == std::string::npos || space >= end) ? end : space;
      const size_t e = trimmedEnd(lineStart, stop);
      // The 0.01 pixel slack absorbs float rounding, so text exactly as wide as the box stays on
      // one line.
      if (e > lineStart && width(lineStart, e) > boxWidth + 0.01f) {
        if (fit == std::string::npos) fit = stop;  // a lone word wider than the box
        break;
      }
      fit = stop;
      if (stop == end) break;
      candidate = stop;
    }
    lines.emplace_back(lineStart, trimmedEnd(lineStart, fit));
    lineStart = fit;
    while (lineStart < end && s[lineStart] == ' ') ++lineStart;
  }
  return lines;
}

}  // namespace

namespace {

// The text's runs: read from its tags when the style asks for rich text, else one run.
RichText ReadRich(std::string_view text, const TextStyle& style) {
  const std::string clean = CleanUtf8(text);
  if (style.richText) return ParseRichText(clean, style.color, style.fontSize, style.tagScale);
  RichText rich;
  rich.plain = clean;
  if (!clean.empty()) rich.runs.push_back({clean, 0, style.color, style.fontSize});
  return rich;
}

// Lines laid one under another, their glyphs placed along the pen before alignment.
class LineStack {
 public:
  LineStack(LayoutResult& result, const RichText& rich, const Shaper& shaper,
            const TextStyle& style, const FontSet& fonts)
      : result_(result), rich_(rich), shaper_(shaper), style_(style), fonts_(fonts) {}

  // Takes a line's glyphs in visual order and sets them along the pen from x = 0, with y relative
  // to the baseline; Align() adds the line's own place later. top_ carries the height used so far
  // from one call to the next.
  void Add(size_t begin, size_t end, const std::vector<Shaped>& shaped) {
    TextLine line;
    line.firstGlyph = result_.glyphs.size();
    line.glyphCount = shaped.size();
    line.byteBegin = begin;
    line.byteEnd = end;
    float ascent = 0, descent = 0, height = 0;
    // A line without glyphs still needs a height: it takes the size of the run at its start, or
    // the style's size when it sits at the text's end.
    if (shaped.empty()) {
      const Font& firstFont = *fonts_.Get(0);
      const RichRun* run =
          begin < rich_.plain.size() && !rich_.runs.empty() ? &shaper_.RunAt(begin) : nullptr;
      const float size = run ? run->size : style_.fontSize;
      ascent = size * firstFont.Ascender();
      descent = size * firstFont.Descender();
      height = size * firstFont.LineHeight();
    }
    float pen = 0;
    for (const Shaped& g : shaped) {
      const Font& font = *fonts_.Get(g.fontId);
      ascent = std::max(ascent, g.size * font.Ascender());
      descent = std::max(descent, g.size * font.Descender());
      height = std::max(height, g.size * font.LineHeight());
      result_.glyphs.push_back({g.glyph, g.fontId, static_cast<int>(g.cluster), pen + g.offsetX,
                                g.offsetY, g.rgba, g.size, g.advance});
      pen += g.advance;
    }
    // With ascent 20, descent 6, line height 24 and spacing 1.5 the line takes max(24, 26) x 1.5 =
    // 39 pixels. Spacing moves only what comes below; this baseline stays at the ascent. Negative
    // spacing counts as 0.
    height = std::max(height, ascent + descent) * std::max(0.0f, style_.lineSpacing);
    line.width = pen;
    line.height = height;
    line.y = top_;
    line.baseline = top_ + ascent;
    top_ += height;
    widest_ = std::max(widest_, pen);
    result_.lines.push_back(line);
  }

  float top() const { return top_; }
  float widest() const { return widest_; }

 private:
  LayoutResult& result_;
  const RichText& rich_;
  const Shaper& shaper_;
  const TextStyle& style_;
  const FontSet& fonts_;
  float top_ = 0;
  float widest_ = 0;
};

// Each paragraph shaped whole, and broken into lines where it is wider than a wrapping box.
void AddParagraphs(const std::string& s, const Shaper& shaper, const TextStyle& style,
                   LineStack& lines) {
  const bool wrap = style.boxWidth > 0;
  size_t paragraphStart = 0;
  // Runs at least once, so empty text gives one empty line, and a text ending in a newline gets an
  // empty last line.
  while (true) {
    size_t newline = s.find('\n', paragraphStart);
    const size_t paragraphEnd = newline == std::string::npos ? s.size() : newline;
    std::vector<Shaped> shaped = shaper.Shape(paragraphStart, paragraphEnd);
    float paragraphWidth = 0;
    for (const Shaped& g : shaped) paragraphWidth += g.advance;
    if (!wrap || paragraphWidth <= style.boxWidth + 0.01f) {
      lines.Add(paragraphStart, paragraphEnd, shaped);
    } else {
      auto pieces = BreakParagraph(s, paragraphStart, paragraphEnd, shaped, style.boxWidth);
      // Each piece is shaped again, because bidi order and letter joining depend on where the line
      // starts and ends.
      for (auto [begin, end] : pieces) lines.Add(begin, end, shaper.Shape(begin, end));
    }
    if (newline == std::string::npos) break;
    paragraphStart = newline + 1;
  }
}

// Every line moved to its place: aligned across the box, the block set down in it as asked.
void Align(LayoutResult& result, const TextStyle& style, float contentHeight) {
  if (style.boxHeight <= 0) result.height = contentHeight;
  float shiftY = 0;
  if (style.boxHeight > 0) {
    // Negative when the content is taller than the box: Middle then sticks out evenly at top and
    // bottom, Bottom only at the top.
    const float spare = style.boxHeight - contentHeight;
    shiftY = style.valign == VAlign::Middle   ? spare * 0.5f
             : style.valign == VAlign::Bottom ? spare
                                              : 0.0f;
  }
  for (TextLine& line : result.lines) {
    // In a 100 pixel box a centred 60 pixel line starts at 20 and a 120 pixel one at -10.
    const float spare = result.width - line.width;
    line.x = style.align == HAlign::Center  ? spare * 0.5f
             : style.align == HAlign::Right ? spare
                                            : 0.0f;
    line.y += shiftY;
    line.baseline += shiftY;
    for (size_t k = 0; k < line.glyphCount; ++k) {
      GlyphPlacement& g = result.glyphs[line.firstGlyph + k];
      g.x += line.x;
      g.y += line.baseline;
    }
  }
}

}  // namespace

LayoutResult LayoutText(std::string_view text, const TextStyle& style, const FontSet& fonts) {
  LayoutResult result;
  result.fonts = &fonts;
  const RichText rich = ReadRich(text, style);
  result.plainText = rich.plain;
  result.width = std::max(0.0f, style.boxWidth);
  result.height = std::max(0.0f, style.boxHeight);
  // Without fonts the result still carries the plain text and the box size, but no lines.
  if (fonts.Empty()) return result;

  const Shaper shaper(rich, fonts, style.rightToLeft);
  LineStack lines(result, rich, shaper, style, fonts);
  AddParagraphs(rich.plain, shaper, style, lines);
  // Must come before Align(), which measures the spare space against result.width.
  if (style.boxWidth <= 0) result.width = lines.widest();
  Align(result, style, lines.top());
  return result;
}

std::string VisualOrderText(const LayoutResult& layout) {
  std::string out;
  const std::string& s = layout.plainText;
  for (size_t li = 0; li < layout.lines.size(); ++li) {
    const TextLine& line = layout.lines[li];
    if (li > 0) out.push_back('\n');
    std::vector<size_t> starts;
    starts.reserve(line.glyphCount);
    for (size_t k = 0; k < line.glyphCount; ++k) {
      starts.push_back(static_cast<size_t>(layout.glyphs[line.firstGlyph + k].cluster));
    }
    // A glyph knows only where its cluster starts; the end is the next higher start in the line,
    // or the line's end. Two letters of two bytes each, drawn right to left, give starts 2 and 0:
    // bytes 2 to 4 are written first, then 0 to 2.
    std::vector<size_t> sorted = starts;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    size_t previous = std::string::npos;
    for (size_t cluster : starts) {
      if (cluster == previous) continue;  // several glyphs of one cluster
      previous = cluster;
      auto next = std::upper_bound(sorted.begin(), sorted.end(), cluster);
      const size_t end = next == sorted.end() ? std::max(line.byteEnd, cluster) : *next;
      if (cluster < s.size()) out.append(s, cluster, std::min(end, s.size()) - cluster);
    }
  }
  // Marks drew no glyph, so their bytes fell into the range of the cluster before them.
  return WithoutDirectionMarks(out);
}

}  // namespace engine
