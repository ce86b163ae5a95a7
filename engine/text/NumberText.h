#pragma once
// Numbers inside right-to-left lines. A Persian label is laid out by the bidi algorithm, which
// keeps a run of digits in order but sends a minus sign, a plus sign or a slash beside a number to
// whichever side the line's direction gives neutrals: "-5" shows as "5-" and "0" + "/9" as "/09".
// Each text here is wrapped in a left-to-right isolate (U+2066 ... U+2069), so the whole unit
// reads left to right as written and the line places it as one piece. Texts may carry rich-text
// tags in their parts; the tags are taken out before the bidi step.

#include <string>
#include <string_view>

namespace engine {

// `text` as one left-to-right unit inside the line that holds it.
std::string LeftToRightUnit(std::string_view text);

struct ClockStyle {
  bool padded = false;            // two digits per part ("01:05:09") instead of plain integers
  bool dropDays = true;           // hours 0..23 (whole days vanish), else all hours are shown
  std::string_view separator = ":";
};

// A span of whole seconds as hours, minutes and seconds, left to right: 7188 s is "1:59:48".
// A negative span reads with one minus in front ("-0:0:5").
std::string ClockText(long long seconds, const ClockStyle& style = {});
// Minutes and seconds only ("2:05" with padded seconds is the usual match clock).
std::string MinutesClockText(long long seconds, bool padSeconds = false,
                             std::string_view separator = ":");

// "done/target", done on the left; either part may carry colour tags.
std::string FractionText(std::string_view done, std::string_view target);
std::string FractionText(long long done, long long target);

// An integer with its sign in front of it: "-5", and "+50" with `showPlus` for positive values.
// `suffix` is written after the digits inside the same unit ("+20%").
std::string SignedText(long long value, bool showPlus = false, std::string_view suffix = {});
// A number with `decimals` digits after the point ("2.5", "-0.75"), sign in front.
std::string DecimalText(double value, int decimals, bool showPlus = false);

// True for the invisible marks that steer the bidi algorithm (isolates, embeddings, LRM/RLM).
bool IsDirectionMark(char32_t c);
// `text` without those marks: what a reader of the words sees, for logs and comparisons.
std::string WithoutDirectionMarks(std::string_view text);

}  // namespace engine
