/*
 * Shows one selected power-up with its level, duration and next price, and sells upgrades for
 * coins. Start loads the save and fills in first-run values before anything is read, then selects
 * power-up 0. UpdateSelectedItemInfo sets the selection that UpgradeButton later charges for, and
 * UpgradeButton calls it again after changing the record so the labels follow. A successful
 * upgrade also starts effects that lock further purchases for one second through canPressButtons.
 */
#include "characters/Upgrading_Script.h"
#include "core/Records.h"

#include "characters/StartupRecords.h"
#include "core/AudioManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "services/analytics/AnalyticsClient.h"

using engine::GameObject;
using engine::Log;
using engine::Tween;

namespace {

using records::D;
using records::S;

using records::At;

}  // namespace

void Upgrading_Script::Awake() {
  instance = this;
}
void Upgrading_Script::OnDestroy() {
  // Cleared only if it still points here, so a newer screen that has already registered itself is
  // not lost.
  if (instance == this) instance = nullptr;
}

void Upgrading_Script::Sfx(const std::string& name) {
  if (auto* audio = AudioManager_Script::instance) audio->Play(name, 1, 1);
}

void Upgrading_Script::Start() {
  canPressButtons = true;
  SaveSystem::LoadTheGame();
  EnsureStartupRecords();
  UpdateCurrencies();
  UpdateSelectedItemInfo(0);
}

void Upgrading_Script::Update() {
  if (engine::Input::textFocus()) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::R)) engine::SceneManager::ReloadScene();
}

// A missing or negative stored level counts as 0, so the result can be used as a table index from
// below.
int Upgrading_Script::Level(int id) const {
  return std::max(0, At(D().powerupLevel, id, 0));
}
// A power-up without an entry gets 0, which makes it count as fully upgraded.
int Upgrading_Script::MaxLevel(int id) const {
  return At(S().powerupMaxLevel, id, 0);
}
// The table is indexed by current level, not by power-up, so all power-ups share one price list.
// With prices {100, 250, 500}, level 1 costs 250 to raise and level 3 gives -1. Any negative entry
// is also reported as -1.
int Upgrading_Script::NextPrice(int id) const {
  const int price = At(S().powerupUpgradePrice, Level(id), -1);
  return price < 0 ? -1 : price;
}

void Upgrading_Script::UpdateCurrencies() {
  SetText(coinCounter, std::to_string(D().totalCoin));
  SetText(gemCounter, std::to_string(D().totalGem));
}

void Upgrading_Script::PowerupSelectButton(int itemID) {
  UpdateSelectedItemInfo(itemID);
}

void Upgrading_Script::UpdateSelectedItemInfo(int itemID) {
  Sfx("Button1");
  // Only power-ups both the screen and the record know.
  if (itemID < 0 || itemID >= PowerupCount() ||
      itemID >= static_cast<int>(D().powerupLevel.size())) {
    Log::Warning("Upgrade screen: no power-up " + std::to_string(itemID));
    return;
  }
  selectedItemID = itemID;
  for (auto& l : powerupName) SetText(l, At(powerupNamesFA, itemID, std::string{}));
  for (auto& l : powerupDescription) SetText(l, At(powerupDescriptionsFA, itemID, std::string{}));
  if (engine::Image* icon = selectedPowerupIcon.get()) {
    icon->sprite = At(powerupIcons, itemID, std::string{});
    icon->SetNativeSize();
    GameObject* g = icon->gameObject();
    Tween::Kill(g);
    g->transform().localScale = {0, 0, 0};
    Tween::Scale(g, {1, 1, 1}, 0.4f).SetDelay(0.1f).SetEase(engine::Ease::OutElastic);
  }
  const int level = Level(itemID);
  // Stored levels start at 0 but are displayed from 1, so a stored 2 reads as level 3.
  SetText(powerupCurrentLevel, "سطح " + std::to_string(level + 1));
  const int price = NextPrice(itemID);
  // The same two conditions decide in UpgradeButton; keep them in step, or the active button would
  // lead to a refusal.
  if (level < MaxLevel(itemID) && price >= 0) {
    Show(upgradeBTN_Active, true);
    Show(upgradeBTN_Deactive, false);
    SetText(upgradePrice, std::to_string(price));
  } else {
    Show(upgradeBTN_Active, false);
    Show(upgradeBTN_Deactive, true);
  }
  SetText(powerupCurrentDuration, std::to_string(At(D().powerupMaxDuration, itemID, 0)));
  SetText(specialUpgradeDescription, At(specialUPG_DescriptionsFA, itemID, std::string{}));
  // The special level picks its price from a shared table in the same way; a missing level shows
  // the first price.
  const int special = At(D().specialUPG_Level, itemID, 0);
  SetText(specialUpgradePrice, std::to_string(At(S().specialUPG_Price, special, 0)));
}

