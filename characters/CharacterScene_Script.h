#pragma once
// The character scene: browse the roster, see a character in its skins A, B and C with its talent,
// unlock a skin with its price or threshold, and select the shown character and skin for play.
// It owns the prompt box the outfit editor of the same scene uses.
#include <array>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIElement.h"

class ChangeOutfit_Script;
class SkinEditor_Script;

class CharacterScene_Script : public engine::Component {
 public:
  static inline CharacterScene_Script* instance = nullptr;

  // Scene tables, by character id (entry 0 is the starting character).
  std::vector<int> charactersPrice, charactersReqToken, selectedCharacterTalent;
  std::vector<std::string> nameOfCharacters, charactersNames, talentsDescriptions;
  std::vector<engine::Prefab> charactersA, charactersB, charactersC;
  std::vector<engine::Handle<engine::Image>> charactersIcons;
  std::vector<std::string> charactersIconsLocked, charactersIconsUnlocked;
  std::vector<engine::Handle<engine::Image>> charBtnsBG;
  std::array<std::string, 2> charBtnBGSprites;
  std::array<engine::Handle<engine::Image>, 3> skinsBG, skinsIcons;
  std::array<std::string, 2> skinsBGsprites;
  std::vector<std::string> AskinsIconsSprites, BskinsIconsSprites, CskinsIconsSprites;
  std::array<engine::Handle<engine::GameObject>, 3> skinButtons, skinLock;
  engine::Handle<engine::GameObject> buyButton, selectButton;
  engine::Handle<engine::Image> characterLock;
  std::array<std::string, 2> characterLockSprites;  // 0 closed, 1 opened
  engine::Handle<engine::Image> tokenIcon;
  std::vector<std::string> tokenIconSprites;  // by requirement kind
  engine::Handle<engine::Label> unlockPrice, coinCounter, gemCounter, characterTokenCounter;
  std::array<engine::Handle<engine::Label>, 2> talentDescriptionTxt;
  engine::Handle<engine::GameObject> promptMessageBox;
  engine::Handle<engine::Label> promptMessage, promptMessageOutline;
  engine::Handle<engine::GameObject> figureSpot;  // where the shown character stands
  engine::Handle<SkinEditor_Script> skinEditor;
  bool canSave = true;

  // Scene state.
  int characterID = 0;
  int skinID = 0;
  engine::Handle<engine::GameObject> characterInTheScene;
  bool canBuy = false;
  int reqTokenID = 0;
  int reqTokenAmount = 0;
  std::string scoreLeft;
  // Set while a spawn routine runs; buying and selecting wait for the figure.
  bool spawning = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Handlers.
  void CharacterSelect(int id);
  void SkinSelectOnly(int sknID);
  void SkinSelect(int sknID);
  void BuyButton();
  void SwitchCharacterButton();
  void GoToSceneButton(const std::string& sceneName);
  void BackButton();
  void StoreQuickButton(int scroll);

  // Used by the outfit editor.
  void PromptMessagePopup(bool fixedMessage, const std::string& message, bool error);
  void UpdateCurrencies();

  void UnlockTheCharacter(int skinID, int chrID);
  void CheckCharacterLock(int charID);
  void UnlockingRequirements();
  void UpdateLockingCondition();
  void SkinsAvailable(int id);
  bool SkinUnlocked(int charID, int skin) const;
  bool SkinExists(int charID, int skin) const;
  int RosterSize() const;

  // The character number the shown figure was made for (-1 while none is shown).
  int shownFigureCharacter = -1;

 private:
  engine::Routine SpawnCharacter(int chrID);
  engine::Coroutine spawnRoutine_;
  void Sfx(const std::string& name);
  void Persist();  // saves when canSave is on
};
