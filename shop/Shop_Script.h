#pragma once
// The shop ("ShopScene"): the currency labels, three consumables bought for coins, three coin
// packs bought for gems, the store goods (three gem packs, a pack of 20 ad tokens, the goal
// festival's VIP ticket) bought through the store and granted when it confirms, the hidden
// giveaway screen, the prompt popup, and the lucky wheel with its rewarded adverts
// (Shop_ScriptWheel.cpp).
//
// Records are read through SaveSystem at each use: the scene start reloads them.
#include <array>
#include <string>
#include <vector>

#include "core/PromptBox.h"
#include "engine/loop/Routine.h"
#include "engine/platform/DateTime.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CountUp.h"
#include "engine/ui/UIElement.h"
#include "services/store/StoreClient.h"

class Shop_Script : public engine::Component {
 public:
  static inline Shop_Script* instance = nullptr;
  static constexpr const char* sceneName = "ShopScene";
  static constexpr float scrollPosition1 = -1900, scrollPosition2 = -3400;
  static constexpr float lockHoldTime = 5;  // seconds both hidden buttons must be held, in all
  static constexpr int adTokenPackAmount = 20;
  static constexpr int vipGoals = 20;
  static constexpr int vipExtraDays = 5;

  // ---- Currency labels and their count-downs ----
  engine::Handle<engine::Label> coinCounter, gemCounter, adTokenCounter, characterTokenCounter;
  engine::Handle<engine::ui::CountUp> coinCount, gemCount;

  // ---- Consumables and coin packs ----
  std::array<engine::Handle<engine::Label>, 3> consumablesOwned, consumablePrice;
  std::array<engine::Handle<engine::GameObject>, 3> consumableBuyButtons;
  std::array<engine::Handle<engine::Label>, 3> coinPacksAmnt, coinPacksPrice, gemPacksAmnt;

  // ---- Store goods: price labels in the server's order (gem packs 0-2, ad tokens, VIP) ----
  std::vector<engine::Handle<engine::Label>> pricesTexts;
  std::vector<int> defaultPrices;
  std::vector<int> parsedPrices;
  int tempCoin = 0, tempGem = 0;

  // ---- Purchase confirmation and feedback ----
  engine::Handle<engine::GameObject> purchaseScreen, purchaseInfoPaper, purchasedItemShine;
  engine::Handle<engine::Image> purchasedItem;
  std::array<std::string, 3> purchasedItemSprites{"RewardIconCoin", "RewardIconGem",
                                                  "AdTokenIcon"};
  engine::Handle<engine::Label> purchasedAmount;
  engine::Handle<engine::GameObject> numberPopup, coinFX, coinIcon;

  engine::Handle<PromptBox> promptMessageBox;
  engine::Handle<engine::GameObject> scroll;  // the shop's horizontal content
  bool canSave = true;
  bool canPressButtons = false;

  // ---- Giveaway ----
  engine::Handle<engine::Button> lockA, lockB;
  float lockTimer = 0;
  engine::Handle<engine::GameObject> unlockingScreen, giveawayScreen;
  engine::Handle<engine::InputField> enteringField;
  std::array<engine::Handle<engine::Label>, 5> currenciesCount;

  // ---- VIP ticket ----
  engine::Handle<engine::GameObject> vipPurchaseScreen, vipSectionBuyBTN, vipInfoBox,
      finishedPurchaseScreen, ticketGlow, adScreen, adtokenInfoShine;
  double timeLimit = 0;  // seconds before the festival's end when the VIP ticket stops selling
  engine::DateTime calculateTimeLeft;
  std::vector<engine::Handle<engine::GameObject>> developingTools;

  // ---- Lucky wheel (Shop_ScriptWheel.cpp) ----
  engine::Handle<engine::GameObject> luckyWheel;
  bool rotate = false;
  float rotateSpeed = 0, rotateDecreaseRate = 0;
  int resetTheTimer = 0;
  std::array<int, 12> rewardTypes{}, rewardsAmount{};
  std::array<std::string, 4> rewardsSprites{"RewardIconCoin", "RewardIconGem", "RewardIconToken",
                                            "RewardIconTicket"};
  std::array<engine::Handle<engine::Image>, 12> rewardsIcons;
  std::array<engine::Handle<engine::Label>, 12> rewardsAmountsText;
  int rewardID = 0;
  engine::Handle<engine::Label> luckyWheelTimer;
  engine::Handle<engine::Image> luckyWheelButtonImage;
  std::array<std::string, 2> luckyWheelBtnSprites{"WheelButtonOpen", "WheelButtonClosed"};
  engine::Handle<engine::GameObject> openLuckyWheelBtn, adOpenLuckyWheelBtn, luckywheelOptionsMenu,
      optionsMenuTable, luckyWheelScreen, luckyWheelResultScreen, wheelResultPaper;
  engine::Handle<engine::Image> finalRewardIcon;
  engine::Handle<engine::Label> finalRewardAmountText;
  engine::Handle<engine::GameObject> anotherRoundTitle, lineA, lineB, adButton, adTokenButton,
      closeButton, luckywheelBypasser, adRequestWaitingScreen;
  std::string adZoneID_A;
  std::string responseId;
  int adRequestLocation = 0;
  bool bypassForTest = false;

