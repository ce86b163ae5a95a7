/*
 * Lets a player browse characters, buy their skins and pick one for play. CharacterSelect and
 * SkinSelectOnly set characterID and skinID and start the SpawnCharacter coroutine, which swaps
 * the figure over several frames and then refreshes the lock, the price and the buy or select
 * button. BuyButton tests the price and leaves its choice in reqTokenAmount and spendOnUnlock,
 * which UnlockTheCharacter spends before it redraws and saves. SwitchCharacterButton writes the
 * shown character and skin into the save. Buying and selecting are refused while spawning is set,
 * since the screen only matches the new choice once the coroutine ends.
 */
#include "characters/CharacterScene_Script.h"
#include "core/Records.h"

#include <algorithm>

#include "characters/SkinEditor_Script.h"
#include "characters/StartupRecords.h"
#include "core/AudioManager_Script.h"
#include "core/ChangeOutfit_Script.h"
#include "core/SaveSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Tween.h"
#include "services/analytics/AnalyticsClient.h"

using engine::GameObject;
using engine::Log;
using engine::Tween;

namespace {

using records::D;
using records::S;

using records::At;
// An id outside the list reads as false, so a save with shorter lists shows a skin as missing or
// locked instead of reading past the end.
bool Flag(const std::vector<bool>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size()) && v[i];
}
// Does not grow the list: an id past its end is dropped silently, so the list must already cover
// the roster for an unlock to stick.
void SetFlag(std::vector<bool>& v, int i) {
  if (i >= 0 && i < static_cast<int>(v.size())) v[i] = true;
}

void SetSprite(const engine::Handle<engine::Image>& h, const std::string& s) {
  if (engine::Image* i = h.get()) i->sprite = s;
}

// What a skin's purchase spends once its test passed.
enum class Spend { Nothing, Coin, Gem, CharacterToken, EventToken, Vip };
// Carries the currency picked by BuyButton to UnlockTheCharacter. It lives at file scope, outside
// the component, so it has to be put back after an unlock.
Spend spendOnUnlock = Spend::Nothing;

// Neither argument can push the balance the wrong way: 5 held less 8 gives 0, and an amount of -3
// counts as 0 and leaves 5.
void TakeAway(int& held, int amount) {
  held = std::max(0, held - std::max(0, amount));
}

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kGreen{0.3f, 0.9f, 0.35f, 1};

}  // namespace

void CharacterScene_Script::Awake() {
  instance = this;
}

// Clears the pointer only when it still names this object, since a newer scene script may have
// taken it over in its own Awake.
void CharacterScene_Script::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Skin A's list defines the roster; the B and C lists are checked against their own lengths when a
// figure is spawned.
int CharacterScene_Script::RosterSize() const {
  return static_cast<int>(charactersA.size());
}

void CharacterScene_Script::Sfx(const std::string& name) {
  if (auto* audio = AudioManager_Script::instance) audio->Play(name, 1, 1);
}

void CharacterScene_Script::Persist() {
  if (canSave) SaveSystem::SaveTheGame();
}

void CharacterScene_Script::Start() {
  // Both calls come before the first read of D(), on which the rest of this method depends.
  SaveSystem::LoadTheGame();
  EnsureStartupRecords();
  skinID = D().skinID;
  characterID = D().characterID;
  // A record from another device or an older build may name what this roster lacks.
  if (characterID < 0 || characterID >= RosterSize()) {
    Log::Warning("Character scene: no character " + std::to_string(characterID) + "; showing 0");
    // With a roster of 21 the valid ids are 0 to 20, so a saved 21 falls back to 0. Only the shown
    // id changes; the saved one stays until the player selects a character.
    characterID = 0;
  }
  if (skinID < 0 || skinID > 2) {
    Log::Warning("Character scene: no skin " + std::to_string(skinID) + "; showing A");
    skinID = 0;
  }
  CharacterSelect(characterID);
  // CharacterSelect may have switched to skin A for a missing skin, so this highlights whichever
  // skin is left. It is also needed when nothing was switched, because CharacterSelect then leaves
  // the skin tabs unpainted.
  SkinSelect(skinID);
  UpdateLockingCondition();
  UpdateCurrencies();
}

