/*
 * Runs the leaderboard screen for three boards, which share one set of code and differ by an
 * index: 0 for DG, 1 for DB, 2 for WM. Start restores saved timers and asks for data; a board
 * whose cool-down has run out is fetched, another is shown from its stored list. A reply passes
 * through OnBoardSuccess, which stores the reset time and entries, and then Populate, which fills
 * the saved record, starts the pictures and draws the board if it is selected. A repeating call
 * refreshes the countdowns each second.
 */
#include "core/TimeWords.h"
#include "engine/text/NumberText.h"
#include "leaderboards/LeaderboardsScene_Script.h"

#include <cmath>

#include "core/AudioManager_Script.h"
#include "core/PlayFab_Login_Script.h"
#include "core/ProfileFormats.h"
#include "core/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "services/backend/BackendClient.h"

using engine::DateTime;
using engine::GameObject;
using engine::Log;
using engine::PlayerPrefs;

namespace {

// The names under which one board keeps its state in the preferences, with its statistic name and
// log lines. These names tie a stored list to later visits, so changing one abandons the values
// already saved under it.
struct BoardKeys {
  const char* statistic;
  const char* coolDown;
  const char* data;
  const char* timer;
  const char* count;
  const char* endParts[6];
  const char* coolDownLog;
  const char* endTimeLog;
  const char* replyLog;
  const char* cachedLog;
};

// The position is the board index used throughout: Board, BoardIndexOfSelected, the saved end
// times and the alert signs rely on the same order. The six end parts run from year to second, as
// OnBoardSuccess writes them.
const BoardKeys kKeys[3] = {
    {"DailyGoalScores",
     "UpdateTimeDG",
     "GotDGData",
     "GotDGTimer",
     "DGListCount",
     {"DGNextResetY", "DGNextResetM", "DGNextResetD", "DGNextResetH", "DGNextResetMin",
      "DGNextResetS"},
     "DG Timer not zero yet",
     "Daily Goals Reset Time: ",
     "List Received",
     "DG List received and replaced. list count: "},
    {"DailyBreaksScores",
     "UpdateTimeDB",
     "GotDBData",
     "GotDBTimer",
     "DBListCount",
     {"DBNextResetY", "DBNextResetM", "DBNextResetD", "DBNextResetH", "DBNextResetMin",
      "DBNextResetS"},
     "DB Timer not zero yet",
     "Daily Breaks Reset Time: ",
     "DB List Received",
     "DB List received and replaced. list count: "},
    {"WeeklyMetersScores",
     "UpdateTimeWM",
     "GotWMData",
     "GotWMTimer",
     "WMListCount",
     {"WMNextResetY", "WMNextResetM", "WMNextResetD", "WMNextResetH", "WMNextResetMin",
      "WMNextResetS"},
     "WM Timer not zero yet",
     "Weekly Meters Reset Time: ",
     "WM List Received",
     "WM List received and replaced. list count: "},
};

// The backend's next reset is moved by a fixed 3 h 30 min, whatever the device's time zone.
constexpr int64_t kResetShift = 3 * DateTime::TicksPerHour + 30 * DateTime::TicksPerMinute;

}  // namespace

// The callback holds a handle, so an error that arrives after the scene has gone is dropped.
backend::ErrorCallback LeaderboardsScene_Script::ErrorReply() {
  engine::Handle<LeaderboardsScene_Script> self(this);
  return [self](const backend::BackendError& e) {
    if (auto* s = self.get()) s->OnLeaderboardUpdateError(e);
  };
}

