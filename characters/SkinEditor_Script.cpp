/*
 * Lets the player browse clothing in four groups, try items on the shown figure, buy them and save
 * them as that character's outfit. The open group number selects a set of parallel lists plus an
 * unlock array in the save record, and one item index addresses the same item in them.
 * OutfitItemButton previews an item and, if it is locked, stores its price and requirement kind in
 * the fields that BuyButton reads, so a tap must come before a purchase. Both buying and
 * confirming end in ConfirmOutfitItem, which marks the custom outfit as worn and saves the game.
 */
#include "characters/SkinEditor_Script.h"
#include "core/Records.h"

#include <algorithm>

#include "characters/CharacterScene_Script.h"
#include "core/AudioManager_Script.h"
#include "core/ChangeOutfit_Script.h"
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"

using engine::GameObject;
using engine::Log;
using engine::Tween;

namespace {

using records::D;

using records::At;

// The list getters return references, so their fallback for an unknown group must be an object
// that outlives the call.
const std::vector<int> kNoInts;
const std::vector<std::string> kNoTexts;

}  // namespace

void SkinEditor_Script::Sfx(const std::string& name) {
  if (auto* audio = AudioManager_Script::instance) audio->Play(name, 1, 1);
}

const std::vector<int>& SkinEditor_Script::IDs(int g) const {
  return g == 0 ? shirtsIDs : g == 1 ? pantsIDs : g == 2 ? socksIDs : g == 3 ? shoesIDs : kNoInts;
}
const std::vector<int>& SkinEditor_Script::Prices(int g) const {
  return g == 0   ? shirtsPrices
         : g == 1 ? pantsPrices
         : g == 2 ? socksPrices
         : g == 3 ? shoesPrices
                  : kNoInts;
}
const std::vector<int>& SkinEditor_Script::Kinds(int g) const {
  return g == 0   ? shirtsReqToken
         : g == 1 ? pantsReqToken
         : g == 2 ? socksReqToken
         : g == 3 ? shoesReqToken
                  : kNoInts;
}
const std::vector<std::string>& SkinEditor_Script::Info(int g) const {
  return g == 0   ? shirtsInfo
         : g == 1 ? pantsInfo
         : g == 2 ? socksInfo
         : g == 3 ? shoesInfo
                  : kNoTexts;
}
const std::vector<std::string>& SkinEditor_Script::Icons(int g) const {
  return g == 0   ? shirtsSprites
         : g == 1 ? pantsSprites
         : g == 2 ? socksSprites
         : g == 3 ? shoesSprites
                  : kNoTexts;
}
// Points into the live save record, so a write through it changes what the next save stores.
// Callers here dereference it without a null test only after Count has accepted an index, which
// rules out any group outside 0-3.
std::vector<int>* SkinEditor_Script::Unlocked(int g) const {
  GameData& d = D();
  return g == 0   ? &d.shirtsUnlocked
         : g == 1 ? &d.pantsUnlocked
         : g == 2 ? &d.socksUnlocked
         : g == 3 ? &d.shoesUnlocked
                  : nullptr;
}

// The smallest of the configured quantity, the list tiles, the ids and the unlock flags wins, so
// an index below the result fits all of them. With quantity 12, 10 tiles, 11 ids and 9 flags the
// result is 9. Prices, kinds, texts and icons are not counted, which is why they are read through
// At with a fallback value.
int SkinEditor_Script::Count(int g) const {
  if (g < 0 || g > 3) return 0;
  int n = std::max(0, groupsQuantity[g]);
  n = std::min(n, static_cast<int>(listItems.size()));
  n = std::min(n, static_cast<int>(IDs(g).size()));
  if (const auto* u = Unlocked(g)) n = std::min(n, static_cast<int>(u->size()));
  return n;
}

// The figure's outfit component decides first; the scene manager's number is used only when there
// is no outfit, and 0 when neither exists.
int SkinEditor_Script::ShownCharacter() const {
  if (const ChangeOutfit_Script* o = outfitScript.get()) return o->characterID;
  const CharacterScene_Script* m = managerScript.get();
  return m ? m->characterID : 0;
}

