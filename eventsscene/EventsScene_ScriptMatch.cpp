// The match tab: its pages by the event's state, the start ceremony that opens an event, the end
// ceremony's close, the reward page and claim, the three-match table and the points bar.
#include <algorithm>
#include <string>

#include "core/AudioManager_Script.h"
#include "core/MenuEventsLink.h"
#include "core/SaveSystem.h"
#include "core/Sfx.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "eventsscene/EventsScene_Script.h"
#include "services/analytics/AnalyticsClient.h"

using engine::GameObject;
using engine::Log;

namespace {

GameData& Data() { return *SaveSystem::saveData; }

constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
// Hours until the next event. They count from the reward claim after a place on the podium, and
// from the end ceremony after any other place.
constexpr double kNextEventHours = 10;

// Gives null for a place outside 1 to 4, and EndMatchEventCeremony then sends no place event.
const char* PlaceEvent(int place) {
  switch (place) {
    case 1: return "Gameplay:MatchEvent:FinalPlace:First";
    case 2: return "Gameplay:MatchEvent:FinalPlace:Second";
    case 3: return "Gameplay:MatchEvent:FinalPlace:Third";
    case 4: return "Gameplay:MatchEvent:FinalPlace:Fourth";
    default: return nullptr;
  }
}

// Grows the object from whatever scale it has now, so MatchEventElementsPopup sets the scale to
// zero first. OutBack goes a little past the target and settles back.
void PopIn(GameObject* g, float to, float delay) {
  if (!g) return;
  engine::Tween::Scale(g, {to, to, to}, 0.4f).SetEase(engine::Ease::OutBack).SetDelay(delay);
}

// Turns a handle to a component into its object. An empty handle gives null, which the callers
// skip.
template <class H>
GameObject* ObjectOf(const H& h) {
  auto* c = h.get();
  return c ? c->gameObject() : nullptr;
}

}  // namespace

// The four amounts are coins, gems, tickets and character tokens, in the order
// ReceiveMatchEventRewardsButton pays them. Any place outside 1 to 3 gets four zeros.
std::array<int, 4> EventsScene_Script::PlaceRewards(int place) const {
  switch (place) {
    case 1: return firstPlaceRewards;
    case 2: return secondPlaceRewards;
    case 3: return thirdPlaceRewards;
    default: return {};
  }
}

// ------------------------------------------------------------------------------ event state

void EventsScene_Script::ActivateMatchEvent() {
  // Resets the whole match event record for a new round. MatchEventStartCeremony calls it while
  // the ceremony is on screen, and the save comes last so that one save holds the reset, the new
  // rivals and the new clock.
  GameData& d = Data();
  // 1.
  d.matchEventStarted = true;
  // With matchEventCanStart cleared, another press on the start button gets only the popup until
  // the flag is set again.
  d.matchEventFinished = d.matchEventCompleted = d.matchEventCanStart = false;
  // 2.
  d.matchEventMatchID = 0;
  d.matchEventMatchesFinished = 0;
  d.matchEventPlayerPoints = 0;
  d.matchEventPlace = 0;
  d.matchEventRivalGoals = {0, 1, 2};
  // 3. The ten groups of three countries take turns.
  const int group = std::clamp(d.rivalsFlagsIDMultiplier, 0, 9);
  // Group 4 gives the ids 12, 13 and 14, and group 9 gives 27, 28 and 29. The clamp keeps a stored
  // number outside 0 to 9 from producing other ids.
  d.rivalTeamsFlagID.resize(3);
  for (int i = 0; i < 3; ++i) d.rivalTeamsFlagID[i] = group * 3 + i;
  // The record keeps the group of the next event, so it moves on here and returns to 0 after group
  // 9.
  d.rivalsFlagsIDMultiplier = group >= 9 ? 0 : group + 1;
  for (int i = 0; i < 3; ++i) {
    const int id = d.rivalTeamsFlagID[i];
    engine::SetText(rivalsNamesText[i], id < static_cast<int>(countriesNames.size()) ? countriesNames[id]
                                                                              : "");
  }
  // 4.
  d.matchEventRoundsFinished += 1;
  // Each number is one more than the rival's goals for the same match, set above to 0, 1 and 2.
  d.matchEventMatchReqGoal = {1, 2, 3};
  // The four slots have to exist before the event ends, because PlaceTheEndCeremony fills this
  // list only as far as its size. Fourth place leaves the zeros in it.
  d.matchEventRewardsAmount.assign(4, 0);
  d.matchEventMatchGoals.assign(3, 0);
  d.matchEventMatchScore.assign(3, 0);
  d.matchEventMatchResult.assign(3, 0);
  d.matchEventMatchCondition.assign(3, false);
  // 5.
  SetMatchEventTimer();
  // 6.
  UpdateRivalTeamsFlags();
  SaveSystem::SaveTheGame();
}

