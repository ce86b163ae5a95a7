#include "engine/text/TextLayout.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <raqm.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Valid UTF-8 with '\r' dropped (so "\r\n" breaks once); bad bytes become U+FFFD.
std::string CleanUtf8(std::string_view in) {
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
    size_t len = (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3
                 : (b >= 0xF0 && b <= 0xF4)   ? 4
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

struct RaqmDeleter {
  void operator()(raqm_t* rq) const { raqm_destroy(rq); }
};

class Shaper {
 public:
  Shaper(const RichText& rich, const FontSet& fonts, bool rightToLeft)
      : rich_(rich), fonts_(fonts), rightToLeft_(rightToLeft) {
    const std::string& s = rich.plain;
    fontOfByte_.assign(s.size(), -1);
    int previous = -1;
    for (size_t i = 0; i < s.size();) {
      const size_t start = i;
      const char32_t c = NextCodePoint(s, i);
      const int font = c == '\n' ? previous : fonts.FontFor(c, previous);
      std::fill(fontOfByte_.begin() + static_cast<ptrdiff_t>(start),
                fontOfByte_.begin() + static_cast<ptrdiff_t>(std::min(i, s.size())), font);
      previous = font;
    }
  }

  // Shapes plain[begin, end) as one paragraph; glyphs come out left to right.
  std::vector<Shaped> Shape(size_t begin, size_t end) const {
    std::vector<Shaped> out;
    if (end <= begin) return out;
    std::unique_ptr<raqm_t, RaqmDeleter> rq(raqm_create());
    if (!rq) return out;
    const std::string& s = rich_.plain;
    const size_t len = end - begin;
    if (!raqm_set_text_utf8(rq.get(), s.data() + begin, len)) return out;
    raqm_set_par_direction(rq.get(), rightToLeft_ ? RAQM_DIRECTION_RTL : RAQM_DIRECTION_LTR);
    if (rightToLeft_) raqm_set_language(rq.get(), "fa", 0, len);
    for (size_t i = begin; i < end;) {
      size_t j = i + 1;
      while (j < end && fontOfByte_[j] == fontOfByte_[i]) ++j;
      const Font* font = fonts_.Get(std::max(0, fontOfByte_[i]));
      if (!font || !raqm_set_freetype_face_range(rq.get(), font->ShapeFace(), i - begin, j - i)) {
        return out;
      }
      i = j;
    }
    // Unhinted, so advances scale exactly from the shaping size to every run's size.
    raqm_set_freetype_load_flags(rq.get(), FT_LOAD_NO_HINTING);
    if (!raqm_layout(rq.get())) return out;
    size_t count = 0;
    raqm_glyph_t* glyphs = raqm_get_glyphs(rq.get(), &count);
    if (!glyphs) return out;
    out.reserve(count);
    FT_Face lastFace = nullptr;
    int lastFontId = 0;
    for (size_t k = 0; k < count; ++k) {
      const raqm_glyph_t& g = glyphs[k];
      if (g.ftface != lastFace) {
        lastFace = g.ftface;
        lastFontId = std::max(0, fonts_.FontIdOf(g.ftface));
      }
      const size_t cluster = begin + std::min<size_t>(g.cluster, len - 1);
      const RichRun& run = RunAt(cluster);
      const float scale = run.size / (static_cast<float>(Font::kShapePixels) * 64.0f);
      out.push_back({g.index, lastFontId, cluster, static_cast<float>(g.x_advance) * scale,
                     static_cast<float>(g.x_offset) * scale, -static_cast<float>(g.y_offset) * scale,
                     run.size, run.rgba});
    }
    return out;
  }

  const RichRun& RunAt(size_t byte) const {
    auto it = std::upper_bound(rich_.runs.begin(), rich_.runs.end(), byte,
                               [](size_t b, const RichRun& r) { return b < r.offset; });
    return it == rich_.runs.begin() ? *it : *(it - 1);
  }

 private:
  const RichText& rich_;
  const FontSet& fonts_;
  bool rightToLeft_;
  std::vector<int> fontOfByte_;
};

// Where to end lines in plain[begin, end) so each fits `boxWidth`, measured on the paragraph's
// shaping in text order. Returns [lineBegin, lineEnd) pairs with the breaking spaces left out.
std::vector<std::pair<size_t, size_t>> BreakParagraph(const std::string& s, size_t begin,
                                                      size_t end,
                                                      const std::vector<Shaped>& shaped,
                                                      float boxWidth) {
  std::vector<float> prefix(end - begin + 1, 0.0f);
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
    while (true) {
      size_t space = s.find(' ', candidate + 1);
      size_t stop = (space == std::string::npos || space >= end) ? end : space;
      const size_t e = trimmedEnd(lineStart, stop);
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

LayoutResult LayoutText(std::string_view text, const TextStyle& style, const FontSet& fonts) {
  LayoutResult result;
  result.fonts = &fonts;
  const std::string clean = CleanUtf8(text);
  RichText rich;
  if (style.richText) {
    rich = ParseRichText(clean, style.color, style.fontSize);
  } else {
    rich.plain = clean;
    if (!clean.empty()) rich.runs.push_back({clean, 0, style.color, style.fontSize});
  }
  result.plainText = rich.plain;
  result.width = std::max(0.0f, style.boxWidth);
  result.height = std::max(0.0f, style.boxHeight);
  if (fonts.Empty()) return result;

  const std::string& s = rich.plain;
  const Shaper shaper(rich, fonts, style.rightToLeft);
  const Font& firstFont = *fonts.Get(0);
  const bool wrap = style.boxWidth > 0;

  // Lines with their glyphs, before alignment.
  float top = 0;
  float widest = 0;
  auto addLine = [&](size_t begin, size_t end, const std::vector<Shaped>& shaped) {
    TextLine line;
    line.firstGlyph = result.glyphs.size();
    line.glyphCount = shaped.size();
    line.byteBegin = begin;
    line.byteEnd = end;
    float ascent = 0, descent = 0, height = 0;
    if (shaped.empty()) {
      const RichRun* run = begin < s.size() && !rich.runs.empty() ? &shaper.RunAt(begin) : nullptr;
      const float size = run ? run->size : style.fontSize;
      ascent = size * firstFont.Ascender();
      descent = size * firstFont.Descender();
      height = size * firstFont.LineHeight();
    }
    float pen = 0;
    for (const Shaped& g : shaped) {
      const Font& font = *fonts.Get(g.fontId);
      ascent = std::max(ascent, g.size * font.Ascender());
      descent = std::max(descent, g.size * font.Descender());
      height = std::max(height, g.size * font.LineHeight());
      result.glyphs.push_back({g.glyph, g.fontId, static_cast<int>(g.cluster), pen + g.offsetX,
                               g.offsetY, g.rgba, g.size, g.advance});
      pen += g.advance;
    }
    height = std::max(height, ascent + descent) * std::max(0.0f, style.lineSpacing);
    line.width = pen;
    line.height = height;
    line.y = top;
    line.baseline = top + ascent;
    top += height;
    widest = std::max(widest, pen);
    result.lines.push_back(line);
  };

  size_t paragraphStart = 0;
  while (true) {
    size_t newline = s.find('\n', paragraphStart);
    const size_t paragraphEnd = newline == std::string::npos ? s.size() : newline;
    std::vector<Shaped> shaped = shaper.Shape(paragraphStart, paragraphEnd);
    float paragraphWidth = 0;
    for (const Shaped& g : shaped) paragraphWidth += g.advance;
    if (!wrap || paragraphWidth <= style.boxWidth + 0.01f) {
      addLine(paragraphStart, paragraphEnd, shaped);
    } else {
      auto pieces = BreakParagraph(s, paragraphStart, paragraphEnd, shaped, style.boxWidth);
      for (auto [begin, end] : pieces) addLine(begin, end, shaper.Shape(begin, end));
    }
    if (newline == std::string::npos) break;
    paragraphStart = newline + 1;
  }

  if (!wrap) result.width = widest;
  const float contentHeight = top;
  if (style.boxHeight <= 0) result.height = contentHeight;
  float shiftY = 0;
  if (style.boxHeight > 0) {
    const float spare = style.boxHeight - contentHeight;
    shiftY = style.valign == VAlign::Middle ? spare * 0.5f
             : style.valign == VAlign::Bottom ? spare
                                              : 0.0f;
  }
  for (TextLine& line : result.lines) {
    const float spare = result.width - line.width;
    line.x = style.align == HAlign::Center ? spare * 0.5f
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
  return out;
}

}  // namespace engine
