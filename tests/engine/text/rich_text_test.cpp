/*
 * Checks how tagged text is split into plain text and runs, each with one colour and size. Every
 * case goes through one parameterised test, which also requires the runs to follow each other
 * without gap or overlap over the whole plain text. The cases show that a closing tag ends the
 * latest open tag of its own kind, whatever was opened in between, and that a tag with an unusable
 * value stays in the text. ParseColor is tested directly, and a long faulty string checks that
 * parsing does not throw.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/RichText.h"

using engine::ParseColor;
using engine::ParseRichText;

namespace {

// Colours are 0xRRGGBBAA, with alpha in the lowest byte, so kRed is opaque red.
constexpr uint32_t kDefault = 0xFFFFFFFFu;
constexpr float kSize = 24;
constexpr uint32_t kYellow = 0xFFFF00FFu;
constexpr uint32_t kRed = 0xFF0000FFu;
constexpr uint32_t kBlue = 0x0000FFFFu;

// An expected run. It has no offset, because the test works that out from the lengths of the runs
// before it.
struct Run {
  std::string text;
  uint32_t rgba;
  float size;
};

struct Case {
  const char* name;
  std::string source;
  std::string plain;
  std::vector<Run> runs;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class RichTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextCases, PlainTextAndRuns) {
  const Case& c = GetParam();
  engine::RichText parsed = ParseRichText(c.source, kDefault, kSize);
  EXPECT_EQ(parsed.plain, c.plain);
  // Stops the test on a different count, as the loop indexes both lists by the same i.
  ASSERT_EQ(parsed.runs.size(), c.runs.size());
  size_t offset = 0;
  for (size_t i = 0; i < c.runs.size(); ++i) {
    SCOPED_TRACE("run " + std::to_string(i));
    EXPECT_EQ(parsed.runs[i].text, c.runs[i].text);
    EXPECT_EQ(parsed.runs[i].rgba, c.runs[i].rgba);
    EXPECT_FLOAT_EQ(parsed.runs[i].size, c.runs[i].size);
    // Offsets are in bytes of the plain text. For "ab" with a red "a", the runs start at 0 and 1,
    // and the final sum of 2 must equal the plain length.
    EXPECT_EQ(parsed.runs[i].offset, offset);
    EXPECT_EQ(c.plain.substr(parsed.runs[i].offset, parsed.runs[i].text.size()),
              parsed.runs[i].text);
    offset += parsed.runs[i].text.size();
  }
  EXPECT_EQ(offset, parsed.plain.size());
}

// A colour of six digits gets full alpha, so #00FFFD becomes 0x00FFFDFF, while eight digits bring
// their own. In SameKindNested, closing blue returns to the enclosing red and not to the default.
// Empty text gives no run at all, not one empty run.
INSTANTIATE_TEST_SUITE_P(
    WellFormed, RichTextCases,
    ::testing::Values(
        Case{"NoTags", "سکه 1250", "سکه 1250", {{"سکه 1250", kDefault, kSize}}},
        Case{"Empty", "", "", {}},
        Case{"Color", "<color=red>a</color>b", "ab", {{"a", kRed, kSize}, {"b", kDefault, kSize}}},
        Case{"HexColor", "<color=#00FFFD>نقره</color>", "نقره", {{"نقره", 0x00FFFDFFu, kSize}}},
        Case{"HexWithAlpha", "<color=#11223344>x</color>", "x", {{"x", 0x11223344u, kSize}}},
        Case{"Size", "a<size=40>5</size>", "a5", {{"a", kDefault, kSize}, {"5", kDefault, 40}}},
        Case{"DecimalSize", "<size=12.5>x</size>", "x", {{"x", kDefault, 12.5f}}},
        Case{"SameKindNested",
             "<color=red>a<color=blue>b</color>c</color>d",
             "abcd",
             {{"a", kRed, kSize}, {"b", kBlue, kSize}, {"c", kRed, kSize}, {"d", kDefault, kSize}}},
        Case{"CaseAndQuotes",
             "<COLOR = \"Yellow\">x</Color>y",
             "xy",
             {{"x", kYellow, kSize}, {"y", kDefault, kSize}}},
        Case{"LineBreaksKept",
             "a\n<color=red>b</color>",
             "a\nb",
             {{"a\n", kDefault, kSize}, {"b", kRed, kSize}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The game's own texts close their tags in the wrong order.
INSTANTIATE_TEST_SUITE_P(
    BadlyNested, RichTextCases,
    ::testing::Values(
        Case{"CloseColorBeforeSize",
             "<color=yellow><size=40>5</color></size> مانع",
             "5 مانع",
             {{"5", kYellow, 40}, {" مانع", kDefault, kSize}}},
        Case{"SizeOpenedInsideColorClosedAfter",
             "<color=yellow>5<size=40></color></size> متر",
             "5 متر",
             {{"5", kYellow, kSize}, {" متر", kDefault, kSize}}},
        Case{"CoinBonusLine",
             "\n+\n <size=60>50</size> <size=50><color=yellow>سکه</size></color>",
             "\n+\n 50 سکه",
             {{"\n+\n ", kDefault, kSize},
              {"50", kDefault, 60},
              {" ", kDefault, kSize},
              {"سکه", kYellow, 50}}},
        Case{"SizeOutlivesItsColor",
             "<color=yellow>توی یک دور <size=45></color>3</size> گل",
             "توی یک دور 3 گل",
             {{"توی یک دور ", kYellow, kSize}, {"3", kDefault, 45}, {" گل", kDefault, kSize}}},
        Case{"StrayClosersDropped", "a</color>b</size>c", "abc", {{"abc", kDefault, kSize}}},
        Case{"UnclosedRunsToTheEnd",
             "a<color=red>b",
             "ab",
             {{"a", kDefault, kSize}, {"b", kRed, kSize}}}),
    [](const auto& info) { return std::string(info.param.name); });

// What is not a tag we know stays visible as written, so nothing silently disappears.
INSTANTIATE_TEST_SUITE_P(
    NotTags, RichTextCases,
    ::testing::Values(
        Case{"UnknownTag", "<b>x</b>", "<b>x</b>", {{"<b>x</b>", kDefault, kSize}}},
        Case{"UnknownColorName",
             "<color=sky>x</color>",
             "<color=sky>x",
             {{"<color=sky>x", kDefault, kSize}}},
        Case{"BadSizes",
             "<size=abc>a<size=0>b<size=-5>c",
             "<size=abc>a<size=0>b<size=-5>c",
             {{"<size=abc>a<size=0>b<size=-5>c", kDefault, kSize}}},
        Case{"LessThan", "a < b > c", "a < b > c", {{"a < b > c", kDefault, kSize}}},
        Case{"Unterminated", "x<color=red", "x<color=red", {{"x<color=red", kDefault, kSize}}},
        Case{"DoubleOpen", "<<color=red>x", "<x", {{"<", kDefault, kSize}, {"x", kRed, kSize}}},
        Case{"LoneBracketAtEnd", "x<", "x<", {{"x<", kDefault, kSize}}},
        Case{"ColorWithoutValue", "<color>x", "<color>x", {{"<color>x", kDefault, kSize}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseColor, NamesAndHex) {
  struct {
    const char* text;
    // nullopt means the text is refused. After "#" six or eight hex digits are needed, so "#FFF"
    // and "#FFAE0" fail, as do digits without "#". A name must match as a whole but in either
    // case: "YELLOW" passes, "reddish" does not.
    std::optional<uint32_t> rgba;
  } cases[] = {
      {"red", 0xFF0000FFu},     {"green", 0x00FF00FFu},     {"blue", 0x0000FFFFu},
      {"yellow", 0xFFFF00FFu},  {"white", 0xFFFFFFFFu},     {"black", 0x000000FFu},
      {"orange", 0xFF8000FFu},  {"cyan", 0x00FFFFFFu},      {"magenta", 0xFF00FFFFu},
      {"grey", 0x808080FFu},    {"gray", 0x808080FFu},      {"purple", 0xA020F0FFu},
      {"lime", 0x00FF00FFu},    {"YELLOW", 0xFFFF00FFu},    {"#FFAE00", 0xFFAE00FFu},
      {"#ffae00", 0xFFAE00FFu}, {"#00FFFD80", 0x00FFFD80u}, {"#FFF", std::nullopt},
      {"#FFAE0", std::nullopt}, {"#GGGGGG", std::nullopt},  {"#", std::nullopt},
      {"", std::nullopt},       {"reddish", std::nullopt},  {"FFAE00", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseColor(c.text), c.rgba) << c.text;
  }
}

TEST(ParseRichText, NeverThrowsOnOddInput) {
  std::string odd;
  // Each of the 2000 rounds adds a lone bracket, a closer with nothing to close, a huge size that
  // is never closed, a colour with no digits and a byte that is not valid UTF-8. The lone brackets
  // stay as text, so the plain result cannot be empty.
  for (int i = 0; i < 2000; ++i) odd += "<</color><size=9999999><color=#>\xFF";
  EXPECT_NO_THROW({
    auto parsed = ParseRichText(odd, kDefault, kSize);
    EXPECT_FALSE(parsed.plain.empty());
  });
}

}  // namespace
