// The events component's duties for the two seasonal events on the main menu: whether the goal
// festival and the planted-kick event are open, the end of a season (the festival's last visit,
// its unclaimed-reward stash and outro, the planted-kick outro), the start of the next season
// after its restart pause, and the time left shown on the two event buttons.
#include <algorithm>
#include <string>

#include "core/AudioManager_Script.h"
#include "core/Records.h"
#include "core/Sfx.h"
#include "core/GoalFestRewards.h"
#include "core/SaveSystem.h"
#include "core/TimeWords.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "events/EventsManager_Script.h"
#include "services/analytics/AnalyticsClient.h"

using engine::Log;

namespace {

constexpr engine::Color kRewardYellow{1, 0.92156863f, 0.015686275f, 1};

using records::D;
using records::S;


// An index past the end reads as 0, so a list shorter than expected adds or pays nothing instead
// of being read out of bounds.
int At(const std::vector<int>& v, size_t i) { return i < v.size() ? v[i] : 0; }

// The festival's onboarding gate: a new player sees the first season after two sessions with two
// goals; the planted-kick event waits for four sessions and three goals.
bool PastFestivalOnboarding(const GameData& d) {
  return !d.onboarding || (d.totalGoals > 1 && d.gameSessions > 1);
}
bool PastPlantedKickOnboarding(const GameData& d) {
  return !d.onboarding || (d.gameSessions > 3 && d.totalGoals > 2);
}

// Moves the unlocked, unreceived slots of one row into the stash and marks them received.
void StashRow(GameData& d, std::vector<bool>& unlocked, std::vector<bool>& received,
              const std::vector<int>& amounts, const std::vector<int>& kinds) {
  // The two flag rows are written by index, so the shorter one and the step count bound the loop;
  // amounts and kinds may be shorter, since At reads them.
  const size_t n = std::min({unlocked.size(), received.size(), size_t(goalfest::kSteps)});
  for (size_t i = 0; i < n; ++i) {
    if (!unlocked[i] || received[i]) continue;
    const int kind = At(kinds, i);
    // A kind with no place in the stash adds no amount, but its slot is still closed below.
    if (kind >= 0 && kind < goalfest::kKindCount &&
        static_cast<size_t>(kind) < d.goalFestUnclaimedRewardsStash.size())
      d.goalFestUnclaimedRewardsStash[kind] += At(amounts, i);
    // Both flags change together, so a second pass over the row finds nothing to move and cannot
    // add the same reward twice.
    unlocked[i] = false;
    received[i] = true;
  }
}

}  // namespace

// ------------------------------------------------------------------------------ goal festival

engine::Routine EventsManager_Script::CheckGoalFestivalAvailability() {
  {
    // The block ends before the wait, so this reference is not held across the suspension; the
    // record is fetched afresh afterwards.
    const GameData& d = D();
    const engine::DateTime now = engine::DeviceClock::Now();
    engine::Show(goalFestEventButton, d.goalFestivalRestartTime <= now);
    if (!d.goalFestFinished && !d.goalFestIntro) engine::Show(goalFestWelcomeScreen, true);
  }
  co_await engine::WaitForSeconds(0.5f);
  if (!D().goalFestFinished) co_return;
  // The order matters: GoalFestUnclaimedRewardCheck stashes the open slots only if
  // goalFestFinalVisit, decided here, is true.
  GoalFestFinalVisitCheck();
  GoalFestUnclaimedRewardCheck();
  const GameData& d = D();
  // The checks above run whichever event is active, but an announcement is made only under the
  // daily event's name.
  if (d.activeEventName != kDailyEventName) co_return;
  // With the last visit done, a waiting reward leads to the outro with the stash, and an empty
  // stash to the plain outro or the next season. With goals still to count, the player goes to the
  // festival scene first.
  if (d.goalFestFinalVisit && d.goalFestUnclaimedReward) {
    GoalFestAnnouncements(3);
  } else if (d.goalFestFinalVisit) {
    if (!d.gameIsRunning) GoalFestAnnouncements(1);
  } else if (!d.gameIsRunning) {
    GoalFestAnnouncements(2);
  }
}

