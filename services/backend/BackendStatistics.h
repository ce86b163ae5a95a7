#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace backend {

enum class ResetPeriod { Never, Day, Week };

// One statistic of the title. Daily periods end at 00:00 UTC, weekly ones on Monday 00:00 UTC.
struct StatisticDefinition {
  const char* name;
  ResetPeriod period;
  const char* prizeCurrency;  // given to the top three at each reset; null: no prize
  const char* winnersKey;     // title-data key of the previous period's top three; null: none
  bool clientWritable;        // false: only the service writes it
  int64_t maxValue;           // a larger submission is refused as absurd
};

// "WeeklyGoalScores" is kept by the service alone: each player's week of daily-goal bests,
// summed, so the weekly-goals prize ("WG") has a ranking to come from.
inline constexpr std::array<StatisticDefinition, 5> kStatistics = {{
    {"DailyGoalScores", ResetPeriod::Day, "DG", "DailyTop3List", true, 100'000},
    {"DailyBreaksScores", ResetPeriod::Day, "BG", "DailyBreaksTop3", true, 1'000'000},
    {"WeeklyMetersScores", ResetPeriod::Week, "WM", "WeeklyMetersTop3", true, 100'000'000},
    {"WeeklyGoalScores", ResetPeriod::Week, "WG", nullptr, false, 1'000'000},
    {"Reported", ResetPeriod::Week, nullptr, nullptr, true, 1'000'000},
}};

inline constexpr std::string_view kDailyGoalStatistic = "DailyGoalScores";
inline constexpr std::string_view kWeeklyGoalStatistic = "WeeklyGoalScores";
inline constexpr std::string_view kReportedStatistic = "Reported";

// The title's virtual currencies: board prizes and the ban token "DS".
inline constexpr std::array<const char*, 5> kCurrencies = {"DG", "WG", "BG", "WM", "DS"};
inline constexpr std::string_view kBanCurrency = "DS";

const StatisticDefinition* FindStatistic(std::string_view name);
bool IsCurrency(std::string_view code);

// The first reset strictly after `nowTicks` (UTC ticks); 0 for a statistic that never resets.
int64_t NextResetAfter(ResetPeriod period, int64_t nowTicks);
const char* ResetPeriodName(ResetPeriod period);

}  // namespace backend
