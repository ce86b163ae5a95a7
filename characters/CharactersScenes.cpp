// Builders of the character scene and the upgrade screen: their values from
// data/characters/*_scene.json, their screens from the element lists beside them.
#include "characters/CharactersScenes.h"

#include <string>
#include <vector>

#include "characters/CharacterScene_Script.h"
#include "characters/SkinEditor_Script.h"
#include "characters/Upgrading_Script.h"
#include "core/AudioManager_Script.h"
#include "core/ChangeOutfit_Script.h"
#include "core/GameTimer_Script.h"
#include "core/MissionManager_Script.h"
#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Log.h"
#include "engine/render/Animator.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiKit.h"

using engine::GameObject;
using engine::Handle;
using engine::Json;
using namespace engine::data;
namespace ui = engine::ui;

namespace {


// Pads to two digits for figure names: 7 gives "07" and 12 gives "12".
std::string Two(int id) {
  return (id < 10 ? "0" : "") + std::to_string(id);
}

// A character as the character scene shows it, in one of its three skins.
engine::Prefab SceneFigure(int id, int skin, engine::Vec2 size) {
  // Nothing is built here: the lambda makes the figure when SpawnCharacter instantiates the
  // prefab. It captures by value because the builder's locals are gone by then.
  return [id, skin, size]() -> GameObject* {
    static const char* skins = "ABC";
    // The skin number picks the letter, so id 3 in skin 1 is named "CharacterB_03". Only 0, 1 and
    // 2 are valid, as the string has three letters.
    return MakeUiCharacterFigure(std::string("Character") + skins[skin] + "_" + Two(id), id, skin,
                                 size);
  };
}

// Binds a numbered row of elements, so "ItemSlot" with n = 6 covers ItemSlot0 to ItemSlot5. One
// handle is pushed per number whatever Bind does, which keeps position k equal to the number in
// the name; the click handlers and the scene scripts index by it.
template <class T>
void BindList(const ui::Screen& s, std::vector<Handle<T>>& out, const std::string& prefix, int n) {
  out.clear();
  for (int k = 0; k < n; ++k) {
    Handle<T> h;
    s.Bind(h, prefix + std::to_string(k));
    out.push_back(h);
  }
}

// Creates the two controllers first, then fills their tables from the values file, then binds
// their handles to the loaded screen and wires the clicks. The bindings write straight into the
// components' fields, so the components have to exist by then.
void BuildCharacterScene() {
  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  MissionManager_Script::CreateTrackerObject();
  const Json v = Load("characters/character_scene.json");

  GameObject* canvas = ui::MakeCanvas("CharacterCanvas");
  const ui::Screen s = ui::Screen::Load("characters/character_screen.json", canvas);

  GameObject* controller = GameObject::Create("CharacterScene");
  auto* c = controller->AddComponent<CharacterScene_Script>();
  auto* e = controller->AddComponent<SkinEditor_Script>();
  // The two scripts need each other: the scene script hands the editor the figure's outfit
  // component, and the editor reaches the scene's prompt box and currency counters.
  c->skinEditor = e;
  e->managerScript = c;

  c->canSave = Bool(v, "canSave", true);
  c->charactersPrice = Ints(v, "charactersPrice");
  c->charactersReqToken = Ints(v, "charactersReqToken");
  c->selectedCharacterTalent = Ints(v, "selectedCharacterTalent");
  c->nameOfCharacters = Strings(v, "nameOfCharacters");
  c->charactersNames = Strings(v, "charactersNames");
  c->talentsDescriptions = Strings(v, "talentsDescriptions");
  c->charactersIconsLocked = Strings(v, "charactersIconsLocked");
  c->charactersIconsUnlocked = Strings(v, "charactersIconsUnlocked");
  c->AskinsIconsSprites = Strings(v, "AskinsIconsSprites");
  c->BskinsIconsSprites = Strings(v, "BskinsIconsSprites");
  c->CskinsIconsSprites = Strings(v, "CskinsIconsSprites");
  c->tokenIconSprites = Strings(v, "tokenIconSprites");
  // Copies at most two names. Further entries are ignored, and a short list leaves the remaining
  // string empty instead of reading past the end.
  auto pair = [&](const char* key, std::array<std::string, 2>& out) {
    const auto list = Strings(v, key);
    for (size_t k = 0; k < 2 && k < list.size(); ++k) out[k] = list[k];
  };
  // In each of these pairs entry 0 is the resting picture and entry 1 the chosen or opened one,
  // which is how the scene script indexes them.
  pair("charBtnBGSprites", c->charBtnBGSprites);
  pair("skinsBGsprites", c->skinsBGsprites);
  pair("characterLockSprites", c->characterLockSprites);

  const int roster = Int(v, "rosterSize", 21);
  const engine::Vec2 figureSize = V2(v, "figureSize", {160, 260});
  // The three lists get the same length, so each character has a prefab for B and C even when that
  // skin is not offered. What the player can reach is decided by the existence flags, not by these
  // lists.
  for (int id = 0; id < roster; ++id) {
    c->charactersA.push_back(SceneFigure(id, 0, figureSize));
    c->charactersB.push_back(SceneFigure(id, 1, figureSize));
    c->charactersC.push_back(SceneFigure(id, 2, figureSize));
  }

  BindList(s, c->charactersIcons, "CharacterIcon", roster);
  BindList(s, c->charBtnsBG, "CharacterButton", roster);
  for (int k = 0; k < 3; ++k) {
    // The same element is bound twice: here as an image, to swap the highlight, and below as an
    // object, to show or hide the whole tab.
    s.Bind(c->skinsBG[k], "SkinButton" + std::to_string(k));
    s.Bind(c->skinsIcons[k], "SkinIcon" + std::to_string(k));
    s.Bind(c->skinButtons[k], "SkinButton" + std::to_string(k));
    // Skin A has no badge, so entry 0 stays unbound; SkinsAvailable touches entries 1 and 2 only.
    if (k > 0) s.Bind(c->skinLock[k], "SkinLock" + std::to_string(k));
    // The handler keeps a handle and not the raw pointer, so a click that arrives after the
    // controller is gone does nothing.
    s.OnClick("SkinButton" + std::to_string(k), [h = Handle(c), k] {
      if (auto* p = h.get()) p->SkinSelectOnly(k);
    });
  }
  s.Bind(c->buyButton, "BuyButton");
  s.Bind(c->selectButton, "SelectButton");
  s.Bind(c->characterLock, "CharacterLock");
  s.Bind(c->tokenIcon, "TokenIcon");
  s.Bind(c->unlockPrice, "UnlockPrice");
  s.Bind(c->coinCounter, "CoinCounter");
  s.Bind(c->gemCounter, "GemCounter");
  s.Bind(c->characterTokenCounter, "CharacterTokenCounter");
  s.Bind(c->talentDescriptionTxt[0], "TalentDescription");
  s.Bind(c->talentDescriptionTxt[1], "TalentDescriptionOutline");
  s.Bind(c->promptMessageBox, "PromptBox");
  s.Bind(c->promptMessage, "PromptMessage");
  s.Bind(c->promptMessageOutline, "PromptMessageOutline");
  s.Bind(c->figureSpot, "FigureSpot");
  // The prompt and the lock start at scale 0 and stay invisible until PromptMessagePopup or
  // CheckCharacterLock grows them.
  if (GameObject* box = c->promptMessageBox.get()) box->transform().localScale = {0, 0, 0};
  if (GameObject* lock = s.Obj("CharacterLock")) lock->transform().localScale = {0, 0, 0};

  Handle<CharacterScene_Script> hc(c);
  Handle<SkinEditor_Script> he(e);
  for (int id = 0; id < roster; ++id) {
    s.OnClick("CharacterButton" + std::to_string(id), [hc, id] {
      if (auto* p = hc.get()) p->CharacterSelect(id);
    });
    // A roster button missing from the screen is skipped here, so the editor's list holds found
    // buttons only.
    if (GameObject* b = s.Obj("CharacterButton" + std::to_string(id))) {
      b->transform().localScale = {0.8f, 0.8f, 0.8f};
      e->characterButtons.push_back(b);
    }
  }
  s.OnClick("BuyButton", [hc] {
    if (auto* p = hc.get()) p->BuyButton();
  });
  s.OnClick("SelectButton", [hc] {
    if (auto* p = hc.get()) p->SwitchCharacterButton();
  });
  s.OnClick("BackButton", [hc] {
    if (auto* p = hc.get()) p->BackButton();
  });
  // Read out now and captured by value, because the parsed file is a local that ends with this
  // builder.
  const int storeSection = Int(v, "storeSection", 0);
  s.OnClick("StoreButton", [hc, storeSection] {
    if (auto* p = hc.get()) p->StoreQuickButton(storeSection);
  });

  // The outfit editor.
  e->characterGoalRequired = Bool(v, "characterGoalRequired", false);
  const auto goals = Ints(v, "goalsReqForOutfit");
  const auto counts = Ints(v, "groupsQuantity");
  // Each entry is optional: a list with two numbers sets groups 0 and 1 and leaves the defaults in
  // 2 and 3.
  for (size_t k = 0; k < 4; ++k) {
    if (k < goals.size()) e->goalsReqForOutfit[k] = goals[k];
    if (k < counts.size()) e->groupsQuantity[k] = counts[k];
  }
  // Fixes the group numbers: 0 shirts, 1 pants, 2 socks, 3 shoes. The pointer arrays below must
  // keep this order, and so must the goal messages in PromptMessagePopup, which ask for
  // goalsReqForOutfit by the same numbers.
  const char* groups[] = {"shirts", "pants", "socks", "shoes"};
  std::vector<int>* ids[] = {&e->shirtsIDs, &e->pantsIDs, &e->socksIDs, &e->shoesIDs};
  std::vector<int>* prices[] = {&e->shirtsPrices, &e->pantsPrices, &e->socksPrices,
                                &e->shoesPrices};
  std::vector<int>* kinds[] = {&e->shirtsReqToken, &e->pantsReqToken, &e->socksReqToken,
                               &e->shoesReqToken};
  std::vector<std::string>* info[] = {&e->shirtsInfo, &e->pantsInfo, &e->socksInfo, &e->shoesInfo};
  std::vector<std::string>* icons[] = {&e->shirtsSprites, &e->pantsSprites, &e->socksSprites,
                                       &e->shoesSprites};
  for (int g = 0; g < 4; ++g) {
    // The group name is the start of its five keys. For g = 1 they are pantsIDs, pantsPrices,
    // pantsReqToken, pantsInfo and pantsSprites, each stored through the pointer at index 1.
    const std::string n = groups[g];
    *ids[g] = Ints(v, (n + "IDs").c_str());
    *prices[g] = Ints(v, (n + "Prices").c_str());
    *kinds[g] = Ints(v, (n + "ReqToken").c_str());
    *info[g] = Strings(v, (n + "Info").c_str());
    *icons[g] = Strings(v, (n + "Sprites").c_str());
  }
  e->tokensSprites = Strings(v, "tokensSprites");
  {
    const auto bg = Strings(v, "bgSprites");
    for (size_t k = 0; k < 2 && k < bg.size(); ++k) e->bgSprites[k] = bg[k];
  }
  // The number of slots on the screen, not of items: the same count drives the slot objects, their
  // backgrounds, their icons and the clicks.
  const int slots = Int(v, "itemSlots", 6);
  std::vector<Handle<GameObject>> slotObjects;
  // ItemSlot elements are bound as objects here and as images below, since BindList takes the kind
  // of handle from the vector it is given.
  BindList(s, slotObjects, "ItemSlot", slots);
  e->listItems = slotObjects;
  BindList(s, e->itemsBGs, "ItemSlot", slots);
  BindList(s, e->itemsIcons, "ItemIcon", slots);
  for (int k = 0; k < slots; ++k)
    s.OnClick("ItemSlot" + std::to_string(k), [he, k] {
      // Passes the slot's position on the screen, not an outfit id.
      if (auto* p = he.get()) p->OutfitItemButton(k);
    });
  for (int k = 0; k < 4; ++k) {
    s.Bind(e->groupBtnImage[k], "GroupButton" + std::to_string(k));
    s.OnClick("GroupButton" + std::to_string(k), [he, k] {
      if (auto* p = he.get()) p->OutfitGroupButton(k);
    });
  }
  // Bind writes through a reference to an existing element, so the vector needs its two entries
  // before they are bound.
  e->selectedItemInfo.resize(2);
  s.Bind(e->selectedItemInfo[0], "ItemInfo");
  s.Bind(e->selectedItemInfo[1], "ItemInfoOutline");
  s.Bind(e->itemPrice, "ItemPrice");
  s.Bind(e->tokenIcon, "ItemTokenIcon");
  s.Bind(e->buyButton, "ItemBuyButton");
  s.Bind(e->selectButton, "ItemSelectButton");
  s.Bind(e->charactersListTable, "CharactersListTable");
  s.Bind(e->itemsTable, "ItemsTable");
  s.Bind(e->characterInfoPanel, "CharacterInfoPanel");
  s.Bind(e->outfitInfoPanel, "OutfitInfoPanel");
  s.Bind(e->charactersScroll, "CharactersScroll");
  s.Bind(e->skinItemsScroll, "SkinItemsScroll");
  s.OnClick("SkinEditorButton", [he] {
    if (auto* p = he.get()) p->SkinEditorButton();
  });
  s.OnClick("ItemBuyButton", [he] {
    if (auto* p = he.get()) p->BuyButton();
  });
  s.OnClick("ItemSelectButton", [he] {
    if (auto* p = he.get()) p->ConfirmOutfitItem();
  });
  s.OnClick("DefaultSkinButton", [he] {
    if (auto* p = he.get()) p->DefaultSkinButton();
  });
  s.OnClick("CharactersListButton", [he] {
    if (auto* p = he.get()) p->CharactersListButton();
  });
}

// Follows the same order as the character scene, with one controller: shared objects, values,
// screen, component, bindings, clicks.
void BuildUpgradeScene() {
  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  MissionManager_Script::CreateTrackerObject();
  const Json v = Load("characters/upgrade_scene.json");

  GameObject* canvas = ui::MakeCanvas("UpgradeCanvas");
  const ui::Screen s = ui::Screen::Load("characters/upgrade_screen.json", canvas);

  GameObject* controller = GameObject::Create("UpgradeScene");
  auto* u = controller->AddComponent<Upgrading_Script>();
  u->canSave = Bool(v, "canSave", true);
  u->powerupIcons = Strings(v, "powerupIcons");
  u->powerupNamesFA = Strings(v, "powerupNamesFA");
  u->powerupDescriptionsFA = Strings(v, "powerupDescriptionsFA");
  u->specialUPG_DescriptionsFA = Strings(v, "specialUPG_DescriptionsFA");
  u->specialUPG_Icons = Strings(v, "specialUPG_Icons");

  s.Bind(u->coinFX, "CoinFX");
  s.Bind(u->coinIcon, "CoinIcon");
  s.Bind(u->promptMessageBox, "PromptBox");
  s.Bind(u->promptMessage, "PromptMessage");
  s.Bind(u->upgradeFX, "UpgradeFX");
  s.Bind(u->coinCounter, "CoinCounter");
  s.Bind(u->gemCounter, "GemCounter");
  s.Bind(u->powerupName[0], "PowerupName");
  s.Bind(u->powerupName[1], "PowerupNameOutline");
  s.Bind(u->powerupDescription[0], "PowerupDescription");
  s.Bind(u->powerupDescription[1], "PowerupDescriptionOutline");
  s.Bind(u->upgradePrice, "UpgradePrice");
  s.Bind(u->powerupCurrentLevel, "PowerupCurrentLevel");
  s.Bind(u->powerupCurrentDuration, "PowerupCurrentDuration");
  s.Bind(u->specialUpgradeDescription, "SpecialUpgradeDescription");
  s.Bind(u->specialUpgradePrice, "SpecialUpgradePrice");
  s.Bind(u->upgradeBTN_Active, "UpgradeButton");
  s.Bind(u->upgradeBTN_Deactive, "UpgradeButtonOff");
  s.Bind(u->selectedPowerupIcon, "SelectedPowerupIcon");
  // Hidden by scale until the first prompt, as in the character scene.
  if (GameObject* box = u->promptMessageBox.get()) box->transform().localScale = {0, 0, 0};

  Handle<Upgrading_Script> h(u);
  // The count comes from the component, so this loop stays below the lines that fill its lists. A
  // count of 4 would wire PowerupButton0 to PowerupButton3.
  for (int k = 0; k < u->PowerupCount(); ++k)
    s.OnClick("PowerupButton" + std::to_string(k), [h, k] {
      if (auto* p = h.get()) p->PowerupSelectButton(k);
    });
  s.OnClick("UpgradeButton", [h] {
    if (auto* p = h.get()) p->UpgradeButton();
  });
  s.OnClick("BackButton", [h] {
    if (auto* p = h.get()) p->BackButton();
  });
  // This value comes from the upgrade screen's own file, so the two screens can send the player to
  // different store sections.
  const int storeSection = Int(v, "storeSection", 0);
  s.OnClick("StoreButton", [h, storeSection] {
    if (auto* p = h.get()) p->StoreQuickButton(storeSection);
  });
}

}  // namespace

// Only ties each name to its builder; a scene is built when it is loaded by that name. This must
// run before such a load, and GoToSceneButton refuses names that are not registered.
void RegisterCharactersScenes() {
  engine::SceneManager::Register(kCharacterSceneName, BuildCharacterScene);
  engine::SceneManager::Register(kUpgradeSceneName, BuildUpgradeScene);
}
