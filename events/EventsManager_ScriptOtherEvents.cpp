// The events component's duties for the match event (the in-run match clock and scoreboard, the
// rival side's goals, the stored result, the main menu's status check and announcement).
#include <algorithm>
#include <string>

#include "core/AudioManager_Script.h"
#include "core/MatchEventData.h"
#include "core/RunControllerLink.h"
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/NumberText.h"
#include "events/EventsManager_Script.h"
#include "services/analytics/AnalyticsClient.h"

using engine::Log;

namespace {

constexpr engine::Color kClockRed{1, 0, 0, 1};
constexpr engine::Color kClockYellow{1, 0.92156863f, 0.015686275f, 1};

// A handle without a live image is skipped, so StartTheMatch can set all its flags without
// checking which images exist.
void SetSprite(const engine::Handle<engine::Image>& h, const std::string& sprite) {
  if (engine::Image* i = h.get()) i->sprite = sprite;
}

// The design events of a match result, by match id and result (3 win, 1 tie, 2 loss).
const char* ResultEvent(int match, int result) {
  // Rows are match ids counted from 0 while the event names count from 1: match 1 with result 2
  // gives row 1, column 2, "Gameplay:MatchEvent:Match_2:Lost".
  static const char* const kEvents[3][3] = {
      {"Gameplay:MatchEvent:Match_1:Win", "Gameplay:MatchEvent:Match_1:Tie",
       "Gameplay:MatchEvent:Match_1:Lost"},
      {"Gameplay:MatchEvent:Match_2:Win", "Gameplay:MatchEvent:Match_2:Tie",
       "Gameplay:MatchEvent:Match_2:Lost"},
      {"Gameplay:MatchEvent:Match_3:Win", "Gameplay:MatchEvent:Match_3:Tie",
       "Gameplay:MatchEvent:Match_3:Lost"},
  };
  // Null tells SaveTheMatchResult to send no event; the result itself is stored all the same.
  if (match < 0 || match > 2) return nullptr;
  switch (result) {
    case 3: return kEvents[match][0];
    case 1: return kEvents[match][1];
    case 2: return kEvents[match][2];
    default: return nullptr;
  }
}

}  // namespace

// The five country lists are filled in one loop and stay parallel: one country index finds the
// flag, name and kit colours of the same team. StartTheMatch relies on this when it uses the
// rival's id for both flag and name.
EventsManager_Script::EventsManager_Script() {
  const MatchEventData& m = MatchEventData::Shipped();
  matchTimes = m.matchTimes;
  distanceToGate = m.distanceToGate;
  rivalDefaultColors = m.rivalDefaultColors;
  for (const MatchCountry& c : m.countries) {
    countriesFlags.push_back(c.flag);
    countriesNames.push_back(c.name);
    countriesShirtColor.push_back(c.shirt);
    countriesPantsColor.push_back(c.pants);
    countriesSocksColor.push_back(c.socks);
  }
}

// ------------------------------------------------------------------------------ match event

void EventsManager_Script::SelectMatchEvent() {
  GameData& d = *SaveSystem::saveData;
  const int id = d.matchEventMatchID;
  // The run plays on the temporary goals; the stored rows stay as they are until
  // SaveTheMatchResult copies the final score back.
  d.matchEventTemporaryGoals = RecordInt(d.matchEventMatchGoals, id, 0, "matchEventMatchGoals");
  // The rival's head start.
  d.matchEventRivalTemporaryGoals =
      RecordInt(d.matchEventRivalGoals, id, 0, "matchEventRivalGoals");
  // The clock's length and the result flag are set before StartButton, so the run starts with a
  // full clock. Clearing matchResultSaved_ here is what lets this run store its own result; left
  // true from an earlier run, it would make SaveTheMatchResult return at once.
  MatchEventTimeAndDistance();
  matchResultSaved_ = false;
  if (RunControllerLink* run = RunControllerLink::Current()) run->StartButton();
}

// A match id outside the list takes the first entry, so matchTimes must hold at least one.
void EventsManager_Script::MatchEventTimeAndDistance() {
  const int id = SaveSystem::saveData->matchEventMatchID;
  matchTime = static_cast<float>(
      RecordIndexOk(matchTimes.size(), id, "matchEventMatchID") ? matchTimes[id] : matchTimes[0]);
}