void CharacterScene_Script::Update() {
  using engine::Input;
  using engine::KeyCode;
  // While a text field has the focus, R and T are letters being typed and must not reload the
  // scene or wipe items.
  if (Input::textFocus()) return;
  if (Input::GetKeyDown(KeyCode::R)) {
    engine::SceneManager::ReloadScene();
    return;
  }
  // Erases bought outfit items: a test key only.
  if (Input::GetKeyDown(KeyCode::T) && S().developerTools) {
    for (auto* list :
         {&D().shirtsUnlocked, &D().pantsUnlocked, &D().socksUnlocked, &D().shoesUnlocked})
      std::fill(list->begin(), list->end(), 0);
    SaveSystem::SaveTheGame();
    Log::Info("all items are locked");
  }
}

// ------------------------------------------------------------------------- showing

void CharacterScene_Script::CharacterSelect(int id) {
  Sfx("Button2");
  if (id < 0 || id >= RosterSize()) {
    Log::Warning("Character scene: no character " + std::to_string(id));
    return;
  }
  // UnlockingRequirements reads this field and not the id handed to the coroutine, so it must be
  // set before the coroutine gets that far.
  characterID = id;
  // A skin this character does not have would be offered for sale: show its skin A instead.
  if (!SkinExists(id, skinID)) SkinSelect(0);
  // Only one spawn may run at a time. Two quick clicks could otherwise each create a figure, while
  // characterInTheScene can track just one.
  if (spawnRoutine_) StopCoroutine(spawnRoutine_);
  spawnRoutine_ = StartCoroutine(SpawnCharacter(id), "SpawnCharacter");
  for (int k = 0; k < static_cast<int>(charBtnsBG.size()); ++k)
    SetSprite(charBtnsBG[k], charBtnBGSprites[k == id ? 1 : 0]);
  // A lookup in two steps: the character gives a talent number and the number gives the text. If
  // character 4 has talent 2, both labels show description 2.
  const int talent = At(selectedCharacterTalent, id, 0);
  for (auto& l : talentDescriptionTxt) SetText(l, At(talentsDescriptions, talent, std::string{}));
  SkinsAvailable(id);
}

// Lock badges are switched for skins B and C only. Whether skin A is unlocked shows on the roster
// icons, through UpdateLockingCondition.
void CharacterScene_Script::SkinsAvailable(int id) {
  if (Flag(D().character_A_Exists, id)) Show(skinButtons[0], true);
  Show(skinButtons[1], Flag(S().character_B_Exists, id));
  Show(skinButtons[2], Flag(S().character_C_Exists, id));
  Show(skinLock[1], !Flag(D().character_BUnlocked, id));
  Show(skinLock[2], !Flag(D().character_CUnlocked, id));
}

// Changes the number and the tab highlight only. A caller that wants the figure to follow must
// start SpawnCharacter itself, as SkinSelectOnly does.
void CharacterScene_Script::SkinSelect(int sknID) {
  if (sknID < 0 || sknID > 2) return;
  skinID = sknID;
  for (int k = 0; k < 3; ++k) SetSprite(skinsBG[k], skinsBGsprites[k == sknID ? 1 : 0]);
}

void CharacterScene_Script::SkinSelectOnly(int sknID) {
  if (sknID < 0 || sknID > 2 || !SkinExists(characterID, sknID)) return;
  SkinSelect(sknID);
  if (spawnRoutine_) StopCoroutine(spawnRoutine_);
  spawnRoutine_ = StartCoroutine(SpawnCharacter(characterID), "SpawnCharacter");
}

// Skin A has no existence test here and counts as present, which lets CharacterSelect fall back to
// it without a further check.
bool CharacterScene_Script::SkinExists(int charID, int skin) const {
  return skin == 1   ? Flag(S().character_B_Exists, charID)
         : skin == 2 ? Flag(S().character_C_Exists, charID)
                     : true;
}

// Unlike existence, being unlocked has a flag for skin A too: a character can stand in the roster
// and still have to be bought.
bool CharacterScene_Script::SkinUnlocked(int charID, int skin) const {
  const GameData& d = *SaveSystem::saveData;
  return skin == 1   ? Flag(d.character_BUnlocked, charID)
         : skin == 2 ? Flag(d.character_CUnlocked, charID)
                     : Flag(d.character_AUnlocked, charID);
}