// True means no visit is needed any more, because the pending goals cannot finish the current
// step. With 10 required and 7 reached, three are missing: 2 new goals give true, 3 give false and
// so lead to the festival scene.
void EventsManager_Script::GoalFestFinalVisitCheck() {
  GameData& d = D();
  // A last visit is needed only when the pending goals complete the current step of a track
  // that is not full yet.
  d.goalFestFinalVisit = d.goalFestNewGoals <= 0 || d.goalFestUnlockedRewards >= goalfest::kSteps ||
                         d.goalFestNewGoals < d.goalFestCurrentTrgtReqScore - d.goalFestCurrentTrgtAmnt;
  SaveSystem::SaveTheGame();
}

void EventsManager_Script::GoalFestUnclaimedRewardCheck() {
  GameData& d = D();
  const StableGameData& s = S();
  // Slots are stashed only once no visit remains, since counting the pending goals in the festival
  // scene may still change the rows.
  if (d.goalFestFinalVisit) {
    StashRow(d, d.goalFestNormalRewardUnlocked, d.goalFestNormalRewardReceived,
             d.goalFestNormalRewardAmount, s.goalFestNormalRewardID);
    // VIP slots are stashed only for a player with VIP access; without it they stay as they are.
    if (d.goalFestVIPaccess)
      StashRow(d, d.goalFestVipRewardUnlocked, d.goalFestVipRewardReceived,
               d.goalFestVipRewardAmount, s.goalFestVipRewardID);
  }
  // Set when anything waits; cleared only by the finish button's payment.
  if (std::any_of(d.goalFestUnclaimedRewardsStash.begin(), d.goalFestUnclaimedRewardsStash.end(),
                  [](int v) { return v > 0; }))
    d.goalFestUnclaimedReward = true;
  // Saved as soon as it is made: the slots it took are marked received, so a stash left in
  // memory alone would be lost with the next scene load.
  SaveSystem::SaveTheGame();
}

// Each id is one way a finished season goes on: 1 is the outro with nothing to collect or, once
// that was shown, the next season; 2 opens the festival scene; 3 is the outro with the stash.
// Other ids do nothing.
void EventsManager_Script::GoalFestAnnouncements(int announceID) {
  GameData& d = D();
  const StableGameData& s = S();
  engine::Animator* anim = goalFestOutroAnim.get();
  switch (announceID) {
    case 1:
      // goalFestOutro limits the outro to one showing a season. A later call with id 1 falls
      // through to the restart check below, as does a player who has had no season yet.
      // ActivateGoalFestivalEvent clears the flag for the next season.
      if (d.goalFestSeason > 0 && !d.goalFestOutro) {
        d.goalFestOutro = true;
        engine::Show(goalFestOutroScreen, true);
        if (anim) {
          anim->SetInteger("Result", 2);
          anim->SetBool("FinalPrize", false);
        }
        return;
      }
      if (d.goalFestivalRestartTime <= engine::DeviceClock::Now() && PastFestivalOnboarding(d)) {
        ActivateGoalFestivalEvent();
        engine::Show(goalFestWelcomeScreen, true);
      }
      return;
    case 2:
      // The festival scene counts the pending goals; the next menu opening stashes the rest.
      OpenScene("GoalFestivalScene");
      return;
    case 3: {
      for (size_t i = 0; i < specialChestAmounts.size(); ++i)
        engine::SetText(specialChestAmounts[i], std::to_string(At(s.specialChestContent, i)));
      engine::Show(goalFestOutroScreen, true);
      // Stars still in the stash count toward the final prize although they are not paid out. With
      // a required score of 50, a score of 45 and 5 stashed stars qualify exactly.
      const int stars = d.goalFestFinalPrizeScore + At(d.goalFestUnclaimedRewardsStash, goalfest::kStars);
      if (stars >= s.goalFestFinalPrizeReqScore) {
        d.finalPrizeQualified = true;
        if (anim) {
          anim->SetInteger("Result", 1);
          // A prize already received is not offered again, and PrizeType is set only when the
          // prize will be drawn.
          anim->SetBool("FinalPrize", !d.finalPrizeReceived);
          if (!d.finalPrizeReceived) anim->SetInteger("PrizeType", d.finalPrizeType);
        }
      } else if (anim) {
        anim->SetInteger("Result", 1);
        anim->SetBool("FinalPrize", false);
      }
      for (size_t i = 0; i < goalFestUnlaimedRewardsTxt.size(); ++i)
        engine::SetText(goalFestUnlaimedRewardsTxt[i],
                 std::to_string(At(d.goalFestUnclaimedRewardsStash, i)));
      d.goalFestOutro = true;
      SaveSystem::SaveTheGame();
      return;
    }
    default:
      return;
  }
}