// Sets the end of the event on the device clock. A length of 1 hour, 30 minutes and 15 seconds
// gives (60 + 30) * 60 + 15 = 5415 seconds. It does not save; ActivateMatchEvent does that
// afterwards.
void EventsScene_Script::SetMatchEventTimer() {
  const StableGameData& s = *SaveSystem::saveData2;
  matchEventStartTime = engine::DeviceClock::Now();
  matchEventWaitingTime =
      (s.matchEventTimeHour * 60.0 + s.matchEventTimeMinute) * 60.0 + s.matchEventTimeSecond;
  Data().matchEventClock = matchEventStartTime.AddSeconds(matchEventWaitingTime);
}

// Sends the player to the next match of a running event. The record is saved before the scene
// changes, so the match number and destination are already stored.
void EventsScene_Script::SelectEventButton() {
  if (selectedEventName != kMatchEventName) return;
  GameData& d = Data();
  if (!d.matchEventStarted) {
    Log::Info("the event has not started yet");
    return;
  }
  if (d.matchEventMatchesFinished > 2) {
    Log::Info("-- ALL MATCHES PLAYED --");
    return;
  }
  d.matchEventCredit = 1;
  // Matches count from 0, so the number already finished is also the index of the next one: after
  // one finished match the id is 1. The check above keeps it at 2 or less.
  d.matchEventMatchID = d.matchEventMatchesFinished;
  SaveSystem::saveData2->destinationScene = std::string("MainScene");
  SaveSystem::SaveTheGame();
  GoToSceneButton("Loading_Scene");
}

// SelfTurnOff_Script calls this at the end of the ceremony. matchEventPlace must be set by then,
// as PlaceTheEndCeremony does. The finished flag makes trophies and the analytics event count once
// per ceremony.
void EventsScene_Script::EndMatchEventCeremony() {
  GameData& d = Data();
  if (d.matchEventEndCeremonyFinished) {
    Log::Info("The end ceremony is already done");
    return;
  }
  d.matchEventEndCeremonyFinished = true;
  const int place = d.matchEventPlace;
  if (place >= 1 && place < 4) {
    d.matchEventUnclaimedReward = true;
  } else {
    // Without a reward to claim, the wait for the next event starts now. After places 1 to 3 it
    // starts in ReceiveMatchEventRewardsButton instead.
    d.matchEventNewRoundTime = engine::DeviceClock::Now().AddHours(kNextEventHours);
    d.nextRoundClockActivated = true;
    Log::Info("next round time: " + d.matchEventNewRoundTime.ToIso8601());
  }
  if (place == 1) {
    d.goldTrophies += 1;
    d.achievementsUpdated = false;
  } else if (place == 2) {
    d.silverTrophies += 1;
  } else if (place == 3) {
    d.bronzeTrophies += 1;
  }
  if (const char* event = PlaceEvent(place)) analytics::Client().NewDesignEvent(event);
  SaveSystem::SaveTheGame();
  engine::Show(matchEventEndCeremony, false);
  // The finished flag is set by now, so an event that is no longer started gets the reward page or
  // the waiting page here and not the ceremony again.
  ShowOrHideEventsRoadmap(kMatchEventName);
  UpdateAlerts();  // an ended event's badge goes with its ceremony unless a reward waits
}

