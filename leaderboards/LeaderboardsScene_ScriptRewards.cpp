// The leaderboards scene's previous-period winners and the prize tables of the top three.
#include <algorithm>

#include "core/AudioManager_Script.h"
#include "core/ProfileFormats.h"
#include "core/SaveSystem.h"
#include "engine/loop/Routine.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "leaderboards/LeaderboardsScene_Script.h"
#include "leaderboards/LeaderboardsScene_ScriptShared.h"
#include "services/backend/BackendClient.h"

using engine::Ease;
using engine::GameObject;
using engine::Log;
using engine::NextFrame;
using engine::Tween;
using engine::WaitForSeconds;

// ---------------------------------------------------------------- winners

void LeaderboardsScene_Script::FetchDailyGoalsTop3Players() {
  FetchWinners(0);
}
void LeaderboardsScene_Script::FetchDailyBreaksTop3Players() {
  FetchWinners(1);
}
void LeaderboardsScene_Script::FetchWeeklyMetersTop3Players() {
  FetchWinners(2);
}

// Without a backend client this returns silently and leaves the winners data untouched. The reply
// is routed through the public handler of the board, which leads back to OnWinners with the right
// index.
void LeaderboardsScene_Script::FetchWinners(int board) {
  backend::BackendClient* client = backend::CurrentClient();
  if (!client) return;
  backend::ResultCallback<backend::TitleDataResult> reply;
  if (board == 0)
    reply = Reply<backend::TitleDataResult>(
        [](LeaderboardsScene_Script& s, const auto& r) { s.OnDailyGoalsWinners(r); });
  else if (board == 1)
    reply = Reply<backend::TitleDataResult>(
        [](LeaderboardsScene_Script& s, const auto& r) { s.OnDailyBreaksWinners(r); });
  else
    reply = Reply<backend::TitleDataResult>(
        [](LeaderboardsScene_Script& s, const auto& r) { s.OnWeeklyMetersWinners(r); });
  // No keys are named in the request; OnWinners picks its own key out of the reply. The error
  // callback only logs and touches no controller state, so it needs no handle.
  client->GetTitleData({}, reply, [](const backend::BackendError& e) {
    Log::Error("Error fetching Title Data: " + e.report);
  });
}

void LeaderboardsScene_Script::OnDailyGoalsWinners(const backend::TitleDataResult& r) {
  OnWinners(0, r);
}
void LeaderboardsScene_Script::OnDailyBreaksWinners(const backend::TitleDataResult& r) {
  OnWinners(1, r);
}
void LeaderboardsScene_Script::OnWeeklyMetersWinners(const backend::TitleDataResult& r) {
  OnWinners(2, r);
}

// Checks the reply fully before changing anything: a missing key or unreadable JSON returns early
// and keeps the earlier winners and count. After that the vectors, the count and the record are
// updated in turn, and the record is saved.
void LeaderboardsScene_Script::OnWinners(int board, const backend::TitleDataResult& result) {
  BoardState b = Board(board);
  const std::string& key = *b.titleDataKey;
  auto it = result.data.find(key);
  if (it == result.data.end()) {
    Log::Warning("Title Data does not contain the key: " + key);
    return;
  }
  std::string error;
  auto list = ParseWinnersList(it->second, &error);
  if (!list) {
    Log::Error("JSON parsing error: " + error);
    return;
  }
  // The record has three winners rows; the parser keeps at most that many.
  const int L = std::min(static_cast<int>(list->size()), kMaxWinners);
  // assign replaces the whole content, so a list shorter than the last one leaves no old winners
  // behind in the vectors.
  b.winnerIds->assign(L, std::nullopt);
  b.winnerNames->assign(L, std::nullopt);
  b.winnerScores->assign(L, 0);
  for (int i = 0; i < L; ++i) {
    (*b.winnerIds)[i] = (*list)[i].PlayerId;
    (*b.winnerNames)[i] = PlainRemoteName((*list)[i].DisplayName);
    (*b.winnerScores)[i] = (*list)[i].Score;
  }
  // Set even when the list is empty, so that FeedWinners shows its message instead of winners from
  // an earlier reply.
  winnersCount[board] = L;
  const BoardGroup& g = *GroupAt(board);
  auto& record = *SaveSystem::dailyGoalBoardList;
  for (int i = 0; i < L; ++i) {
    // Winner 0 goes to row 20 and winner 2 to row 22, the last one. Record rows past L keep their
    // old content, but FeedWinners reads only as many rows as winnersCount allows.
    const int row = kTopRows + i;
    SetText(record, g.ids, row, (*b.winnerIds)[i]);
    SetInt(record, g.score, row, (*b.winnerScores)[i]);
    // The id is optional, so it is checked before being dereferenced; a winner without one gets no
    // player data request.
    if (ProfilePic_Script* p = profilePics[row].get(); p && (*b.winnerIds)[i])
      p->GetPlayerData(*(*b.winnerIds)[i], g.code);
  }
  // One save after the loop covers the ids and scores of all the rows written above.
  SaveSystem::SaveDailyGoalLearderboard();
  Log::Info("Winner 1: " + TextCell(record, g.names, kTopRows).value_or("") + " " +
            std::to_string(IntCell(record, g.score, kTopRows)));
}