void EventsManager_Script::GoalFestFinishButton() {
  GameData& d = D();
  const StableGameData& s = S();
  // A reference to the record's own list, not a copy: the fill further down empties it too, so the
  // amounts must be read before that.
  const std::vector<int>& stash = d.goalFestUnclaimedRewardsStash;
  if (d.goalFestUnclaimedReward) {
    // Stars only counted toward the final prize; every other kind is paid.
    for (int kind : {goalfest::kCoins, goalfest::kGems, goalfest::kCharacterTokens,
                     goalfest::kTickets, goalfest::kMultipliers, goalfest::kExtraTime,
                     goalfest::kHearts}) {
      const int amount = At(stash, kind);
      goalfest::PayKind(d, kind, amount);
      goalfest::SendRewardEvent(kind, amount);
    }
    // Lowered after the payment, so a second press skips the loop, and the timer label changes
    // from the reward text to the restart text.
    d.goalFestUnclaimedReward = false;
  }
  // GoalFestAnnouncements sets the first flag when the stars suffice. Both flags change after the
  // payment, which keeps the prize to one a season; ActivateGoalFestivalEvent resets them.
  if (d.finalPrizeQualified && !d.finalPrizeReceived) {
    if (d.finalPrizeType == 0) {
      d.vipCharacterToken += 1;
      // This count later decides the prize type: ActivateGoalFestivalEvent compares it with
      // vipCharactersMax.
      d.vipTicketsWon += 1;
      Log::Info("vip Tickets WON: " + std::to_string(d.vipTicketsWon));
    } else if (d.finalPrizeType == 1) {
      // The chest list is read by position: coins, gems, character tokens, planted-kick tickets,
      // then the amount for consumable 2. A missing entry counts as 0.
      const std::vector<int>& chest = s.specialChestContent;
      d.totalCoin += At(chest, 0);
      d.totalGem += At(chest, 1);
      d.totalCharacterToken += At(chest, 2);
      d.plantedKickTicket += At(chest, 3);
      if (d.consumableAmount.size() > 2) d.consumableAmount[2] += At(chest, 4);
    }
    d.finalPrizeQualified = false;
    d.finalPrizeReceived = true;
  }
  int coins = At(stash, goalfest::kCoins), gems = At(stash, goalfest::kGems);
  if (d.finalPrizeType == 1) {
    coins += At(s.specialChestContent, 0);
    gems += At(s.specialChestContent, 1);
  }
  // The menu's callback is optional, so it is tested before the call.
  if (menu.UpdateCurrencies) menu.UpdateCurrencies(coins, gems);
  std::fill(d.goalFestUnclaimedRewardsStash.begin(), d.goalFestUnclaimedRewardsStash.end(), 0);
  // Until this moment CheckGoalFestivalAvailability hides the button and GoalFestAnnouncements
  // starts no new season. A restart minute of 1 and second of 30 give a pause of 90 seconds.
  d.goalFestivalRestartTime = engine::DeviceClock::Now()
                                  .AddMinutes(d.goalFestRestartMinute)
                                  .AddSeconds(d.goalFestRestartSecond);
  engine::Show(goalFestEventButton, false);
  SaveSystem::SaveTheGame();
  Sfx("Button1");
}

