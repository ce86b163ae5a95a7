// Numbers inside right-to-left lines, read off the glyphs as the drawer lays them out: each label
// of the table is put on a canvas, drawn on a software surface, and its drawn glyphs are read left
// to right. Persian words come out backwards (they run right to left), the number units forwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/TimeWords.h"
#include "engine/backends/SceneDrawer.h"
#include "engine/runtime/Engine.h"
#include "engine/text/NumberText.h"
#include "engine/ui/UiKit.h"
#include "tests/support/LookChecks.h"
#include "tests/support/TestEnvironment.h"

namespace {

// A Persian word as the eye meets it going left to right: its letters backwards.
std::string Rtl(const std::string& word) {
  std::vector<std::string> chars;
  for (size_t i = 0; i < word.size();) {
    const auto b = static_cast<unsigned char>(word[i]);
    const size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    chars.push_back(word.substr(i, len));
    i += len;
  }
  std::string out;
  for (auto it = chars.rbegin(); it != chars.rend(); ++it) out += *it;
  return out;
}

struct Case {
  const char* what;
  std::string text;    // the label's text as a screen sets it
  std::string seen;    // what a reader meets, left to right
};

std::vector<Case> Table() {
  const std::string sec = "ثانیه", min = "دقیقه", hour = "ساعت", day = "روز", and_ = "و",
                    coin = "سکه", left = "مانده";
  return {
      {"mission progress, none done", engine::FractionText("<color=yellow>0</color>", "9"), "0/9"},
      {"mission progress, all done", engine::FractionText("<color=yellow>15</color>", "15"),
       "15/15"},
      {"unlock count before a price", engine::FractionText(0, 1), "0/1"},
      {"wheel clock", engine::ClockText(1 * 3600 + 59 * 60 + 48), "1:59:48"},
      {"clock past its end", engine::ClockText(-4), "-0:0:4"},
      {"clock hours past its end", engine::ClockText(-4 * 3600), "-4:0:0"},
      {"panel clock with spaced colons",
       engine::ClockText(3 * 3600 + 2 * 60 + 1, {.separator = " : "}), "3 : 2 : 1"},
      {"padded clock", engine::ClockText(65, {.padded = true}), "00:01:05"},
      {"match clock", engine::MinutesClockText(125, true), "2:05"},
      {"days and hours", timewords::DaysHours(2, 5),
       Rtl(hour) + " 5 " + Rtl(and_) + " " + Rtl(day) + " 2"},
      {"days, hours and minutes",
       timewords::DaysHoursMinutes(6, 0, 7),
       Rtl(min) + " 7 " + Rtl(and_) + " " + Rtl(hour) + " 0 " + Rtl(and_) + " " + Rtl(day) + " 6"},
      {"minutes in colour", timewords::One(12, timewords::kMinutes, "yellow"), Rtl(min) + " 12"},
      {"negative minutes and seconds", timewords::MinutesSeconds(-1, -30),
       Rtl(sec) + " -30 " + Rtl(and_) + " " + Rtl(min) + " -1"},
      {"negative count", engine::SignedText(-5), "-5"},
      {"gain with its plus", engine::SignedText(50, true), "+50"},
      {"percentage gain", engine::SignedText(20, true, "%"), "+20%"},
      {"decimal", engine::DecimalText(2.5, 1), "2.5"},
      {"negative decimal", engine::DecimalText(-0.75, 2), "-0.75"},
      {"price with a currency word", "1500 " + coin, Rtl(coin) + " 1500"},
      {"negative amount in a sentence", left + " " + engine::SignedText(-5) + " " + coin,
       Rtl(coin) + " -5 " + Rtl(left)},
  };
}

class NumbersInLines : public test_support::FreshEngineTest {};

TEST_F(NumbersInLines, EachLabelReadsAsWrittenWhenDrawn) {
  test_support::LookSurface look;
  engine::GameObject* canvas = engine::ui::MakeCanvas("Canvas");
  const std::vector<Case> table = Table();
  std::vector<engine::Label*> labels;
  for (size_t i = 0; i < table.size(); ++i) {
    const float y = 270 - 26.0f * static_cast<float>(i);
    engine::ui::MakePanel("Back" + std::to_string(i), canvas, {0, y, 0}, {900, 24}, "");
    labels.push_back(engine::ui::MakeLabel("Label" + std::to_string(i), canvas, {0, y, 0},
                                           {900, 24}, table[i].text, 20));
  }
  engine::Engine::RunFrames(1);
  for (size_t i = 0; i < table.size(); ++i) {
    SCOPED_TRACE(table[i].what);
    const engine::DrawnText* drawn = look.drawer().FindDrawnText(labels[i]);
    ASSERT_NE(drawn, nullptr);
    const engine::LayoutResult& layout = drawn->image->layout;
    EXPECT_EQ(engine::VisualOrderText(layout), table[i].seen);
    // The marks that hold a unit together draw nothing.
    for (const engine::GlyphPlacement& g : layout.glyphs) {
      const std::string at = layout.plainText.substr(static_cast<size_t>(g.cluster), 3);
      EXPECT_NE(at, "\u2066");
      EXPECT_NE(at, "\u2069");
    }
    for (size_t k = 1; k < layout.glyphs.size(); ++k) {
      EXPECT_GE(layout.glyphs[k].x, layout.glyphs[k - 1].x);
    }
  }
  look.Keep("numbers-in-lines");
}

// The same formatters read as plain words once the marks are taken out, as logs and prompts
// quote them.
TEST(NumberTexts, WithoutTheMarksTheyAreTheWrittenNumbers) {
  struct Row {
    std::string made, plain;
  } rows[] = {
      {engine::ClockText(0), "0:0:0"},
      {engine::ClockText(23 * 3600 + 59 * 60 + 59), "23:59:59"},
      {engine::ClockText(25 * 3600), "1:0:0"},
      {engine::ClockText(25 * 3600, {.dropDays = false}), "25:0:0"},
      {engine::ClockText(-(5 * 3600 + 3 * 60 + 9)), "-5:3:9"},
      {engine::FractionText(3, 10), "3/10"},
      {engine::SignedText(0, true), "0"},
      {engine::SignedText(-12, true), "-12"},
      {engine::DecimalText(-0.001, 2), "0.00"},
      {engine::DecimalText(1.26, 1, true), "+1.3"},
      {timewords::Number(-3, "red"), "<color=red>-3</color>"},
      {timewords::Number(3), "3"},
  };
  for (const Row& r : rows) EXPECT_EQ(engine::WithoutDirectionMarks(r.made), r.plain);
}

}  // namespace