// Only tests the record and spends nothing; BuyButton does the deduction. The refusal key is
// written only when a known kind is not met, so an unknown kind returns false and leaves the
// caller's string as it was.
bool SkinEditor_Script::RequirementMet(int kind, int price, std::string* refusalKey) {
  const GameData& d = *SaveSystem::saveData;
  // One of the first three entries must reach the price by itself; they are not added up. For a
  // price of 3, {0, 1, 4} passes and {2, 2, 2} does not.
  auto anyOf = [price](const std::vector<int>& places) {
    for (int k = 0; k < 3 && k < static_cast<int>(places.size()); ++k)
      if (places[k] >= price) return true;
    return false;
  };
  // The order must match the case numbers below, because the kind is used directly as the index.
  // The default case returns early, so the lookup only happens for 0-9.
  static const char* keys[] = {"Coin",  "Gem",    "Token",  "Goal",   "Snowy",
                               "Medal", "Trophy", "DailyG", "DailyB", "WeeklyM"};
  bool met = false;
  switch (kind) {
    case 0:
      met = d.totalCoin >= price;
      break;
    case 1:
      met = d.totalGem >= price;
      break;
    case 2:
      met = d.totalCharacterToken >= price;
      break;
    case 3:
      met = d.totalGoals >= price;
      break;
    case 4:
      met = d.snowyTotalGoals >= price;
      break;
    case 5:
      met = d.goldMedals >= price;
      break;
    case 6:
      met = d.goldTrophies >= price;
      break;
    case 7:
      met = anyOf(d.dailyGoalTrophies);
      break;
    case 8:
      met = anyOf(d.dailyBreaksTrophies);
      break;
    case 9:
      met = anyOf(d.weeklyMetersTrophies);
      break;
    default:
      return false;
  }
  if (!met && refusalKey) *refusalKey = keys[kind];
  return met;
}

void SkinEditor_Script::SetInfo(const std::string& text) {
  for (auto& h : selectedItemInfo)
    if (engine::Label* l = h.get()) l->SetText(text);
}

void SkinEditor_Script::PlainBackgrounds() {
  for (auto& h : itemsBGs)
    if (engine::Image* i = h.get()) i->sprite = bgSprites[0];
}

// An earlier tween on the object is killed first so that it cannot keep changing the scale. The
// scale is zeroed before activation, otherwise the object could appear at its old size before
// growing.
void SkinEditor_Script::PopIn(GameObject* g, float scale) {
  if (!g) return;
  Tween::Kill(g);
  g->transform().localScale = {0, 0, 0};
  g->SetActive(true);
  Tween::Scale(g, {scale, scale, scale}, 0.4f).SetEase(engine::Ease::OutBack);
}

void SkinEditor_Script::ResetScrollPosition() {
  if (GameObject* g = charactersScroll.get()) g->transform().localPosition.y = -227;
  if (GameObject* g = skinItemsScroll.get()) g->transform().localPosition.y = -215;
}

// Opening the editor means opening group 0, so the shirt goal limit is the one checked. A figure
// without an outfit component is turned away before anything on screen changes.
void SkinEditor_Script::SkinEditorButton() {
  CharacterScene_Script* m = managerScript.get();
  if (!outfitScript.get()) {
    if (m) m->PromptMessagePopup(false, "برای این بازیکن ممکن نیست", true);
    return;
  }
  ResetScrollPosition();
  const int c = ShownCharacter();
  // A character with no goal entry counts as having 0 goals. With a limit of 20, 19 goals are
  // refused and 20 are enough.
  if (characterGoalRequired && At(D().charactersGoals, c, 0) < goalsReqForOutfit[0]) {
    if (m) m->PromptMessagePopup(true, "Skin", true);
  } else {
    Sfx("Button2");
    Show(charactersListTable, false);
    Show(itemsTable, true);
    ChangeOutfitGroup(0);
    Show(buyButton, false);
    Show(selectButton, false);
    Show(characterInfoPanel, false);
    Show(outfitInfoPanel, true);
  }
  // Runs on both branches, so a refused attempt also clears the previous highlight and
  // description.
  PlainBackgrounds();
  SetInfo("-");
}

// Checks the goal limit of the requested group before switching. ChangeOutfitGroup has no such
// check, so a new caller that must respect the limits should come through here.
void SkinEditor_Script::OutfitGroupButton(int id) {
  if (id < 0 || id > 3) return;
  ResetScrollPosition();
  if (characterGoalRequired &&
      At(D().charactersGoals, ShownCharacter(), 0) < goalsReqForOutfit[id]) {
    static const char* keys[] = {"Skin", "Pants", "Socks", "Shoes"};
    if (CharacterScene_Script* m = managerScript.get()) m->PromptMessagePopup(true, keys[id], true);
    return;
  }
  ChangeOutfitGroup(id);
}