// Gathers pointers to one board's fields so that the shared code can work on any of the three. The
// result is a copy, but writes through it change the real fields. The values are matched by
// position, so their order must follow BoardState. Any index other than 0 or 1 gives the weekly
// board.
LeaderboardsScene_Script::BoardState LeaderboardsScene_Script::Board(int i) {
  switch (i) {
    case 0:
      return {&listEntriesCount, &canSeeDailygoals, &LeaderboardEntries, &dg_nextReset,
              &dg_timeLeft,      &dg_TimerAvilable, &dailyGoalsTimer,    &dg_TitleDataKey,
              &dg_PlayFabIds,    &dg_DisplayNames,  &dg_Scores};
    case 1:
      return {&db_ListEntriesCount, &canSeeDailyBreaks, &dailyBreaksLBEntries,
              &db_nextReset,        &db_timeLeft,       &db_TimerAvilable,
              &dailyBreaksTimer,    &db_TitleDataKey,   &db_PlayFabIds,
              &db_DisplayNames,     &db_Scores};
    default:
      return {&wm_ListEntriesCount, &canSeeWeeklyMeters, &weeklyMetersLBEntries,
              &wm_nextReset,        &wm_timeLeft,        &wm_TimerAvilable,
              &weeklyMetersTimer,   &wm_TitleDataKey,    &wm_PlayFabIds,
              &wm_DisplayNames,     &wm_Scores};
  }
}

// An unknown name gives -1, which equals no board index, so Populate then redraws nothing.
int LeaderboardsScene_Script::BoardIndexOfSelected() const {
  return selectedLbName == "DG" ? 0 : selectedLbName == "DB" ? 1 : selectedLbName == "WM" ? 2 : -1;
}

// ---------------------------------------------------------------- start and frame

void LeaderboardsScene_Script::Awake() {
  // The rows begin at zero scale and so stay out of sight until they are scaled up.
  for (auto& row : listEntries)
    if (GameObject* g = row.get()) g->transform().localScale = {0, 0, 0};
}

void LeaderboardsScene_Script::Start() {
  // Loading comes first because the steps below read the saved data: the timers take their end
  // times from it, and the reported flag decides what the score box shows.
  SaveSystem::LoadTheGame();
  SaveSystem::LoadDailyGoalLeadeboard();
  SetLeaderboardsTimers();
  InvokeRepeating(
      "PulsingAlertSigns", [this] { PulsingAlertSigns(); }, 1, 1);
  listEntriesCount = 0;
  // The selected board must be set before GetDataFromServer, since Populate compares its board
  // with the selection when a reply arrives.
  selectedLbName = "DG";
  UpdatePlayerScore();
  CheckOnAlerts();
  GetDataFromServer();
  InvokeRepeating(
      "TimersMethod", [this] { TimersMethod(); }, 1, 1);
  StartCoroutine(CheckInventory(), "CheckInventory");
  // A reported player sees the ban note in place of the score box.
  if (SaveSystem::saveData->reported) {
    Show(scoreBoxContent, false);
    Show(BanNote, true);
  }
  // The pictures start in daily-goal mode, with the other modes off, to match the DG board
  // selected above.
  auto dgMode = [](ProfilePic_Script* p) {
    if (!p) return;
    p->dailyGoal = true;
    p->weeklyGoals = p->dailyBreaks = p->weeklyMeters = false;
  };
  for (auto& p : profilePics) dgMode(p.get());
  dgMode(sp_ProfilePic.get());
}

void LeaderboardsScene_Script::Update() {
  // Scaling by the frame time keeps the turn at 45 degrees a second at any frame rate; at 60
  // frames a second that is 0.75 degrees a frame.
  const float turn = -45.0f * engine::Time::deltaTime;
  for (auto& g : glowBehindIcons)
    if (GameObject* o = g.get()) o->transform().RotateZ(turn);
  // R and Space only test the scene: they act while the developer tools are on.
  if (!SaveSystem::saveData2->developerTools) return;
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::R)) {
    // Filling the cool-downs before the restart makes GetDataFromServer use the stored lists
    // instead of asking the backend again.
    for (const BoardKeys& k : kKeys) PlayerPrefs::SetFloat(k.coolDown, leaderboardsUpdateTime);
    SceneRestart();
  }
  if (Input::GetKeyDown(KeyCode::Space)) {
    // Fills in full counts and lifts the visibility flags, so the boards can be looked at without
    // a reply from the backend.
    listEntriesCount = db_ListEntriesCount = wm_ListEntriesCount = kTopRows;
    winnersCount = {3, 3, 3};
    canSeeDailygoals = canSeeDailyBreaks = canSeeWeeklyMeters = true;
    if (auto* m = messageOnTheList.get()) m->gameObject()->SetActive(false);
    testMode = true;
  }
}

