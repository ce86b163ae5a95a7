// The builder of "ShopScene": the persistent objects a first scene needs, the shop's screen
// (data/shop/shop.json) with its handlers, and the designers' values (data/shop/shop_values.json).
#include <algorithm>
#include <functional>
#include <string>

#include "core/AudioManager_Script.h"
#include "core/GameTimer_Script.h"
#include "core/MissionManager_Script.h"
#include "core/SaveSystem.h"
#include "engine/platform/Json.h"
#include "engine/scene/DataValues.h"
#include "engine/runtime/Engine.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiKit.h"
#include "services/ads/AdsConfig.h"
#include "shop/ShopScenes.h"
#include "shop/Shop_Script.h"

using engine::GameObject;
using engine::Handle;
using engine::ui::Screen;

namespace {

// Copies the designers' values into a freshly created script. The default prices are appended, so
// a second call on the same script would list them twice, while the reward lists are overwritten
// in place.
void ReadValues(Shop_Script& shop) {
  namespace data = engine::data;
  const engine::Json doc = data::Load("shop/shop_values.json");
  // Lists of whole numbers; one of the wrong kind keeps the scene from starting.
  auto whole = [](float v) { return static_cast<int>(std::clamp(v, -2e9f, 2e9f)); };
  // `whole` clamps before the cast because converting a float outside int's range is undefined:
  // 3e9 becomes 2000000000. Fractions are cut toward zero, so 2.9 becomes 2.
  for (const float v : data::Floats(doc, "defaultPrices")) shop.defaultPrices.push_back(whole(v));
  for (const char* key : {"rewardTypes", "rewardsAmount"}) {
    auto& target = std::string(key) == "rewardTypes" ? shop.rewardTypes : shop.rewardsAmount;
    const std::vector<float> values = data::Floats(doc, key);
    // Stops at the shorter list: surplus values in the file are ignored, and with too few the
    // remaining slots keep what the script started with.
    for (size_t k = 0; k < target.size() && k < values.size(); ++k) target[k] = whole(values[k]);
  }
  shop.canSave = data::Bool(doc, "canSave", true);
  shop.bypassForTest = data::Bool(doc, "bypassForTest", false);
  // The file gives a zone's name, and the id comes from the shipped advert settings. An empty id
  // only logs a warning; the shop is still built.
  shop.adZoneID_A = ads::AdsConfig::Shipped().ZoneId(data::Str(doc, "adZone", "Shop_A"));
  if (shop.adZoneID_A.empty()) engine::Log::Warning("Shop: no advert zone configured");
}

}  // namespace

