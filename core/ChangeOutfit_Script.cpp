/*
 * Dresses a character figure from eleven part ids, each an index into that part's sprite list, so
 * one outfit can mix the kits of several characters. AddOutfitFigure builds the renderers in the
 * character's own kit and copies the sprite lists into the component; shortly after Start,
 * DressSavedOutfit chooses the ids and SetSkinPartsArray shows them through ShowPart. Position k
 * has to mean the same body part in costumPartsID, ListOf, kPlaces and the arrays of handle
 * pointers, so a change of order in one must be made in all of them.
 */
#include "core/ChangeOutfit_Script.h"
#include "core/Records.h"

#include <span>

#include "core/SaveSystem.h"
#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/platform/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIElement.h"

using engine::GameObject;
using engine::Log;
using engine::Vec2;

namespace outfit {

namespace {
// An empty optional means the lists have not been read. Being a local static, it is made on first
// use, whatever the start-up order of other statics.
std::optional<PartSprites>& Cache() {
  static std::optional<PartSprites> cache;
  return cache;
}
}  // namespace

const std::vector<std::string>& PartSprites::ListOf(int position) const {
  switch (position) {
    case 0:
      return rightArmSprites;
    case 1:
      return chestSprites;
    case 2:
      return leftArmSprites;
    case 3:
      return waistSprites;
    case 4:
      return rightThighSprites;
    case 5:
      return hipSprites;
    case 6:
      return leftThighSprites;
    case 7:
    case 8:
      return socksSprites;
    // Positions 9 and 10, the two shoes, land here, and so does any number outside 0 to 10:
    // callers keep to the range themselves.
    default:
      return shoesSprites;
  }
}

const PartSprites& PartSprites::Shipped() {
  auto& cache = Cache();
  if (!cache) {
    const engine::Json doc = engine::data::Load("outfits.json");
    // Filled as a local and moved into the cache whole, so an exception during the reads leaves
    // the cache empty and the next call starts again.
    PartSprites p;
    using engine::data::Strings;
    p.rightArmSprites = Strings(doc, "rightArmSprites");
    p.leftArmSprites = Strings(doc, "leftArmSprites");
    p.chestSprites = Strings(doc, "chestSprites");
    p.waistSprites = Strings(doc, "waistSprites");
    p.hipSprites = Strings(doc, "hipSprites");
    p.rightThighSprites = Strings(doc, "rightThighSprites");
    p.leftThighSprites = Strings(doc, "leftThighSprites");
    p.socksSprites = Strings(doc, "socksSprites");
    p.shoesSprites = Strings(doc, "shoesSprites");
    cache = std::move(p);
  }
  return *cache;
}

// References obtained from Shipped end here. Figures already built are not affected, because their
// components hold copies of the lists.
void PartSprites::Forget() {
  Cache().reset();
}

}  // namespace outfit

namespace {

using records::At;

// A part is either a world sprite or an interface image, so both casts are tried; a null or any
// other component is left alone.
void SetSprite(engine::Component* c, const std::string& sprite) {
  if (auto* r = dynamic_cast<engine::SpriteRenderer*>(c)) r->sprite = sprite;
  if (auto* i = dynamic_cast<engine::Image*>(c)) i->sprite = sprite;
}

std::string SpriteOf(const engine::Component* c) {
  if (auto* r = dynamic_cast<const engine::SpriteRenderer*>(c)) return r->sprite;
  if (auto* i = dynamic_cast<const engine::Image*>(c)) return i->sprite;
  return {};
}

}  // namespace

void ChangeOutfit_Script::Start() {
  StartCheckSkinStatus();
}

void ChangeOutfit_Script::StartCheckSkinStatus() {
  // Stopping a run that is still waiting makes a second request restart the wait instead of
  // dressing the figure twice.
  StopCoroutine("CheckSkinStatus");
  StartCoroutine(CheckSkinStatus(), "CheckSkinStatus");
}