engine::Routine CharacterScene_Script::SpawnCharacter(int chrID) {
  // A routine started later stops this one; whatever is on show (made by this routine or an
  // earlier one) is always characterInTheScene, so the newest routine clears it.
  spawning = true;
  // The outfit component belongs to the figure about to go, so the editor lets go of it before the
  // first wait.
  if (SkinEditor_Script* editor = skinEditor.get()) editor->outfitScript = nullptr;
  if (GameObject* old = characterInTheScene.get()) {
    // Stops a grow tween left from the former spawn, which would fight the shrink.
    Tween::Kill(old);
    Tween::Scale(old, {0, 0, 0}, 0.1f);
    co_await engine::WaitForSeconds(0.1f);
    // The handle is read again because the object may have been destroyed during the wait; the raw
    // pointer taken before it must not be reused.
    if (GameObject* still = characterInTheScene.get()) engine::Destroy(still);
    characterInTheScene = nullptr;
    shownFigureCharacter = -1;
  }
  co_await engine::NextFrame{};
  // skinID is read only after the waits, so a SkinSelect made right after the coroutine was
  // started still decides the figure.
  const std::vector<engine::Prefab>& list = skinID == 1   ? charactersB
                                            : skinID == 2 ? charactersC
                                                          : charactersA;
  const engine::Prefab* prefab =
      chrID >= 0 && chrID < static_cast<int>(list.size()) && list[chrID] ? &list[chrID] : nullptr;
  // Falls back to skin A's figure but leaves skinID alone, so the lock and the price below still
  // speak of the chosen skin.
  if (!prefab && chrID >= 0 && chrID < RosterSize() && charactersA[chrID]) {
    Log::Warning("Character scene: character " + std::to_string(chrID) + " has no skin " +
                 std::to_string(skinID) + " figure; skin A shown");
    prefab = &charactersA[chrID];
  }
  GameObject* figure = nullptr;
  if (prefab) {
    GameObject* spot = figureSpot.get();
    figure = engine::Instantiate(*prefab, {0, 0, 0}, spot ? &spot->transform() : nullptr);
  }
  if (figure) {
    // The figure starts at scale 0 and grows to 1 from the next frame on; OutBack carries it
    // slightly past full size before it settles.
    figure->transform().localScale = {0, 0, 0};
    characterInTheScene = figure;
    shownFigureCharacter = chrID;
  }
  co_await engine::NextFrame{};
  if (GameObject* f = characterInTheScene.get())
    Tween::Scale(f, {1, 1, 1}, 0.3f).SetEase(engine::Ease::OutBack);
  CheckCharacterLock(chrID);
  ChangeOutfit_Script* outfitComponent = nullptr;
  // Character 0 gets no outfit component, so the editor is handed null for it.
  if (chrID != 0)
    if (GameObject* f = characterInTheScene.get())
      outfitComponent = f->GetComponentInChildren<ChangeOutfit_Script>(true);
  if (SkinEditor_Script* editor = skinEditor.get()) editor->outfitScript = outfitComponent;
  UnlockingRequirements();
  SetSprite(skinsIcons[0], At(AskinsIconsSprites, chrID, std::string{}));
  SetSprite(skinsIcons[1], At(BskinsIconsSprites, chrID, std::string{}));
  SetSprite(skinsIcons[2], At(CskinsIconsSprites, chrID, std::string{}));
  // Cleared last, once lock, price and editor match the new figure. A stopped coroutine does not
  // get here; the one that replaces it clears the flag.
  spawning = false;
}

// Exactly one of the two buttons is shown: an open skin can be selected, a locked one bought. The
// skin judged is the current skinID, not a parameter.
void CharacterScene_Script::CheckCharacterLock(int charID) {
  const bool open = SkinUnlocked(charID, skinID);
  Show(selectButton, open);
  Show(buyButton, !open);
  engine::Image* lock = characterLock.get();
  if (!lock) return;
  GameObject* g = lock->gameObject();
  // Quick clicks can reverse the lock's direction, so the running tween is dropped before a new
  // one starts.
  Tween::Kill(g);
  if (open) {
    Tween::Scale(g, {0, 0, 0}, 0.2f).SetEase(engine::Ease::InBack);
  } else {
    // A purchase leaves the opened picture on the lock, so the closed one is put back before it
    // grows into view.
    lock->sprite = characterLockSprites[0];
    Tween::Scale(g, {0.8f, 0.8f, 0.8f}, 0.5f).SetEase(engine::Ease::OutElastic);
  }
}