// Sets the component's own matchEventStarted, which lets MatchEventMatchTimer count down. The save
// record has a field of the same name that marks the whole event as running; the two are
// independent. SelectMatchEvent must have loaded the temporary goals before, as UpdateMatchGoals
// shows them here.
void EventsManager_Script::StartTheMatch() {
  const GameData& d = *SaveSystem::saveData;
  matchEventStarted = true;
  engine::Show(matchInfo, true);
  // The fallback of -1 fails the range checks below, so an unknown rival gets an empty sprite and
  // name instead of another team's.
  const int rival = RecordInt(d.rivalTeamsFlagID, d.matchEventMatchID, -1, "rivalTeamsFlagID");
  const MatchEventData& m = MatchEventData::Shipped();
  const std::string& playerSprite = m.FlagOf(MatchEventData::kPlayerTeam);
  SetSprite(playerFlag, playerSprite);
  SetSprite(playerFlagResultScreen, playerSprite);
  const std::string rivalSprite =
      rival >= 0 && rival < static_cast<int>(countriesFlags.size()) ? countriesFlags[rival] : "";
  SetSprite(rivalFlag, rivalSprite);
  SetSprite(rivalFlagResultScreen, rivalSprite);
  if (MatchEventData::kPlayerTeam < static_cast<int>(countriesNames.size()))
    engine::SetText(playerTeamName, countriesNames[MatchEventData::kPlayerTeam]);
  engine::SetText(rivalTeamName,
          rival >= 0 && rival < static_cast<int>(countriesNames.size()) ? countriesNames[rival]
                                                                         : "");
  UpdateMatchGoals();
  // "Result" goes back to 0 before the screen is shown, because MatchResultBoard_Script hides the
  // screen by itself only at 0.
  if (engine::Animator* a = resultScreenAnim.get()) a->SetInteger("Result", 0);
  engine::Show(startAndResultScreen, true);
}

void EventsManager_Script::UpdateMatchGoals() {
  const GameData& d = *SaveSystem::saveData;
  // The rival's goals first, two blanks on each side of the dash.
  engine::SetText(teamsGoals, std::to_string(d.matchEventRivalTemporaryGoals) + "  -  " +
                          std::to_string(d.matchEventTemporaryGoals));
  engine::SetText(playerGoalsResScreen, std::to_string(d.matchEventTemporaryGoals));
  engine::SetText(rivalGoalsResScreen, std::to_string(d.matchEventRivalTemporaryGoals));
}

void EventsManager_Script::RivalScoresAGoal() { StartCoroutine(RivalGoal(), "RivalGoal"); }

// Takes four seconds in all: three before the goal counts and one after. criticalMoment is up
// throughout, so MatchEventMatchTimer holds the clock and cannot end the run, and
// TemporaryTimeCounter stands still. A clock at 12 when the flag goes up still reads 12 when it
// comes down.
engine::Routine EventsManager_Script::RivalGoal() {
  criticalMoment = true;
  co_await engine::WaitForSeconds(3);
  if (RunControllerLink* run = RunControllerLink::Current()) run->RivalGoalAlert();
  SaveSystem::saveData->matchEventRivalTemporaryGoals += 1;
  UpdateMatchGoals();
  co_await engine::WaitForSeconds(1);
  criticalMoment = false;
}

void EventsManager_Script::SaveTheMatchResult() {
  GameData& d = *SaveSystem::saveData;
  // Whatever ends a match run (a death in a tackle, the end button under a revive offer, the
  // clock), its result is stored once.
  if (matchResultSaved_) {
    Log::Info("Match result already stored for this run");
    return;
  }
  // Raised before the id check, so a call that fails the check also uses up this run's one
  // attempt.
  matchResultSaved_ = true;
  const int id = d.matchEventMatchID;
  // The shortest of the four rows sets the limit, so one check covers all the writes below. With
  // sizes 3, 3, 3 and 2, id 2 is refused and no row is changed.
  const size_t size = std::min({d.matchEventMatchGoals.size(), d.matchEventRivalGoals.size(),
                                d.matchEventMatchResult.size(),
                                d.matchEventMatchCondition.size()});
  if (!RecordIndexOk(size, id, "matchEventMatchID")) {
    Log::Error("Match result not stored: the record's match id is out of range");
    d.activeEventName = std::string(kDailyEventName);
    return;
  }
  d.matchEventMatchGoals[id] = d.matchEventTemporaryGoals;
  d.matchEventRivalGoals[id] = d.matchEventRivalTemporaryGoals;
  int result;
  // The result is a code, not the points: 2-1 gives code 3 and three points, 1-1 gives code 1 and
  // one point, while 1-2 gives code 2 and no points.
  if (d.matchEventTemporaryGoals > d.matchEventRivalTemporaryGoals) {
    result = 3;
    d.matchEventPlayerPoints += 3;
  } else if (d.matchEventTemporaryGoals == d.matchEventRivalTemporaryGoals) {
    result = 1;
    d.matchEventPlayerPoints += 1;
  } else {
    result = 2;
  }
  d.matchEventMatchResult[id] = result;
  if (const char* event = ResultEvent(id, result)) analytics::Client().NewDesignEvent(event);
  d.matchEventMatchCondition[id] = true;
  // CheckMatchEventStatus reads this count to close the event after the third match.
  d.matchEventMatchesFinished += 1;
  Log::Info("Player's final point: " + std::to_string(d.matchEventPlayerPoints));
  // The results scene then counts the run for the daily round like any other.
  d.activeEventName = std::string(kDailyEventName);
}