  // ---- Life ----
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- Controls ----
  void BuyConsumableButton(int itemID);
  void BuyCoinButton(int package);
  void BackButton();
  void GoToSceneButton(const std::string& sceneName);
  void OpenVIPPurchaseScreen_BTN();
  void CloseVIPPurchaseScreen();
  void ClosePurchaseScreen();
  void LockA_Down();
  void LockA_Up();
  void LockB_Down();
  void LockB_Up();
  void EnterButton();
  void CloseGiveawayScreens();
  void FreeGivaaway(int giftID);
  void AddExtraTimeForGoalFest();
  // A store good's buy button: the refusals first, then the store is asked to charge.
  void BuyStoreButton(store::Product product);

  // ---- Grants of confirmed store purchases; each saves at once ----
  void BuyGemButton(int package);
  void BuyAdToken(int packID);
  void BuyVIPTicket();
  // The VIP ticket's refusal text, empty when it may be sold now.
  std::string VipRefusal() const;
  // A confirmed purchase from the store: granted once per token, then acknowledged.
  void OnStorePurchase(const store::PurchaseResult& purchase);

  // ---- Internal ----
  void UpdateCurrencies();
  void SetStoreScroll(int pos);
  void UpdatePrices();
  void UpdateConsumablesAmount();
  void UpdatePacksInfo();
  void ParseShopPrices();
  void PromptMessagePopup(bool fixedMessage, const std::string& message);
  void CoinAnimatedUpdate(int amount);
  void GemAnimatedUpdate(int amount);
  engine::Routine NumberPoppingUp(int id);
  void PlayCoinParticleEffect();
  void SceneRestart();
  // Clears canPressButtons for delayTime seconds.
  engine::Routine ButtonPressDelay(int delayTime);
  // The price shown by label i for the server's list `text` (the default for a bad piece).
  static std::vector<int> PricesFrom(const std::string& text, const std::vector<int>& defaults);

  // ---- Wheel controls and steps (Shop_ScriptWheel.cpp) ----
  void LuckyWheelButton();
  void CheckAdPointsButton();
  void AdButtonMethod(int btnID);
  void ShowLuckywheelOptions();
  void CloseLuckywheelOptions();
  void CloseWheelScreen();
  void BypassLuckywheelTimer();
  void FakeShow();
  void SetLuckyWheelRewards();
  void UpdateLuckyWheelClock();
  // Draws the next spin's start turn, speed and deceleration. While a result shows, the turn waits
  // (ApplyPendingTurn) so the pointer stays on the prize that was paid.
  void PrepareTheWheel(bool turnNow = true);
  void ApplyPendingTurn();
  void WheelRotation();
  void LuckyWheelResult(int method);
  void ReceiveTheReward(int type, int amount);
  engine::Routine LuckyWheelButtonPressed();
  engine::Routine WheelSound();
  engine::Routine CheckAdPoints();
  engine::Routine PostAdtokenOrVideoMethod(int buttonID);
  void Request();
  void Show();
  // The advert was refused or failed: the waiting screen closes and a popup says so.
  void AdvertFailed();
  // The sector under the pointer for a wheel angle (any angle; it is taken into [0, 360)).
  static int SectorForAngle(float degrees);
  static float NormalisedAngle(float degrees);

  // A spin, a grant or a VIP grant is under way: the ways out of the scene wait for it.
  bool busy() const { return spinning_ || granting_ || vipGranting_; }
  bool storePurchaseInFlight() const { return storeInFlight_; }

 private:
  engine::Routine VipGrantScreens();
  bool lockADown_ = false, lockBDown_ = false;
  float pendingTurn_ = 0;  // degrees of a prepared start turn not yet applied
  bool spinning_ = false, granting_ = false, vipGranting_ = false, storeInFlight_ = false;
  bool BlockedByBusy(const char* what) const;
};