// Pays the amounts that PlaceTheEndCeremony wrote into the record, then starts the wait for the
// next event. matchEventUnclaimedReward is what allows the payment.
void EventsScene_Script::ReceiveMatchEventRewardsButton() {
  GameData& d = Data();
  // A second press (or a press after the claim) pays nothing.
  if (!d.matchEventUnclaimedReward) {
    Log::Info("No match reward waits to be claimed");
    engine::Show(rewardsScreen, false);
    return;
  }
  Sfx("Upgrade1");
  engine::Show(rewardsScreen, false);
  d.matchEventNewRoundTime = engine::DeviceClock::Now().AddHours(kNextEventHours);
  // A saved list shorter than four leaves the remaining amounts at zero.
  std::array<int, 4> amount{};
  for (size_t i = 0; i < 4 && i < d.matchEventRewardsAmount.size(); ++i)
    amount[i] = d.matchEventRewardsAmount[i];
  // These keep the totals from before the reward, so they have to be taken before the additions
  // below.
  tempCoin = d.totalCoin;
  tempGem = d.totalGem;
  d.totalCoin += amount[0];
  StartCoroutine(CoinAnimatedUpdate(amount[0]), "CoinAnimatedUpdate");
  StartCoroutine(PlayCoinParticleEffect(), "PlayCoinParticleEffect");
  d.totalGem += amount[1];
  StartCoroutine(GemAnimatedUpdate(amount[1]), "GemAnimatedUpdate");
  StartCoroutine(PlayGemParticleEffect(), "PlayGemParticleEffect");
  d.plantedKickTicket += amount[2];
  d.totalCharacterToken += amount[3];
  using analytics::ResourceFlowType;
  analytics::Client().NewResourceEvent(ResourceFlowType::Source, "Coin",
                                       static_cast<float>(amount[0]), "MatchReward", "CoinReward");
  analytics::Client().NewResourceEvent(ResourceFlowType::Source, "Gem",
                                       static_cast<float>(amount[1]), "MatchReward", "GemReward");
  analytics::Client().NewResourceEvent(ResourceFlowType::Source, "Ticket",
                                       static_cast<float>(amount[2]), "MatchReward",
                                       "TicketReward");
  analytics::Client().NewResourceEvent(ResourceFlowType::Source, "ChToken",
                                       static_cast<float>(amount[3]), "MatchReward", "TokenReward");
  Log::Debug("match reward tickets: " + std::to_string(amount[2]) +
             ", character tokens: " + std::to_string(amount[3]));
  // Cleared before the save, so the payment and the end of the claim are stored together. The page
  // refresh below also needs it cleared to move from the reward page to the waiting page.
  d.matchEventUnclaimedReward = false;
  d.nextRoundClockActivated = true;
  engine::SetText(characterTokenCounter, std::to_string(d.totalCharacterToken));
  engine::SetText(adTokenCounter, std::to_string(d.adToken));
  SaveSystem::SaveTheGame();
  ShowOrHideEventsRoadmap(kMatchEventName);
  UpdateAlerts();
}

// ------------------------------------------------------------------------------ pages

