/*
 * Checks text layout from font choice to cached result, using real Noto fonts. Most tests pass a
 * string and a style to LayoutText, then compare the plain text, the lines and the glyph
 * positions, or read the glyphs back from left to right through VisualOrderText. Glyphs are traced
 * to their letters by cluster, a byte offset into the plain text, so two-byte Persian letters
 * advance it by 2. The cache tests compare the addresses of returned results and the hit and miss
 * counts. The default font set is shared, so tests that need other fonts or reload them build
 * their own set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/text/LayoutCache.h"
#include "engine/text/TextLayout.h"

using namespace engine;

namespace {

// Mixes what the order tests need: Persian letters, a number, brackets around a word, and a signed
// number inside a tag.
const std::string kCoinLabel = "سکه: 1250 (ویژه) <color=yellow>+50</color>";

const FontSet& Fonts() {
  return FontSet::Default();
}

// Returns indices into r.glyphs, in their stored order, and an empty list when no glyph starts at
// that byte. Callers assert the count before they use element 0.
std::vector<size_t> GlyphsOfCluster(const LayoutResult& r, size_t cluster) {
  std::vector<size_t> out;
  for (size_t i = 0; i < r.glyphs.size(); ++i) {
    if (static_cast<size_t>(r.glyphs[i].cluster) == cluster) out.push_back(i);
  }
  return out;
}

TEST(TextFonts, DefaultSetIsNotoArabicWithLatinFallback) {
  ASSERT_GE(Fonts().Count(), 2) << "fonts-noto-core is needed for Persian labels";
  EXPECT_EQ(Fonts().Get(0)->FamilyName(), "Noto Sans Arabic");
  EXPECT_EQ(Fonts().Get(1)->FamilyName(), "Noto Sans");
  // Noto Sans Arabic has no Latin letters or brackets; they come from the fallback.
  EXPECT_EQ(Fonts().FontFor(U'س', -1), 0);
  EXPECT_EQ(Fonts().FontFor(U'A', 0), 1);
  EXPECT_EQ(Fonts().FontFor(U'(', 0), 1);
  // The second argument is a font index, or -1 for none. A digit goes back to font 0 even when
  // given 1, while a space stays with the font it was given.
  EXPECT_EQ(Fonts().FontFor(U'1', 1), 0);
  EXPECT_EQ(Fonts().FontFor(U' ', 1), 1);
}

TEST(TextBidi, CoinLabelReadsRightToLeftWithNumberInOrder) {
  TextStyle style;
  LayoutResult r = LayoutText(kCoinLabel, style);
  ASSERT_FALSE(r.glyphs.empty());
  EXPECT_EQ(r.plainText, "سکه: 1250 (ویژه) +50");
  // Left to right as seen: the "+50" run is leftmost, the first word rightmost, each Persian word
  // backwards, the numbers forwards.
  EXPECT_EQ(VisualOrderText(r), "50+ )هژیو( 1250 :هکس");
  // Glyphs are stored in visual order, so x may not fall from one to the next; equal positions are
  // allowed.
  for (size_t i = 1; i < r.glyphs.size(); ++i) {
    EXPECT_GE(r.glyphs[i].x, r.glyphs[i - 1].x) << "glyph " << i;
  }
  // "1250": the glyph of '1' sits left of '2', '5' and '0'.
  const size_t digits = r.plainText.find("1250");
  // The number starts at byte 8 of the plain text, so its digits are clusters 8 to 11, and each
  // must lie right of the one before.
  float previousX = -1;
  for (size_t k = 0; k < 4; ++k) {
    auto found = GlyphsOfCluster(r, digits + k);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_GT(r.glyphs[found[0]].x, previousX) << "digit " << k;
    previousX = r.glyphs[found[0]].x;
  }
}

TEST(TextBidi, BracketsAreMirrored) {
  LayoutResult r = LayoutText(kCoinLabel, TextStyle{});
  const size_t open = r.plainText.find('(');
  const size_t close = r.plainText.find(')');
  auto openGlyph = GlyphsOfCluster(r, open);
  auto closeGlyph = GlyphsOfCluster(r, close);
  ASSERT_EQ(openGlyph.size(), 1u);
  ASSERT_EQ(closeGlyph.size(), 1u);
  const GlyphPlacement& o = r.glyphs[openGlyph[0]];
  const GlyphPlacement& c = r.glyphs[closeGlyph[0]];
  // Both brackets are compared with glyphs of this one font, taken from the opening bracket.
  const Font& latin = *Fonts().Get(o.fontId);
  // The opening bracket stands right of "ویژه" and is drawn as ')', the closing one as '('.
  EXPECT_EQ(o.glyphIndex, latin.GlyphFor(U')'));
  EXPECT_EQ(c.glyphIndex, latin.GlyphFor(U'('));
  for (size_t i = 0; i < r.glyphs.size(); ++i) {
    const size_t cl = static_cast<size_t>(r.glyphs[i].cluster);
    // The brackets are at bytes 13 and 22, so the clusters strictly between them are the four
    // letters of the word.
    if (cl > open && cl < close) {
      EXPECT_LT(r.glyphs[i].x, o.x);
      EXPECT_GT(r.glyphs[i].x, c.x);
    }
  }
}

TEST(TextShaping, ArabicLettersJoin) {
  // The same letters shaped as one word and standing alone (apart, each takes its isolated form).
  LayoutResult joined = LayoutText("سکه", TextStyle{});
  LayoutResult apart = LayoutText("س ک ه", TextStyle{});
  // Three glyphs for three letters: none merged into a ligature, so they can be compared one to
  // one.
  ASSERT_EQ(joined.glyphs.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    // Letters take two bytes each, so they start at 0, 2 and 4 in the word, and at 0, 3 and 6
    // where a space follows each.
    auto inWord = GlyphsOfCluster(joined, 2 * k);
    auto alone = GlyphsOfCluster(apart, 3 * k);
    ASSERT_EQ(inWord.size(), 1u);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_NE(joined.glyphs[inWord[0]].glyphIndex, apart.glyphs[alone[0]].glyphIndex)
        << "letter " << k << " not joined";
  }
  // Alone, seen keeps its plain form.
  EXPECT_EQ(apart.glyphs[GlyphsOfCluster(apart, 0)[0]].glyphIndex, Fonts().Get(0)->GlyphFor(U'س'));
}

// text is in reading order and may hold tags; visual is the same text as seen from left to right.
// rightToLeft sets the base direction, which places whatever has no direction of its own.
struct OrderCase {
  const char* name;
  std::string text;
  bool rightToLeft;
  std::string visual;
};

class TextVisualOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(TextVisualOrder, MatchesBidi) {
  TextStyle style;
  style.rightToLeft = GetParam().rightToLeft;
  EXPECT_EQ(VisualOrderText(LayoutText(GetParam().text, style)), GetParam().visual);
}

// In FractionProgress the plain text is "310/". The colour change after the 3 must not split the
// number, and the trailing slash, with no digit after it, follows the base direction to the left
// end: "/310".
INSTANTIATE_TEST_SUITE_P(
    Digits, TextVisualOrder,
    ::testing::Values(
        OrderCase{"LatinDigits", "قیمت 1250 سکه", true, "هکس 1250 تمیق"},
        OrderCase{"PersianDigits", "قیمت ۱۲۵۰ سکه", true, "هکس ۱۲۵۰ تمیق"},
        OrderCase{"ArabicIndicDigits", "سال ٢٠٢٤ است", true, "تسا ٢٠٢٤ لاس"},
        OrderCase{"ClockStaysLeftToRight", "10:25:30 مانده", true, "هدنام 10:25:30"},
        OrderCase{"PersianClock", "۱۰:۲۵ مانده", true, "هدنام ۱۰:۲۵"},
        OrderCase{"FractionProgress", "<color=yellow>3</color>10/", true, "/310"},
        OrderCase{"SignFollowsRightToLeft", "سکه +50", true, "50+ هکس"},
        OrderCase{"LatinWordWithNumber", "مرحله Level 5", true, "Level 5 هلحرم"},
        // After Arabic letters a number counts as Arabic, so the two stay together right to left.
        OrderCase{"LeftToRightBase", "سکه 1250", false, "1250 هکس"},
        OrderCase{"LeftToRightLatinFirst", "Hello سکه", false, "Hello هکس"},
        OrderCase{"TwoParagraphs", "یک 1\nدو 2", true, "1 کی\n2 ود"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextRuns, ColourAndSizeReachTheGlyphs) {
  TextStyle style;
  style.fontSize = 20;
  style.color = 0x112233FFu;
  LayoutResult r = LayoutText("سکه <size=40><color=yellow>50</color></size>", style);
  ASSERT_EQ(r.plainText, "سکه 50");
  for (const GlyphPlacement& g : r.glyphs) {
    // The number starts at byte 7, after three two-byte letters and a space, so clusters 7 and 8
    // carry the tags' yellow and size 40.
    const bool number = g.cluster >= static_cast<int>(r.plainText.find("50"));
    EXPECT_EQ(g.rgba, number ? 0xFFFF00FFu : 0x112233FFu) << g.cluster;
    EXPECT_FLOAT_EQ(g.size, number ? 40.0f : 20.0f) << g.cluster;
  }
  ASSERT_EQ(r.lines.size(), 1u);
  LayoutResult small = LayoutText("سکه 50", style);
  // The same words without the tags give a lower line, because the largest size on a line sets its
  // height.
  EXPECT_GT(r.lines[0].height, small.lines[0].height);
}

TEST(TextRuns, AdvancesScaleWithSize) {
  TextStyle style;
  style.fontSize = 24;
  const float w24 = LayoutText("1250 سکه", style).width;
  style.fontSize = 48;
  const float w48 = LayoutText("1250 سکه", style).width;
  // Guards the division below when nothing was laid out.
  ASSERT_GT(w24, 0);
  EXPECT_NEAR(w48 / w24, 2.0f, 0.01f);
}

TEST(TextRuns, RichTextOffShowsTags) {
  TextStyle style;
  style.richText = false;
  LayoutResult r = LayoutText("<color=red>x</color>", style);
  EXPECT_EQ(r.plainText, "<color=red>x</color>");
  // The text is plain ASCII, so one glyph per character equals one per byte.
  EXPECT_EQ(r.glyphs.size(), r.plainText.size());
}

// Holds single spaces and no tags or line breaks, so joining the wrapped lines with one space must
// give it back exactly.
const std::string kLong = "توی استادیوم یا منطقه برفی ۱۲ گل بزن و ۳۰ سکه جمع کن تا جایزه بگیری";

TEST(TextWrap, LinesFitTheBoxAndKeepTheTextOrder) {
  TextStyle style;
  style.boxWidth = 160;
  LayoutResult r = LayoutText(kLong, style);
  ASSERT_GT(r.lines.size(), 2u);
  // With a box set, the result is as wide as the box, not as its widest line.
  EXPECT_FLOAT_EQ(r.width, 160);
  std::string rejoined;
  float y = -1;
  for (const TextLine& line : r.lines) {
    EXPECT_LE(line.width, 160.01f);
    EXPECT_GT(line.width, 0);
    EXPECT_GT(line.y, y);
    y = line.y;
    if (!rejoined.empty()) rejoined += ' ';
    rejoined += r.plainText.substr(line.byteBegin, line.byteEnd - line.byteBegin);
    // No line starts or ends with the space it was broken at.
    EXPECT_NE(r.plainText[line.byteBegin], ' ');
    EXPECT_NE(r.plainText[line.byteEnd - 1], ' ');
  }
  EXPECT_EQ(rejoined, kLong);
  // Every line is as full as it can be: the next word would not have fitted.
  for (size_t i = 0; i + 1 < r.lines.size(); ++i) {
    const TextLine& line = r.lines[i];
    // find runs past the line when its first word is also its last, and returns npos on the final
    // word; min stops it at the line's end.
    const size_t nextWordEnd =
        std::min(r.plainText.find(' ', r.lines[i + 1].byteBegin), r.lines[i + 1].byteEnd);
    TextStyle unwrapped;
    // Measures the line plus the next word with no box width set, so the text stays on one line
    // and its natural width can exceed 160.
    const float longer =
        LayoutText(r.plainText.substr(line.byteBegin, nextWordEnd - line.byteBegin), unwrapped)
            .width;
    EXPECT_GT(longer, 160) << "line " << i;
  }
  EXPECT_NEAR(r.height, r.lines.back().y + r.lines.back().height, 0.01);
}

TEST(TextWrap, AWordWiderThanTheBoxOverflowsOnItsOwnLine) {
  TextStyle style;
  style.boxWidth = 30;
  LayoutResult r = LayoutText("استادیوم یا", style);
  ASSERT_EQ(r.lines.size(), 2u);
  // The word is neither cut nor dropped; the line simply grows wider than the box.
  EXPECT_GT(r.lines[0].width, 30);
  EXPECT_EQ(VisualOrderText(r), "مویداتسا\nای");
}

TEST(TextWrap, LineBreaksAndEmptyLines) {
  LayoutResult r = LayoutText("یک\r\n\nدو", TextStyle{});
  // "\r\n" counts as one break and leaves a single "\n" in the plain text. The second break then
  // makes an empty middle line, which still has a height and pushes the third line down.
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(r.plainText, "یک\n\nدو");
  EXPECT_EQ(r.lines[1].glyphCount, 0u);
  EXPECT_GT(r.lines[1].height, 0);
  EXPECT_NEAR(r.lines[1].y, r.lines[0].y + r.lines[0].height, 0.01);
  EXPECT_EQ(VisualOrderText(r), "کی\n\nود");
}

TEST(TextAlign, LinesSitWhereTheAlignmentSays) {
  struct {
    HAlign align;
    float fraction;  // of the spare width left of each line
  } cases[] = {{HAlign::Left, 0}, {HAlign::Center, 0.5f}, {HAlign::Right, 1}};
  for (const auto& c : cases) {
    TextStyle style;
    style.boxWidth = 200;
    style.align = c.align;
    LayoutResult r = LayoutText(kLong, style);
    for (const TextLine& line : r.lines) {
      EXPECT_NEAR(line.x, (200 - line.width) * c.fraction, 0.01) << static_cast<int>(c.align);
      ASSERT_GT(line.glyphCount, 0u);
      // In visual order a line's first glyph is its leftmost, so it must start near the line's own
      // x.
      EXPECT_NEAR(r.glyphs[line.firstGlyph].x, line.x, 2.0);
    }
  }
  // Without a box, lines align within the widest one.
  TextStyle style;
  style.align = HAlign::Center;
  LayoutResult r = LayoutText("یک\nسه چهار پنج", style);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_FLOAT_EQ(r.width, r.lines[1].width);
  EXPECT_NEAR(r.lines[0].x, (r.width - r.lines[0].width) / 2, 0.01);
}

TEST(TextAlign, VerticalAlignmentInABox) {
  struct {
    VAlign valign;
    float fraction;
  } cases[] = {{VAlign::Top, 0}, {VAlign::Middle, 0.5f}, {VAlign::Bottom, 1}};
  for (const auto& c : cases) {
    TextStyle style;
    style.boxHeight = 300;
    style.valign = c.valign;
    LayoutResult r = LayoutText("یک\nدو", style);
    ASSERT_EQ(r.lines.size(), 2u);
    const float content = r.lines[0].height + r.lines[1].height;
    EXPECT_FLOAT_EQ(r.height, 300);
    // Two lines of 30 each would leave 240 of the 300, putting the first at 0, 120 or 240.
    EXPECT_NEAR(r.lines[0].y, (300 - content) * c.fraction, 0.01);
    for (size_t k = 0; k < r.lines[1].glyphCount; ++k) {
      // The second line's glyphs must have moved with it: their y is its baseline after alignment.
      EXPECT_FLOAT_EQ(r.glyphs[r.lines[1].firstGlyph + k].y, r.lines[1].baseline);
    }
  }
}

TEST(TextLayout, BadUtf8IsReplacedNotTrusted) {
  LayoutResult r = LayoutText("سکه \xFF\xC0 12", TextStyle{});
  // Neither byte can occur in UTF-8. Each becomes its own U+FFFD, which takes three bytes, and the
  // text around them is kept.
  EXPECT_EQ(r.plainText, "سکه \xEF\xBF\xBD\xEF\xBF\xBD 12");
  EXPECT_FALSE(r.glyphs.empty());
}

TEST(TextFonts, MissingFontsLogOnceAndLayOutNothing) {
  Log::SetEcho(false);
  Log::StartCapture();
  // The capture surrounds just the constructor, so the count below is what building the set
  // logged. Echo is off meanwhile to keep the expected message out of the test output.
  FontSet none({"/nonexistent/NotoSansArabic-Regular.ttf"});
  Log::StopCapture();
  Log::SetEcho(true);
  EXPECT_TRUE(none.Empty());
  EXPECT_EQ(Log::Count("no font"), 1u);
  LayoutResult r = LayoutText(kCoinLabel, TextStyle{}, none);
  EXPECT_TRUE(r.glyphs.empty());
  // Tags are parsed even without a font, so the plain text is complete while no glyphs are placed.
  EXPECT_EQ(r.plainText, "سکه: 1250 (ویژه) +50");
  LayoutCache cache(none);
  EXPECT_TRUE(cache.Get(kCoinLabel, TextStyle{}).glyphs.empty());
  Log::ClearCaptured();
}

TEST(TextFonts, LatinOnlyFontStillLaysOut) {
  FontSet latin({"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"});
  ASSERT_EQ(latin.Count(), 1);
  LayoutResult r = LayoutText(kCoinLabel, TextStyle{}, latin);
  EXPECT_FALSE(r.glyphs.empty());
  // The order matches the one with both fonts, since it depends on the characters and not on which
  // font has them.
  EXPECT_EQ(VisualOrderText(r), "50+ )هژیو( 1250 :هکس");
}

TEST(TextCache, SameObjectUntilTheTextChanges) {
  LayoutCache cache(Fonts(), 8);
  TextStyle style;
  const LayoutResult* first = &cache.Get(kCoinLabel, style);
  EXPECT_EQ(&cache.Get(kCoinLabel, style), first);
  // An equal string at another address is a hit too: the cache compares contents.
  EXPECT_EQ(&cache.Get(std::string(kCoinLabel), style), first);
  EXPECT_EQ(cache.Misses(), 1u);
  EXPECT_EQ(cache.Hits(), 2u);

  const LayoutResult& changed = cache.Get("سکه: 1300", style);
  EXPECT_NE(&changed, first);
  EXPECT_EQ(changed.plainText, "سکه: 1300");
  TextStyle red = style;
  red.color = 0xFF0000FFu;
  EXPECT_NE(&cache.Get(kCoinLabel, red), first);
  // The three misses are the label, the changed text and the label in red; colour is part of the
  // key.
  EXPECT_EQ(cache.Misses(), 3u);
  EXPECT_EQ(&cache.Get(kCoinLabel, style), first);  // still held
}

TEST(TextCache, EvictsLeastRecentlyUsedAndClearsOnFontReload) {
  // Uses its own set because the reload below would change the shared one for other tests.
  FontSet fonts(FontSet::DefaultFontPaths());
  LayoutCache cache(fonts, 2);
  TextStyle style;
  cache.Get("یک", style);
  cache.Get("دو", style);
  cache.Get("یک", style);  // "دو" is now the oldest
  cache.Get("سه", style);
  EXPECT_EQ(cache.Size(), 2u);
  const size_t misses = cache.Misses();
  cache.Get("یک", style);
  EXPECT_EQ(cache.Misses(), misses);
  // "دو" was dropped when "سه" came in, so asking for it again is the one new miss.
  cache.Get("دو", style);
  EXPECT_EQ(cache.Misses(), misses + 1);

  fonts.Load({"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"});
  const LayoutResult& again = cache.Get("دو", style);
  EXPECT_EQ(cache.Misses(), misses + 2);
  // The reload empties the whole cache: "یک", held just before, is gone as well, and the one entry
  // is the text just laid out again.
  EXPECT_EQ(cache.Size(), 1u);
  for (const GlyphPlacement& g : again.glyphs) EXPECT_EQ(g.fontId, 0);
}

}  // namespace
