/*
 * Runs the profile picture editor, where a player tries frames, signs, patterns and colours, buys
 * locked ones and confirms the result. Each choice goes to the preview picture first; an owned
 * item is also written to the game record at once, while a locked one opens the purchase box. That
 * box stores the item, price and payment kind, which the purchase button reads later, so it must
 * be filled before buying. Purchases and confirmation save the game; other choices change the
 * record only in memory. Confirming builds the picture string from the record, so an item merely
 * tried on is not included.
 */
#include "profiles/ProfilePicManager_Script.h"
#include "core/Records.h"
#include "core/Sfx.h"

#include <algorithm>

#include "core/AudioManager_Script.h"
#include "core/PlayFab_Login_Script.h"
#include "core/ProfileFormats.h"
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"

using engine::GameObject;
using engine::Handle;
using engine::Log;

namespace {

using records::D;


// The unlock flags hold 100 items; an id outside them is no item.
template <class Flags>
bool InRange(const Flags& flags, int id) {
  // The sign is tested before the cast, because a negative id would turn into a huge unsigned
  // number.
  return id >= 0 && static_cast<size_t>(id) < flags.size();
}

using records::At;

}  // namespace

void ProfilePicManager_Script::Start() {
  ResetSelections();
  if (ProfilePic_Script* p = PpPreview.get()) p->UpdateProfilePic(0);
  ShowLocks();
}

// ---------------------------------------------------------------------------------------------
// The screen

void ProfilePicManager_Script::OpenEditor() {
  // Opening starts again from the record, so an item tried on but not bought last time is no
  // longer selected. The first colour slot is active.
  Show(editorScreen, true);
  Show(purchaseBox, false);
  ResetSelections();
  ShowLocks();
  SelectColorSlotButton(0);
}

void ProfilePicManager_Script::CloseEditor() {
  Sfx("Button1");
  Show(purchaseBox, false);
  Show(editorScreen, false);
}

// Shows a lock on every item not yet owned. An item with a lock picture but no flag in the record
// counts as locked. Run it again whenever a flag changes, as UnlockSelectedItem does.
void ProfilePicManager_Script::ShowLocks() {
  const GameData& d = D();
  auto apply = [](const auto& locks, const auto& unlocked) {
    for (size_t id = 0; id < locks.size(); ++id)
      Show(locks[id], !(id < unlocked.size() && unlocked[id]));
  };
  apply(frameLocks, d.frameUnlocked);
  apply(signLocks, d.signUnlocked);
  apply(patternLocks, d.patternUnlocked);
}

// The menu supplies this hook. While it is unset the message goes to the log, so callers need not
// check.
void ProfilePicManager_Script::Prompt(const std::string& message, bool error) {
  if (mainMenu.PromptMessagePopup)
    mainMenu.PromptMessagePopup(message, error);
  else
    Log::Info("Profile editor: " + message);
}

void ProfilePicManager_Script::RedrawMenuPictures() {
  if (mainMenu.UpdateProfilePics) mainMenu.UpdateProfilePics();
}

// Changes the preview only, never the record.
void ProfilePicManager_Script::ShowOnPreview(Handle<engine::Image>& image,
                                             const std::vector<std::string>& sprites, int id) {
  // An id without a sprite leaves the preview's image as it was.
  if (engine::Image* img = image.get(); img && id >= 0 && static_cast<size_t>(id) < sprites.size())
    img->sprite = sprites[id];
}

// ---------------------------------------------------------------------------------------------
// Selection

void ProfilePicManager_Script::ResetSelections() {
  // Copies the worn items and colours from the record into the selection fields and has the
  // preview updated, which drops any choice that was not written to the record.
  if (ProfilePic_Script* p = PpPreview.get()) p->UpdateProfilePic(0);
  const GameData& d = D();
  selectedFrame = d.ppFrame;
  selectedSign = d.ppCenterSign;
  selectedPattern = d.patternID;
  selectedColorA = d.ppColors[0];
  selectedColorB = d.ppColors[1];
  selectedColorC = d.ppColors[2];
  isVertical = d.verticalPp;
  activePattern = d.hasPattern;
  selectedColorCount = d.numberOfColors;
  Sfx("Pop1");
}