void EventsScene_Script::ShowOrHideEventsRoadmap(const std::string& eventName) {
  // Shows the pages of one event and hides those of the other. For the match event the saved flags
  // decide, in this order: a started event, an end ceremony still to be seen, an unclaimed reward,
  // then waiting. Each branch also hides the other pages, because any of them may be open from an
  // earlier call.
  GameData& d = Data();
  // 1.
  const bool daily = eventName == kDailyEventName;
  if (daily) StartCoroutine(OpeningSFX(kDailyEventName), "OpeningSFX");
  engine::Show(dailyEventRoadmap, daily);
  if (engine::Label* l = eventTotalScoreText.get()) l->gameObject()->SetActive(daily);
  if (engine::Label* l = scoreToNextReward.get()) l->gameObject()->SetActive(daily);
  // 2.
  if (eventName == kMatchEventName) {
    d.matchEventMatchNews = false;
    UpdateRivalTeamsFlags();
    engine::SetText(playersRankText, d.matchEventPlayersPlaceText.value_or(""));
    bool ceremonyDue = false;
    if (d.matchEventStarted) {
      if (d.matchEventCompleted) {
        engine::Show(matchEventRoadmap, false);
        engine::Show(rewardPage, d.matchEventUnclaimedReward);
        engine::Show(waitingPage, !d.matchEventUnclaimedReward);
      } else {
        engine::Show(matchEventRoadmap, true);
        StartCoroutine(OpeningSFX(kMatchEventName), "OpeningSFX");
        engine::Show(waitingPage, false);
        engine::Show(rewardPage, false);
      }
    } else if (!d.matchEventEndCeremonyFinished) {
      // Keeps the general hiding of the ceremony further down from closing the one that opens
      // here.
      ceremonyDue = true;
      engine::Show(matchEventRoadmap, false);
      engine::Show(waitingPage, false);
      engine::Show(rewardPage, false);
      engine::Show(matchEventEndCeremony, true);
    } else if (d.matchEventUnclaimedReward) {
      SetMatchEventTrophyIcon();
      engine::Show(rewardPage, true);
      engine::Show(waitingPage, false);
      engine::Show(matchEventRoadmap, false);
    } else {
      engine::Show(waitingPage, true);
      engine::Show(rewardPage, false);
      engine::Show(matchEventRoadmap, false);
      if (d.matchEventCanStart && d.matchEventAutoActivate) {
        // Cleared before the start, so one request starts one ceremony. MatchEventStartCeremony
        // calls this method again when it ends.
        d.matchEventAutoActivate = false;
        ActivatematchEventButton();
      }
    }
    if (!ceremonyDue) engine::Show(matchEventEndCeremony, false);
    // The play button plays the next match: it belongs to the roadmap of a running event.
    engine::Show(selectBtn, d.matchEventStarted && !d.matchEventCompleted);
    engine::Show(matchEventNextMatchInfo, true);
    // The earlier run is stopped first; otherwise two runs would raise the same bar together, at
    // twice the speed.
    StopCoroutine("UpdateMatchEventInfo");
    StartCoroutine(UpdateMatchEventInfo(), "UpdateMatchEventInfo");
  } else {
    // 3.
    engine::Show(matchEventRoadmap, false);
    engine::Show(matchEventNextMatchInfo, false);
    engine::Show(waitingPage, false);
    engine::Show(rewardPage, false);
    engine::Show(matchEventEndCeremony, false);
  }
  // 4.
  engine::Show(eventInfoPaper, true);
}

// Puts each rival's flag at the same index in the start ceremony, the end ceremony and the match
// table. SelfTurnOff_Script also calls it, before it places the player's own flag.
void EventsScene_Script::UpdateRivalTeamsFlags() {
  const GameData& d = Data();
  for (int i = 0; i < 3; ++i) {
    const int id = RecordInt(d.rivalTeamsFlagID, i, -1, "rivalTeamsFlagID");
    const std::string sprite =
        id >= 0 && id < static_cast<int>(countriesFlags.size()) ? countriesFlags[id] : "";
    // A missing id reads as -1 and finds no sprite, so the flags and the name of that rival stay
    // as they were.
    if (sprite.empty()) continue;
    for (auto* list : {&startCeremonyFlags, &endCeremonyFlags, &rivalsFlags})
      if (engine::Image* img = (*list)[i].get()) img->sprite = sprite;
    engine::SetText(rivalsNamesText[i], countriesNames[id]);
  }
}

