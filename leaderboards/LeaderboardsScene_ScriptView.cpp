// The visible side of the leaderboards scene: tabs, side buttons, row pop-ins, the own-row
// highlight, censoring, the own-score box, the profile viewer and reporting.
#include <algorithm>

#include "core/AudioManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/loop/Routine.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "leaderboards/LeaderboardsScene_Script.h"
#include "leaderboards/LeaderboardsScene_ScriptShared.h"
#include "services/backend/BackendClient.h"

using engine::Ease;
using engine::GameObject;
using engine::Log;
using engine::NextFrame;
using engine::PlayerPrefs;
using engine::Tween;
using engine::WaitForSeconds;

namespace {

// Indexed by board number, as are the two arrays below: 0 is "DG", 1 is "DB", 2 is "WM". BoardTab,
// SideButtonsMethod and ReportAndRefresh rely on this same order, so an entry moved in one array
// must move in all of them.
const char* const kTopHeaders[3] = {"بیست نفر اول رقابت گلزنی روزانه",
                                    "بیست نفر اول رقابت شکستن موانع",
                                    "بیست نفر اول رقابت دونده برتر"};
const char* const kWinnersHeaders[3] = {
    "برندگان دور قبل گلزنی روزانه", "برندگان دور قبل شکستن موانع", "برندگان دور قبل دونده برتر"};
// Preference keys, one per board. The value 1 makes BoardTab show winnersAlert; opening that
// board's winners list writes 0.
const char* const kAlertKeys[3] = {"DGAlert", "DBAlert", "WMAlert"};

// Grows from whatever scale the object has at the moment, so callers that want a pop from nothing
// call ScaleZero first.
void Grow(GameObject* g, float duration, float delay, Ease ease) {
  if (!g) return;
  Tween::Scale(g, {1, 1, 1}, duration).SetDelay(delay).SetEase(ease);
}

void SetBoth(std::array<engine::Handle<engine::Label>, 2>& labels, const std::string& text) {
  for (auto& l : labels)
    if (auto* label = l.get()) label->SetText(text);
}

// Sets one of the three flags and clears the others, weeklyGoals included. An unknown code returns
// false and leaves the old flags as they were.
bool SetFlags(ProfilePic_Script* p, const std::string& code) {
  if (!p) return false;
  if (code != "DG" && code != "DB" && code != "WM") return false;
  p->dailyGoal = code == "DG";
  p->dailyBreaks = code == "DB";
  p->weeklyMeters = code == "WM";
  p->weeklyGoals = false;
  return true;
}

}  // namespace

void LeaderboardsScene_Script::PlaySFX(const std::string& sfxName) {
  Play(sfxName);
}

// ---------------------------------------------------------------- tabs

void LeaderboardsScene_Script::DailygoalsEventButton() {
  BoardTab(0);
}
void LeaderboardsScene_Script::DailybreaksEventButton() {
  BoardTab(1);
}
void LeaderboardsScene_Script::WeeklyMetersEventButton() {
  BoardTab(2);
}

// Switches the whole scene to one board. selectedLbName must be set before the helpers run,
// because UpdatePlayerScore and SetProfilePicsToSelectedLB read it instead of taking the board as
// a parameter.
void LeaderboardsScene_Script::BoardTab(int i) {
  const BoardGroup& g = *GroupAt(i);
  selectedLbName = g.code;
  Show(winnersAlert, PlayerPrefs::GetInt(kAlertKeys[i]) == 1);
  EntriesBackgroundCheck();
  UpdatePlayerScore();
  SetProfilePicsToSelectedLB();
  // Choosing a tab also returns to the top list, even when the previous winners were on view.
  SideButtonsMethod(0);
  BoardState b = Board(i);
  // By now the header, own score and side buttons belong to the new board. Only the filling of row
  // names, scores and pictures is skipped here.
  if (!*b.canSee) {
    if (i == 0) Log::Info("cant show the list");
    return;
  }
  for (auto& p : profilePics) SetFlags(p.get(), g.code);
  SetFlags(sp_ProfilePic.get(), g.code);
  const auto& record = *SaveSystem::dailyGoalBoardList;
  // The stored count is forced into 0..kTopRows, since it is used as the limit for row indexes.
  const int count = std::clamp(*b.count, 0, kTopRows);
  for (int r = 0; r < count; ++r) {
    if (auto* p = profilePics[r].get()) p->UpdateProfilePic(r);
    SetRowTexts(r, TextCell(record, g.names, r).value_or(""), IntCell(record, g.score, r));
  }
  // Rows from count upward keep their old texts, but this call leaves them at zero scale, so they
  // stay out of sight.
  PopupAllEntries(count);
  if (count > 0)
    if (auto* m = messageOnTheList.get()) m->gameObject()->SetActive(false);
}