// Builds the scene in dependency order: the persistent objects and the save, then the canvas and
// screen, then the script with its values, and last the bindings and handlers that need both
// screen and script. The names in quotes must match the element names in shop.json.
void BuildShopScene() {
  // A first scene of the process brings the objects that live across scenes.
  AudioManager_Script::CreateObject();
  GameTimer_Script::CreateObject();
  MissionManager_Script::CreateTrackerObject();
  // A data folder that never went through the start scene gets the first-run records.
  SaveSystem::LoadTheGame();
  // The flag is raised after ResetAllData2, so that reset cannot clear it, and before SaveTheGame,
  // so the stored records carry it and later visits skip this branch instead of wiping progress.
  if (!SaveSystem::saveData2->stableDataIsSet) {
    SaveSystem::ResetAllData2();
    SaveSystem::saveData2->stableDataIsSet = true;
    SaveSystem::ResetAllData();
    SaveSystem::SaveTheGame();
  }

  GameObject* canvas = engine::ui::MakeCanvas("ShopCanvas", 0);
  const Screen screen = Screen::Load("shop/shop.json", canvas);
  auto* shop = GameObject::Create("Shop")->AddComponent<Shop_Script>();
  ReadValues(*shop);
  // Wraps a handler so that it holds a Handle instead of a raw pointer. If a click arrives after
  // the script is gone, get() gives null and nothing runs. `fn` is copied into the closure because
  // it outlives this call.
  const auto call = [h = Handle<Shop_Script>(shop)](std::function<void(Shop_Script&)> fn) {
    return [h, fn] {
      if (Shop_Script* s = h.get()) fn(*s);
    };
  };

  // Counters.
  screen.Bind(shop->coinCounter, "CoinCounter");
  screen.Bind(shop->gemCounter, "GemCounter");
  screen.Bind(shop->adTokenCounter, "AdTokenCounter");
  screen.Bind(shop->characterTokenCounter, "CharacterTokenCounter");
  // Pairs each counter field with its label so one loop serves both. This must follow the two Bind
  // calls above: with an unbound label no CountUp is made and the field stays unset.
  for (auto [field, label] : {std::pair{&shop->coinCount, &shop->coinCounter},
                              std::pair{&shop->gemCount, &shop->gemCounter}}) {
    if (engine::Label* l = label->get()) {
      auto* count = l->gameObject()->AddComponent<engine::ui::CountUp>();
      count->label = l;
      *field = count;
    }
  }
  screen.Bind(shop->coinIcon, "CoinIcon");
  screen.Bind(shop->coinFX, "CoinFX");
  screen.Bind(shop->numberPopup, "NumberPopup");
  screen.OnClick("BackButton", call([](Shop_Script& s) { s.BackButton(); }));

  // The content and its goods.
  if (auto* view = screen.Get<engine::ScrollView>("ShopScroll")) view->content = screen.Obj("ShopContent");
  screen.Bind(shop->scroll, "ShopContent");
  // The number in an element's name is also the array index and the handler's argument:
  // "CoinPackBuy2" calls BuyCoinButton(2). `i` is captured by value, since the handlers run long
  // after the loop.
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i);
    screen.Bind(shop->consumablesOwned[i], "ConsumableOwned" + n);
    screen.Bind(shop->consumablePrice[i], "ConsumablePrice" + n);
    screen.Bind(shop->consumableBuyButtons[i], "ConsumableBuy" + n);
    screen.OnClick("ConsumableBuy" + n, call([i](Shop_Script& s) { s.BuyConsumableButton(i); }));
    screen.Bind(shop->coinPacksAmnt[i], "CoinPackAmount" + n);
    screen.Bind(shop->coinPacksPrice[i], "CoinPackPrice" + n);
    screen.OnClick("CoinPackBuy" + n, call([i](Shop_Script& s) { s.BuyCoinButton(i); }));
    screen.Bind(shop->gemPacksAmnt[i], "GemPackAmount" + n);
    // The cast works because the gem packs are the first three values of Product: button 1 buys
    // GemPack1, whose id is "gem_pack_1". Reordering that enum would make these buttons buy other
    // goods without a compile error.
    screen.OnClick("GemPackBuy" + n, call([i](Shop_Script& s) {
                     s.BuyStoreButton(static_cast<store::Product>(i));
                   }));
  }
  for (const char* name :
       {"StorePrice0", "StorePrice1", "StorePrice2", "StorePrice3", "StorePrice4"}) {
    Handle<engine::Label> label;
    screen.Bind(label, name);
    // Pushed even when the label was not found, so the later ones keep their places: without
    // "StorePrice1", "StorePrice2" is still at index 2. Prices are matched to labels by this
    // order.
    shop->pricesTexts.push_back(label);
  }
  screen.OnClick("AdTokenPackBuy",
                 call([](Shop_Script& s) { s.BuyStoreButton(store::Product::AdTokenPack); }));
  screen.Bind(shop->adtokenInfoShine, "AdTokenInfoShine");

  // Purchase confirmation.
  screen.Bind(shop->purchaseScreen, "PurchaseScreen");
  screen.Bind(shop->purchaseInfoPaper, "PurchaseInfoPaper");
  screen.Bind(shop->purchasedItem, "PurchasedItem");
  screen.Bind(shop->purchasedAmount, "PurchasedAmount");
  screen.Bind(shop->purchasedItemShine, "PurchasedItemShine");
  screen.OnClick("ClosePurchaseButton", call([](Shop_Script& s) { s.ClosePurchaseScreen(); }));

  // VIP ticket.
  screen.Bind(shop->vipSectionBuyBTN, "VipSectionButton");
  screen.OnClick("VipSectionButton", call([](Shop_Script& s) { s.OpenVIPPurchaseScreen_BTN(); }));
  screen.Bind(shop->vipPurchaseScreen, "VipPurchaseScreen");
  screen.Bind(shop->vipInfoBox, "VipInfoBox");
  screen.Bind(shop->finishedPurchaseScreen, "FinishedPurchaseScreen");
  screen.Bind(shop->ticketGlow, "TicketGlow");
  screen.OnClick("VipBuyButton",
                 call([](Shop_Script& s) { s.BuyStoreButton(store::Product::VipTicket); }));
  screen.OnClick("CloseVipButton", call([](Shop_Script& s) { s.CloseVIPPurchaseScreen(); }));
  screen.Bind(shop->adScreen, "AdScreen");

  // Giveaway: the two hidden buttons are held, not tapped.
  screen.Bind(shop->lockA, "LockA");
  screen.Bind(shop->lockB, "LockB");
  // A hold needs both the press and the release, so the handlers go on the Button itself rather
  // than through OnClick. The check covers a screen without this button, whose handle is empty.
  if (engine::Button* a = shop->lockA.get()) {
    a->onPointerDown = call([](Shop_Script& s) { s.LockA_Down(); });
    a->onPointerUp = call([](Shop_Script& s) { s.LockA_Up(); });
  }
  if (engine::Button* b = shop->lockB.get()) {
    b->onPointerDown = call([](Shop_Script& s) { s.LockB_Down(); });
    b->onPointerUp = call([](Shop_Script& s) { s.LockB_Up(); });
  }
  screen.Bind(shop->unlockingScreen, "UnlockingScreen");
  screen.Bind(shop->enteringField, "EnteringField");
  screen.OnClick("EnterButton", call([](Shop_Script& s) { s.EnterButton(); }));
  screen.Bind(shop->giveawayScreen, "GiveawayScreen");
  // Gift number, array index and the argument of FreeGivaaway are one and the same, so renumbering
  // the buttons in the screen changes which gift each one asks for.
  for (int g = 0; g < 5; ++g) {
    const std::string n = std::to_string(g);
    screen.Bind(shop->currenciesCount[g], "GiftCount" + n);
    screen.OnClick("GiftButton" + n, call([g](Shop_Script& s) { s.FreeGivaaway(g); }));
  }
  screen.OnClick("CloseUnlockingButton", call([](Shop_Script& s) { s.CloseGiveawayScreens(); }));
  screen.OnClick("CloseGiveawayButton", call([](Shop_Script& s) { s.CloseGiveawayScreens(); }));

  // Lucky wheel.
  screen.Bind(shop->luckyWheel, "LuckyWheel");
  // Icon and amount of a sector share index k, so both lists must keep the same sector order.
  for (int k = 0; k < 12; ++k) {
    const std::string n = std::to_string(k);
    screen.Bind(shop->rewardsIcons[k], "SectorIcon" + n);
    screen.Bind(shop->rewardsAmountsText[k], "SectorAmount" + n);
  }
  screen.Bind(shop->luckyWheelTimer, "LuckyWheelTimer");
  // One element fills two fields, its image here and its button on the next line, and carries the
  // click handler as well. Renaming it in the screen means changing all three lines.
  screen.Bind(shop->luckyWheelButtonImage, "OpenLuckyWheelButton");
  screen.Bind(shop->openLuckyWheelBtn, "OpenLuckyWheelButton");
  screen.OnClick("OpenLuckyWheelButton", call([](Shop_Script& s) { s.LuckyWheelButton(); }));
  screen.Bind(shop->adOpenLuckyWheelBtn, "AdOpenLuckyWheelButton");
  screen.OnClick("AdOpenLuckyWheelButton",
                 call([](Shop_Script& s) { s.ShowLuckywheelOptions(); }));
  screen.Bind(shop->luckywheelOptionsMenu, "LuckywheelOptionsMenu");
  screen.Bind(shop->optionsMenuTable, "OptionsMenuTable");
  // The argument tells AdButtonMethod which button was pressed: 0 and 3 come from this options
  // menu, 1 and 2 from "WheelAdButton" and "WheelAdTokenButton" further down. The numbers do not
  // follow screen order, so keep them in step with that method.
  screen.OnClick("OptionAdButton", call([](Shop_Script& s) { s.AdButtonMethod(0); }));
  screen.OnClick("OptionAdTokenButton", call([](Shop_Script& s) { s.AdButtonMethod(3); }));
  screen.OnClick("CloseOptionsButton", call([](Shop_Script& s) { s.CloseLuckywheelOptions(); }));
  screen.Bind(shop->luckyWheelScreen, "LuckyWheelScreen");
  screen.Bind(shop->luckyWheelResultScreen, "LuckyWheelResultScreen");
  screen.Bind(shop->wheelResultPaper, "WheelResultPaper");
  screen.Bind(shop->finalRewardIcon, "FinalRewardIcon");
  screen.Bind(shop->finalRewardAmountText, "FinalRewardAmount");
  screen.OnClick("WheelResultContinue", call([](Shop_Script& s) { s.CheckAdPointsButton(); }));
  screen.Bind(shop->anotherRoundTitle, "AnotherRoundTitle");
  screen.Bind(shop->lineA, "LineA");
  screen.Bind(shop->lineB, "LineB");
  screen.Bind(shop->adButton, "WheelAdButton");
  screen.OnClick("WheelAdButton", call([](Shop_Script& s) { s.AdButtonMethod(1); }));
  screen.Bind(shop->adTokenButton, "WheelAdTokenButton");
  screen.OnClick("WheelAdTokenButton", call([](Shop_Script& s) { s.AdButtonMethod(2); }));
  screen.Bind(shop->closeButton, "WheelCloseButton");
  screen.OnClick("WheelCloseButton", call([](Shop_Script& s) { s.CloseWheelScreen(); }));
  screen.Bind(shop->adRequestWaitingScreen, "AdRequestWaitingScreen");
  // The waiting screen's own close control, for a refusal that leaves it up.
  screen.OnClick("CloseWaitingButton", call([](Shop_Script& s) {
                   // Only hides the screen; this handler tells nothing else about it, so a request
                   // still running is not cancelled here.
                   if (GameObject* g = s.adRequestWaitingScreen.get()) g->SetActive(false);
                 }));
  screen.Bind(shop->luckywheelBypasser, "LuckywheelBypasser");
  screen.OnClick("LuckywheelBypasser", call([](Shop_Script& s) { s.BypassLuckywheelTimer(); }));

  // Developer controls.
  if (GameObject* g = screen.Obj("AddExtraTimeButton")) shop->developingTools.push_back(g);
  screen.OnClick("AddExtraTimeButton", call([](Shop_Script& s) { s.AddExtraTimeForGoalFest(); }));

  // The prompt popup and its keys.
  auto* prompt = canvas->AddComponent<PromptBox>();
  prompt->box = screen.Obj("PromptBox");
  screen.Bind(prompt->message, "PromptMessage");
  // The short English words are lookup keys and must stay exactly as the callers spell them; the
  // Persian text is what the player reads. "Token" and "AdToken" are separate entries with
  // different wording.
  prompt->keys = {{"Coin", "به سکه بیشتری نیاز داری"},       {"Gem", "به الماس بیشتری نیاز داری"},
                  {"Token", "توکن هات به اندازه کافی نرسیده"}, {"Time", "هنوز وقتش نرسیده"},
                  {"AdToken", "توکن کافی نداری"},             {"Watched", "بعدا دوباره امتحان کن"}};
  // Handed over last, when box, message and keys are all filled in.
  shop->promptMessageBox = prompt;
}

// Passes the builder without calling it, so nothing is created here. It has to run before the
// scene is first asked for by this name.
void RegisterShopScenes() { engine::SceneManager::Register(Shop_Script::sceneName, BuildShopScene); }
