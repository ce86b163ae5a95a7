#pragma once
// What the goal festival's two sides share: the main menu's season checks (events/) and the
// festival track scene (goalfestival/). The festival's reward kinds, the step-need rule and the
// parts of a time left, as both timers show it.
#include <string>

#include "core/GameData.h"

namespace goalfest {

inline constexpr int kSteps = 30;
inline constexpr int kKindCount = 8;  // kinds 0-7 of a slot and of the unclaimed-rewards stash

enum Kind {
  kCoins = 0,
  kGems = 1,
  kStars = 2,
  kCharacterTokens = 3,
  kTickets = 4,
  kMultipliers = 5,
  kExtraTime = 6,
  kHearts = 7,
};

// The analytics names of a kind ("Coin", "CoinReward"); null for stars and unknown kinds.
const char* Currency(int kind);
const char* ItemId(int kind);

// Adds `amount` of a paying kind (every kind but stars) to its total in `d`; false for stars and
// for kinds outside 0-7, which pay nothing here.
bool PayKind(GameData& d, int kind, int amount);

// Sends the source resource event of a paid kind (item type "GoalfestReward").
void SendRewardEvent(int kind, int amount);

// Goals the next step needs once `completedSteps` steps are done: 2 up to 3, 3 up to 20, then 4.
int StepNeed(int completedSteps);

// A span of time in parts, each truncated toward zero (a passed time gives zero or negative
// parts).
struct SpanParts {
  int days = 0, hours = 0, minutes = 0, seconds = 0;
};
SpanParts PartsOf(double totalSeconds);

// The first four lines of both festival timers (days and hours, hours and minutes, minutes,
// "1 دقیقه" for the last minute); false when none applies (the season's time is up).
bool SeasonTimeText(const SpanParts& t, std::string& text);

}  // namespace goalfest