// Takes rows up to kRows, not just kTopRows. The name goes to both the label and its outline,
// which must match.
void LeaderboardsScene_Script::SetRowTexts(int row, const std::string& name, int score) {
  if (row < 0 || row >= kRows) return;
  if (auto* l = playersName[row].get()) l->SetText(name);
  if (auto* l = playersNameOutline[row].get()) l->SetText(name);
  if (auto* l = numberOfGoals[row].get()) l->SetText(std::to_string(score));
}

// Id 0 shows the top list and id 1 the previous winners; another id only plays the click. Sprite 1
// goes to the button of the list on view and sprite 0 to the other one.
void LeaderboardsScene_Script::SideButtonsMethod(int id) {
  Play("Click1");
  auto look = [&](int button, int sprite) {
    if (auto* img = sideButtons[button].get()) img->sprite = sideButtonsSprites[sprite];
  };
  const int board = BoardIndexOfSelected();
  if (id == 1) {
    look(0, 0);
    look(1, 1);
    Show(listsScreens[0], false);
    Show(listsScreens[1], true);
    // With no board selected the two screens have still been swapped, but there is nothing to fill
    // them with.
    if (board < 0) return;
    FeedWinners(board);
    SetBoth(mainHeaderText, kWinnersHeaders[board]);
    // Opening the winners list counts as having seen it. The flag is cleared before CheckOnAlerts
    // so that the check runs on the new value.
    PlayerPrefs::SetInt(kAlertKeys[board], 0);
    CheckOnAlerts();
  } else if (id == 0) {
    look(0, 1);
    look(1, 0);
    Show(listsScreens[0], true);
    // Puts the list back at its starting height in case it was moved; x and z are kept.
    if (GameObject* list = listsScreens[0].get()) {
      engine::Vec3 p = list->transform().localPosition;
      p.y = topListY;
      list->transform().localPosition = p;
    }
    Show(listsScreens[1], false);
    if (board < 0) return;
    PopupAllEntries(*Board(board).count);
    SetBoth(mainHeaderText, kTopHeaders[board]);
  }
}

// ---------------------------------------------------------------- rows

void LeaderboardsScene_Script::PopupAllEntries(int itemsCount) {
  // SideButtonsMethod passes the board's count unclamped, so the limit is applied here too.
  itemsCount = std::clamp(itemsCount, 0, kTopRows);
  for (int r = 0; r < kTopRows; ++r) {
    GameObject* row = listEntries[r].get();
    if (!row) continue;
    // BoardTab gets here twice in a row, once through SideButtonsMethod(0) and once directly.
    // Without the kill, tweens from the first pass would go on scaling the rows alongside the new
    // ones.
    Tween::Kill(row, engine::TweenProperty::Scale);
    ScaleZero(row);
  }
  // Each row starts 0.1 s after the one before: row 0 at 0.1 s, row 4 at 0.5 s, and each takes 0.4
  // s, so row 4 is full size at 0.9 s.
  for (int r = 0; r < itemsCount; ++r)
    Grow(listEntries[r].get(), 0.4f, 0.1f + 0.1f * r, Ease::OutBack);
  // The pause and the delay repeat the 0.1 s steps of the rows, so each sound falls on the start
  // of a row.
  StartCoroutine(RapidPopupSFX(itemsCount, 0.1f, 0.1f), "RapidPopupSFX");
}

void LeaderboardsScene_Script::SingleListEntryPopup(int id) {
  if (id < 0 || id >= kRows) return;
  GameObject* row = listEntries[id].get();
  ScaleZero(row);
  Grow(row, 0.4f, 0, Ease::OutBack);
}