// Both arrays are range-checked up front because the increments below index them directly.
void Upgrading_Script::UpgradeButton() {
  const int id = selectedItemID;
  if (id < 0 || id >= static_cast<int>(D().powerupLevel.size()) ||
      id >= static_cast<int>(D().powerupMaxDuration.size()))
    return;
  const int level = Level(id);
  const int price = NextPrice(id);
  // A level past the price table counts as the highest.
  if (level >= MaxLevel(id) || price < 0) {
    PromptMessagePopup(true, "MaxLevel");
    Sfx("Button1");
    return;
  }
  if (D().totalCoin < price) {
    PromptMessagePopup(true, "Coin");
    Sfx("Button1");
    return;
  }
  // Tested after the refusals, so those messages still appear during the one-second lock while a
  // purchase does nothing.
  if (!canPressButtons) return;
  D().totalCoin -= price;
  analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Sink, "Coin",
                                       static_cast<float>(price), "Unlock", "BoosterUpgrade");
  D().powerupLevel[id] = level + 1;
  D().powerupMaxDuration[id] += 1;
  // Must come after the record changes, since it reads the level, duration and next price back
  // from there.
  UpdateSelectedItemInfo(id);
  UpdateCurrencies();
  Sfx("Upgrade1");
  StartCoroutine(PlayCoinParticleEffect(), "PlayCoinParticleEffect");
  // With canSave off the upgrade still applies to the record in memory, but this method does not
  // save it.
  if (canSave)
    SaveSystem::SaveTheGame();
  else
    Log::Info("-- NO SAVING IN TEST MODE --");
  StartCoroutine(UpgradeParticleEffect(), "UpgradeParticleEffect");
}

// With fixedMessage set, the message is a key for a built-in text; an unknown key leaves the
// previous text in the box. Otherwise it is shown as given.
void Upgrading_Script::PromptMessagePopup(bool fixedMessage, const std::string& message) {
  GameObject* box = promptMessageBox.get();
  if (box) {
    box->transform().localScale = {0, 0, 0};
    box->SetActive(true);
  }
  if (!fixedMessage) {
    SetText(promptMessage, message);
  } else if (message == "Coin") {
    SetText(promptMessage, "به سکه بیشتری نیاز داری");
  } else if (message == "Gem") {
    SetText(promptMessage, "به الماس بیشتری نیاز داری");
  } else if (message == "Token") {
    SetText(promptMessage, "توکن هات به اندازه کافی نرسیده");
  } else if (message == "MaxLevel") {
    SetText(promptMessage, "بیشتر از این نمیشه ارتقاء بدی");
  }
  if (box) {
    Tween::Scale(box, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
    // Shrinking starts 1.5 s after the call and takes 0.3 s, so the box is gone after about 1.8 s.
    // It stays active at scale zero.
    Tween::Scale(box, {0, 0, 0}, 0.3f).SetDelay(1.5f).SetEase(engine::Ease::InBack);
  }
  Sfx("Button1");
}

engine::Routine Upgrading_Script::PlayCoinParticleEffect() {
  GameObject* icon = coinIcon.get() ? coinIcon->gameObject() : nullptr;
  if (icon) icon->transform().localScale = {0, 0, 0};
  Show(coinFX, false);
  // The frame between hiding and showing lets the effect start afresh when it was still on from an
  // earlier purchase. The icon handle is read again afterwards because the object may have gone in
  // the meantime.
  co_await engine::NextFrame{};
  if (engine::Image* i = coinIcon.get())
    Tween::Scale(i->gameObject(), {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
  Show(coinFX, true);
}

engine::Routine Upgrading_Script::ButtonPressDelay(float delayTime) {
  canPressButtons = false;
  co_await engine::WaitForSeconds(delayTime);
  canPressButtons = true;
}

engine::Routine Upgrading_Script::UpgradeParticleEffect() {
  // A delay still running from before is stopped first, otherwise it would unlock the buttons
  // before the new second is over.
  StopCoroutine("ButtonPressDelay");
  StartCoroutine(ButtonPressDelay(1), "ButtonPressDelay");
  Show(upgradeFX, true);
  co_await engine::WaitForSeconds(1);
  Show(upgradeFX, false);
}

// Saving comes before the registration check, so progress is stored even when the scene is unknown
// and the screen stays.
void Upgrading_Script::GoToSceneButton(const std::string& sceneName) {
  Sfx("Button1");
  if (canSave) SaveSystem::SaveTheGame();
  if (!engine::SceneManager::IsRegistered(sceneName)) {
    Log::Warning("Scene \"" + sceneName + "\" is not in this build; the upgrade screen stays");
    return;
  }
  engine::SceneManager::LoadScene(sceneName);
}

void Upgrading_Script::BackButton() {
  GoToSceneButton("MainMenu_Scene");
}

void Upgrading_Script::StoreQuickButton(int scroll) {
  // Set before the scene change so the value is already in the record when the shop opens.
  S().storeScorll = scroll;
  GoToSceneButton("ShopScene");
}