engine::Routine ChangeOutfit_Script::CheckSkinStatus() {
  co_await engine::WaitForSeconds(0.01f);
  // The save data and characterID are read only now, so changes made during the wait still count.
  DressSavedOutfit();
}

// The custom outfit goes before the team outfit: with both flags at 1 the character's own string
// is worn and teamSkinString is not read. SaveSystem::saveData is dereferenced unchecked, so it
// must exist by then.
void ChangeOutfit_Script::DressSavedOutfit() {
  const GameData& d = *SaveSystem::saveData;
  const int c = characterID;
  if (At(d.ch_costumskin, c, 0) == 1) {
    SetCostumSkin(At<std::optional<std::string>>(d.ch_skinString, c, std::nullopt));
  } else if (At(d.ch_teamSkin, c, 0) == 1) {
    SetCostumSkin(d.teamSkinString);
  } else {
    // The own kit is the character's number in all eleven places, for example eleven 7s for
    // character 7.
    costumPartsID.fill(c);
    SetSkinPartsArray();
  }
}

void ChangeOutfit_Script::SetCostumSkin(const std::optional<std::string>& outfitCode) {
  if (auto ids = outfit::Parse(outfitCode)) {
    costumPartsID = *ids;
  } else {
    // A null, short or damaged string (an old save, a cloud copy) dresses the own kit.
    Log::Warning("Outfit of character " + std::to_string(characterID) + " not readable (" +
                 (outfitCode ? "\"" + *outfitCode + "\"" : std::string("null")) +
                 "); own kit shown");
    // Only the ids in memory change here, but a later StringifySkinArray would write them over the
    // unreadable string.
    costumPartsID.fill(characterID);
  }
  SetSkinPartsArray();
}

// Hands each id to its part in outfit string order. ShowPart may fall back to another sprite, yet
// costumPartsID keeps the id that was asked for.
void ChangeOutfit_Script::SetSkinPartsArray() {
  const auto& p = costumPartsID;
  ChangeRightArm(p[0]);
  ChangeChest(p[1]);
  ChangeLeftArm(p[2]);
  ChangeWaist(p[3]);
  ChangeRightThigh(p[4]);
  ChangeHip(p[5]);
  ChangeLeftThigh(p[6]);
  ChangeRightSock(p[7]);
  ChangeLeftSock(p[8]);
  ChangeRightShoe(p[9]);
  ChangeLeftShoe(p[10]);
}

// Saves costumPartsID, which the Change methods do not touch: they update only their own current
// id. After ChangeChest(3), costumPartsID[1] must be set to 3 as well for the chest to be in the
// string.
void ChangeOutfit_Script::StringifySkinArray() {
  const std::string s = outfit::Write(costumPartsID);
  GameData& d = *SaveSystem::saveData;
  // A character without a place in the record list stores nothing, though the string is still
  // logged.
  if (characterID >= 0 && characterID < static_cast<int>(d.ch_skinString.size()))
    d.ch_skinString[characterID] = s;
  Log::Info("Costum Skin String: <" + s + ">");
}

// Puts the own kit on the figure and into costumPartsID without touching the save data; the saved
// string and flags stay until someone writes them.
void ChangeOutfit_Script::SetDefaultSkin() {
  costumPartsID.fill(characterID);
  SetSkinPartsArray();
}

void ChangeOutfit_Script::ChangeShirt(int id) {
  ChangeRightArm(id);
  ChangeLeftArm(id);
  ChangeChest(id);
  ChangeWaist(id);
}
void ChangeOutfit_Script::ChangePants(int id) {
  ChangeRightThigh(id);
  ChangeLeftThigh(id);
  ChangeHip(id);
}
void ChangeOutfit_Script::ChangeSocks(int id) {
  ChangeRightSock(id);
  ChangeLeftSock(id);
}
void ChangeOutfit_Script::ChangeShoes(int id) {
  ChangeRightShoe(id);
  ChangeLeftShoe(id);
}

