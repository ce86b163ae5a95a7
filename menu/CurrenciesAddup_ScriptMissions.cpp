// The companion's missions clock: the day ends when the missions timer passes, won prizes that
// were not claimed go to the stash, and the tracker rolls the next day's missions. Also the
// stash screen, the new-missions badges and the developer fast-forward of the clock.
#include <algorithm>
#include <string>

#include "core/AudioManager_Script.h"
#include "core/Records.h"
#include "core/Sfx.h"
#include "core/MissionManager_Script.h"
#include "core/SaveSystem.h"
#include "core/TimeWords.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "menu/CurrenciesAddup_Script.h"
#include "menu/MainMenu_Script.h"

using engine::GameObject;
using engine::Handle;
using engine::Log;
using engine::Tween;

namespace {

// The loops below index the three-element arrays of the companion with this bound and no further
// check, so it must not exceed their size.
constexpr int kMissionSlots = 3;

using records::D;
using records::S;

// The kinds match GiveSelectedTeward: 0 coins, 1 gems, 2 character tokens. The range test keeps a
// bad kind in the record from reading past the array.
const char* PrizeSprite(int kind) {
  static const char* sprites[] = {"RewardIconCoin", "RewardIconGem", "RewardIconToken"};
  return kind >= 0 && kind < 3 ? sprites[kind] : "";
}

}  // namespace

// Either shows the time left and returns, or closes the day once: the new deadline set below sends
// the following calls back to the countdown.
void CurrenciesAddup_Script::CheckMissionsTimer() {
  const engine::DateTime now = engine::DeviceClock::Now();
  auto& d2 = S();
  if (d2.missionsTimer > now) {
    const long left = static_cast<long>(d2.missionsTimer.TotalSecondsSince(now));
    // With 7500 s left this gives 2 hours and 125 % 60 = 5 minutes. With 1500 s the hours are 0
    // and only "25 minutes" is written.
    const long hours = (left / 3600) % 24, minutes = (left / 60) % 60;
    if (hours <= 0) {
      SetText(missionsTimer, timewords::One(minutes, timewords::kMinutes, "yellow"));
    } else {
      SetText(missionsTimer, timewords::HoursMinutes(hours, minutes, "yellow"));
    }
    return;
  }
  // The day waits for the tutorial and for a save-file conflict to be settled.
  if (!D().tutorialPassed || D().conflictingFiles) return;
  SetText(missionsTimer, "00:00:00");
  Log::Info("<color=#00FFFD>Missions Time's Up!</color>");
  // The stash holds a single day, so its flags are cleared before the slots are examined.
  std::fill(d2.hasUnclmdMsnReward.begin(), d2.hasUnclmdMsnReward.end(), false);
  std::fill(d2.newMissionSigns.begin(), d2.newMissionSigns.end(), true);
  // Counted from now, not from the old deadline, so a player who was away for several days closes
  // one day instead of one for each day missed.
  d2.missionsTimer = now.AddDays(1);
  int stashed = 0;
  for (int j = 0; j < kMissionSlots; ++j) {
    // Two indices are in play: missionWon goes by mission ID, the prize arrays by slot. With
    // mission 14 in slot 1, missionWon[14] decides whether missionPrizeType[1] is stashed. An ID
    // outside the list is skipped.
    const int id = d2.currentDayMissions[j];
    if (id < 0 || id >= static_cast<int>(d2.missionWon.size())) continue;
    if (!d2.missionWon[id] || d2.missionPrizeReceived[j]) continue;
    // The prize must be copied before the roll below, which puts the next day's missions in the
    // slots.
    d2.unclaimedMsnRewardType[j] = d2.missionPrizeType[j];
    d2.unclaimedMsnRewardAmount[j] = d2.missionPrizeAmount[j];
    // Marked as received so that the prize cannot be both stashed and collected from its slot.
    d2.missionPrizeReceived[j] = true;
    d2.hasUnclmdMsnReward[j] = true;
    ++stashed;
  }
  // The roll runs to its end here and saves, so the stash and the new day are stored together.
  if (auto* tracker = MissionManager_Script::instance) {
    tracker->SelectAndSetNewMissions();
  } else {
    // Without a tracker nothing else saves here, and the stash and new deadline would be lost on
    // exit.
    Log::Warning("Missions: no tracker to roll the new day");
    SaveSystem::SaveTheGame();
  }
  if (stashed > 0) {
    ShowUnclaimedMissionsReward();
    Log::Info("Unclaimed Rewards Count: <color=green>" + std::to_string(stashed) + "</color>");
  } else {
    Log::Info("<color=green>No Unclaimed Rewards</color>");
  }
  if (MainMenu_Script* menu = mainMenu.get()) {
    menu->MissionsRelatedStuff();
  }
  const auto& signs = d2.newMissionSigns;
  for (size_t i = 0; i < newSigns.size(); ++i) Show(newSigns[i], i < signs.size() && signs[i]);
}

