#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace backend {

enum class ResetPeriod { Never, Day, Week };

// What the service does with a client's submission of a statistic.
enum class ClientSubmission {
  Kept,     // a board score: the period keeps the best value
  Ignored,  // kept by the service from what happens; a submission succeeds and changes nothing
  Refused,  // kept by the service; a submission is an error
};

// One statistic of the title. Daily periods end at 00:00 UTC, weekly ones on Monday 00:00 UTC.
struct StatisticDefinition {
  const char* name;
  ResetPeriod period;
  const char* prizeCurrency;  // given to the top three at each reset; null: no prize
  const char* winnersKey;     // title-data key of the previous period's top three; null: none
  ClientSubmission submission;
  int64_t maxValue;  // a larger submission is refused as absurd
};

// "WeeklyGoalScores" and "Reported" are kept by the service alone. "Reported" counts the reports
// against a player in the period; the game still sends its own copy, which must not fail.
// "WeeklyGoalScores" is kept by the service alone: each player's week of daily-goal bests,
// summed, so the weekly-goals prize ("WG") has a ranking to come from.
inline constexpr std::array<StatisticDefinition, 5> kStatistics = {{
    {"DailyGoalScores", ResetPeriod::Day, "DG", "DailyTop3List", ClientSubmission::Kept,
     100'000},
    {"DailyBreaksScores", ResetPeriod::Day, "BG", "DailyBreaksTop3", ClientSubmission::Kept,
     1'000'000},
    {"WeeklyMetersScores", ResetPeriod::Week, "WM", "WeeklyMetersTop3", ClientSubmission::Kept,
     100'000'000},
    {"WeeklyGoalScores", ResetPeriod::Week, "WG", nullptr, ClientSubmission::Refused, 1'000'000},
    {"Reported", ResetPeriod::Week, nullptr, nullptr, ClientSubmission::Ignored, 1'000'000},
}};

inline constexpr std::string_view kDailyGoalStatistic = "DailyGoalScores";
inline constexpr std::string_view kWeeklyGoalStatistic = "WeeklyGoalScores";
inline constexpr std::string_view kReportedStatistic = "Reported";

// The title's virtual currencies: board prizes and the ban token "DS".
inline constexpr std::array<const char*, 5> kCurrencies = {"DG", "WG", "BG", "WM", "DS"};
inline constexpr std::string_view kBanCurrency = "DS";
// Days of the n-th ban (the first, second, ... fifth and every later one), as the game counts
// them; the ban token may be taken back only once the service's own ban has run out.
inline constexpr std::array<int, 5> kBanDays = {1, 2, 5, 10, 20};

const StatisticDefinition* FindStatistic(std::string_view name);
bool IsCurrency(std::string_view code);

// The first reset strictly after `nowTicks` (UTC ticks); 0 for a statistic that never resets.
int64_t NextResetAfter(ResetPeriod period, int64_t nowTicks);
const char* ResetPeriodName(ResetPeriod period);

}  // namespace backend