// Shows entry `id` of the list, or a fallback, and reports through `current` the index it settled
// on. For character 12 and id 60, a list of 50 shows entry 12, while a list of 10 shows entry 0.
void ChangeOutfit_Script::ShowPart(engine::Handle<engine::Component>& renderer,
                                   const std::vector<std::string>& list, int& current, int id,
                                   const char* what) {
  const int n = static_cast<int>(list.size());
  int shown = id;
  // The range tests come first, so the list is indexed only with a valid number. An empty name
  // counts as having no sprite.
  if (shown < 0 || shown >= n || list[shown].empty()) {
    // An id this build has no sprite for: the character's own kit, else the first entry.
    shown = characterID >= 0 && characterID < n ? characterID : 0;
    Log::Warning(std::string("Outfit part ") + what + " has no sprite " + std::to_string(id) +
                 "; showing " + std::to_string(shown));
  }
  // Recorded even if the renderer is gone. With an empty list this becomes 0, and the test below
  // keeps entry 0 from being read.
  current = shown;
  if (shown < n)
    if (engine::Component* r = renderer.get()) SetSprite(r, list[shown]);
}

void ChangeOutfit_Script::ChangeRightArm(int id) {
  ShowPart(rightArm, rightArmSprites, rightArmSpriteId, id, "right arm");
}
void ChangeOutfit_Script::ChangeLeftArm(int id) {
  ShowPart(leftArm, leftArmSprites, leftArmSpriteId, id, "left arm");
}
void ChangeOutfit_Script::ChangeChest(int id) {
  ShowPart(chest, chestSprites, chestSpriteId, id, "chest");
}
void ChangeOutfit_Script::ChangeWaist(int id) {
  ShowPart(waist, waistSprites, waistSpriteId, id, "waist");
}
void ChangeOutfit_Script::ChangeRightThigh(int id) {
  ShowPart(rightThigh, rightThighSprites, rightThighSpriteId, id, "right thigh");
}
void ChangeOutfit_Script::ChangeLeftThigh(int id) {
  ShowPart(leftThigh, leftThighSprites, leftThighSpriteId, id, "left thigh");
}
void ChangeOutfit_Script::ChangeHip(int id) {
  ShowPart(hip, hipSprites, hipSpriteId, id, "hip");
}
void ChangeOutfit_Script::ChangeRightSock(int id) {
  ShowPart(rightSock, socksSprites, rightSockId, id, "right sock");
}
void ChangeOutfit_Script::ChangeLeftSock(int id) {
  ShowPart(leftSock, socksSprites, leftSockId, id, "left sock");
}
void ChangeOutfit_Script::ChangeRightShoe(int id) {
  ShowPart(rightShoe, shoesSprites, rightShoeId, id, "right shoe");
}
void ChangeOutfit_Script::ChangeLeftShoe(int id) {
  ShowPart(leftShoe, shoesSprites, leftShoeId, id, "left shoe");
}

std::string ChangeOutfit_Script::PartSprite(int position) const {
  // Same order as the outfit string, so position 1 is the chest and 10 the left shoe.
  const engine::Handle<engine::Component>* parts[outfit::kParts] = {
      &rightArm,  &chest,     &leftArm,  &waist,     &rightThigh, &hip,
      &leftThigh, &rightSock, &leftSock, &rightShoe, &leftShoe};
  if (position < 0 || position >= outfit::kParts) return {};
  // The handle is empty once the renderer is destroyed or if it was never set; the result is then
  // an empty string, as for a bad position.
  const engine::Component* c = parts[position]->get();
  return c ? SpriteOf(c) : std::string{};
}