void CurrenciesAddup_Script::ShowUnclaimedMissionsReward() {
  unclaimedRewardNoticed = true;
  const auto& d2 = S();
  bool any = false;
  // With no stashed prize the screen stays closed, though the noticed flag above is already set.
  for (int s = 0; s < kMissionSlots; ++s) any = any || d2.hasUnclmdMsnReward[s];
  if (!any || unclaimedScrLmnts.empty()) return;
  // Starts at 1: the root is only switched on and off, and no tween would bring it back from zero
  // scale.
  for (size_t i = 1; i < unclaimedScrLmnts.size(); ++i)
    if (GameObject* g = unclaimedScrLmnts[i].get()) g->transform().localScale = {0, 0, 0};
  for (int s = 0; s < kMissionSlots; ++s) {
    Show(msnRewardsObjs[s], d2.hasUnclmdMsnReward[s]);
    if (!d2.hasUnclmdMsnReward[s]) continue;
    SetText(unclaimedAmounts[s], std::to_string(d2.unclaimedMsnRewardAmount[s]));
    if (auto* icon = unclaimedIcons[s].get())
      icon->sprite = PrizeSprite(d2.unclaimedMsnRewardType[s]);
  }
  Show(unclaimedScrLmnts[0], true);
  // Element 1 starts at 0.2 s, element 2 at 0.3 s, and so on in list order.
  for (size_t i = 1; i < unclaimedScrLmnts.size(); ++i)
    if (GameObject* g = unclaimedScrLmnts[i].get())
      Tween::Scale(g, {1, 1, 1}, 0.4f)
          .SetDelay(0.1f + 0.1f * static_cast<float>(i))
          .SetEase(engine::Ease::OutBack);
}

void CurrenciesAddup_Script::ClaimMissionsRewards() {
  if (!unclaimedScrLmnts.empty()) Show(unclaimedScrLmnts[0], false);
  Sfx("Upgrade1");
  auto& d2 = S();
  for (int s = 0; s < kMissionSlots; ++s) {
    if (!d2.hasUnclmdMsnReward[s]) continue;
    GiveSelectedTeward(d2.unclaimedMsnRewardType[s], d2.unclaimedMsnRewardAmount[s]);
    // Emptying the slot right after paying it makes a second claim pay nothing.
    d2.hasUnclmdMsnReward[s] = false;
    d2.unclaimedMsnRewardType[s] = 0;
    d2.unclaimedMsnRewardAmount[s] = 0;
  }
  if (MainMenu_Script* menu = mainMenu.get()) {
    SetText(menu->currencies[0], std::to_string(D().totalCoin));
    SetText(menu->currencies[1], std::to_string(D().totalGem));
    SetText(menu->characterTokenCounter, std::to_string(D().totalCharacterToken));
  }
  // One save after the loop stores the payment and the emptied stash together.
  SaveSystem::SaveTheGame();
}

// Changes the record only; the caller saves and refreshes the counters. An unknown type gives
// nothing.
void CurrenciesAddup_Script::GiveSelectedTeward(int type, int amount) {
  if (type == 0) D().totalCoin += amount;
  if (type == 1) D().totalGem += amount;
  if (type == 2) D().totalCharacterToken += amount;
}

void CurrenciesAddup_Script::NewMissionsNoticed() {
  for (const auto& sign : newSigns) Show(sign, false);
  auto& signs = S().newMissionSigns;
  // With no flag set there is nothing to store, so repeated visits do not write the save again.
  if (std::none_of(signs.begin(), signs.end(), [](bool b) { return b; })) return;
  std::fill(signs.begin(), signs.end(), false);
  // Noticed once is noticed for good: the badges must not come back with the next launch.
  SaveSystem::SaveTheGame();
}

void CurrenciesAddup_Script::PulsatingStars() {
  for (const auto& sign : newSigns) {
    GameObject* g = sign.get();
    if (!g) continue;
    // Grows for half a second; the second tween waits exactly that long before shrinking, so the
    // two do not compete for the scale. One call gives one beat.
    Tween::Scale(g, {1.5f, 1.5f, 1.5f}, 0.5f);
    Tween::Scale(g, {1, 1, 1}, 0.5f).SetDelay(0.5f);
  }
}

void CurrenciesAddup_Script::FastforwardMissionsTimer() {
  // The day does not end here: CheckMissionsTimer closes it on its first call after these ten
  // seconds.
  S().missionsTimer = engine::DeviceClock::Now().AddSeconds(10);
}
