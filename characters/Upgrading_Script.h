#pragma once
// The power-up upgrade screen: each level bought with coins adds a second to the power-up's
// duration in the run; the special upgrade of the selected power-up is shown with its price.
#include <array>
#include <string>
#include <vector>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIElement.h"

class Upgrading_Script : public engine::Component {
 public:
  static inline Upgrading_Script* instance = nullptr;

  // Scene data.
  engine::Handle<engine::GameObject> coinFX;
  engine::Handle<engine::Image> coinIcon;
  bool canSave = true;
  engine::Handle<engine::GameObject> promptMessageBox;
  engine::Handle<engine::Label> promptMessage;
  engine::Handle<engine::GameObject> upgradeFX;
  std::vector<std::string> powerupIcons, powerupNamesFA, powerupDescriptionsFA,
      specialUPG_DescriptionsFA, specialUPG_Icons;
  engine::Handle<engine::Label> coinCounter, gemCounter;
  std::array<engine::Handle<engine::Label>, 2> powerupName, powerupDescription;
  engine::Handle<engine::Label> upgradePrice, powerupCurrentLevel, powerupCurrentDuration,
      specialUpgradeDescription, specialUpgradePrice, powerupNextDuration;
  engine::Handle<engine::GameObject> upgradeBTN_Active, upgradeBTN_Deactive;
  engine::Handle<engine::Image> selectedPowerupIcon, selectedPowerupSpecialUPG;

  // State.
  bool canPressButtons = false;
  int selectedItemID = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void PowerupSelectButton(int itemID);
  void UpgradeButton();
  void BackButton();
  void GoToSceneButton(const std::string& sceneName);
  void StoreQuickButton(int scroll);

  void UpdateSelectedItemInfo(int itemID);
  void UpdateCurrencies();
  void PromptMessagePopup(bool fixedMessage, const std::string& message);

  // The selected power-up's level, highest level and the coin price of its next level (-1 when
  // the price table has no entry for it); levels read from the record are range-checked.
  int Level(int id) const;
  int MaxLevel(int id) const;
  int NextPrice(int id) const;
  int PowerupCount() const { return static_cast<int>(powerupNamesFA.size()); }

  engine::Routine PlayCoinParticleEffect();
  engine::Routine UpgradeParticleEffect();
  engine::Routine ButtonPressDelay(float delayTime);

 private:
  void Sfx(const std::string& name);
};
