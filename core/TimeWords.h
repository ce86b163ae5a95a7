#pragma once
// The game's Persian words for a time left ("2 روز و 5 ساعت"), one place for every screen. Each
// number goes through the signed-number formatter, so a passed end (negative parts) still reads
// with its minus in front; a colour, when given, tints the numbers only.
#include <string>
#include <string_view>

namespace timewords {

inline constexpr std::string_view kDays = "روز";
inline constexpr std::string_view kHours = "ساعت";
inline constexpr std::string_view kMinutes = "دقیقه";
inline constexpr std::string_view kSeconds = "ثانیه";

// One number of a worded span: plain digits, a minus in front when negative, optionally wrapped
// in <color=...>.
std::string Number(long long n, std::string_view color = {});

// "<n> <unit>" and "<a> <unitA> و <b> <unitB>", the forms every worded clock uses.
std::string One(long long n, std::string_view unit, std::string_view color = {});
std::string Two(long long a, std::string_view unitA, long long b, std::string_view unitB,
                std::string_view color = {});

std::string DaysHours(long long days, long long hours, std::string_view color = {});
std::string HoursMinutes(long long hours, long long minutes, std::string_view color = {});
std::string MinutesSeconds(long long minutes, long long seconds, std::string_view color = {});
// "d روز و h ساعت و m دقیقه"
std::string DaysHoursMinutes(long long days, long long hours, long long minutes,
                             std::string_view color = {});

}  // namespace timewords