// Puts the frame on the preview whether owned or not, then either wears it or offers it for sale.
// SignButton and Pattern_Button follow the same path with their own flags and fields.
void ProfilePicManager_Script::FrameButton(int id) {
  if (!InRange(D().frameUnlocked, id)) {
    Log::Warning("Profile editor: no frame " + std::to_string(id));
    return;
  }
  selectedFrame = id;
  if (ProfilePic_Script* p = PpPreview.get()) {
    // The preview has to change before ShowPurchaseBox runs, because the box takes its item
    // picture from there.
    ShowOnPreview(p->frame, p->frameSprites, id);
    p->SetNativeSize();
  }
  if (D().frameUnlocked[id]) {
    Show(purchaseBox, false);
    // Owned, so it is worn right away in the record and on the menu pictures. Nothing is saved
    // until ConfirmButton or another save.
    D().ppFrame = id;
    RedrawMenuPictures();
    Sfx("Button2");
  } else {
    ShowPurchaseBox(kFrame, id);
  }
  Log::Info("Selected Frame ID: " + std::to_string(id));
}

void ProfilePicManager_Script::SignButton(int id) {
  if (!InRange(D().signUnlocked, id)) {
    Log::Warning("Profile editor: no sign " + std::to_string(id));
    return;
  }
  selectedSign = id;
  if (ProfilePic_Script* p = PpPreview.get()) {
    ShowOnPreview(p->centerSign, p->centerSignSprites, id);
    p->SetNativeSize();
  }
  // A locked sign stays out of ppCenterSign until it is bought, so closing the editor leaves the
  // worn sign unchanged.
  if (D().signUnlocked[id]) {
    Show(purchaseBox, false);
    D().ppCenterSign = id;
    RedrawMenuPictures();
    Sfx("Button2");
  } else {
    ShowPurchaseBox(kSign, id);
  }
  Log::Info("Selected Sign ID: " + std::to_string(id));
}

// Unlike frame and sign, a new pattern does not call SetNativeSize. It sets which pattern is used,
// not whether one is shown; EnablePatterns does that.
void ProfilePicManager_Script::Pattern_Button(int id) {
  if (!InRange(D().patternUnlocked, id)) {
    Log::Warning("Profile editor: no pattern " + std::to_string(id));
    return;
  }
  selectedPattern = id;
  if (ProfilePic_Script* p = PpPreview.get()) ShowOnPreview(p->pattern, p->bgPatternSprites, id);
  if (D().patternUnlocked[id]) {
    Show(purchaseBox, false);
    D().patternID = id;
    RedrawMenuPictures();
    Sfx("Button2");
  } else {
    ShowPurchaseBox(kPattern, id);
  }
  Log::Info("Selected Pattern ID: " + std::to_string(id));
}

// ---------------------------------------------------------------------------------------------
// Purchase

void ProfilePicManager_Script::ShowPurchaseBox(int itemType, int itemID) {
  // Fills the box for one locked item and remembers the offer for PurchaseButton. The box starts
  // at scale zero so that the tween below can grow it.
  GameObject* box = purchaseBox.get();
  if (box) box->transform().localScale = {0, 0, 0};
  Sfx("Button1");
  if (itemType < kFrame || itemType > kPattern) return;
  const std::vector<int>& prices = itemType == kFrame  ? framesPrice
                                   : itemType == kSign ? signsPrice
                                                       : patternsPrice;
  const std::vector<int>& kinds = itemType == kFrame  ? framesReqToken
                                  : itemType == kSign ? signsReqToken
                                                      : patternsReqToken;
  // An item without an entry in the kind list gets -1, which PurchaseButton turns away in its
  // default case.
  const int price = At(prices, itemID, 0);
  const int kind = At(kinds, itemID, -1);
  // The icon is read from the preview, where the item button has just placed the sprite.
  if (ProfilePic_Script* p = PpPreview.get()) {
    const Handle<engine::Image>& shown = itemType == kFrame  ? p->frame
                                         : itemType == kSign ? p->centerSign
                                                             : p->pattern;
    if (engine::Image* icon = selectedItemIcon.get(); icon && shown.get())
      icon->sprite = shown->sprite;
  }
  // There are pictures for kinds 0 to 5. Another kind leaves the icon of the previous offer in
  // place.
  if (engine::Image* icon = reqTokenIcon.get(); icon && kind >= 0 && kind < 6)
    icon->sprite = tokenIcons[kind];
  engine::SetText(reqTokenAmnt, std::to_string(price));
  // These four fields are the whole offer. PurchaseButton works from them alone, so they must be
  // set together.
  tokenToPay = kind;
  priceToPay = price;
  itemToUnlockType = itemType;
  itemToUnlockID = itemID;
  if (box) {
    box->SetActive(true);
    engine::Tween::Scale(box, {1, 1, 1}, 0.5f).SetEase(engine::Ease::OutBack);
  }
  Log::Info("Token Type: " + std::to_string(kind) + "   Price: " + std::to_string(price));
}

