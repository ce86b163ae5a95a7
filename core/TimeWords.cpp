/*
 * Builds worded time spans from small pieces: Number formats and tints one value, One adds its
 * unit, and Two joins a pair. The named forms only choose the units. Values are printed as given,
 * with no carrying, so 90 minutes stays 90 and the caller must split the time first.
 */
#include "core/TimeWords.h"

#include "engine/text/NumberText.h"

namespace timewords {

std::string Number(long long n, std::string_view color) {
  // A plain positive count already reads in place between Persian words; only a sign needs the
  // left-to-right unit.
  std::string text = n < 0 ? engine::SignedText(n) : std::to_string(n);
  if (color.empty()) return text;
  // The tag encloses the sign as well, so a minus takes the same colour as its digits.
  return "<color=" + std::string(color) + ">" + text + "</color>";
}

std::string One(long long n, std::string_view unit, std::string_view color) {
  return Number(n, color) + " " + std::string(unit);
}

std::string Two(long long a, std::string_view unitA, long long b, std::string_view unitB,
                std::string_view color) {
  return One(a, unitA, color) + " و " + One(b, unitB, color);
}

std::string DaysHours(long long days, long long hours, std::string_view color) {
  return Two(days, kDays, hours, kHours, color);
}

std::string HoursMinutes(long long hours, long long minutes, std::string_view color) {
  return Two(hours, kHours, minutes, kMinutes, color);
}

std::string MinutesSeconds(long long minutes, long long seconds, std::string_view color) {
  return Two(minutes, kMinutes, seconds, kSeconds, color);
}

std::string DaysHoursMinutes(long long days, long long hours, long long minutes,
                             std::string_view color) {
  // The last two parts reuse HoursMinutes, which keeps joining and tinting the same.
  return One(days, kDays, color) + " و " + HoursMinutes(hours, minutes, color);
}

}  // namespace timewords