void SkinEditor_Script::ChangeOutfitGroup(int id) {
  if (id < 0 || id > 3) return;
  Sfx("Button2");
  Show(buyButton, false);
  Show(selectButton, false);
  // Every tile is hidden, not just those of the old group, since groups differ in size. Going from
  // 12 items to 8 leaves tiles 8-11 hidden. Killing the tweens stops delayed pop-ins of the
  // previous group from enlarging tiles again.
  for (auto& h : listItems)
    if (GameObject* g = h.get()) {
      Tween::Kill(g);
      g->transform().localScale = {0, 0, 0};
      g->SetActive(false);
    }
  outfitGroupID = id;
  for (int k = 0; k < 4; ++k)
    if (engine::Image* i = groupBtnImage[k].get()) i->sprite = bgSprites[k == id ? 1 : 0];
  SetInfo("-");
  PlainBackgrounds();
  UpdateItemsIcons(id);
  // Tiles appear one after another: the first starts after 0.07 s, the fifth after 0.35 s.
  for (int k = 0; k < Count(id); ++k)
    if (GameObject* g = listItems[k].get()) {
      g->SetActive(true);
      Tween::Scale(g, {1, 1, 1}, 0.4f)
          .SetDelay(0.07f * static_cast<float>(k + 1))
          .SetEase(engine::Ease::OutBack);
    }
  if (ChangeOutfit_Script* o = outfitScript.get()) o->StartCheckSkinStatus();
}

void SkinEditor_Script::UpdateItemsIcons(int group) {
  const auto& icons = Icons(group);
  for (int k = 0; k < Count(group) && k < static_cast<int>(itemsIcons.size()); ++k)
    if (engine::Image* i = itemsIcons[k].get()) i->sprite = At(icons, k, std::string{});
}

// Puts one part id into every costume position belonging to the open group. This alters only the
// outfit's array; ConfirmOutfitItem must follow for the change to be saved.
void SkinEditor_Script::WriteGroupIntoOutfit(int partId) {
  ChangeOutfit_Script* o = outfitScript.get();
  if (!o) return;
  auto write = [&](const auto& positions) {
    for (int p : positions) o->costumPartsID[p] = partId;
  };
  switch (outfitGroupID) {
    case 0:
      write(outfit::kShirtPositions);
      break;
    case 1:
      write(outfit::kPantsPositions);
      break;
    case 2:
      write(outfit::kSocksPositions);
      break;
    case 3:
      write(outfit::kShoesPositions);
      break;
    default:
      break;
  }
}

void SkinEditor_Script::ShowSelectButton() {
  Show(buyButton, false);
  PopIn(selectButton.get());
}

// The preview is applied to locked items too, so they can be tried on before buying. Only an owned
// item is written into the costume array here; a locked one gets there through BuyButton.
void SkinEditor_Script::OutfitItemButton(int id) {
  ChangeOutfit_Script* o = outfitScript.get();
  if (!o || id < 0 || id >= Count(outfitGroupID)) return;
  Sfx("Button2");
  selectedItemID = id;
  const int partId = IDs(outfitGroupID)[id];
  switch (outfitGroupID) {
    case 0:
      o->ChangeShirt(partId);
      break;
    case 1:
      o->ChangePants(partId);
      break;
    case 2:
      o->ChangeSocks(partId);
      break;
    // Count returns 0 for groups outside 0-3, so only group 3 can arrive here.
    default:
      o->ChangeShoes(partId);
      break;
  }
  SetInfo(At(Info(outfitGroupID), id, std::string{}));
  if ((*Unlocked(outfitGroupID))[id] == 1) {
    WriteGroupIntoOutfit(partId);
    ShowSelectButton();
  } else {
    Show(selectButton, false);
    // Kept for BuyButton, which does not look them up again. An item without a kind entry gets -1,
    // and BuyButton refuses that.
    selectedPrice = At(Prices(outfitGroupID), id, 0);
    selecetedToken = At(Kinds(outfitGroupID), id, -1);
    if (engine::Label* l = itemPrice.get()) l->SetText(std::to_string(selectedPrice));
    if (engine::Image* i = tokenIcon.get())
      i->sprite = At(tokensSprites, selecetedToken, std::string{});
    PopIn(buyButton.get());
  }
  for (int k = 0; k < static_cast<int>(itemsBGs.size()); ++k)
    if (engine::Image* i = itemsBGs[k].get()) i->sprite = bgSprites[k == id ? 1 : 0];
}

