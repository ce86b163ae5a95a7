/*
 * Holds the goal festival rules that need no scene: paying a reward by kind, reporting it to
 * analytics, the goals a step needs and the wording of the time left. PayKind only changes the
 * record it is given; saving it and calling SendRewardEvent are left to the caller. For the timer
 * text, PartsOf splits the seconds and SeasonTimeText picks the line from those parts.
 */
#include "core/GoalFestRewards.h"

#include <cmath>
#include <cstdint>

#include "core/TimeWords.h"
#include "services/analytics/AnalyticsClient.h"

namespace goalfest {

namespace {

struct KindNames {
  const char* currency;
  const char* itemId;
};
// Indexed by Kind, so the rows must keep the enum's order. Stars hold the null row, which makes
// SendRewardEvent skip them.
constexpr KindNames kNames[kKindCount] = {
    {"Coin", "CoinReward"},          {"Gem", "GemReward"},     {nullptr, nullptr},
    {"ChToken", "TokenReward"},      {"Ticket", "TicketReward"},
    {"Multiplier", "MultiplierReward"}, {"Watch", "WatchReward"}, {"Heart", "HeartReward"},
};

void AddConsumable(GameData& d, size_t entry, int amount) {
  if (entry < d.consumableAmount.size()) d.consumableAmount[entry] += amount;
}

}  // namespace

const char* Currency(int kind) {
  return kind >= 0 && kind < kKindCount ? kNames[kind].currency : nullptr;
}
const char* ItemId(int kind) {
  return kind >= 0 && kind < kKindCount ? kNames[kind].itemId : nullptr;
}

bool PayKind(GameData& d, int kind, int amount) {
  switch (kind) {
    case kCoins: d.totalCoin += amount; return true;
    case kGems: d.totalGem += amount; return true;
    case kCharacterTokens: d.totalCharacterToken += amount; return true;
    case kTickets: d.plantedKickTicket += amount; return true;
    // The consumable entries do not follow the order of the kinds: extra time is entry 0,
    // multipliers 1 and hearts 2.
    case kMultipliers: AddConsumable(d, 1, amount); return true;
    case kExtraTime: AddConsumable(d, 0, amount); return true;
    case kHearts: AddConsumable(d, 2, amount); return true;
    default: return false;
  }
}

void SendRewardEvent(int kind, int amount) {
  const char* currency = Currency(kind);
  if (!currency) return;
  analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Source, currency,
                                       static_cast<float>(amount), "GoalfestReward",
                                       ItemId(kind));
}

// Over the 30 steps of kSteps this asks for 95 goals: 4 steps of 2, then 17 of 3, then 9 of 4.
int StepNeed(int completedSteps) {
  if (completedSteps <= 3) return 2;
  if (completedSteps <= 20) return 3;
  return 4;
}

SpanParts PartsOf(double totalSeconds) {
  // Whole seconds toward zero, then each part toward zero, as a signed span splits.
  const int64_t s = static_cast<int64_t>(std::trunc(totalSeconds));
  // For example 93784.9 becomes 93784 and splits into 1 day, 2 hours, 3 minutes and 4 seconds. The
  // remainder keeps the sign, so -90 gives -1 minute and -30 seconds.
  SpanParts p;
  p.days = static_cast<int>(s / 86400);
  p.hours = static_cast<int>((s / 3600) % 24);
  p.minutes = static_cast<int>((s / 60) % 60);
  p.seconds = static_cast<int>(s % 60);
  return p;
}

// The largest part above zero picks the line, so the order of the tests matters. With 59 seconds
// left it still shows one minute; at 1 second or less, or with negative parts, it returns false
// and leaves text untouched.
bool SeasonTimeText(const SpanParts& t, std::string& text) {
  if (t.days > 0) {
    text = timewords::DaysHours(t.days, t.hours);
  } else if (t.hours > 0) {
    text = timewords::HoursMinutes(t.hours, t.minutes);
  } else if (t.minutes > 0) {
    text = timewords::One(t.minutes, timewords::kMinutes);
  } else if (t.seconds >= 2) {
    text = timewords::One(1, timewords::kMinutes);
  } else {
    return false;
  }
  return true;
}

}  // namespace goalfest
