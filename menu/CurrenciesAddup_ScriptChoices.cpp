// The companion's screens that ask the player: the next-character poll and the choice between
// this device's save and the cloud copy; also the cloud-saving circle and the late buttons.
#include <algorithm>

#include "core/AudioManager_Script.h"
#include "core/Records.h"
#include "core/Sfx.h"
#include "core/RosterDefaults.h"
#include "core/SaveSystem.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "menu/CurrenciesAddup_Script.h"
#include "menu/MainMenu_Script.h"
#include "services/analytics/AnalyticsClient.h"

using engine::GameObject;
using engine::Handle;
using engine::Log;
using engine::Tween;

namespace {

using records::D;
using records::S;




// Zero scale hides an object while it stays active, so a later tween to full size makes it pop in.
// A null object is skipped, which lets callers pass elements the scene lacks.
void ZeroScale(GameObject* g) {
  if (g) g->transform().localScale = {0, 0, 0};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Next-character poll

void CurrenciesAddup_Script::CheckForPollAvailability() {
  const GameData& d = D();
  // The session count must exceed 2, so a record with two sessions is turned away and one with
  // three passes. ShowPollingScreen sets pollScreenShowed, so this check opens the poll once per
  // record.
  if (d.pollingTimeArrived && !d.pollScreenShowed && !d.pollingCompleted && d.gameSessions > 2)
    ShowPollingScreen();
}

void CurrenciesAddup_Script::ShowPollingScreen() {
  // Missing elements go in as null instead of being left out, so the pop-in delays of the others
  // do not shift.
  std::vector<GameObject*> order;  // candidates 0-5, confirm, close
  for (const auto& b : candidateBtns) order.push_back(b ? b->gameObject() : nullptr);
  order.push_back(confirmBtn ? confirmBtn->gameObject() : nullptr);
  order.push_back(closeBtn.get());
  ZeroScale(pollingTable.get());
  for (GameObject* g : order) ZeroScale(g);
  // A short candidate list or an entry without a value gives a blank name. Both label sets get the
  // same text.
  const auto& names = S().nextCharactersCandidates;
  for (size_t i = 0; i < candidatesNamesTxt.size(); ++i) {
    const std::string name = i < names.size() ? names[i].value_or("") : "";
    SetText(candidatesNamesTxt[i], name);
    SetText(candidatesNamesTxtB[i], name);
  }
  // The screen is shown only after its parts are at zero scale; otherwise they would appear at
  // full size for a moment and then jump.
  Show(pollingScreen, true);
  if (GameObject* t = pollingTable.get())
    Tween::Scale(t, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutBack);
  // Each element starts 0.1 s after the one before: candidate 0 at 0.4 s, candidate 5 at 0.9 s,
  // confirm (k = 6) at 1.0 s and close (k = 7) at 1.1 s.
  for (size_t k = 0; k < order.size(); ++k)
    if (order[k])
      Tween::Scale(order[k], {1, 1, 1}, 0.4f)
          .SetDelay(0.4f + 0.1f * static_cast<float>(k))
          .SetEase(engine::Ease::OutBack);
  // Marked on showing, not on answering, so a player who closes the poll without voting is not
  // asked again at the next check.
  D().pollScreenShowed = true;
  SaveSystem::SaveTheGame();
}

// Toggles one candidate. selectLimit counts the true entries of selectedCandidates, so the two
// must change together.
void CurrenciesAddup_Script::CandidateButton(int buttonID) {
  if (buttonID < 0 || buttonID >= static_cast<int>(candidateBtns.size())) return;
  engine::Image* button = candidateBtns[buttonID].get();
  // The sprite is swapped while the button has no size, and the new one springs out. The click
  // sounds even if the button is missing.
  auto pop = [&](const std::string& sprite) {
    if (button) {
      ZeroScale(button->gameObject());
      button->sprite = sprite;
      Tween::Scale(button->gameObject(), {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
    }
    Sfx("Click1");
  };
  // Handled before the limit check, so a full selection can still be undone. Going from three
  // picks to two also returns the confirm button to its unselected sprite.
  if (selectedCandidates[buttonID]) {
    selectedCandidates[buttonID] = false;
    pop(buttonsSprites[0]);
    --selectLimit;
    if (engine::Image* c = confirmBtn.get()) c->sprite = buttonsSprites[0];
    return;
  }
  // A fourth pick is refused and leaves the selection as it was.
  if (selectLimit >= pollPicks) {
    Sfx("Error1");
    return;
  }
  selectedCandidates[buttonID] = true;
  pop(buttonsSprites[1]);
  ++selectLimit;
  // True only on the step from two picks to three, so the confirm button springs once per
  // completed selection.
  if (selectLimit == pollPicks)
    if (engine::Image* c = confirmBtn.get()) {
      ZeroScale(c->gameObject());
      c->sprite = buttonsSprites[1];
      Tween::Scale(c->gameObject(), {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
    }
}

void CurrenciesAddup_Script::PollConfirmButton() {
  // The confirm sprite is only a hint; this count is what holds back an incomplete vote, and the
  // screen stays open.
  if (selectLimit < pollPicks) {
    PromptMessagePopup("سه نفر رو انتخاب کن", true);
    return;
  }
  Show(pollingScreen, false);
  SendPollResult();
  PromptMessagePopup("انتخاب شما ثبت شد", false);
}

void CurrenciesAddup_Script::SendPollResult() {
  // Keeps a repeated confirm from reporting the same votes twice.
  if (D().pollingCompleted) {
    Log::Info("Poll Already Done");
    return;
  }
  Log::Info("Poll Result Sent");
  // The flag is stored before the events go out, so an interruption between them cannot lead to a
  // second vote after a restart.
  D().pollingCompleted = true;
  SaveSystem::SaveTheGame();
  // One event per pick, numbered from 1: picks at indices 0, 2 and 5 report candidates 1, 3 and 6.
  for (size_t i = 0; i < selectedCandidates.size(); ++i)
    if (selectedCandidates[i])
      analytics::Client().NewDesignEvent("Polling:NextCharacter:" + std::to_string(i + 1));
}

// Leaves the picks and pollingCompleted untouched: closing is not voting.
void CurrenciesAddup_Script::ClosePollingScreen() {
  Sfx("Button1");
  Show(pollingScreen, false);
}

// ---------------------------------------------------------------------------------------------
// Save-file choice

std::array<std::string, 6> CurrenciesAddup_Script::SaveTableLines(const GameData& record) {
  const std::string gap = "          ";  // ten spaces between a caption and its number
  // Counts the unlocked entries, not the list's length: true, false, true gives 2.
  const int characters = static_cast<int>(
      std::count(record.character_AUnlocked.begin(), record.character_AUnlocked.end(), true));
  return {"گل های زده:" + gap + std::to_string(record.totalGoals),
          "بازیکن ها:" + gap + std::to_string(characters),
          "تعداد بازی ها:" + gap + std::to_string(record.gameSessions),
          "سکه:" + gap + std::to_string(record.totalCoin),
          "الماس:" + gap + std::to_string(record.totalGem),
          "توکن آبی:" + gap + std::to_string(record.totalCharacterToken)};
}

void CurrenciesAddup_Script::FillSaveTable(const std::array<Handle<engine::Label>, 6>& labels,
                                           const GameData& record) {
  const auto lines = SaveTableLines(record);
  for (size_t i = 0; i < labels.size(); ++i) SetText(labels[i], lines[i]);
}

// Without a cloud copy the labels keep the text they had.
void CurrenciesAddup_Script::PresentOldSaveFileData() {
  if (SaveSystem::cloudData) FillSaveTable(previousVariables, *SaveSystem::cloudData);
}

void CurrenciesAddup_Script::PresentCurrentSaveFileData() {
  FillSaveTable(currentVariables, D());
}

engine::Routine CurrenciesAddup_Script::ConflictingProfile() {
  co_await engine::WaitForSeconds(0.1f);
  // Tested after the wait, so a conflict found or settled during that 0.1 s is taken into account.
  if (!D().conflictingFiles) co_return;
  for (const auto& t : tables) ZeroScale(t.get());
  PresentOldSaveFileData();
  PresentCurrentSaveFileData();
  Show(saveFilesScreen, true);
  co_await engine::NextFrame{};
  // The cloud table comes in first, at 0.1 s, and this device's table follows at 0.4 s.
  if (GameObject* t = tables[0].get())
    Tween::Scale(t, {1, 1, 1}, 0.4f).SetDelay(0.1f).SetEase(engine::Ease::OutBack);
  if (GameObject* t = tables[1].get())
    Tween::Scale(t, {1, 1, 1}, 0.4f).SetDelay(0.4f).SetEase(engine::Ease::OutBack);
}

void CurrenciesAddup_Script::ChoosePreviousFile() {
  if (!D().conflictingFiles || !SaveSystem::cloudData) return;  // already chosen
  Show(saveFilesScreen, false);
  // The cloud copy becomes this device's player record; the balancing record stays.
  SaveSystem::saveData = std::make_shared<GameData>(*SaveSystem::cloudData);
  // Taken only after the swap: a reference from before it would belong to the replaced record.
  GameData& d = D();
  d.conflictingFiles = false;
  d.cloudFileOverwritePermit = true;
  // Whatever counts the cloud copy carried give way to these fixed ones.
  d.charactersCount = 20;
  d.missionsCount = 26;
  d.missionsPerDay = 3;
  // Index 20 exists only from 21 names on. The names are in the balancing record, which the swap
  // did not touch.
  if (S().characterName.size() > 20) S().characterName[20] = RosterDefaults::characterNames[20];
  SaveSystem::SaveTheGame();
  Log::Info("Previous file selected");
  // Only this choice restarts the menu, because the record behind it was replaced;
  // ChooseCurrentFile keeps the record already in use.
  if (MainMenu_Script* menu = mainMenu.get()) menu->SceneRestart();
}

void CurrenciesAddup_Script::ChooseCurrentFile() {
  if (!D().conflictingFiles) return;  // already chosen
  Show(saveFilesScreen, false);
  GameData& d = D();
  d.conflictingFiles = false;
  d.cloudFileOverwritePermit = true;
  // This device's progress takes over the cloud copy's file ID, so both carry the same one.
  // Without a cloud copy it keeps its own.
  if (SaveSystem::cloudData) d.saveFileID = SaveSystem::cloudData->saveFileID;
  SaveSystem::SaveTheGame();
  Log::Info("current file selected");
}

// ---------------------------------------------------------------------------------------------
// Cloud circle and the late buttons

engine::Routine CurrenciesAddup_Script::CloudSavingProcess() {
  circleComplete = false;
  Show(cloudsavingScreen, true);
  if (engine::Image* c = savingCircle.get()) c->SetFill(0);
  // The fill grows by elapsed time, not by frame: at 0.5 per second it is full after about 2 s.
  // The handle is read again on each pass because the image may disappear while the routine waits;
  // that ends the loop as a full circle does.
  for (;;) {
    engine::Image* c = savingCircle.get();
    if (!c) break;
    c->SetFill(c->fillAmount + fillingspeed * engine::Time::deltaTime);
    if (c->fillAmount >= 1) break;
    co_await engine::NextFrame{};
  }
  // Set when the filling ends, before the hold, so it turns true about three seconds before the
  // screen hides.
  circleComplete = true;
  co_await engine::WaitForSeconds(circleHoldTime);
  Show(cloudsavingScreen, false);
}

void CurrenciesAddup_Script::CheckForPlrofileAndLBButtons() {
  const auto& signs = S().newMissionSigns;
  // A sign without an entry in the record is hidden.
  for (size_t i = 0; i < newSigns.size(); ++i) Show(newSigns[i], i < signs.size() && signs[i]);
  Show(profileButton, D().tutorialPassed);
  Show(leaderboardsBTN, D().gameSessions > 0);
}