// Plays at most five pops however many rows appear, each a little higher: 1, 1.05, 1.1, 1.15, 1.2.
// A count of zero plays nothing.
engine::Routine LeaderboardsScene_Script::RapidPopupSFX(int count, float delay, float pause) {
  co_await WaitForSeconds(pause);
  count = std::min(count, 5);
  float pitch = 1;
  for (int i = 0; i < count; ++i) {
    Play("Pop1", pitch);
    co_await WaitForSeconds(delay);
    if (pitch < 1.5f) pitch += 0.05f;
  }
}

// Gives the player's own row sprite 1 and the other rows sprite 0, by comparing ids rather than
// names.
void LeaderboardsScene_Script::EntriesBackgroundCheck() {
  const int board = BoardIndexOfSelected();
  if (board < 0) return;
  const BoardGroup& g = *GroupAt(board);
  const auto& own = SaveSystem::saveData->playersPlayfabID;
  const auto& record = *SaveSystem::dailyGoalBoardList;
  for (int i = 0; i < static_cast<int>(entriesBg.size()); ++i) {
    engine::Image* bg = entriesBg[i].get();
    if (!bg) continue;
    const auto id = TextCell(record, g.ids, i);
    // Two empty optionals compare equal, so without the second test every empty row would be
    // highlighted while the player has no id.
    bg->sprite = entryBgSprites[id == own && own ? 1 : 0];
  }
}

// Takes the score from the player's own save data, not from the board record, so it is shown even
// if the player is not on the list.
void LeaderboardsScene_Script::UpdatePlayerScore() {
  GameObject* box = playerScoreBox.get();
  ScaleZero(box);
  // Hidden first and shown again only for "WM", so the note disappears when another tab is chosen.
  Show(weeklyLbNote, false);
  const GameData& d = *SaveSystem::saveData;
  if (auto* l = playerScore.get()) {
    if (selectedLbName == "DG") l->SetText(std::to_string(d.dailyGoal));
    if (selectedLbName == "DB") l->SetText(std::to_string(d.brokenObs));
    if (selectedLbName == "WM") {
      l->SetText(std::to_string(d.weeklyMetersScore));
      Show(weeklyLbNote, true);
    }
  }
  Grow(box, 0.4f, 0, Ease::OutBack);
}

// The flag set on sp_ProfilePic also matters later: UpdateProfileViewer uses it to decide which
// board's columns to read.
void LeaderboardsScene_Script::SetProfilePicsToSelectedLB() {
  for (auto& p : profilePics) SetFlags(p.get(), selectedLbName);
  SetFlags(sp_ProfilePic.get(), selectedLbName);
}

void LeaderboardsScene_Script::PulsingAlertSigns() {
  auto pulse = [](GameObject* g) {
    if (!g) return;
    // Starting from zero makes the pulse replay in full on every call, even when the sign is
    // already at full size.
    ScaleZero(g);
    Tween::Scale(g, {1, 1, 1}, 0.4f).SetEase(Ease::OutElastic);
  };
  for (auto& a : lbButtonsAlerts) pulse(a.get());
  pulse(winnersAlert.get());
}

// ---------------------------------------------------------------- censoring

void LeaderboardsScene_Script::CensorReportedPlayers(bool dg, bool db, bool wm) {
  // Overwrites names in the board record itself, for the chosen boards only, and saves the record
  // even when nothing matched. If all three arguments are false, as when no board is selected, no
  // row is touched.
  auto& record = *SaveSystem::dailyGoalBoardList;
  const auto& reported = SaveSystem::saveData2->reportedPlyers;
  int counter = 0;
  const bool chosen[3] = {dg, db, wm};
  for (int b = 0; b < 3; ++b) {
    if (!chosen[b]) continue;
    const BoardGroup& g = *GroupAt(b);
    for (int r = 0; r < kRows; ++r) {
      const auto id = TextCell(record, g.ids, r);
      if (!id) continue;
      // Unused report slots are empty and are skipped before their value is read.
      const bool match = std::any_of(reported.begin(), reported.end(),
                                     [&](const auto& slot) { return slot && *slot == *id; });
      if (!match) continue;
      // Only the name changes. The id stays, so a later run matches the row again and counts it
      // again; a player found on two boards adds 2 to the counter.
      SetText(record, g.names, r, std::string(censoredName));
      ++counter;
    }
  }
  if (counter == 0)
    Log::Info("there is no reported player");
  else
    Log::Info("there are <" + std::to_string(counter) + "> reported players!");
  SaveSystem::SaveDailyGoalLearderboard();
}