void LeaderboardsScene_Script::SceneRestart() {
  // The save must come before the reload, because Start loads the game again and would otherwise
  // bring back an older state.
  SaveSystem::SaveTheGame();
  engine::SceneManager::LoadScene(engine::SceneManager::activeSceneName());
}

void LeaderboardsScene_Script::CheckOnAlerts() {
  static const char* alertKeys[3] = {"DGAlert", "DBAlert", "WMAlert"};
  for (int i = 0; i < 3; ++i) Show(lbButtonsAlerts[i], PlayerPrefs::GetInt(alertKeys[i]) == 1);
}

// ---------------------------------------------------------------- refresh and fetch

void LeaderboardsScene_Script::GetDataFromServer() {
  backend::BackendClient* client = backend::CurrentClient();
  // Without a login nothing is fetched or drawn from the stored lists; the offline text is shown
  // and a new login is tried if the login object exists.
  if (!client || !client->IsClientLoggedIn()) {
    if (auto* m = messageOnTheList.get()) {
      m->SetText(offlineText);
      m->gameObject()->SetActive(true);
    }
    if (PlayFab_Login_Script::instance)
      StartCoroutine(PlayFab_Login_Script::RestablishPlafabLogin(), "RestablishPlafabLogin");
    else
      Log::Info("PlayFab OBJ does not exist");
    return;
  }
  for (int i = 0; i < 3; ++i) {
    // Populate sets the cool-down to leaderboardsUpdateTime after a filled list. While the value
    // is 1 or more the stored list is used, which limits how often the backend is asked.
    if (PlayerPrefs::GetFloat(kKeys[i].coolDown) < 1) {
      Fetch(i);
      continue;
    }
    Log::Info(kKeys[i].coolDownLog);
    if (PlayerPrefs::GetInt(kKeys[i].data) == 1) {
      // The stored count is held within 0 to kTopRows, so a wrong number in the preferences cannot
      // lead past the top rows.
      BoardState b = Board(i);
      *b.count = std::clamp(PlayerPrefs::GetInt(kKeys[i].count), 0, kTopRows);
      *b.canSee = true;
      // Only the daily-goal board opens its tab here, as it is the one Start selects; the other
      // two become visible when their tabs are pressed.
      if (i == 0) DailygoalsEventButton();
      CensorReportedPlayers(i == 0, i == 1, i == 2);
    }
  }
}

void LeaderboardsScene_Script::GetDailyGoalsLeaderboard() {
  Fetch(0);
}
void LeaderboardsScene_Script::GetDailyBreaksLeaderboard() {
  Fetch(1);
}
void LeaderboardsScene_Script::GetWeeklyMetersLeaderboard() {
  Fetch(2);
}

void LeaderboardsScene_Script::Fetch(int board) {
  backend::BackendClient* client = backend::CurrentClient();
  // The login is tested here as well, because the three Get methods reach this point without
  // passing through GetDataFromServer.
  if (!client || !client->IsClientLoggedIn()) {
    Log::Info(PlayFab_Login_Script::notLoggedIn);
    return;
  }
  backend::LeaderboardRequest request;
  request.statisticName = kKeys[board].statistic;
  request.startPosition = 0;
  request.maxResultsCount = kTopRows;
  backend::ResultCallback<backend::LeaderboardResult> reply;
  // The three handlers differ only in the index they pass on to OnBoardSuccess.
  if (board == 0)
    reply = Reply<backend::LeaderboardResult>(
        [](LeaderboardsScene_Script& s, const auto& r) { s.OnLeaderboardSuccess(r); });
  else if (board == 1)
    reply = Reply<backend::LeaderboardResult>(
        [](LeaderboardsScene_Script& s, const auto& r) { s.OnDB_LeaderboardSuccess(r); });
  else
    reply = Reply<backend::LeaderboardResult>(
        [](LeaderboardsScene_Script& s, const auto& r) { s.OnWM_LeaderboardSuccess(r); });
  client->GetLeaderboard(request, reply, ErrorReply());
}