void ProfilePicManager_Script::ClosePurchaseBox() {
  Sfx("Button1");
  Show(purchaseBox, false);
}

// Kinds 0 to 2 are spent: 500 coins at a price of 300 leave 200. Kinds 3 to 5 are achievements
// that must reach the price but are not reduced. If the player falls short, a message appears and
// the box stays open.
void ProfilePicManager_Script::PurchaseButton() {
  GameData& d = D();
  const int price = priceToPay;
  bool paid = false;
  switch (tokenToPay) {
    case 0:
      if (d.totalCoin >= price) {
        d.totalCoin -= price;
        paid = true;
      } else {
        Prompt("سکه کافی نداری", true);
      }
      break;
    case 1:
      if (d.totalGem >= price) {
        d.totalGem -= price;
        paid = true;
      } else {
        Prompt("الماس کافی نداری", true);
      }
      break;
    case 2:
      if (d.totalCharacterToken >= price) {
        d.totalCharacterToken -= price;
        paid = true;
      } else {
        Prompt("توکن کافی نداری", true);
      }
      break;
    case 3:
      // Goals are only compared, so the same total can open several items.
      paid = d.totalGoals >= price;
      if (!paid) Prompt("بیشتر گل بزن", true);
      break;
    case 4:
      paid = d.bearDefeats >= price;
      if (!paid) Prompt("خرس منطقه برفی رو شکست بده", true);
      break;
    case 5:
      paid = d.snowyTotalGoals >= price;
      if (!paid) Prompt("تو منطقه برفی گل بیشتری بزن", true);
      break;
    // No valid payment kind, so nothing is unlocked and no message is shown.
    default:
      return;
  }
  if (paid) UnlockSelectedItem(itemToUnlockType, itemToUnlockID);
}

// Marks the item as owned and wears it at once, so the player need not select it again. A type or
// index that fits nothing changes no flag, yet the refresh and the save below still run.
void ProfilePicManager_Script::UnlockSelectedItem(int type, int index) {
  GameData& d = D();
  if (type == kFrame && InRange(d.frameUnlocked, index)) {
    d.frameUnlocked[index] = true;
    d.ppFrame = index;
    Prompt("قاب جدید خریده شد", false);
  } else if (type == kSign && InRange(d.signUnlocked, index)) {
    d.signUnlocked[index] = true;
    d.ppCenterSign = index;
    Prompt("نشان جدید خریده شد", false);
  } else if (type == kPattern && InRange(d.patternUnlocked, index)) {
    d.patternUnlocked[index] = true;
    d.patternID = index;
    Prompt("طرح جدید خریده شد", false);
  }
  if (mainMenu.UpdateCurrencyTexts) mainMenu.UpdateCurrencyTexts();
  RedrawMenuPictures();
  Show(purchaseBox, false);
  // Has to follow the flag change above, otherwise the bought item would keep its lock on screen.
  ShowLocks();
  SaveSystem::SaveTheGame();
}

// ---------------------------------------------------------------------------------------------
// Colours, turn and pattern

void ProfilePicManager_Script::ColorA_Button(int id) {
  // Each colour button stores its own slot and leaves painting and recording to ChangeColors,
  // which handles the three slots together.
  selectedColorA = id;
  ChangeColors();
}
void ProfilePicManager_Script::ColorB_Button(int id) {
  selectedColorB = id;
  ChangeColors();
}
void ProfilePicManager_Script::ColorC_Button(int id) {
  selectedColorC = id;
  ChangeColors();
}

// Paints the preview and writes the colours according to the chosen count. A count outside 1 to 3
// leaves both as they are.
void ProfilePicManager_Script::ChangeColors() {
  GameData& d = D();
  ProfilePic_Script* p = PpPreview.get();
  if (selectedColorCount == 1) {
    if (p) p->PaintStripes(1, selectedColorA, selectedColorA, selectedColorA);
    // With one colour the first fills all three recorded slots: choices 4, 7 and 9 are stored as
    // 4, 4, 4. The selections 7 and 9 remain in their fields and return when the count goes up
    // again.
    d.ppColors = {selectedColorA, selectedColorA, selectedColorA};
  } else if (selectedColorCount == 2 || selectedColorCount == 3) {
    if (p) p->PaintStripes(selectedColorCount, selectedColorA, selectedColorB, selectedColorC);
    d.ppColors = {selectedColorA, selectedColorB, selectedColorC};
  }
  RedrawMenuPictures();
}

