#pragma once
// The outfit editor of the character scene: shirts, pants, socks and shoes previewed on the shown
// character, bought with one of ten kinds of requirement, and saved as its custom outfit.
#include <array>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

class ChangeOutfit_Script;
class CharacterScene_Script;

class SkinEditor_Script : public engine::Component {
 public:
  // Scene data.
  bool characterGoalRequired = false;
  std::array<int, 4> goalsReqForOutfit{};  // shirts, pants, socks, shoes
  std::array<int, 4> groupsQuantity{};
  std::vector<int> shirtsIDs, pantsIDs, socksIDs, shoesIDs;
  std::vector<int> shirtsPrices, pantsPrices, socksPrices, shoesPrices;
  std::vector<int> shirtsReqToken, pantsReqToken, socksReqToken, shoesReqToken;
  std::vector<std::string> shirtsInfo, pantsInfo, socksInfo, shoesInfo;
  std::vector<std::string> shirtsSprites, pantsSprites, socksSprites, shoesSprites;
  std::vector<std::string> tokensSprites;  // icon of each requirement kind (0-9)
  std::array<std::string, 2> bgSprites;    // 0 plain, 1 highlighted

  std::vector<engine::Handle<engine::GameObject>> listItems;
  std::vector<engine::Handle<engine::Image>> itemsBGs, itemsIcons;
  std::array<engine::Handle<engine::Image>, 4> groupBtnImage;
  std::vector<engine::Handle<engine::Label>> selectedItemInfo;
  engine::Handle<engine::Label> itemPrice;
  engine::Handle<engine::Image> tokenIcon;
  engine::Handle<engine::GameObject> buyButton, selectButton;
  engine::Handle<engine::GameObject> charactersListTable, itemsTable;
  std::vector<engine::Handle<engine::GameObject>> characterButtons;
  engine::Handle<engine::GameObject> characterInfoPanel, outfitInfoPanel;
  engine::Handle<engine::GameObject> charactersScroll, skinItemsScroll;

  engine::Handle<CharacterScene_Script> managerScript;
  engine::Handle<ChangeOutfit_Script> outfitScript;  // none when the figure has no outfit

  // Kept while the editor runs.
  int outfitGroupID = 0;
  int selectedItemID = 0;
  int selectedPrice = 0;
  int selecetedToken = 0;

  void SkinEditorButton();
  void OutfitGroupButton(int id);
  void OutfitItemButton(int id);
  void BuyButton();
  void ConfirmOutfitItem();
  void DefaultSkinButton();
  void CharactersListButton();

  void ChangeOutfitGroup(int id);
  void UpdateItemsIcons(int group);
  void ShowSelectButton();
  void ResetScrollPosition();

  // The character number the editor works on (the shown figure's).
  int ShownCharacter() const;
  // Whether the requirement of `kind` is met at `price`; the refusal key otherwise.
  static bool RequirementMet(int kind, int price, std::string* refusalKey);
  // The item lists of group g (0 shirts .. 3 shoes); empty for another g.
  const std::vector<int>& IDs(int g) const;
  const std::vector<int>& Prices(int g) const;
  const std::vector<int>& Kinds(int g) const;
  const std::vector<std::string>& Info(int g) const;
  const std::vector<std::string>& Icons(int g) const;
  std::vector<int>* Unlocked(int g) const;  // the record's unlock array of the group

 private:
  void Sfx(const std::string& name);
  void SetInfo(const std::string& text);
  void PlainBackgrounds();
  void WriteGroupIntoOutfit(int partId);
  void PopIn(engine::GameObject* g, float scale = 1);
  int Count(int g) const;  // items of group g that the scene can show
};