// Serves the button and the automatic start alike. MatchEventStartCeremony decides whether the
// event may really start.
void EventsScene_Script::ActivatematchEventButton() {
  StartCoroutine(MatchEventStartCeremony(), "MatchEventStartCeremony");
  engine::Show(eventAlertSign[1], false);
}

// Runs for eight seconds: the event is activated after two, the ceremony closes six seconds later,
// and the tab is then drawn again with the roadmap of the started event.
engine::Routine EventsScene_Script::MatchEventStartCeremony() {
  // A second press while the ceremony runs would start the event twice.
  if (ceremonyRunning_) {
    Log::Info("The start ceremony is already running");
    co_return;
  }
  if (!Data().matchEventCanStart) {
    PromptMessagePopup(0, "هنوز وقتش نرسیده");
    co_return;
  }
  // matchEventCanStart stays true until ActivateMatchEvent clears it two seconds later, so this
  // flag has to stop a second press in between.
  ceremonyRunning_ = true;
  engine::Show(matchEventCeremony, true);
  co_await engine::WaitForSeconds(2);
  ActivateMatchEvent();
  engine::Show(waitingPage, false);
  co_await engine::WaitForSeconds(6);
  engine::Show(matchEventCeremony, false);
  ceremonyRunning_ = false;
  ShowOrHideEventsRoadmap(kMatchEventName);
}

// Third and fourth place share the last sprite. Any other place keeps the icon as it is.
void EventsScene_Script::SetMatchEventTrophyIcon() {
  engine::Image* icon = matchEventFinalTrophy.get();
  if (!icon) return;
  const int place = Data().matchEventPlace;
  if (place == 1)
    icon->sprite = finalTrophySprites[0];
  else if (place == 2)
    icon->sprite = finalTrophySprites[1];
  else if (place == 3 || place == 4)
    icon->sprite = finalTrophySprites[2];
}

// Only shows the amounts, with 0 for a missing one. ReceiveMatchEventRewardsButton does the
// paying.
void EventsScene_Script::OpenRewardsScreenButton() {
  Sfx("Button1");
  const GameData& d = Data();
  engine::SetText(rewardsScreenTitle, "جایزه " + d.matchEventPlayersPlaceText.value_or(""));
  for (size_t i = 0; i < matchEventRewardsText.size(); ++i)
    engine::SetText(matchEventRewardsText[i], std::to_string(RecordInt(d.matchEventRewardsAmount,
                                                               static_cast<int>(i), 0,
                                                               "matchEventRewardsAmount")));
  engine::Show(rewardsScreen, true);
}

engine::Routine EventsScene_Script::UpdateMatchEventInfo() {
  const int points = Data().matchEventPlayerPoints;
  engine::SetText(matchPointText, std::to_string(points) + " / 9");
  // Nine points fill the bar. Six points give a target of about 0.67, which an empty bar reaches
  // in about 67 frames at 0.01 a frame.
  const float target = static_cast<float>(points) / 9.0f;
  // The bar rises to the points; a new event's bar starts again from empty.
  if (matchPointBar.get() && matchPointBar->fillAmount > target) matchPointBar->SetFill(0);
  UpdateMatchEventMatchResults();
  StopCoroutine("MatchEventElementsPopup");
  StartCoroutine(MatchEventElementsPopup(), "MatchEventElementsPopup");
  // The handle is tested again on every pass, as the bar may have gone while the coroutine waited
  // for the next frame.
  while (matchPointBar.get() && matchPointBar->fillAmount < target) {
    matchPointBar->SetFill(matchPointBar->fillAmount + 0.01f);
    co_await engine::NextFrame{};
  }
}