void LeaderboardsScene_Script::OnLeaderboardSuccess(const backend::LeaderboardResult& r) {
  OnBoardSuccess(0, r);
}
void LeaderboardsScene_Script::OnDB_LeaderboardSuccess(const backend::LeaderboardResult& r) {
  OnBoardSuccess(1, r);
}
void LeaderboardsScene_Script::OnWM_LeaderboardSuccess(const backend::LeaderboardResult& r) {
  OnBoardSuccess(2, r);
}

void LeaderboardsScene_Script::OnBoardSuccess(int i, const backend::LeaderboardResult& result) {
  const BoardKeys& k = kKeys[i];
  BoardState b = Board(i);
  if (result.nextReset) {
    // The shift is added in ticks, so the date carries over by itself: a reset at 20:30 becomes
    // 00:00 on the next day.
    const DateTime end = DateTime::FromTicks(result.nextReset->ticks + kResetShift);
    SaveSystem::saveData2->lb_EndTimes[i] = end;
    const int parts[6] = {end.Year(), end.Month(),  end.Day(),
                          end.Hour(), end.Minute(), end.Second()};
    for (int p = 0; p < 6; ++p) PlayerPrefs::SetInt(k.endParts[p], parts[p]);
    *b.nextReset = end;
    Log::Info(std::string(k.endTimeLog) + end.ToIso8601());
    PlayerPrefs::SetInt(k.timer, 1);
    // Called after the end time and the timer flag are stored, because it reads both to switch
    // this board's countdown on.
    SetLeaderboardsTimers();
  } else {
    // With the flag at 0, SetLeaderboardsTimers passes over this board on a later start.
    PlayerPrefs::SetInt(k.timer, 0);
  }
  *b.entries = result.leaderboard;
  Log::Info(k.replyLog);
  // The entries are already copied into the board at this point; Populate reads them from there
  // and not from the reply.
  FetchWinners(i);
  Populate(i);
}

void LeaderboardsScene_Script::PopulatePlayerIdsArray() {
  Populate(0);
}
void LeaderboardsScene_Script::PopulatePlayerIdsArray_DB() {
  Populate(1);
}
void LeaderboardsScene_Script::PopulatePlayerIdsArray_WM() {
  Populate(2);
}