void LeaderboardsScene_Script::FeedWinnersData_DG() {
  FeedWinners(0);
}
void LeaderboardsScene_Script::FeedWinnersData_DB() {
  FeedWinners(1);
}
void LeaderboardsScene_Script::FeedWinnersData_WM() {
  FeedWinners(2);
}

// Draws from the cached record and not from the winner vectors; only the count comes from
// winnersCount. Rows are filled while hidden or about to be hidden, then popped up one after
// another.
void LeaderboardsScene_Script::FeedWinners(int board) {
  const int count = std::min(winnersCount[board], kMaxWinners);
  if (count <= 0) {
    for (int r = kTopRows; r < kRows; ++r) ScaleZero(listEntries[r].get());
    if (auto* m = messageOnTheList.get()) {
      backend::BackendClient* client = backend::CurrentClient();
      // With no winners, a logged-in client means that no score is known for the period, while a
      // missing or logged-out client is reported as a connection problem.
      m->SetText(client && client->IsClientLoggedIn() ? noScoreText : winnersOfflineText);
      m->gameObject()->SetActive(true);
    }
    return;
  }
  if (auto* m = messageOnTheList.get()) m->gameObject()->SetActive(false);
  const BoardGroup& g = *GroupAt(board);
  const auto& record = *SaveSystem::dailyGoalBoardList;
  for (int r = kTopRows; r < kTopRows + count; ++r)
    if (auto* p = profilePics[r].get()) p->UpdateProfilePic(r);
  for (int r = kTopRows; r < kTopRows + count; ++r)
    SetRowTexts(r, TextCell(record, g.names, r).value_or(""), IntCell(record, g.score, r));
  // Goes over all three winner rows, not just the filled ones, so rows left from a board with more
  // winners disappear. The running scale tween is killed first, since it would otherwise go on and
  // overwrite the zero scale.
  for (int r = kTopRows; r < kRows; ++r) {
    if (GameObject* row = listEntries[r].get()) {
      Tween::Kill(row, engine::TweenProperty::Scale);
      ScaleZero(row);
    }
  }
  // Staggers the rows: they start after 0.1, 0.2 and 0.3 s and take 0.4 s each, so three winners
  // are fully shown after 0.7 s.
  for (int i = 0; i < count; ++i)
    if (GameObject* row = listEntries[kTopRows + i].get())
      Tween::Scale(row, {1, 1, 1}, 0.4f).SetDelay(0.1f + 0.1f * i).SetEase(Ease::OutBack);
}

// ---------------------------------------------------------------- prizes

LeaderboardsScene_Script::PrizeKind LeaderboardsScene_Script::Kind(int k) {
  // Each case lists its values in the member order of PrizeKind. The struct is returned by value
  // but points at the controller's own fields, which is why callers can clear a prize with
  // *kind.has = false.
  switch (k) {
    case 0:
      return {&GameData::dailyGoalPrize,
              &hasDailyGoalPrize,
              &dailyGoalPrizeId,
              {&dg_FirstPlaceAmounts, &dg_SecondPlaceAmounts, &dg_ThirdPlaceAmounts},
              &dg_TableElements,
              &dg_PrizeIcon,
              &dg_PrizeSprites,
              &dg_Rank,
              &dg_PrizeAmounts,
              &dg_PrizeUiObjects,
              "Has no daily prize",
              "has no daily prize to receive",
              {"Received daily goal first place prize", "Received daily goal second place prize",
               "Received daily goal third place prize"}};
    case 1:
      return {&GameData::weeklyGoalPrize,
              &hasWeeklyGoalPrize,
              &weeklyGoalPrizeId,
              {&wg_FirstPlaceAmounts, &wg_SecondPlaceAmounts, &wg_ThirdPlaceAmounts},
              &wg_TableElements,
              &wg_PrizeIcon,
              &wg_PrizeSprites,
              &wg_Rank,
              &wg_PrizeAmounts,
              &wg_PrizeUiObjects,
              "Has no weekly prize",
              "has no weekly prize to receive",
              {"Received weekly goal first place prize", "Received weekly goal second place prize",
               "Received weekly goal third place prize"}};
    case 2:
      return {
          &GameData::dailyBreaksPrize,
          &hasDailyBreaksPrize,
          &dailyBreaksPrizeId,
          {&db_FirstPlaceAmounts, &db_SecondPlaceAmounts, &db_ThirdPlaceAmounts},
          &db_TableElements,
          &db_PrizeIcon,
          &db_PrizeSprites,
          &db_Rank,
          &db_PrizeAmounts,
          &db_PrizeUiObjects,
          "Has no daily breaks prize",
          "has no daily breaks prize to receive",
          {"Received daily breaks first place prize", "Received daily breaks second place prize",
           "Received daily breaks third place prize"}};
    // Takes kind 3, and also any index outside 0 to 2, so a wrong index would act on the weekly
    // meters prize.
    default:
      return {
          &GameData::weeklyMetersPrize,
          &hasWeeklyMetersPrize,
          &weeklyMetersPrizeId,
          {&wm_FirstPlaceAmounts, &wm_SecondPlaceAmounts, &wm_ThirdPlaceAmounts},
          &wm_TableElements,
          &wm_PrizeIcon,
          &wm_PrizeSprites,
          &wm_Rank,
          &wm_PrizeAmounts,
          &wm_PrizeUiObjects,
          "Has no weekly meters prize",
          "has no weekly meters prize to receive",
          {"Received weekly meters first place prize", "Received weekly meters second place prize",
           "Received weekly meters third place prize"}};
  }
}