namespace {

// Where each part sits in the figure's box (fractions of its width and height from the centre)
// and how big it is, in the outfit string's order.
struct PartPlace {
  const char* name;
  float x, y, w, h;
};
// In a box of 100 by 200 the right arm is centred at (-30, 20) and measures 13 by 60. The body
// pieces meet edge to edge: the chest spans 0.25 to -0.01 and the waist -0.01 to -0.07, and the
// thighs end at -0.28 where the socks begin. Moving or resizing one part opens a gap or an overlap
// unless its neighbours follow.
constexpr PartPlace kPlaces[outfit::kParts] = {
    {"RightArm", -0.30f, 0.10f, 0.13f, 0.30f},    {"Chest", 0, 0.12f, 0.42f, 0.26f},
    {"LeftArm", 0.30f, 0.10f, 0.13f, 0.30f},      {"Waist", 0, -0.04f, 0.42f, 0.06f},
    {"RightThigh", -0.11f, -0.21f, 0.19f, 0.14f}, {"Hip", 0, -0.11f, 0.42f, 0.08f},
    {"LeftThigh", 0.11f, -0.21f, 0.19f, 0.14f},   {"RightSock", -0.11f, -0.335f, 0.15f, 0.11f},
    {"LeftSock", 0.11f, -0.335f, 0.15f, 0.11f},   {"RightShoe", -0.12f, -0.43f, 0.21f, 0.06f},
    {"LeftShoe", 0.12f, -0.43f, 0.21f, 0.06f},
};

}  // namespace

namespace {

// The head (interface figures only) and the eleven kit parts of `characterID` under `figure`,
// each part's renderer in the outfit string's order.
std::array<engine::Component*, outfit::kParts> BuildKit(GameObject* figure, int characterID,
                                                          bool ui, Vec2 size, Vec2 centre,
                                                          int sortingOrder) {
  std::array<engine::Component*, outfit::kParts> out{};
  const outfit::PartSprites& s = outfit::PartSprites::Shipped();
  if (ui) {
    // The plain roster box gives way to a head above the kit.
    if (auto* body = figure->GetComponent<engine::Image>()) body->color.a = 0;
    GameObject* head = GameObject::Create("Head", figure);
    head->transform().localPosition = {centre.x, centre.y + 0.39f * size.y, 0};
    auto* img = head->AddComponent<engine::Image>();
    img->sprite = "OutfitFigureHead";
    img->size = {0.3f * size.x, 0.2f * size.y};
    img->raycastTarget = false;
  }
  GameObject* kit = GameObject::Create("Kit", figure);
  // The kit object carries `centre`, so the parts below use offsets from it alone; the head hangs
  // directly on the figure and adds `centre` itself.
  kit->transform().localPosition = {centre.x, centre.y, 0};
  for (int k = 0; k < outfit::kParts; ++k) {
    const PartPlace& p = kPlaces[k];
    GameObject* part = GameObject::Create(p.name, kit);
    part->transform().localPosition = {p.x * size.x, p.y * size.y, 0};
    const Vec2 partSize{p.w * size.x, p.h * size.y};
    // Parts start in the character's own kit. It shows until the saved outfit is dressed, and
    // stays for good on a figure without the outfit component.
    const std::string sprite = At(s.ListOf(k), characterID, std::string{});
    if (ui) {
      auto* img = part->AddComponent<engine::Image>();
      img->size = partSize;
      img->sprite = sprite;
      img->raycastTarget = false;
      out[k] = img;
    } else {
      out[k] = part->AddComponent<engine::SpriteRenderer>(sprite, partSize, sortingOrder);
    }
  }
  return out;
}

// What tells skins B and C from A at a glance, over the kit (which the saved outfit dresses):
// B white hoops across the shirt and a headband, C a gold sash and a gold captain's band.
void AddSkinMarks(GameObject* figure, int skin, Vec2 size) {
  struct Mark {
    const char* name;
    const char* sprite;
    float x, y, w, h;
  };
  // The hoops have exactly the chest's place and size in kPlaces, and the headband lies within the
  // head built by BuildKit (0.29 to 0.49 of the height), so these numbers must follow any change
  // there.
  static constexpr Mark kB[] = {{"SkinHoops", "SkinBHoops", 0, 0.12f, 0.42f, 0.26f},
                                {"SkinHeadband", "SkinBHeadband", 0, 0.435f, 0.31f, 0.05f}};
  // The armband sits at the left arm's x of 0.30 and is a little wider than the arm, 0.14 against
  // 0.13.
  static constexpr Mark kC[] = {{"SkinSash", "SkinCSash", 0, 0.09f, 0.42f, 0.32f},
                                {"SkinArmband", "SkinCArmband", 0.30f, 0.16f, 0.14f, 0.06f}};
  // Skin 0 and any unknown number add no marks.
  if (skin != 1 && skin != 2) return;
  for (const Mark& m : skin == 1 ? std::span<const Mark>(kB) : std::span<const Mark>(kC)) {
    GameObject* g = GameObject::Create(m.name, figure);
    // No centre is added here, so the marks fit only a kit built around the figure's origin, as
    // MakeUiCharacterFigure builds it.
    g->transform().localPosition = {m.x * size.x, m.y * size.y, 0};
    auto* img = g->AddComponent<engine::Image>();
    img->sprite = m.sprite;
    img->size = {m.w * size.x, m.h * size.y};
    img->raycastTarget = false;
  }
}

}  // namespace