// ---------------------------------------------------------------- viewer

void LeaderboardsScene_Script::UpdateProfileViewer(int id) {
  // Row numbers refer to the board flagged on the viewer's own picture, not to selectedLbName.
  // weeklyGoals reads the same columns as dailyGoal.
  ProfilePic_Script* pic = sp_ProfilePic.get();
  if (!pic || id < 0 || id >= kRows) return;
  pic->UpdateProfilePic(id);
  const BoardGroup* g = pic->dailyGoal || pic->weeklyGoals ? &DailyGoalGroup()
                        : pic->dailyBreaks                 ? &DailyBreaksGroup()
                        : pic->weeklyMeters                ? &WeeklyMetersGroup()
                                                           : nullptr;
  if (!g) return;
  const auto& record = *SaveSystem::dailyGoalBoardList;
  SetBoth(sp_Name, TextCell(record, g->names, id).value_or(""));
  auto number = [&](engine::Handle<engine::Label>& l, BoardGroup::Ints f) {
    if (auto* label = l.get()) label->SetText(std::to_string(IntCell(record, f, id)));
  };
  number(sp_TotalGoals, g->totalGoals);
  number(sp_TotalSnowyGoals, g->snowyGoals);
  number(sp_GoldTrophies, g->goldTrophies);
  number(sp_GoldMedals, g->goldMedals);
  // Kept for CanReportViewed and ReportSelectedPlayer. A row without an id leaves this empty,
  // which makes reporting impossible.
  sp_PlayfabID = TextCell(record, g->ids, id);
}

// The viewer is filled and its elements shrunk to zero before it is shown, so neither the previous
// player nor full-size elements appear for a moment.
void LeaderboardsScene_Script::ViewProfileButton(int profileID) {
  UpdateProfileViewer(profileID);
  for (auto& e : profileViewerElements) ScaleZero(e.get());
  Show(profileViewer, true);
  StartCoroutine(DelayedElementsPopup(), "DelayedElementsPopup");
  for (size_t i = 0; i < profileViewerElements.size(); ++i)
    Grow(profileViewerElements[i].get(), 0.4f, 0.1f + 0.1f * i, Ease::OutBack);
}

bool LeaderboardsScene_Script::CanReportViewed() const {
  // Only a real player who is not this player can be reported.
  const auto& own = SaveSystem::saveData->playersPlayfabID;
  // The id is tested for presence before it is read. When the player has no id of his own, any
  // other non-empty id passes.
  return sp_PlayfabID && !sp_PlayfabID->empty() && !(own && *own == *sp_PlayfabID);
}

// Walks the elements with a pause that grows by 0.01 s each time (0.07, 0.08, 0.09...), so element
// 3 comes about 0.24 s after element 0. Only the first five make a sound.
engine::Routine LeaderboardsScene_Script::DelayedElementsPopup() {
  float d = 0.07f;
  for (size_t i = 0; i < profileViewerElements.size(); ++i) {
    GameObject* e = profileViewerElements[i].get();
    // Element 10 is active only while the viewed player can be reported, and this is decided anew
    // at each opening.
    if (i == 10 && e) e->SetActive(CanReportViewed());
    Grow(e, 0.4f, 0, Ease::OutBack);
    if (i <= 4) Play("Pop1");
    co_await WaitForSeconds(d);
    d += 0.01f;
  }
}

void LeaderboardsScene_Script::CloseProfileViewer() {
  Play("Button1");
  Show(profileViewer, false);
}

// ---------------------------------------------------------------- reporting