// Looks for unclaimed prizes in the save data one frame after it starts, then launches the four
// table routines. Kinds without a prize end their routine at once.
engine::Routine LeaderboardsScene_Script::CheckInventory() {
  co_await NextFrame{};
  GameData& d = *SaveSystem::saveData;
  for (int k = 0; k < 4; ++k) {
    PrizeKind kind = Kind(k);
    const std::vector<int>& flags = d.*kind.flagField;
    // Stops at the first positive flag, so one run finds at most one prize per kind, the best
    // place first. Flags of 0, 1, 1 give place 1 and add 1 to prizeCount; the third-place flag
    // stays in the save for a later run. A flag list shorter than three is accepted.
    for (int p = 0; p < 3 && p < static_cast<int>(flags.size()); ++p) {
      if (flags[p] > 0) {
        *kind.has = true;
        *kind.placeFound = p;
        ++prizeCount;
        break;
      }
    }
  }
  // Must come after the whole scan: each table routine reads the has flag of the kind before it,
  // and the music depends on the final prizeCount.
  StartCoroutine(BringUpDGPrizeTable(), "BringUpDGPrizeTable");
  StartCoroutine(BringUpWGPrizeTable(), "BringUpWGPrizeTable");
  StartCoroutine(BringUpDBPrizeTable(), "BringUpDBPrizeTable");
  StartCoroutine(BringUpWMPrizeTable(), "BringUpWMPrizeTable");
}

// Not a coroutine itself; it hands back the routine made by BringUpPrizeTable, as do the three
// below.
engine::Routine LeaderboardsScene_Script::BringUpDGPrizeTable() {
  return BringUpPrizeTable(0);
}
engine::Routine LeaderboardsScene_Script::BringUpWGPrizeTable() {
  return BringUpPrizeTable(1);
}
engine::Routine LeaderboardsScene_Script::BringUpDBPrizeTable() {
  return BringUpPrizeTable(2);
}
engine::Routine LeaderboardsScene_Script::BringUpWMPrizeTable() {
  return BringUpPrizeTable(3);
}