void SkinEditor_Script::BuyButton() {
  ChangeOutfit_Script* o = outfitScript.get();
  const int g = outfitGroupID;
  if (!o || selectedItemID < 0 || selectedItemID >= Count(g)) return;
  std::vector<int>& unlocked = *Unlocked(g);
  if (unlocked[selectedItemID] == 1) return;  // bought once, never charged again
  if (selecetedToken < 0 || selecetedToken > 9) return;
  // A negative price counts as 0, so the subtractions below can never add currency.
  const int price = std::max(0, selectedPrice);
  std::string refusal;
  if (!RequirementMet(selecetedToken, price, &refusal)) {
    if (CharacterScene_Script* m = managerScript.get()) m->PromptMessagePopup(true, refusal, true);
    return;
  }
  GameData& d = D();
  // Only kinds 0-2 are spent: 500 coins at a price of 120 leave 380. Kinds 3-9 are thresholds to
  // reach, and their records stay unchanged.
  if (selecetedToken == 0) d.totalCoin = std::max(0, d.totalCoin - price);
  if (selecetedToken == 1) d.totalGem = std::max(0, d.totalGem - price);
  if (selecetedToken == 2) d.totalCharacterToken = std::max(0, d.totalCharacterToken - price);
  // The unlock flag and the costume positions are set before ConfirmOutfitItem saves, so that
  // payment, ownership and the worn item land in the same save.
  unlocked[selectedItemID] = 1;
  WriteGroupIntoOutfit(IDs(g)[selectedItemID]);
  CharacterScene_Script* m = managerScript.get();
  if (m) m->UpdateCurrencies();
  ConfirmOutfitItem();
  SaveSystem::SaveTheGame();
  Show(buyButton, false);
  // PopIn kills the elastic tween that ConfirmOutfitItem has just started on this button and
  // activates it, as it was hidden while the item was locked.
  PopIn(selectButton.get());
  if (m) m->PromptMessagePopup(false, "آیتم خریداری شد", false);
}

void SkinEditor_Script::ConfirmOutfitItem() {
  ChangeOutfit_Script* o = outfitScript.get();
  if (!o) return;
  const int c = o->characterID;
  GameData& d = D();
  // Each flag array has its own range check because their lengths may differ; a character beyond
  // an array simply gets no flag there.
  if (c >= 0 && c < static_cast<int>(d.ch_costumskin.size())) d.ch_costumskin[c] = 1;
  if (c >= 0 && c < static_cast<int>(d.ch_teamSkin.size())) d.ch_teamSkin[c] = 0;
  GameObject* select = selectButton.get();
  if (select) {
    Tween::Kill(select);
    select->transform().localScale = {0, 0, 0};
  }
  if (CharacterScene_Script* m = managerScript.get())
    m->PromptMessagePopup(false, "لباس تغییر کرد", false);
  // Must precede the save so that the stored outfit reflects the current costume array.
  o->StringifySkinArray();
  SaveSystem::SaveTheGame();
  if (select) Tween::Scale(select, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
}

// Clears both skin flags of the character, so neither the custom outfit nor the team skin is
// marked as worn. The unlock arrays are not touched, so bought items remain owned.
void SkinEditor_Script::DefaultSkinButton() {
  ChangeOutfit_Script* o = outfitScript.get();
  if (!o) return;
  Sfx("Button2");
  o->SetDefaultSkin();
  const int c = o->characterID;
  GameData& d = D();
  if (c >= 0 && c < static_cast<int>(d.ch_costumskin.size())) d.ch_costumskin[c] = 0;
  if (c >= 0 && c < static_cast<int>(d.ch_teamSkin.size())) d.ch_teamSkin[c] = 0;
  Show(buyButton, false);
  Show(selectButton, false);
  SaveSystem::SaveTheGame();
}

void SkinEditor_Script::CharactersListButton() {
  Sfx("Button2");
  Show(itemsTable, false);
  // Buttons are shrunk to zero before the table is shown, so they do not flash at full size. They
  // then grow to 0.8 in turn, the first after 0.05 s and the tenth after 0.5 s.
  for (auto& h : characterButtons)
    if (GameObject* g = h.get()) {
      Tween::Kill(g);
      g->transform().localScale = {0, 0, 0};
    }
  Show(charactersListTable, true);
  for (int k = 0; k < static_cast<int>(characterButtons.size()); ++k)
    if (GameObject* g = characterButtons[k].get())
      Tween::Scale(g, {0.8f, 0.8f, 0.8f}, 0.4f)
          .SetDelay(0.05f * static_cast<float>(k + 1))
          .SetEase(engine::Ease::OutBack);
  ResetScrollPosition();
  Show(outfitInfoPanel, false);
  Show(characterInfoPanel, true);
  if (ChangeOutfit_Script* o = outfitScript.get()) o->StartCheckSkinStatus();
}