void CharacterScene_Script::UnlockingRequirements() {
  const int c = characterID;
  engine::Label* label = unlockPrice.get();
  if (skinID == 0) {
    const int kind = At(charactersReqToken, c, -1);
    const int price = At(charactersPrice, c, 0);
    SetSprite(tokenIcon, At(tokenIconSprites, kind, std::string{}));
    if (!label) return;
    // Ids 3, 4 and 5 show progress toward a threshold: 30 goals of 50 stay white, 50 of 50 turn
    // green. The ids are fixed here while BuyButton goes by charactersReqToken, so a change to
    // that table must be matched here.
    if (c == 3 || c == 4) {
      label->SetText(engine::FractionText(D().vipCharacterToken, price));
      label->color = D().vipCharacterToken >= price ? kGreen : kWhite;
    } else if (c == 5) {
      label->SetText(engine::FractionText(D().totalGoals, price));
      label->color = D().totalGoals >= price ? kGreen : kWhite;
    } else {
      label->SetText(std::to_string(price));
      label->color = kWhite;
    }
    return;
  }
  const auto& kinds = skinID == 1 ? S().character_B_TokenType : S().character_C_TokenType;
  const auto& prices = skinID == 1 ? S().character_B_Price : S().character_C_Price;
  SetSprite(tokenIcon, At(tokenIconSprites, At(kinds, c, -1), std::string{}));
  if (label) label->SetText(std::to_string(At(prices, c, 0)));
}

// Roster icons follow skin A alone; owning skin B or C does not open the icon.
void CharacterScene_Script::UpdateLockingCondition() {
  for (int k = 0; k < static_cast<int>(charactersIcons.size()); ++k) {
    const bool open = Flag(D().character_AUnlocked, k);
    SetSprite(charactersIcons[k],
              At(open ? charactersIconsUnlocked : charactersIconsLocked, k, std::string{}));
  }
}

// Update does not refresh these labels, so this must be called after a change to any of the three
// balances.
void CharacterScene_Script::UpdateCurrencies() {
  SetText(coinCounter, std::to_string(D().totalCoin));
  SetText(gemCounter, std::to_string(D().totalGem));
  SetText(characterTokenCounter, std::to_string(D().totalCharacterToken));
}

// ------------------------------------------------------------------------- buying

void CharacterScene_Script::BuyButton() {
  // Until the coroutine ends, the button and price may still describe the former skin, and a press
  // would buy something other than what is shown.
  if (spawning) {
    Log::Info("Character scene: buy waits for the figure");
    return;
  }
  const int c = characterID;
  if (SkinUnlocked(c, skinID) || !SkinExists(c, skinID)) return;  // never charged twice
  std::string refusal;
  if (skinID == 0) {
    const int k = At(charactersReqToken, c, -1);
    const int p = At(charactersPrice, c, 0);
    if (k >= 0 && k <= 4) {
      reqTokenID = k;
      reqTokenAmount = p;
      const int held = k == 0   ? D().totalCoin
                       : k == 1 ? D().totalGem
                       : k == 2 ? D().totalCharacterToken
                       : k == 3 ? D().totalGoals
                                : D().vipCharacterToken;
      canBuy = held >= p;
      // Goals are a threshold and are not used up, hence Nothing for kind 3: with a price of 50
      // and 60 goals the unlock passes and totalGoals stays 60.
      spendOnUnlock = k == 0   ? Spend::Coin
                      : k == 1 ? Spend::Gem
                      : k == 2 ? Spend::CharacterToken
                      : k == 3 ? Spend::Nothing
                               : Spend::Vip;
    }
  } else {
    const auto& kinds = skinID == 1 ? S().character_B_TokenType : S().character_C_TokenType;
    const auto& prices = skinID == 1 ? S().character_B_Price : S().character_C_Price;
    const int k = At(kinds, c, -1);
    const int p = At(prices, c, 0);
    // Kinds are numbered differently for B and C: 2 is event tokens and 3 character tokens, while
    // skin A has character tokens at 2 and goals at 3. The two mappings cannot be merged.
    if (k >= 0 && k <= 3) {
      reqTokenID = k;
      const int held = k == 0   ? D().totalCoin
                       : k == 1 ? D().totalGem
                       : k == 2 ? D().totalEventToken
                                : D().totalCharacterToken;
      canBuy = held >= p;
      // The currency tested is the one spent.
      spendOnUnlock = k == 0   ? Spend::Coin
                      : k == 1 ? Spend::Gem
                      : k == 2 ? Spend::EventToken
                               : Spend::CharacterToken;
      if (k == 3) refusal = "Token";  // character tokens, not goals
    }
    reqTokenAmount = p;
  }
  if (canBuy) {
    Sfx("Upgrade1");
    UnlockTheCharacter(skinID, c);
    // Shows the opened lock at once; CheckCharacterLock shrinks it away when the respawn started
    // by the unlock reaches it.
    SetSprite(characterLock, characterLockSprites[1]);
    return;
  }
  // Ordered by skin A's kinds and indexed with reqTokenID. The strings are keys that
  // PromptMessagePopup turns into text, so both places must change together.
  static const char* keys[] = {"Coin", "Gem", "Token", "Goal", "VIP"};
  if (reqTokenID >= 0 && reqTokenID <= 4)
    PromptMessagePopup(true, refusal.empty() ? keys[reqTokenID] : refusal, true);
  reqTokenID = 0;
  reqTokenAmount = 0;
}