void EventsManager_Script::ActivateGoalFestivalEvent() {
  GameData& d = D();
  // The reset runs only for a season that may start and has not; taking goalFestCanStart down here
  // keeps a second call from wiping a running season.
  if (!d.goalFestStarted && d.goalFestCanStart) {
    d.goalFestCompleted = false;
    d.goalFestVIPaccess = false;
    d.goalFestStarted = true;
    d.goalFestCanStart = false;
    d.goalFestFinished = false;
    d.goalFestTutorial = false;
    d.goalFestOutro = false;
    d.goalFestFinalVisit = false;
    // The rows are filled with false at their present length, not resized.
    for (auto* row : {&d.goalFestNormalRewardUnlocked, &d.goalFestNormalRewardReceived,
                      &d.goalFestVipRewardUnlocked, &d.goalFestVipRewardReceived})
      std::fill(row->begin(), row->end(), false);
    std::fill(d.goalFestUnclaimedRewardsStash.begin(), d.goalFestUnclaimedRewardsStash.end(), 0);
    d.goalFestUnlockedRewards = 0;
    d.goalFestProgressCredit = 0;
    d.goalFestFinalPrizeScore = 0;
    d.goalFestLastVisitTotalGoal = 0;
    d.goalFestNewGoals = 0;
    // The first step needs one goal and has none, so in GoalFestFinalVisitCheck a single new goal
    // is already enough to complete it.
    d.goalFestCurrentTrgtReqScore = 1;
    d.goalFestCurrentTrgtAmnt = 0;
    d.goalFestUnlockingLimit = 0;
    d.goalFestAlertRewardsUnlocked = 0;
    d.finalPrizeQualified = false;
    d.finalPrizeReceived = false;
    d.goalFestSeason += 1;
    d.goalFestMainMenuGoalCounter = 0;
    d.goalFestAlerts = 0;
    d.goalFestAlerBarAmnt = 0;
    d.goalFestAlertBarMaxAmnt = 1;
    // The token is the prize while fewer were won than vipCharactersMax, and the chest after that.
    // With a maximum of 4, three won still give a token and four give the chest.
    if (d.vipTicketsWon < vipCharactersMax) {
      d.finalPrizeType = 0;
      Log::Debug("Goal festival final prize: a VIP character token");
    } else {
      d.finalPrizeType = 1;
      Log::Debug("Goal festival final prize: the special chest");
    }
  }
  SetGoalFestivalTimer();
}

// The end is stored as a moment, not as a remaining time, so the season also runs down while the
// game is closed. Two days and 12 hours put it 60 hours from now. The save here also keeps what
// ActivateGoalFestivalEvent changed just before.
void EventsManager_Script::SetGoalFestivalTimer() {
  GameData& d = D();
  d.goalFestivalClock = engine::DeviceClock::Now()
                            .AddDays(d.goalFestivalTimeDay)
                            .AddHours(d.goalFestivalTimeHour)
                            .AddMinutes(d.goalFestivalTimeMinute)
                            .AddSeconds(d.goalFestivalTimeSecond);
  SaveSystem::SaveTheGame();
}

void EventsManager_Script::GoalFestivalTimerDisplay() {
  // The run scene's component has no festival button: nothing to show there.
  engine::Label* label = goalFestTimerTex.get();
  if (!label) return;
  const GameData& d = D();
  const goalfest::SpanParts t =
      goalfest::PartsOf(d.goalFestivalClock.TotalSecondsSince(engine::DeviceClock::Now()));
  timeElements = {t.days, t.hours, t.minutes, t.seconds};
  std::string text;
  // When no time text is made, the label falls back to the season's state: restart for a finished
  // season with nothing to collect, collect the reward for one with a stash, and end of the round
  // for one not yet marked finished.
  if (goalfest::SeasonTimeText(t, text)) {
    label->SetText(text);
  } else if (d.goalFestFinished && !d.goalFestUnclaimedReward) {
    label->SetText("شروع مجدد");
  } else if (d.goalFestFinished) {
    label->color = kRewardYellow;
    label->SetText("دریافت جایزه");
  } else {
    label->SetText("پایان این دوره");
  }
}

// ------------------------------------------------------------------------------ planted kick

engine::Routine EventsManager_Script::CheckPlantedKickAvailability() {
  co_await engine::NextFrame{};
  {
    const GameData& d = D();
    engine::Show(plantedKickEventButton, d.plantedKickRestartTime <= engine::DeviceClock::Now());
    // The intro is offered only in an unfinished season and until EventIntroCompleted(1) records
    // it.
    if (!d.plantedKickFinished && !d.plantedKickIntro && PastPlantedKickOnboarding(d))
      engine::Show(plantedKickIntroScreen, true);
  }
  co_await engine::WaitForSeconds(0.5f);
  // Fetched again after the wait, since the record may have changed in that half second.
  const GameData& d = D();
  if (d.plantedKickFinished && d.activeEventName == kDailyEventName && !d.gameIsRunning)
    PlantedKickAnnouncement();
}