ChangeOutfit_Script* AddOutfitFigure(GameObject* figure, int characterID, bool ui, Vec2 size,
                                     Vec2 centre, int sortingOrder,
                                     std::vector<engine::Component*>* renderers) {
  if (!figure) return nullptr;
  auto* o = figure->AddComponent<ChangeOutfit_Script>();
  o->characterID = characterID;
  const outfit::PartSprites& s = outfit::PartSprites::Shipped();
  o->rightArmSprites = s.rightArmSprites;
  o->leftArmSprites = s.leftArmSprites;
  o->chestSprites = s.chestSprites;
  o->waistSprites = s.waistSprites;
  o->hipSprites = s.hipSprites;
  o->rightThighSprites = s.rightThighSprites;
  o->leftThighSprites = s.leftThighSprites;
  o->socksSprites = s.socksSprites;
  o->shoesSprites = s.shoesSprites;
  // Pointers to the component's handles in outfit string order, so that renderer k from BuildKit
  // goes into the field for part k.
  engine::Handle<engine::Component>* fields[outfit::kParts] = {
      &o->rightArm,  &o->chest,     &o->leftArm,  &o->waist,     &o->rightThigh, &o->hip,
      &o->leftThigh, &o->rightSock, &o->leftSock, &o->rightShoe, &o->leftShoe};
  const auto parts = BuildKit(figure, characterID, ui, size, centre, sortingOrder);
  for (int k = 0; k < outfit::kParts; ++k) {
    *fields[k] = parts[k];
    // Appends in the same order and keeps what the vector already held; with `ui` these are
    // images.
    if (renderers) renderers->push_back(parts[k]);
  }
  return o;
}

GameObject* MakeUiCharacterFigure(const std::string& name, int characterID, int skin, Vec2 size) {
  GameObject* g = GameObject::Create(name);
  auto* img = g->AddComponent<engine::Image>();
  // The number is padded to two digits: 7 gives "Character07" and 12 gives "Character12". BuildKit
  // then makes this image transparent, as the head and kit take its place.
  img->sprite = "Character" + std::string(characterID < 10 ? "0" : "") +
                std::to_string(characterID);
  img->size = size;
  img->raycastTarget = false;
  auto* anim = g->AddComponent<engine::Animator>();
  anim->AddState("Idle", 1.0f, true);
  anim->Play("Idle");
  // Code that looks for ChangeOutfit_Script on a figure made here finds none for character 0.
  if (characterID != 0) {
    AddOutfitFigure(g, characterID, true, size);
  } else {
    // The starting character wears its own kit and has no outfit to dress.
    BuildKit(g, 0, true, size, {0, 0}, 0);
  }
  // The marks come after the kit and become its siblings under the figure, since they have to lie
  // over it.
  AddSkinMarks(g, skin, size);
  return g;
}