void EventsManager_Script::CheckMatchEventStatus() {
  GameData& d = *SaveSystem::saveData;
  // Clearing the started flag inside makes the closing happen once; later calls fail the first
  // condition until the event is started again.
  if (d.matchEventStarted && d.matchEventMatchesFinished > 2) {
    d.matchEventStarted = false;
    d.matchEventCompleted = true;
    d.matchEventEndCeremonyFinished = false;
    SaveSystem::SaveTheGame();
  }
}

// Each call takes one second off the clock, so it has to be called once a second to keep real
// time. The label gets the value before the subtraction: with 90 left it shows 90 seconds and
// stores 89.
void EventsManager_Script::MatchEventMatchTimer() {
  // The in-run match clock: seconds before minutes, held in a critical moment.
  if (matchEventStarted) {
    engine::Label* clock = matchTimer.get();
    const int left = static_cast<int>(matchTime);
    if (left < 1) {
      if (clock) clock->SetText("00 : 00");
      // A goal still being played out at zero delays the end of the run; the first call after
      // criticalMoment falls calls RunOutOfTime.
      if (criticalMoment) {
        if (clock) clock->color = kClockRed;
      } else {
        if (RunControllerLink* run = RunControllerLink::Current()) run->RunOutOfTime();
        // Without this, RunOutOfTime would be called again on the next tick.
        matchEventStarted = false;
      }
    } else {
      if (clock) clock->SetText(engine::MinutesClockText(left, false, " : "));
      if (criticalMoment) {
        if (clock) clock->color = kClockRed;
      } else {
        if (clock) clock->color = kClockYellow;
        matchTime = static_cast<float>(left - 1);
      }
    }
  }
  // The main menu's announcement of an event that opens.
  const GameData& d = *SaveSystem::saveData;
  // The screen is shown again on each call while this holds, so it stays away only once
  // matchEventIntroduced is set, by MatchEventIntroButton(1) or CloseMatchEventIntro. A player in
  // onboarding needs at least three goals and five sessions.
  if (d.matchEventCanStart && !d.matchEventIntroduced &&
      engine::SceneManager::activeSceneName() == "MainMenu_Scene" &&
      (!d.onboarding || (d.totalGoals > 2 && d.gameSessions > 4)))
    engine::Show(matchEventIntroScreen, true);
}

// The value 1 comes from the announcement's button and records that it was answered; another value
// only plays the click. Both ways select the match event, save, and then open the events scene.
void EventsManager_Script::MatchEventIntroButton(int intro) {
  GameData& d = *SaveSystem::saveData;
  d.selectedEvent = std::string(kMatchEventName);
  if (intro == 1) {
    d.nextRoundClockActivated = false;
    d.matchEventAutoActivate = true;
    d.matchEventIntroduced = true;
    d.matchEventGuideShown = false;
  } else if (auto* audio = AudioManager_Script::instance) {
    audio->Play("Button1", 1, 1);
  }
  SaveSystem::SaveTheGame();
  OpenScene("EventsScene");
}

void EventsManager_Script::CloseMatchEventIntro() {
  engine::Show(matchEventIntroScreen, false);
  GameData& d = *SaveSystem::saveData;
  // An announcement already answered needs no second save.
  if (d.matchEventIntroduced) return;
  // Closing counts as an answer for this opening: the clock's next opening asks again.
  d.matchEventIntroduced = true;
  SaveSystem::SaveTheGame();
}