// One call does one thing. After a season, the first call shows the outro and raises
// plantedKickOutro; a later call sees the flag and, once the restart time has passed, starts the
// next season with its intro. A player without a season goes straight to that check.
void EventsManager_Script::PlantedKickAnnouncement() {
  GameData& d = D();
  if (d.plantedKickSeason <= 0 || d.plantedKickOutro) {
    if (d.plantedKickRestartTime <= engine::DeviceClock::Now() && PastPlantedKickOnboarding(d)) {
      ActivatePlantedKickEvent();
      engine::Show(plantedKickIntroScreen, true);
    }
    return;
  }
  engine::Show(plantedKickOutroScreen, true);
  d.plantedKickOutro = true;
}

void EventsManager_Script::ActivatePlantedKickEvent() {
  GameData& d = D();
  if (!d.plantedKickStarted && d.plantedKickCanStart) {
    // One completed level is enough to mark the mission as completed. This has to come before the
    // fills and the reset of missionID below, which erase both the levels and the mission they
    // belong to.
    const bool levelReached = std::any_of(d.plantedKickLevelCompleted.begin(),
                                          d.plantedKickLevelCompleted.end(), [](bool b) { return b; });
    if (levelReached) {
      if (d.missionID >= 0 && d.missionID < static_cast<int>(d.plantedKickMissionCompleted.size()))
        d.plantedKickMissionCompleted[d.missionID] = true;
      else
        Log::Warning("Planted-kick mission id out of range: " + std::to_string(d.missionID));
    }
    std::fill(d.plantedKickLevelCompleted.begin(), d.plantedKickLevelCompleted.end(), false);
    std::fill(d.plantedKickRewardReceived.begin(), d.plantedKickRewardReceived.end(), false);
    d.missionID = 0;
    d.newMissionSelected = false;
    d.plantedKickStarted = true;
    d.plantedKickCanStart = false;
    d.plantedKickFinished = false;
    d.plantedKickCompleted = false;
    d.plantedKickOutro = false;
    S().plantedKickTutorial = false;
    d.minimumScore = 1;
    d.plantedKickSeason += 1;
  }
  SetPlantedKickTimer();
}

// Like the festival's, the end is a fixed moment, here set in hours from the stable record. The
// save also stores the season's reset made by ActivatePlantedKickEvent.
void EventsManager_Script::SetPlantedKickTimer() {
  D().plantedKickClock = engine::DeviceClock::Now().AddHours(S().plantedKickTimeHour);
  SaveSystem::SaveTheGame();
}

// CheckPlantedKickAvailability shows the button again when it runs after this restart time.
void EventsManager_Script::PlantedKickFinishButton() {
  D().plantedKickRestartTime = engine::DeviceClock::Now().AddSeconds(15);
  engine::Show(plantedKickEventButton, false);
  SaveSystem::SaveTheGame();
}

// Id 0 is the festival and 1 the planted kick; another id changes nothing. The flags keep the two
// availability checks from offering the same intro again.
void EventsManager_Script::EventIntroCompleted(int eventID) {
  if (eventID == 0) D().goalFestIntro = true;
  if (eventID == 1) D().plantedKickIntro = true;
}

void EventsManager_Script::PlantedKickTimerDisplay() {
  engine::Label* label = plantedKickTimerText.get();
  if (!label) return;
  const GameData& d = D();
  if (d.plantedKickFinished) {
    label->SetText("00:00:00");
    return;
  }
  const goalfest::SpanParts t =
      goalfest::PartsOf(d.plantedKickClock.TotalSecondsSince(engine::DeviceClock::Now()));
  // With 1 hour and 5 minutes left both parts are shown; with 45 minutes left the hours are 0 and
  // only the minutes appear.
  if (t.hours > 0)
    label->SetText(timewords::HoursMinutes(t.hours, t.minutes));
  else
    label->SetText(timewords::One(t.minutes, timewords::kMinutes));
}