// Stripes replace a pattern, so choosing a count switches the pattern off in the selection, the
// record and the preview before the stripes are painted.
void ProfilePicManager_Script::ChangeColorCount(int count) {
  selectedColorCount = count;
  D().numberOfColors = count;
  activePattern = 0;
  D().hasPattern = 0;
  if (ProfilePic_Script* p = PpPreview.get()) {
    p->numberOfColors = count;
    p->enabledPattern = 0;
    p->PatternState();
  }
  ChangeColors();
  Sfx("Button2");
}

// Flips between 0 and 1; any value other than 1 becomes 1. Selection, record and preview are kept
// equal.
void ProfilePicManager_Script::VerticalButton() {
  isVertical = isVertical == 1 ? 0 : 1;
  D().verticalPp = isVertical;
  if (ProfilePic_Script* p = PpPreview.get()) {
    p->vertColors = isVertical;
    p->ChangeVerticalState();
  }
  Sfx("Button2");
}

// A pattern excludes vertical stripes, so that state is cleared on the preview before the pattern
// is enabled. ChangeColorCount is the way back to stripes.
void ProfilePicManager_Script::EnablePatterns() {
  activePattern = 1;
  isVertical = 0;
  D().verticalPp = 0;
  D().hasPattern = 1;
  if (ProfilePic_Script* p = PpPreview.get()) {
    p->vertColors = 0;
    p->ChangeVerticalState();
    p->enabledPattern = 1;
    p->PatternState();
  }
}

// Only moves the highlight: the chosen slot gets sprite 1 and the other two get sprite 0. An
// invalid id keeps the present highlight.
void ProfilePicManager_Script::SelectColorSlotButton(int id) {
  Sfx("Button2");
  if (id < 0 || id > 2) return;
  for (int k = 0; k < 3; ++k)
    if (engine::Image* slot = colorSlotButton[k].get())
      slot->sprite = colorSlotSprites[k == id ? 1 : 0];
}

void ProfilePicManager_Script::ColorsButtonSFX(int id) {
  if (id == 0) Sfx("Pop1");
  if (id == 1) Sfx("Click1");
  if (id == 2) Sfx("Button2");
}

// ---------------------------------------------------------------------------------------------
// Confirm

void ProfilePicManager_Script::StringifyProfilePic() {
  // Built from the record and not from the selection fields, so the string describes what is worn.
  // Run it after the last change and before the upload.
  D().profilePicString = BuildProfilePicString(D());
  Log::Info("profile pic String: " + D().profilePicString.value_or(""));
}

// The string must exist before the upload and the save, which both use it. Without a connection
// the upload is replaced by a message, and the picture is still saved locally.
void ProfilePicManager_Script::ConfirmButton() {
  RedrawMenuPictures();
  StringifyProfilePic();
  D().profilePicUpdated = false;
  if (PlayFab_Login_Script* connection = PlayFab_Login_Script::instance)
    connection->UpdateProfilePic(D().profilePicString.value_or(""));
  else
    Prompt("فایل مدیریت کننده موجود نیست", false);
  SaveSystem::SaveTheGame();
  Prompt("پروفایل تغییر کرد", false);
  if (ProfilePic_Script* p = PpPreview.get()) p->SetNativeSize();
}

// Takes the steps of ConfirmButton spread over several frames. The record is fetched anew after
// each wait, and a missing connection is passed over without a message.
engine::Routine ProfilePicManager_Script::ConfirmProfilpic() {
  RedrawMenuPictures();
  StringifyProfilePic();
  co_await engine::NextFrame{};
  D().profilePicUpdated = false;
  co_await engine::NextFrame{};
  // The connection may be gone (a scene started without the start scene): then no upload.
  if (PlayFab_Login_Script* connection = PlayFab_Login_Script::instance)
    connection->UpdateProfilePic(D().profilePicString.value_or(""));
  co_await engine::NextFrame{};
  SaveSystem::SaveTheGame();
  Prompt("پروفایل تغییر کرد", false);
  if (ProfilePic_Script* p = PpPreview.get()) p->SetNativeSize();
}

// Plays a run of pops, each a little higher. The cap of 10 means pitches from 1 up to about 1.45,
// so the 1.5 limit is not reached. Zero or fewer repeats play nothing.
engine::Routine ProfilePicManager_Script::RapidPopupSFX(int repeats, float delay) {
  repeats = std::min(repeats, 10);
  float pitch = 1;
  for (int i = 0; i < repeats; ++i) {
    Sfx("Pop1", pitch);
    co_await engine::WaitForSeconds(delay);
    if (pitch < 1.5f) pitch += 0.05f;
  }
}
