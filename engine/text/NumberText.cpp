/*
 * Builds short number texts, such as clocks, fractions and signed values, and wraps each in a
 * left-to-right isolate so a right-to-left line keeps its parts in written order. The formatting
 * functions assemble plain text first and pass it once through LeftToRightUnit().
 * IsDirectionMark() and WithoutDirectionMarks() go the other way and find or strip such marks.
 */
#include "engine/text/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

constexpr std::string_view kIsolateOpen = "\u2066";   // LEFT-TO-RIGHT ISOLATE
constexpr std::string_view kIsolateClose = "\u2069";  // POP DIRECTIONAL ISOLATE

std::string Part(long long v, bool padded) {
  char buf[32];
  std::snprintf(buf, sizeof buf, padded ? "%02lld" : "%lld", v);
  return buf;
}

}  // namespace

std::string LeftToRightUnit(std::string_view text) {
  std::string out;
  out.reserve(text.size() + kIsolateOpen.size() + kIsolateClose.size());
  out.append(kIsolateOpen).append(text).append(kIsolateClose);
  return out;
}

std::string ClockText(long long seconds, const ClockStyle& style) {
  // Subtracting from zero in unsigned arithmetic also works for the lowest long long, whose
  // negation would overflow.
  const bool negative = seconds < 0;
  // Magnitude first, so every part of a passed end is counted the same way as before it.
  const unsigned long long s = negative ? 0ULL - static_cast<unsigned long long>(seconds)
                                        : static_cast<unsigned long long>(seconds);
  unsigned long long hours = s / 3600;
  // 90061 s is 25 hours, 1 minute and 1 second: "1:1:1" with dropDays, "25:1:1" without.
  if (style.dropDays) hours %= 24;
  std::string text = negative ? "-" : "";
  text += Part(static_cast<long long>(hours), style.padded);
  text.append(style.separator);
  text += Part(static_cast<long long>(s / 60 % 60), style.padded);
  text.append(style.separator);
  text += Part(static_cast<long long>(s % 60), style.padded);
  return LeftToRightUnit(text);
}

std::string MinutesClockText(long long seconds, bool padSeconds, std::string_view separator) {
  const bool negative = seconds < 0;
  const unsigned long long s = negative ? 0ULL - static_cast<unsigned long long>(seconds)
                                        : static_cast<unsigned long long>(seconds);
  std::string text = negative ? "-" : "";
  // Minutes are not wrapped at 60: 3725 s reads "62:5".
  text += Part(static_cast<long long>(s / 60), false);
  text.append(separator);
  text += Part(static_cast<long long>(s % 60), padSeconds);
  return LeftToRightUnit(text);
}

std::string FractionText(std::string_view done, std::string_view target) {
  std::string text(done);
  text += '/';
  text.append(target);
  return LeftToRightUnit(text);
}

std::string FractionText(long long done, long long target) {
  return FractionText(std::to_string(done), std::to_string(target));
}

std::string SignedText(long long value, bool showPlus, std::string_view suffix) {
  std::string text = value > 0 && showPlus ? "+" : "";
  text += std::to_string(value);
  text.append(suffix);
  return LeftToRightUnit(text);
}

std::string DecimalText(double value, int decimals, bool showPlus) {
  // NaN and infinities are shown as zero.
  if (!std::isfinite(value)) value = 0;
  if (decimals < 0) decimals = 0;
  if (decimals > 6) decimals = 6;
  char buf[64];
  std::snprintf(buf, sizeof buf, showPlus ? "%+.*f" : "%.*f", decimals, value);
  std::string text = buf;
  // "-0.75" starts with "-0." as well, so the digits are checked: -0.04 at one decimal prints
  // "-0.0" and becomes "0.0", while "-0.75" keeps its minus.
  if (text == "-0" || text.rfind("-0.", 0) == 0) {
    // A value that rounds to zero reads without a sign.
    bool zero = true;
    for (char c : text) zero = zero && (c == '-' || c == '0' || c == '.');
    if (zero) text.erase(0, 1);
  }
  return LeftToRightUnit(text);
}

bool IsDirectionMark(char32_t c) {
  return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

std::string WithoutDirectionMarks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    // The mask keeps the payload bits of the lead byte: E2 81 A6 gives 2, then 0x81, then 0x2066,
    // which is dropped. A stray continuation byte counts as one byte and is copied through.
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    for (size_t k = 1; k < len && i + k < text.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    // substr stops at the end of the text, so a cut-off last character is copied as far as it
    // goes.
    if (!IsDirectionMark(c)) out.append(text.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace engine