void LeaderboardsScene_Script::Populate(int i) {
  const BoardKeys& k = kKeys[i];
  BoardState b = Board(i);
  const BoardGroup& g = *GroupAt(i);
  auto& record = *SaveSystem::dailyGoalBoardList;
  // The record is cleared before it is filled, so a shorter list leaves no old players behind:
  // after 20 entries, a reply with 12 leaves rows 12 to 19 empty.
  for (int r = 0; r < kRows; ++r) {
    SetText(record, g.names, r, std::nullopt);
    SetText(record, g.ids, r, std::nullopt);
    SetInt(record, g.score, r, 0);
    // A row's squad comes with its player's data (the row's picture fetches it).
    if (i == 0) SetText(record, &LeaderboardList_Script::dlyGlTeamFormationString, r, std::nullopt);
  }
  // An empty board ends here, before the cool-down is renewed and the data flag is set, so an
  // empty reply is not recorded as a stored list.
  if (b.entries->empty()) {
    if (auto* m = messageOnTheList.get()) {
      m->SetText(noScoreText);
      m->gameObject()->SetActive(true);
    }
    return;
  }
  // The backend's list may be longer than the screen, so the smaller number bounds the record and
  // the pictures below.
  const int n = std::min(static_cast<int>(b.entries->size()), kTopRows);
  *b.count = n;
  PlayerPrefs::SetInt(k.count, n);
  for (int r = 0; r < n; ++r) {
    const backend::LeaderboardEntry& e = (*b.entries)[r];
    SetText(record, g.names, r, PlainRemoteName(e.displayName));
    SetText(record, g.ids, r, e.playFabId);
    SetInt(record, g.score, r, e.statValue);
  }
  *b.canSee = true;
  if (auto* m = messageOnTheList.get()) m->gameObject()->SetActive(false);
  // The names, ids and scores are saved before the pictures ask for their players' data, which
  // arrives later.
  SaveSystem::SaveDailyGoalLearderboard();
  for (int r = 0; r < n; ++r)
    if (ProfilePic_Script* p = profilePics[r].get())
      p->GetPlayerData((*b.entries)[r].playFabId, g.code);
  Log::Info(std::string(k.cachedLog) + std::to_string(n));
  // These two values go together: the flag says that a stored list exists, and the cool-down lets
  // GetDataFromServer use it until a new request is due.
  PlayerPrefs::SetFloat(k.coolDown, leaderboardsUpdateTime);
  PlayerPrefs::SetInt(k.data, 1);
  CensorReportedPlayers(i == 0, i == 1, i == 2);
  // The board on show is drawn whole as soon as it arrives (header and every row; each row's
  // picture follows as its profile comes), not one row until a tab is pressed.
  if (BoardIndexOfSelected() == i) BoardTab(i);
}

void LeaderboardsScene_Script::OnLeaderboardUpdateError(const backend::BackendError& error) {
  // Only the message changes; the stored list, its count and its cool-down stay as they were.
  if (auto* m = messageOnTheList.get()) {
    m->SetText(requestErrorText);
    m->gameObject()->SetActive(true);
  }
  Log::Error("Error Updating/receiving leaderboard: " + error.report);
}

// ---------------------------------------------------------------- countdowns

void LeaderboardsScene_Script::SetLeaderboardsTimers() {
  for (int i = 0; i < 3; ++i) {
    // A board is switched on only if its last reply carried a reset time; its end time comes from
    // the saved data, so the countdown works before a new reply.
    if (PlayerPrefs::GetInt(kKeys[i].timer) != 1) continue;
    BoardState b = Board(i);
    *b.timerAvailable = true;
    *b.nextReset = SaveSystem::saveData2->lb_EndTimes[i];
  }
}

std::string LeaderboardsScene_Script::ShortCountdown(int64_t ticks) {
  return engine::ClockText(ticks / DateTime::TicksPerSecond);
}

std::string LeaderboardsScene_Script::WeeklyCountdown(int64_t ticks) {
  // Whole units only, with the seconds dropped: 2 days, 5 hours, 7 minutes and 30 seconds gives 2,
  // 5 and 7.
  const int64_t d = ticks / DateTime::TicksPerDay;
  const int64_t h = (ticks / DateTime::TicksPerHour) % 24;
  const int64_t m = (ticks / DateTime::TicksPerMinute) % 60;
  return timewords::DaysHoursMinutes(d, h, m);
}

void LeaderboardsScene_Script::TimersMethod() {
  // The end time is the backend's reset moved by a fixed shift and read as a wall-clock time,
  // so it is compared with the device's wall clock.
  const int64_t now = engine::DeviceClock::Now().ticks;
  for (int i = 0; i < 3; ++i) {
    // The time left is updated before the label is looked for, so it stays current even when the
    // label is absent. A board without a known reset shows dashes instead of a countdown.
    BoardState b = Board(i);
    *b.timeLeft = b.nextReset->ticks - now;
    engine::Label* label = b.timer->get();
    if (!label) continue;
    if (!*b.timerAvailable)
      label->SetText("--:--:--");
    else
      label->SetText(i == 2 ? WeeklyCountdown(*b.timeLeft) : ShortCountdown(*b.timeLeft));
  }
}