// The unlock flag is set first because CharacterSelect, and the coroutine it starts, read it to
// choose badges and buttons.
void CharacterScene_Script::UnlockTheCharacter(int skin, int /*chrID: the shown one counts*/) {
  const int c = characterID;
  auto& client = analytics::Client();
  using analytics::ResourceFlowType;
  if (skin == 1) {
    SetFlag(D().character_BUnlocked, c);
  } else if (skin == 2) {
    SetFlag(D().character_CUnlocked, c);
  } else {
    SetFlag(D().character_AUnlocked, c);
    const std::string name = At(charactersNames, c, std::string{});
    if (!name.empty()) client.NewDesignEvent(name);
    Log::Info(name);
  }
  // Clamped so that a negative price can neither add currency nor be reported as a negative
  // amount.
  const int amount = std::max(0, reqTokenAmount);
  switch (spendOnUnlock) {
    case Spend::Coin:
      TakeAway(D().totalCoin, amount);
      client.NewResourceEvent(ResourceFlowType::Sink, "Coin", amount, "Unlock", "Character");
      break;
    case Spend::Gem:
      TakeAway(D().totalGem, amount);
      client.NewResourceEvent(ResourceFlowType::Sink, "Gem", amount, "Unlock", "Character");
      break;
    case Spend::CharacterToken:
      TakeAway(D().totalCharacterToken, amount);
      client.NewResourceEvent(ResourceFlowType::Sink, "ChToken", amount, "Unlock", "Character");
      break;
    case Spend::EventToken:
      TakeAway(D().totalEventToken, amount);
      client.NewResourceEvent(ResourceFlowType::Sink, "EventToken", amount, "Unlock", "Character");
      break;
    case Spend::Vip:
      TakeAway(D().vipCharacterToken, amount);
      client.NewResourceEvent(ResourceFlowType::Sink, "VipTicket", 1, "Unlock", "Character");
      break;
    case Spend::Nothing:
      break;
  }
  UpdateCurrencies();
  client.NewResourceEvent(ResourceFlowType::Source, "Character", 1, "Unlock", "Character");
  CharacterSelect(characterID);
  SkinSelect(skin);
  UpdateLockingCondition();
  // Saved once the flag and the payment are both in memory, so a single save carries the two
  // together.
  Persist();
  // Empties the purchase state so that a later unlock cannot spend this amount again.
  canBuy = false;
  reqTokenID = 0;
  reqTokenAmount = 0;
  spendOnUnlock = Spend::Nothing;
}

void CharacterScene_Script::SwitchCharacterButton() {
  if (spawning) {
    Log::Info("Character scene: select waits for the figure");
    return;
  }
  const int c = characterID;
  if (!SkinUnlocked(c, skinID)) {
    Log::Warning("Character scene: skin " + std::to_string(skinID) + " of character " +
                 std::to_string(c) + " is locked; not selected");
    return;
  }
  GameData& d = D();
  d.characterID = c;
  // Character 0 goes into selectedChID as 1000 while characterID keeps 0, so the two fields are
  // not interchangeable. For the others the figure's outfit component supplies the number when the
  // shown figure is theirs; otherwise the roster id is used.
  int chosen = c == 0 ? 1000 : c;
  if (c != 0 && shownFigureCharacter == c)
    if (SkinEditor_Script* editor = skinEditor.get())
      if (ChangeOutfit_Script* o = editor->outfitScript.get()) chosen = o->characterID;
  d.selectedChID = chosen;
  const int talent = At(selectedCharacterTalent, c, 0);
  Log::Info("Selected character " + std::to_string(chosen) + ", goals " +
            std::to_string(At(d.charactersGoals, chosen, 0)) + ", talent " +
            std::to_string(talent));
  d.skinID = skinID;
  d.talentID = talent;
  d.selectedCharacterName = At(nameOfCharacters, c, std::string{});
  SaveSystem::SaveTheGame();
  if (GameObject* b = selectButton.get()) {
    b->transform().localScale = {0, 0, 0};
    Tween::Scale(b, {1.2f, 1.2f, 1.2f}, 0.4f).SetEase(engine::Ease::OutElastic);
  }
  Sfx("Button1");
}

