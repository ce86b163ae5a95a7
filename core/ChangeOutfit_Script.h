#pragma once
// The outfit of a character figure: eleven body parts, each showing one entry of its sprite list,
// dressed a moment after the figure appears in the character's custom outfit, the shared team
// outfit or the character's own kit (outfit strings: core/OutfitString.h).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/OutfitString.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Math.h"

namespace outfit {

// The sprite lists of the eleven parts (data/outfits.json); both socks share one list, as do
// both shoes.
struct PartSprites {
  std::vector<std::string> rightArmSprites, leftArmSprites, chestSprites, waistSprites, hipSprites,
      rightThighSprites, leftThighSprites, socksSprites, shoesSprites;
  const std::vector<std::string>& ListOf(int position) const;
  static const PartSprites& Shipped();  // read once from data/outfits.json
  static void Forget();                 // tests that change the data folder read it again
};

}  // namespace outfit

class ChangeOutfit_Script : public engine::Component {
 public:
  int characterID = 0;  // the character number the figure shows (0-49)

  // The part renderers (a sprite renderer or an interface image each), in the table's names.
  engine::Handle<engine::Component> rightArm, chest, leftArm, waist, rightThigh, hip, leftThigh,
      rightSock, leftSock, rightShoe, leftShoe;
  std::vector<std::string> rightArmSprites, leftArmSprites, chestSprites, waistSprites, hipSprites,
      rightThighSprites, leftThighSprites, socksSprites, shoesSprites;
  int rightArmSpriteId = 0, chestSpriteId = 0, leftArmSpriteId = 0, waistSpriteId = 0,
      rightThighSpriteId = 0, hipSpriteId = 0, leftThighSpriteId = 0, rightSockId = 0,
      leftSockId = 0, rightShoeId = 0, leftShoeId = 0;
  outfit::PartIds costumPartsID{};

  void Start() override;
  // Waits 0.01 s, then dresses the figure in its saved outfit.
  engine::Routine CheckSkinStatus();
  void DressSavedOutfit();  // the routine's step without the wait
  // A malformed string dresses the character's own kit; the record is left as it is.
  void SetCostumSkin(const std::optional<std::string>& outfitCode);
  void SetSkinPartsArray();
  void StringifySkinArray();
  void SetDefaultSkin();
  void ChangeShirt(int id);
  void ChangePants(int id);
  void ChangeSocks(int id);
  void ChangeShoes(int id);
  void ChangeRightArm(int id);
  void ChangeLeftArm(int id);
  void ChangeChest(int id);
  void ChangeWaist(int id);
  void ChangeRightThigh(int id);
  void ChangeLeftThigh(int id);
  void ChangeHip(int id);
  void ChangeRightSock(int id);
  void ChangeLeftSock(int id);
  void ChangeRightShoe(int id);
  void ChangeLeftShoe(int id);

  // The sprite name a part shows now (tests and screenshots read it).
  std::string PartSprite(int position) const;
  // Starts the 0.01 s dressing routine (the editor asks for it too).
  void StartCheckSkinStatus();

 private:
  void ShowPart(engine::Handle<engine::Component>& renderer, const std::vector<std::string>& list,
                int& current, int id, const char* what);
};

// Builds the eleven kit parts of character `characterID` under `figure` and adds the outfit
// component. With `ui` the parts are interface images inside a box of `size` canvas units centred
// on the figure; otherwise sprite renderers inside a box of `size` world units with sorting order
// `sortingOrder`. Returns the component; `renderers` (when given) receives the sprite renderers.
ChangeOutfit_Script* AddOutfitFigure(engine::GameObject* figure, int characterID, bool ui,
                                     engine::Vec2 size, engine::Vec2 centre = {0, 0},
                                     int sortingOrder = 0,
                                     std::vector<engine::Component*>* renderers = nullptr);

// A character figure for an interface screen (the menu, the character scene) in skin 0 (A), 1 (B)
// or 2 (C), idling: a head over the eleven kit parts of `characterID` in a box of `size` canvas
// units, with the marks of skins B and C over the kit. Every character but the starting one (0)
// carries the outfit component, which dresses the kit in the saved outfit.
engine::GameObject* MakeUiCharacterFigure(const std::string& name, int characterID, int skin,
                                          engine::Vec2 size);