void LeaderboardsScene_Script::ReportButton() {
  // Element 0 is the whole report screen and element 1 the box that pops up in it. The box is
  // shrunk before the screen is shown.
  GameObject* box = reportScreenElements[1].get();
  ScaleZero(box);
  Show(reportScreenElements[0], true);
  Grow(box, 0.4f, 0, Ease::OutBack);
  Play("Ding1");
}

void LeaderboardsScene_Script::CloseReportScreen() {
  Show(reportScreenElements[0], false);
}

void LeaderboardsScene_Script::ReportSelectedPlayer() {
  if (!CanReportViewed()) {
    // Nobody (an empty row) or the player himself: nothing to report.
    Log::Warning("report refused: no other player on view");
    Show(reportScreenElements[0], false);
    return;
  }
  // Slots fill from the front, and the loop ends at the first empty one, so the duplicate test
  // needs a list without gaps. With slots {P, Q, empty}, reporting Q stops at slot 1 as a
  // duplicate, while reporting R passes both and is stored in slot 2.
  auto& slots = SaveSystem::saveData2->reportedPlyers;
  bool stored = false;
  for (auto& slot : slots) {
    if (slot && *slot == *sp_PlayfabID) {
      ShowPopupMessage(alreadyReportedText, true);
      Show(reportScreenElements[0], false);
      return;
    }
    if (!slot) {
      slot = *sp_PlayfabID;
      ShowPopupMessage(reportedText, false);
      // Test mode holds back only the server call; the report is still stored, saved and censored
      // locally.
      if (!testMode) SendReport(*sp_PlayfabID, 1);
      Show(profileViewer, false);
      stored = true;
      break;
    }
  }
  // A full list shows the error message but still goes on to the save and the refresh below.
  if (!stored) ShowPopupMessage(reportListFullText, true);
  Show(reportScreenElements[0], false);
  SaveSystem::SaveTheGame();
  StartCoroutine(ReportAndRefresh(), "ReportAndRefresh");
}

// The callbacks capture nothing and only write to the log, so a reply may arrive after the scene
// has closed. Without a client nothing is sent, and the locally stored report remains.
void LeaderboardsScene_Script::SendReport(const std::string& playfabID, int score) {
  backend::BackendClient* client = backend::CurrentClient();
  if (!client) return;
  client->ExecuteCloudScript(
      "reportThePlayer", engine::Json{{"targetPlayerId", playfabID}, {"score", score}},
      [](const backend::ScriptResult& r) {
        const std::string text = r.functionResult.is_null() ? "" : r.functionResult.dump();
        Log::Info("Report submitted successfully: " + text);
      },
      [](const backend::BackendError& e) { Log::Error("Error submitting report: " + e.report); });
}

// The board is read before the wait, so the refresh returns to the board that was censored.
// BoardTab then refills the rows, which puts the replaced names on screen.
engine::Routine LeaderboardsScene_Script::ReportAndRefresh() {
  const int board = BoardIndexOfSelected();
  CensorReportedPlayers(board == 0, board == 1, board == 2);
  co_await WaitForSeconds(1);
  if (board >= 0) BoardTab(board);
}

void LeaderboardsScene_Script::ShowPopupMessage(const std::string& message, bool error) {
  GameObject* box = popupMessageBox.get();
  if (box) {
    // A message can follow another within 1.9 s; the earlier one's delayed shrink would otherwise
    // close the new one too soon.
    Tween::Kill(box, engine::TweenProperty::Scale);
    box->SetActive(true);
    ScaleZero(box);
  }
  if (auto* t = popupMessageTxt.get()) t->SetText(message);
  if (box) {
    Tween::Scale(box, {1, 1, 1}, 0.4f).SetEase(Ease::OutElastic);
    // The box grows until 0.4 s, stays until 1.5 s and is gone at 1.9 s. It remains active at zero
    // scale.
    Tween::Scale(box, {0, 0, 0}, 0.4f).SetDelay(1.5f).SetEase(Ease::InBack);
  }
  Play(error ? "Error1" : "Upgrade1");
}

void LeaderboardsScene_Script::BackButton() {
  Play("Button1");
  // The save comes before the scene change, and only when canSave permits it.
  if (canSave) SaveSystem::SaveTheGame();
  engine::SceneManager::LoadScene("MainMenu_Scene");
}
