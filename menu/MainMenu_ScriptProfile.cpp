// The main menu's profile panel (profile and statistics pages), the name change, and the
// navigation buttons: play, the scene buttons, the shop shortcut and the store pages.
#include <algorithm>

#include "core/AudioManager_Script.h"
#include "core/Records.h"
#include "core/Sfx.h"
#include "core/SaveSystem.h"
#include "core/TimeWords.h"
#include "engine/platform/Log.h"
#include "engine/platform/OpenLink.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "menu/CurrenciesAddup_Script.h"
#include "menu/MainMenu_Script.h"
#include "menu/MenuBackend.h"
#include "menu/MenuLinks.h"
#include "menu/PlayerNameText.h"

using engine::GameObject;
using engine::Handle;
using engine::Log;
using engine::Tween;

namespace {

using records::D;
using records::S;




// Sets one scale on all three axes: 0 hides an element without deactivating it, ready for a tween
// to grow it back. Empty handles are skipped.
void SetScale(const Handle<GameObject>& h, float s) {
  if (GameObject* g = h.get()) g->transform().localScale = {s, s, s};
}

// Limits on the trimmed name in UTF-16 units, both inclusive: 3 and 20 pass, 2 and 21 are refused.
// A character outside the basic plane, such as most emoji, counts as two.
constexpr int kNameMaxUnits = 20;
constexpr int kNameMinUnits = 3;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Profile panel

void MainMenu_Script::OpenProfilePanel() {
  Show(profilePanel, true);
  ShowProfileInfo();
}

void MainMenu_Script::CloseProfilePanel() {
  Sfx("Button1");
  // The name-change screen is closed along with the panel, so it is not left open when the panel
  // is shown again.
  Show(nameChangingScreen, false);
  Show(profilePanel, false);
}

void MainMenu_Script::ShowProfileInfo() {
  Sfx("Click1");
  // The elements of both pages are shrunk first. Those of this page grow back below; the
  // statistics stay at zero until UpdatePlayerStats animates them.
  for (const auto& e : profileMenuElements) SetScale(e, 0);
  for (const auto& e : fields) SetScale(e, 0);
  Show(profileMenu, true);
  Show(statsMenu, false);
  // Sprite 0 marks the open page's tab and sprite 1 the other. UpdatePlayerStats assigns them the
  // other way round.
  if (engine::Image* tab = sideButtons[0].get()) tab->sprite = sideBtnsSprites[0];
  if (engine::Image* tab = sideButtons[1].get()) tab->sprite = sideBtnsSprites[1];
  for (const auto& t : titleText) SetText(t, "پروفایل شما");
  SetText(playerName, D().playerName.value_or(""));
  for (size_t k = 0; k < profileMenuElements.size(); ++k)
    if (GameObject* g = profileMenuElements[k].get()) {
      // The first element settles at 1.2 and the rest at 1. Delays start at 0.1 s and grow by 0.1
      // s, so the third element starts at 0.3 s.
      const float to = k == 0 ? 1.2f : 1.0f;
      Tween::Scale(g, {to, to, to}, 0.3f)
          .SetDelay(0.1f * static_cast<float>(k + 1))
          .SetEase(engine::Ease::OutBack);
    }
}

// Switches the panel to the statistics page, fills its labels from the save record, and pops the
// fields in one by one with a run of sounds.
void MainMenu_Script::UpdatePlayerStats() {
  Show(profileMenu, false);
  Show(statsMenu, true);
  if (engine::Image* tab = sideButtons[0].get()) tab->sprite = sideBtnsSprites[1];
  if (engine::Image* tab = sideButtons[1].get()) tab->sprite = sideBtnsSprites[0];
  for (const auto& t : titleText) SetText(t, "امتیازات شما");
  for (const auto& e : fields) SetScale(e, 0);
  const GameData& d = D();
  SetText(goalCounter, std::to_string(d.totalGoals));
  SetText(snowyGoalCounter, std::to_string(d.snowyTotalGoals));
  // The play time is split from seconds: 125 gives 2 minutes and 5 seconds.
  SetText(totalPlayTime, timewords::MinutesSeconds(d.playingTime / 60, d.playingTime % 60));
  SetText(sessionsCounter, std::to_string(d.gameSessions));
  SetText(highestGoal, std::to_string(d.highestGoalsInARun));
  SetText(longestRunTime, std::to_string(d.longestRunTime) + " ثانیه");
  SetText(trophies[0], std::to_string(d.goldTrophies));
  SetText(trophies[1], std::to_string(d.silverTrophies));
  SetText(trophies[2], std::to_string(d.bronzeTrophies));
  SetText(medals[0], std::to_string(d.goldMedals));
  SetText(medals[1], std::to_string(d.silverMedals));
  SetText(medals[2], std::to_string(d.bronzeMedals));
  SetText(playfabID, d.playersPlayfabID.value_or(""));
  Sfx("Button2");
  for (size_t k = 0; k < fields.size(); ++k)
    if (GameObject* g = fields[k].get())
      Tween::Scale(g, {1, 1, 1}, 0.3f)
          .SetDelay(0.2f + 0.1f * static_cast<float>(k))
          .SetEase(engine::Ease::OutBack);
  // The cast yields null both for an unset manager and for a component that is not an editor;
  // either way the menu plays the pops itself. The routine is started on the editor's own
  // component when there is one.
  if (auto* editor = dynamic_cast<ProfilePicEditor*>(profileManager.get()))
    profileManager->StartCoroutine(editor->RapidPopupSFX(6, 0.13f), "RapidPopupSFX");
  else
    StartCoroutine(StatsPops(), "RapidPopupSFX");
}

// The editor's pop series, played by the menu while no editor is in the scene.
engine::Routine MainMenu_Script::StatsPops() {
  // Six pops, 0.13 s apart, climb from pitch 1 to 1.25 in steps of 0.05. The 1.5 limit would
  // matter only in a longer series.
  float pitch = 1;
  for (int i = 0; i < 6; ++i) {
    Sfx("Pop1", pitch);
    if (pitch < 1.5f) pitch += 0.05f;
    co_await engine::WaitForSeconds(0.13f);
  }
}

// ---------------------------------------------------------------------------------------------
// Name change

int MainMenu_Script::NameChangePriceIndex() const {
  const int last = std::min(nameChangeTimesMax, static_cast<int>(nameChangePrice.size()) - 1);
  return std::clamp(D().nameVersion, 0, std::max(0, last));
}

void MainMenu_Script::OpenNameChangeScreen() {
  Sfx("Button1");
  Show(nameChangingScreen, true);
  UpdateNameChangePrice();
}

void MainMenu_Script::CloseNameChangeScreen() {
  Sfx("Button1");
  Show(nameChangingScreen, false);
}

void MainMenu_Script::UpdateNameChangePrice() {
  if (nameChangePrice.empty()) {
    Log::Error("Main menu: no name-change prices");
    return;
  }
  const int price = nameChangePrice[NameChangePriceIndex()];
  SetText(namePriceTex, std::to_string(price));
  Log::Info("name version: " + std::to_string(D().nameVersion) +
            "   price: " + std::to_string(price));
}

// Checks the typed name, charges gems, and stores the name. Every refusal returns before the first
// write, so a rejected name costs nothing and leaves the record as it was.
void MainMenu_Script::ConfirmNameChange() {
  engine::InputField* field = nameInputfield.get();
  if (!field) return;
  CurrenciesAddup_Script* companion = currencyScript.get();
  auto refuse = [companion](const char* message) {
    if (companion) companion->PromptMessagePopup(message, true);
  };
  // Blanks around a name are never part of it.
  const std::string t = PlayerNameText::Trim(field->text);
  const int n = PlayerNameText::Utf16Length(t);
  if (n > kNameMaxUnits) return refuse("نام کوتاهتری انتخاب کن");
  if (n < kNameMinUnits) return refuse("نام طولانی تری انخاب کن");
  // Invisible and control characters would let a name hide a banned word or break the boards.
  if (PlayerNameText::HasForbiddenCharacter(t)) {
    Log::Info("the name contains a control or invisible character");
    return refuse("کلمه غیرمجاز استفاده کردی");
  }
  // Both sides are folded to common letter forms, and a banned word matches anywhere inside the
  // name, not just as a whole word.
  const std::vector<std::string> matched = PlayerNameText::MatchedWords(t, wrongWords);
  for (const std::string& w : matched) Log::Info("the name contains <" + w + ">");
  if (!matched.empty()) return refuse("کلمه غیرمجاز استفاده کردی");
  if (nameChangePrice.empty()) {
    Log::Error("Main menu: no name-change prices; the name is not changed");
    return;
  }
  // Read before nameVersion goes up; afterwards the index could point at the next, different
  // price.
  const int price = nameChangePrice[NameChangePriceIndex()];
  if (D().totalGem < price) return refuse("الماس کافی نداری");

  D().totalGem -= price;
  D().playerName = t;
  SetText(playerName, t);
  if (companion) companion->PromptMessagePopup("نام کاربری تغییر کرد", false);
  // The name is marked as not uploaded before the upload is attempted, so without a connection the
  // saved record still says it is pending.
  D().nameUploaded = false;
  // Counts this change, treating a negative version as 0 and stopping at the maximum: -1 becomes
  // 1, and a version already at the maximum stays there.
  D().nameVersion = std::min(std::max(0, D().nameVersion) + 1, nameChangeTimesMax);
  if (menu_backend::ConnectionExists())
    menu_backend::UpdateDisplayname();
  else
    Log::Info("No backend connection: the new name is uploaded after the next login");
  Show(nameChangingScreen, false);
  SaveSystem::SaveTheGame();
  SetText(currencies[1], std::to_string(D().totalGem));
}

// ---------------------------------------------------------------------------------------------
// Navigation

void MainMenu_Script::GoToSceneButton(const std::string& sceneName) {
  Sfx("Button1");
  if (sceneName == "PlantedKick_Scene" && D().plantedKickFinished) {
    Log::Info(">> THE EVENT IS OVER <<");
    return;
  }
  SaveSystem::SaveTheGame();
  if (!engine::SceneManager::IsRegistered(sceneName)) {
    Log::Warning("Scene \"" + sceneName + "\" is not in this build; the menu stays open");
    return;
  }
  engine::SceneManager::LoadScene(sceneName);
}

// Starts a run: clears the rewards waiting to be added so that none carry over, and sets the
// destination. Players who have passed the tutorial go through the loading scene, others straight
// to the main scene.
void MainMenu_Script::PlayButton() {
  Sfx("Button1");
  S().autoPlay = true;
  D().gameIsRunning = true;
  S().coinsToAdd = 0;
  S().gemsToAdd = 0;
  S().characterTokenToAdd = 0;
  S().ticketToAdd = 0;
  S().bearGemReward = 0;
  S().bearTokenReward = 0;
  S().bearTicketReward = 0;
  S().destinationScene = std::string("MainScene");
  SaveSystem::SaveTheGame();
  GoToSceneButton(D().tutorialPassed ? "Loading_Scene" : "MainScene");
}

void MainMenu_Script::StoreQuickButton(int scroll) {
  // Stored before the scene change, so the position is already in the record when the shop loads.
  S().storeScorll = scroll;
  GoToSceneButton("ShopScene");
}

void MainMenu_Script::OpenGameStorePage(int storeID) {
  // Store 1 uses the first host and store 0 the second. Any other number is ignored, and an empty
  // host is logged instead of opening a link made of the path alone.
  const std::string* host = storeID == 1   ? &firstStoreHost
                            : storeID == 0 ? &secondStoreHost
                                           : nullptr;
  if (!host) return;
  if (host->empty()) {
    Log::Warning("Main menu: no address for store " + std::to_string(storeID));
    return;
  }
  engine::OpenExternalLink(*host + storePagePath);
}