// Fills in and animates the table of one kind, and opens the claim only as its last step.
engine::Routine LeaderboardsScene_Script::BringUpPrizeTable(int k) {
  static const char* const kPlaces[3] = {"مقام اول", "مقام دوم", "مقام سوم"};
  PrizeKind kind = Kind(k);
  if (!*kind.has) {
    Log::Info(kind.noPrizeLog);
    co_return;
  }
  // Waits only if the kind directly before also has a prize, and the delays don't add up: with
  // kinds 0, 1 and 2 won, both 1 and 2 wait 0.3 s. With only 0 and 2 won, neither waits.
  if (k > 0 && *Kind(k - 1).has) co_await WaitForSeconds(0.3f);
  PlayPrizeMusic();
  GameObject* table = prizeTables[k].get();
  // The table and its parts are shrunk before the screen is shown, so they don't appear at full
  // size before their animation starts.
  ScaleZero(table);
  for (auto& part : *kind.tableElements) ScaleZero(part.get());
  // Keeps the index within the three entries of the place names, sprites and amounts.
  const int place = std::clamp(*kind.placeFound, 0, 2);
  for (auto& l : *kind.rank)
    if (auto* label = l.get()) label->SetText(kPlaces[place]);
  if (auto* icon = kind.prizeIcon->get()) icon->sprite = (*kind.prizeSprites)[place];
  // Reads the same array that ReceivePrize pays from, so the numbers shown match what is credited.
  for (int a = 0; a < 3; ++a)
    if (auto* label = (*kind.prizeAmounts)[a].get())
      label->SetText(std::to_string((*kind.amounts[place])[a]));
  if (place == 0) Show(trophyParticles[k], true);
  // Only a third place in daily goals hides these two objects. The size check allows a list with
  // fewer elements.
  if (k == 0 && place == 2)
    for (size_t i : {size_t{1}, size_t{2}})
      if (i < dg_PrizeUiObjects.size()) Show(dg_PrizeUiObjects[i], false);
  Show(prizeScreen, true);
  if (table) {
    table->SetActive(true);
    // The table finishes growing after 0.7 s, while its parts start at 0.4 s, so the two
    // animations overlap.
    Tween::Scale(table, {1, 1, 1}, 0.5f).SetDelay(0.2f).SetEase(Ease::OutBack);
  }
  co_await WaitForSeconds(0.4f);
  // Each part starts 0.1 s after the one before. Five parts start between 0.4 and 0.8 s, and the
  // loop ends at 0.9 s.
  for (auto& part : *kind.tableElements) {
    if (GameObject* g = part.get()) Tween::Scale(g, {1, 1, 1}, 0.4f).SetEase(Ease::OutBack);
    co_await WaitForSeconds(0.1f);
  }
  StartCoroutine(RapidPopupSFX(static_cast<int>(kind.tableElements->size()), 0.1f, 0.1f),
                 "RapidPopupSFX");
  // From here on a claim is accepted; until then ReceivePrize only logs, so a press during the
  // animation pays nothing.
  canReceive[k] = true;
}

// The first call uses up the flag whatever the count is, so prizeCount has to be final by then.
// One prize gets one track, and two or more get the other.
void LeaderboardsScene_Script::PlayPrizeMusic() {
  if (prizeMusicPlayed) return;
  prizeMusicPlayed = true;
  if (prizeCount == 1) Play("Victory4");
  if (prizeCount >= 2) Play("Victory2");
}

void LeaderboardsScene_Script::ReceiveDG_Prize() {
  ReceivePrize(0);
}
void LeaderboardsScene_Script::ReceiveWG_Prize() {
  ReceivePrize(1);
}
void LeaderboardsScene_Script::ReceiveDB_Prize() {
  ReceivePrize(2);
}
void LeaderboardsScene_Script::ReceiveWM_Prize() {
  ReceivePrize(3);
}

// Pays out the prize of one kind. Two checks guard it: canReceive blocks a claim before the table
// is ready, and the has flag blocks a second payment, since canReceive stays true afterwards.
void LeaderboardsScene_Script::ReceivePrize(int k) {
  PrizeKind kind = Kind(k);
  if (!canReceive[k]) {
    Log::Info("cannot receive the prize yet");
  } else {
    Play("Upgrade1");
    if (*kind.has) {
      GameData& d = *SaveSystem::saveData;
      const int place = std::clamp(*kind.placeFound, 0, 2);
      std::vector<int>& flags = d.*kind.flagField;
      // Clears only the flag of the place being paid, so that a later CheckInventory doesn't find
      // it again. Flags for other places of the same kind are kept.
      if (place < static_cast<int>(flags.size())) flags[place] = 0;
      *kind.has = false;
      // Slots 0, 1 and 2 are added to coins, gems and character tokens in that order.
      const std::array<int, 3>& amounts = *kind.amounts[place];
      d.totalCoin += amounts[0];
      d.totalGem += amounts[1];
      d.totalCharacterToken += amounts[2];
      Log::Info(kind.claimLogs[place]);
      Show(prizeTables[k], false);
      // Saves once, after both the cleared flag and the new totals are in place. A save between
      // the two steps could store a prize as claimed but unpaid, or as paid but still claimable.
      SaveSystem::SaveTheGame();
    } else {
      Log::Info(kind.claimWithoutPrizeLog);
    }
  }
  // Runs on every path, but a press that comes too early leaves its has flag true and so the
  // screen stays. With two prizes won, the first claim hides only its own table and the second
  // also closes the screen.
  if (!AnyPrizeLeft()) Show(prizeScreen, false);
}

bool LeaderboardsScene_Script::AnyPrizeLeft() {
  return hasDailyGoalPrize || hasWeeklyGoalPrize || hasDailyBreaksPrize || hasWeeklyMetersPrize;
}
