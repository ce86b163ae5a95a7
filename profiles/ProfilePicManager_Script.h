#pragma once
// The profile-picture editor of the main menu. Every choice shows at once on the preview; a free
// (unlocked) frame, sign or pattern and every colour choice go straight into the save record (in
// memory) and onto the menu's pictures. A locked item opens the purchase box: paid with coins,
// gems or character tokens, or opened by reaching a number of total goals, bear defeats or
// snowy-zone goals. Confirm builds the profile-picture string, uploads it and saves.
#include <array>
#include <string>
#include <vector>

#include "core/MenuSocialLink.h"
#include "core/ProfilePic_Script.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

class ProfilePicManager_Script : public engine::Component, public ProfilePicEditor {
 public:
  // Item types of the purchase box.
  static constexpr int kFrame = 0, kSign = 1, kPattern = 2;

  // ---- Scene values (set by the scene builder) ----
  MenuSocialLink mainMenu;
  engine::Handle<ProfilePic_Script> PpPreview;
  std::vector<int> framesPrice, framesReqToken, signsPrice, signsReqToken, patternsPrice,
      patternsReqToken;
  engine::Handle<engine::GameObject> purchaseBox;
  engine::Handle<engine::Image> selectedItemIcon, reqTokenIcon;
  engine::Handle<engine::Label> reqTokenAmnt;
  std::array<std::string, 6> tokenIcons;  // sprite by price kind
  std::array<engine::Handle<engine::Image>, 3> colorSlotButton;
  std::array<std::string, 2> colorSlotSprites;  // 0 normal, 1 highlighted
  // The editor's screen, and the lock signs on the item buttons by item id.
  engine::Handle<engine::GameObject> editorScreen;
  std::vector<engine::Handle<engine::GameObject>> frameLocks, signLocks, patternLocks;

  // ---- Current selection ----
  int selectedFrame = 0, selectedSign = 0, selectedPattern = 0;
  int selectedColorA = 0, selectedColorB = 0, selectedColorC = 0, selectedColorCount = 1;
  int isVertical = 0, activePattern = 0;

  // ---- Pending purchase ----
  int tokenToPay = 0, priceToPay = 0, itemToUnlockType = 0, itemToUnlockID = 0;

  void Start() override;

  // ---- Handlers ----
  void OpenEditor() override;
  void CloseEditor();
  void FrameButton(int id);
  void SignButton(int id);
  void Pattern_Button(int id);
  void ColorA_Button(int id);
  void ColorB_Button(int id);
  void ColorC_Button(int id);
  void ChangeColorCount(int count);
  void VerticalButton();
  void EnablePatterns();
  void SelectColorSlotButton(int id);
  void ColorsButtonSFX(int id);
  void PurchaseButton();
  void ClosePurchaseBox();
  void ConfirmButton();

  // ---- Operations ----
  void ResetSelections();
  void ShowPurchaseBox(int itemType, int itemID);
  void UnlockSelectedItem(int type, int index);
  void ChangeColors();
  void StringifyProfilePic();
  engine::Routine RapidPopupSFX(int repeats, float delay) override;
  engine::Routine ConfirmProfilpic();
  // Shows the lock sign of every item that is not unlocked.
  void ShowLocks();

 private:
  void ShowOnPreview(engine::Handle<engine::Image>& image, const std::vector<std::string>& sprites,
                     int id);
  void Prompt(const std::string& message, bool error);
  void RedrawMenuPictures();
};