// ------------------------------------------------------------------------- navigation

void CharacterScene_Script::GoToSceneButton(const std::string& sceneName) {
  Sfx("Button1");
  // Runs before the registration check, so a press on a button for an unknown scene still saves.
  Persist();
  if (!engine::SceneManager::IsRegistered(sceneName)) {
    Log::Warning("Scene \"" + sceneName + "\" is not in this build; the character scene stays");
    return;
  }
  engine::SceneManager::LoadScene(sceneName);
}

void CharacterScene_Script::BackButton() {
  GoToSceneButton("MainMenu_Scene");
}

void CharacterScene_Script::StoreQuickButton(int scroll) {
  // Set before the scene change, so the value is in place when the store opens.
  S().storeScorll = scroll;
  GoToSceneButton("ShopScene");
}

// ------------------------------------------------------------------------- prompt

void CharacterScene_Script::PromptMessagePopup(bool fixedMessage, const std::string& message,
                                               bool error) {
  // With fixedMessage the message is a key looked up below; without it the text is shown as given.
  // The error flag only chooses the sound.
  GameObject* box = promptMessageBox.get();
  if (box) {
    box->transform().localScale = {0, 0, 0};
    box->SetActive(true);
  }
  std::string text;
  bool known = true;
  if (!fixedMessage) {
    text = message;
  } else {
    const SkinEditor_Script* editor = skinEditor.get();
    auto counted = [&](int n, const std::string& before, const std::string& after) {
      scoreLeft = std::to_string(n);
      return before + "<color=yellow><size=70>" + scoreLeft + "</size></color>" + after;
    };
    // Goals still missing for the shown character: 50 needed and 38 scored gives 12. The group
    // numbers follow the order in which the scene builder fills goalsReqForOutfit.
    auto goalsLeft = [&](int group) {
      const int shown = editor ? editor->ShownCharacter() : characterID;
      const int need = editor ? editor->goalsReqForOutfit[group] : 0;
      return counted(need - At(D().charactersGoals, shown, 0), "با این بازیکن ", " گل دیگه بزن");
    };
    const int price = editor ? editor->selectedPrice : 0;
    if (message == "Coin")
      text = "به سکه بیشتری نیاز داری";
    else if (message == "Gem")
      text = "به الماس بیشتری نیاز داری";
    else if (message == "Token")
      text = "توکن کافی نداری";
    else if (message == "MaxLevel")
      text = "بیشتر از این نمیشه ارتقاء بدی";
    else if (message == "Goal")
      text = "باید بیشتر گل بزنی";
    else if (message == "VIP")
      text = "توی مسابقه گلزنی شرکت کن";
    else if (message == "Skin")
      text = goalsLeft(0);
    else if (message == "Pants")
      text = goalsLeft(1);
    else if (message == "Socks")
      text = goalsLeft(2);
    else if (message == "Shoes")
      text = goalsLeft(3);
    else if (message == "Snowy")
      text = "توی منطقه برفی گل بیشتری بزن";
    else if (message == "Medal")
      text = counted(price - D().goldMedals, "به ", " مدال طلای ضربه کاشته نیاز داری");
    else if (message == "Trophy")
      text = counted(price - D().goldTrophies, "به ", " جام طلای مسابقات نیاز داری");
    else if (message == "DailyG")
      text = "توی رقابت گل روزانه یه جایزه بگیر";
    else if (message == "DailyB")
      text = "توی رقابت شکستن موانع یه جایزه بگیر";
    else if (message == "WeeklyM")
      text = "توی رقابت دونده هفته یه جایزه بگیر";
    else
      known = false;
  }
  // A key without a branch above leaves both labels untouched, so a new key needs its own branch.
  if (known) {
    SetText(promptMessage, text);
    SetText(promptMessageOutline, text);
  }
  if (box) {
    // The box grows for 0.4 s, and the second tween waits 1.5 s before shrinking it for 0.3 s, so
    // a prompt lasts about 1.8 s.
    Tween::Scale(box, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
    Tween::Scale(box, {0, 0, 0}, 0.3f).SetDelay(1.5f).SetEase(engine::Ease::InBack);
  }
  if (AudioManager_Script::instance) Sfx(error ? "Error1" : "Upgrade1");
}