void EventsScene_Script::UpdateMatchEventMatchResults() {
  const GameData& d = Data();
  for (int i = 0; i < 3; ++i) {
    std::string word;
    engine::Color colour;
    const int result = RecordInt(d.matchEventMatchResult, i, -1, "matchEventMatchResult");
    // A result without a word leaves the label's text and colour unchanged.
    if (MatchEventData::ResultWord(result, word, colour))
      if (engine::Label* l = matchResults[i].get()) {
        l->SetText(word);
        l->color = colour;
      }
  }
  // Serves as the count of finished matches and as the row of the next one. With 1 finished, rows
  // 0 and 1 show their goals, row 1 is yellow and row 2 reads 0 - 0. With 3 finished no row is
  // yellow.
  const int played = std::clamp(d.matchEventMatchesFinished, 0, 3);
  for (int i = 0; i < 3; ++i) {
    engine::Label* l = matchGoals[i].get();
    if (!l) continue;
    if (i <= played) {
      l->SetText(std::to_string(RecordInt(d.matchEventRivalGoals, i, 0, "matchEventRivalGoals")) +
                 " - " +
                 std::to_string(RecordInt(d.matchEventMatchGoals, i, 0, "matchEventMatchGoals")));
    } else {
      l->SetText("0 - 0");
    }
    l->color = (i == played) ? kYellow : engine::Color::white();
  }
  // After the third match the index is 3, so matchDescription needs four entries.
  for (auto& t : matchDescriptionText) engine::SetText(t, matchDescription[played]);
}

engine::Routine EventsScene_Script::MatchEventElementsPopup() {
  // 1.
  for (int i = 0; i < 3; ++i)
    for (GameObject* g : {ObjectOf(playerFlags[i]), ObjectOf(rivalsFlags[i]),
                          ObjectOf(trophies[i]), ObjectOf(matchResults[i]),
                          ObjectOf(matchGoals[i])})
      if (g) g->transform().localScale = {0, 0, 0};
  // 2. Each group in turn, 0.04 s apart from 0.05 s.
  float at = 0.05f;
  // The delay runs on through all five groups. Trophies start at 0.05, 0.09 and 0.13 s, the
  // player's flags follow from 0.17 s, and the fifteenth object starts at 0.61 s and is full size
  // at about 1.01 s.
  for (int i = 0; i < 3; ++i, at += 0.04f) PopIn(ObjectOf(trophies[i]), 1, at);
  // Flags end at a scale of 0.3, the other groups at 1.
  for (int i = 0; i < 3; ++i, at += 0.04f) PopIn(ObjectOf(playerFlags[i]), 0.3f, at);
  for (int i = 0; i < 3; ++i, at += 0.04f) PopIn(ObjectOf(matchGoals[i]), 1, at);
  for (int i = 0; i < 3; ++i, at += 0.04f) PopIn(ObjectOf(rivalsFlags[i]), 0.3f, at);
  for (int i = 0; i < 3; ++i, at += 0.04f) PopIn(ObjectOf(matchResults[i]), 1, at);
  // 3.
  co_await engine::WaitForSeconds(9.5f);
  // The guide opens once per record. UpdateMatchEventInfo restarts this coroutine, and the wait
  // before the guide then begins again.
  if (!Data().matchEventGuideShown) {
    engine::Show(matchEventGuide, true);
    Data().matchEventGuideShown = true;
  }
}

// The name is taken by value because the coroutine outlives the call, and a reference to the
// caller's temporary string would dangle after the first wait.
engine::Routine EventsScene_Script::OpeningSFX(std::string eventName) {
  if (eventName == kDailyEventName) {
    for (int i = 0; i < 6; ++i) {
      // The second argument climbs from 1.0 to 1.5 over the six pops, and there is no wait after
      // the last.
      Sfx("Pop1", 1.0f + 0.1f * static_cast<float>(i));
      if (i < 5) co_await engine::WaitForSeconds(0.1f);
    }
  } else if (eventName == kMatchEventName) {
    const float gaps[5] = {0, 0.1f, 0.1f, 0.15f, 0.2f};  // at 0, 0.1, 0.2, 0.35, 0.55 s
    for (float gap : gaps) {
      if (gap > 0) co_await engine::WaitForSeconds(gap);
      Sfx("Pop1");
    }
  }
}
