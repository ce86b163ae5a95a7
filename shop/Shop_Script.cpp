/*
 * Runs the shop scene around the records behind D() and S(). Coin and gem purchases are settled at
 * once: the handler checks the balance, changes the records, reports to analytics, repaints labels
 * and saves. Store goods take two steps: BuyStoreButton only asks the store to charge, and the
 * confirmed purchase comes back through the receiver set in Start to OnStorePurchase, which
 * grants, saves and then acknowledges. Update drives the shines, the wheel, the hidden lock and
 * the keyboard shortcuts. The busy() flags hold back leaving and reloading while a spin or grant
 * runs.
 */
#include "shop/Shop_Script.h"
#include "core/Records.h"
#include "core/Sfx.h"

#include <algorithm>

#include "core/AudioManager_Script.h"
#include "core/PlayFab_Login_Script.h"
#include "core/SaveSystem.h"
#include "core/StoreGrants.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "services/analytics/AnalyticsClient.h"
#include "services/backend/Sha256.h"
#include "shop/ShopPrices.h"

using engine::GameObject;
using engine::Handle;
using engine::Log;
using engine::Tween;

namespace {

using records::D;
using records::S;

// Source and Sink only report a gain or a spend; the caller changes the balance itself.
void Source(const std::string& currency, int amount, const std::string& itemId) {
  analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Source, currency,
                                       static_cast<float>(amount), "Purchase", itemId);
}
void Sink(const std::string& currency, int amount, const std::string& itemId) {
  analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Sink, currency,
                                       static_cast<float>(amount), "Purchase", itemId);
}
// The scale is zeroed before the object is activated, so it never flashes at its old size. OutBack
// carries it slightly past `to` before it settles. An empty handle does nothing.
void PaperIn(const Handle<GameObject>& h, float to, float time) {
  if (GameObject* g = h.get()) {
    g->transform().localScale = {0, 0, 0};
    g->SetActive(true);
    Tween::Scale(g, {to, to, to}, time).SetEase(engine::Ease::OutBack);
  }
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

void Shop_Script::Awake() { instance = this; }

void Shop_Script::OnDestroy() {
  // Cleared only while it still points here, so a shop that woke later keeps its registration.
  if (instance == this) instance = nullptr;
  store::Client().SetReceiver(nullptr);
}

// The order matters: the records are loaded before any label or wheel step reads them, and the
// purchase receiver is set last, because a waiting purchase may be granted straight away and needs
// both the loaded records and timeLimit (300 s) for the VIP deadline.
void Shop_Script::Start() {
  timeLimit = 5 * 60;
  SaveSystem::LoadTheGame();
  UpdateCurrencies();
  SetStoreScroll(S().storeScorll);
  // The requested scroll position is used once; clearing it lets the next visit open at the normal
  // place unless someone asks again.
  S().storeScorll = 0;
  canPressButtons = true;
  UpdatePrices();
  UpdateConsumablesAmount();
  UpdatePacksInfo();
  for (const auto& tool : developingTools) engine::Show(tool, S().developerTools);
  SetLuckyWheelRewards();
  PrepareTheWheel();
  InvokeRepeating(
      "UpdateLuckyWheelClock", [this] { UpdateLuckyWheelClock(); }, 0.1f, 1);
  if (auto* img = luckyWheelButtonImage.get())
    img->sprite = luckyWheelBtnSprites[D().luckyWheelOpen ? 0 : 1];
  engine::Show(adOpenLuckyWheelBtn, D().luckyWheelAdPoints > 0);
  engine::Show(luckywheelBypasser, S().developerTools);
  Invoke(
      "ParseShopPrices", [this] { ParseShopPrices(); }, 1);
  // Confirmed purchases reach the open shop; those that waited (confirmed while the shop was
  // closed, or not acknowledged before the game stopped) come now.
  store::Client().SetReceiver([self = Handle<Shop_Script>(this)](const store::PurchaseResult& p) {
    // The callback can outlive the scene, so it holds a handle and looks the shop up on each
    // delivery instead of keeping a raw pointer.
    if (Shop_Script* shop = self.get()) {
      shop->OnStorePurchase(p);
    } else {
      Log::Info("Store: a purchase arrived after the shop closed; it waits for the next visit");
    }
  });
}

void Shop_Script::Update() {
  const float dt = engine::Time::deltaTime;
  // The shines turn forever: a full turn every 10 s (the ad-token shine every 15 s).
  if (GameObject* g = purchasedItemShine.get()) g->transform().RotateZ(-36.0f * dt);
  if (GameObject* g = ticketGlow.get()) g->transform().RotateZ(-36.0f * dt);
  if (GameObject* g = adtokenInfoShine.get()) g->transform().RotateZ(-24.0f * dt);

  WheelRotation();

  // Releasing a button pauses the count without resetting it: 3 s held, a release, then 2 s more
  // still reaches lockHoldTime. The reset after opening means that holding on shows the screen
  // again every 5 s.
  if (lockADown_ && lockBDown_) {
    lockTimer += dt;
    if (lockTimer >= lockHoldTime) {
      lockTimer = 0;
      engine::Show(unlockingScreen, true);
    }
  }

  // A focused text field keeps the letters to itself.
  const engine::InputField* field = enteringField.get();
  // Only keyboard shortcuts follow, so this return and the next one never stop the wheel or the
  // lock timer above.
  if (field && field->isFocused()) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::R)) SceneRestart();
  if (!S().developerTools) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::S)) {
    PrepareTheWheel();
    D().luckyWheelAdPoints = 1;
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::L)) SaveSystem::SaveTheGame();
  // busy() keeps the key from starting a second spin over a running spin or grant.
  if (engine::Input::GetKeyDown(engine::KeyCode::Space) && !busy()) {
    resetTheTimer = 0;
    StartCoroutine(LuckyWheelButtonPressed(), "LuckyWheelButtonPressed");
  }
}

// True means the caller must give up its action; `what` only names that action in the log.
bool Shop_Script::BlockedByBusy(const char* what) const {
  if (!busy()) return false;
  Log::Info(std::string("Shop: ") + what + " waits for the wheel or the grant to finish");
  return true;
}

// ---------------------------------------------------------------------------------------------
// Labels

void Shop_Script::UpdateCurrencies() {
  // Start and end are the same total, so the counters have no distance to run and settle on the
  // current value.
  if (auto* c = coinCount.get()) c->Count(D().totalCoin, D().totalCoin, 0);
  if (auto* c = gemCount.get()) c->Count(D().totalGem, D().totalGem, 0);
  SetText(coinCounter, std::to_string(D().totalCoin));
  SetText(gemCounter, std::to_string(D().totalGem));
  SetText(adTokenCounter, std::to_string(D().adToken));
  SetText(characterTokenCounter, std::to_string(D().totalCharacterToken));
}

// 1 moves the content to -1900 and 2 to -3400; any other value, 0 included, leaves it where the
// scene put it.
void Shop_Script::SetStoreScroll(int pos) {
  GameObject* g = scroll.get();
  if (!g) return;
  if (pos == 1) g->transform().localPosition.x = scrollPosition1;
  if (pos == 2) g->transform().localPosition.x = scrollPosition2;
}

void Shop_Script::UpdatePrices() {
  for (int i = 0; i < 3; ++i) SetText(consumablePrice[i], std::to_string(S().consumablePrice[i]));
}

void Shop_Script::UpdateConsumablesAmount() {
  for (int i = 0; i < 3; ++i) SetText(consumablesOwned[i], std::to_string(D().consumableAmount[i]));
}

void Shop_Script::UpdatePacksInfo() {
  for (int p = 0; p < 3; ++p) {
    SetText(coinPacksAmnt[p], std::to_string(S().coinPackAmount[p]));
    SetText(coinPacksPrice[p], std::to_string(S().coinPackPrice[p]));
    SetText(gemPacksAmnt[p], std::to_string(S().gemPackAmount[p]));
  }
}

std::vector<int> Shop_Script::PricesFrom(const std::string& text,
                                         const std::vector<int>& defaults) {
  return shop_prices::PricesFrom(text, defaults);
}

// A stored list counts as received only when it is longer than 4 characters. Otherwise a new
// request is started and the defaults are shown at once, without waiting for the answer.
void Shop_Script::ParseShopPrices() {
  const std::string prices = D().shopPrices.value_or("");
  std::vector<int> shown;
  if (prices.size() > 4) {
    parsedPrices = PricesFrom(prices, defaultPrices);
    shown = parsedPrices;
    Log::Info("<color=green>Parsed Prices</color>");
  } else {
    if (auto* connection = PlayFab_Login_Script::instance) connection->RetryReceivePrices();
    Log::Info("<color=yellow>Default Prices</color>");
    shown = defaultPrices;
  }
  // Labels without a matching price are blanked: with five labels and three prices, the last two
  // become empty.
  for (size_t i = 0; i < pricesTexts.size(); ++i)
    SetText(pricesTexts[i], i < shown.size() ? std::to_string(shown[i]) : "");
}

// The callers pass true with a short key such as "Coin" or "Gem", and false with the full sentence
// to show.
void Shop_Script::PromptMessagePopup(bool fixedMessage, const std::string& message) {
  if (PromptBox* p = promptMessageBox.get()) p->Show(fixedMessage, message);
}

// Counts from tempCoin to the present total, so the caller must store tempCoin before it changes
// the balance. With 500 coins and a price of 120 this runs Count(500, 380, 120).
void Shop_Script::CoinAnimatedUpdate(int amount) {
  if (auto* c = coinCount.get()) {
    c->Count(tempCoin, D().totalCoin, amount);
  } else {
    SetText(coinCounter, std::to_string(D().totalCoin));
  }
}

// The gem counterpart, with the same condition: tempGem must hold the total from before the
// change.
void Shop_Script::GemAnimatedUpdate(int amount) {
  if (auto* c = gemCount.get()) {
    c->Count(tempGem, D().totalGem, amount);
  } else {
    SetText(gemCounter, std::to_string(D().totalGem));
  }
}

engine::Routine Shop_Script::NumberPoppingUp(int id) {
  GameObject* popup = numberPopup.get();
  engine::Label* owned = id >= 0 && id < 3 ? consumablesOwned[id].get() : nullptr;
  if (!popup || !owned) co_return;
  // A quick second purchase finds the earlier popup's tweens still pending; unless they are
  // killed, its delayed shrink would hide the new popup early.
  Tween::Kill(popup);
  popup->transform().SetPosition(owned->gameObject()->transform().position());
  popup->transform().localScale = {0, 0, 0};
  popup->SetActive(true);
  co_await engine::NextFrame{};
  // The object may have been destroyed during the frame's wait, so the handle is asked again
  // before the raw pointer is used.
  if (!numberPopup.get()) co_return;
  Tween::Scale(popup, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
  Tween::MoveLocalY(popup, popup->transform().localPosition.y + 20, 0.4f)
      .SetEase(engine::Ease::OutBack);
  // The popup takes 0.4 s to grow, stays for 0.1 s, then starts to shrink at 0.5 s.
  Tween::Scale(popup, {0, 0, 0}, 0.05f).SetDelay(0.5f);
}

void Shop_Script::PlayCoinParticleEffect() {
  if (GameObject* fx = coinFX.get()) {
    // Switching off and on restarts an effect that is still playing. Killing the earlier delayed
    // call then stops the previous hide from cutting this run short.
    fx->SetActive(false);
    fx->SetActive(true);
    Tween::Kill(fx);
    Tween::DelayedCall(fx, 1, [h = coinFX] { engine::Show(h, false); });
  }
}

// ---------------------------------------------------------------------------------------------
// Consumables and coin packs

void Shop_Script::BuyConsumableButton(int itemID) {
  // The id indexes arrays of three, so anything outside 0 to 2 is dropped, as are presses while
  // the buttons are disabled.
  if (itemID < 0 || itemID > 2 || !canPressButtons) return;
  const int price = S().consumablePrice[itemID];
  // A balance equal to the price is enough: 50 coins buy an item costing 50 and leave 0.
  if (D().totalCoin < price) {
    PromptMessagePopup(true, "Coin");
    return;
  }
  // Kept from before the deduction, because CoinAnimatedUpdate counts down from tempCoin.
  tempCoin = D().totalCoin;
  tempGem = D().totalGem;
  D().totalCoin -= price;
  Sink("Coin", price, "BuyBooster");
  // Both tables must keep the index order of consumablePrice and consumableAmount, or analytics
  // would name the wrong item.
  static const char* currencies[] = {"Watch", "Multiplier", "Heart"};
  static const char* items[] = {"BuyWatch", "BuyMultiplier", "BuyHeart"};
  Source(currencies[itemID], 1, items[itemID]);
  D().consumableAmount[itemID] += 1;
  if (auto* owned = consumablesOwned[itemID].get()) {
    GameObject* g = owned->gameObject();
    Tween::Scale(g, {0, 0, 0}, 0.0f);
    // The growing tween starts only after 0.1 s; the scale is zero from now on so the label
    // doesn't show at full size in the meantime.
    g->transform().localScale = {0, 0, 0};
    Tween::Scale(g, {1, 1, 1}, 0.4f).SetDelay(0.1f).SetEase(engine::Ease::OutElastic);
  }
  if (GameObject* b = consumableBuyButtons[itemID].get()) {
    b->transform().localScale = {0.5f, 0.5f, 0.5f};
    Tween::Scale(b, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
  }
  CoinAnimatedUpdate(price);
  UpdateConsumablesAmount();
  StartCoroutine(NumberPoppingUp(itemID), "NumberPoppingUp");
  Sfx("Upgrade1");
  if (GameObject* icon = coinIcon.get()) {
    icon->transform().localScale = {0, 0, 0};
    Tween::Scale(icon, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
  }
  PlayCoinParticleEffect();
  // With canSave off, the purchase stays in the in-memory records until some other save writes
  // them.
  if (canSave) SaveSystem::SaveTheGame();
}

// Trades gems for coins. With a price of 20 and an amount of 1000, 50 gems become 30 and the coins
// rise by 1000. The labels jump to the new totals through UpdateCurrencies, since no temp totals
// are stored here for a count-down.
void Shop_Script::BuyCoinButton(int package) {
  if (package < 0 || package > 2 || !canPressButtons) return;
  const int price = S().coinPackPrice[package];
  if (D().totalGem < price) {
    PromptMessagePopup(true, "Gem");
    return;
  }
  D().totalGem -= price;
  Sink("Gem", price, "BuyCoin");
  const int amount = S().coinPackAmount[package];
  D().totalCoin += amount;
  static const char* ids[] = {"CoinPack_A", "CoinPack_B", "CoinPack_C"};
  Source("Coin", amount, ids[package]);
  // The sprite index is the kind of goods: 0 coins, 1 gems, 2 ad tokens.
  if (auto* item = purchasedItem.get()) item->sprite = purchasedItemSprites[0];
  SetText(purchasedAmount, std::to_string(amount));
  engine::Show(purchaseScreen, true);
  PaperIn(purchaseInfoPaper, 1, 0.5f);
  Sfx("Upgrade1");
  SaveSystem::SaveTheGame();
  UpdateCurrencies();
}

void Shop_Script::ClosePurchaseScreen() {
  Sfx("Button1");
  engine::Show(purchaseScreen, false);
}

// ---------------------------------------------------------------------------------------------
// Store goods

std::string Shop_Script::VipRefusal() const {
  // Sales stop timeLimit seconds before the festival ends: with an end at 18:00:00 and 300 s,
  // 17:54:59 is still accepted and 17:55:00 is refused. Time is tested before ownership, so a late
  // holder gets the deadline text.
  const engine::DateTime deadline = D().goalFestivalClock.AddSeconds(-timeLimit);
  if (engine::DeviceClock::Now() >= deadline) return "مهلت خرید تمام شده";
  if (D().goalFestVIPaccess) return "بلیت ویژه این دوره رو داری";
  return {};
}

// Starts a store purchase, one at a time, and grants nothing itself. The result callback only
// releases storeInFlight_ and reports a failure; the goods are given by OnStorePurchase.
void Shop_Script::BuyStoreButton(store::Product product) {
  if (!canPressButtons) return;
  if (storeInFlight_) {
    Log::Info("Store: a purchase is already under way");
    return;
  }
  Sfx("Button1");
  // Refused goods are never charged.
  if (product == store::Product::VipTicket) {
    if (!D().goalFestStarted) {
      PromptMessagePopup(false, "هنوز دور جدید شروع نشده");
      return;
    }
    if (const std::string why = VipRefusal(); !why.empty()) {
      PromptMessagePopup(false, why);
      return;
    }
  }
  // Set before the call, because a callback that ran inside Purchase would clear the flag first
  // and a later set would leave it stuck.
  storeInFlight_ = true;
  store::Client().Purchase(product, [self = Handle<Shop_Script>(this)](
                                        const store::PurchaseResult& r) {
    Shop_Script* shop = self.get();
    // If the shop is gone there is no flag to clear; a new shop starts with its own, set to false.
    if (!shop) return;
    shop->storeInFlight_ = false;
    if (r.outcome == store::Outcome::Failed) {
      Log::Info("Store: purchase failed: " + r.error);
      shop->PromptMessagePopup(false, "درخواست ناموفق");
    } else if (r.outcome == store::Outcome::Cancelled) {
      Log::Info("Store: purchase cancelled");
    }
  });
}

void Shop_Script::OnStorePurchase(const store::PurchaseResult& purchase) {
  // Without a token a purchase could be neither recognised on redelivery nor acknowledged.
  if (purchase.outcome != store::Outcome::Confirmed || purchase.token.empty()) return;
  // Tested before the VIP refusal on purpose: once a ticket is granted, VipRefusal reports it as
  // already held, so a redelivered ticket would otherwise never reach its acknowledgement.
  if (store_grants::Granted(purchase.token)) {
    // Granted in this process or an earlier one; the grant may still wait for a save that
    // failed, so it is saved again before the store hears of it.
    if (!SaveSystem::SaveTheGame().Wait()) {
      Log::Warning(std::string("Store: ") + store::ProductId(purchase.product) +
                   " was granted but could not be saved; it stays pending");
      return;
    }
    Log::Info(std::string("Store: ") + store::ProductId(purchase.product) +
              " was granted before; acknowledged again");
    store::Client().Acknowledge(purchase.token);
    return;
  }
  if (purchase.product == store::Product::VipTicket) {
    if (const std::string why = VipRefusal(); !why.empty()) {
      // VipRefusal returns only a text, so the deadline is compared again to tell the two reasons
      // apart: too late is refused for good, already held is left pending.
      if (engine::DeviceClock::Now() >= D().goalFestivalClock.AddSeconds(-timeLimit)) {
        // Its time ran out while the store answered: it can never be given for this season, so
        // it goes back to the store as not delivered (refunded), and the notice shows once.
        Log::Warning("Store: the VIP ticket was confirmed after its deadline; refused back to "
                     "the store, not delivered");
        store::Client().Refuse(purchase.token);
      } else {
        // Held already: the store keeps it until it can be given.
        Log::Warning("Store: the VIP ticket was confirmed but cannot be granted now");
      }
      PromptMessagePopup(false, why);
      return;
    }
  }
  // The token goes into the same save as the goods.
  store_grants::Note(purchase.token);
  // The grant methods save on their own, which is why the token is noted before them: a save with
  // the goods but no token would allow a second grant after a restart.
  switch (purchase.product) {
    case store::Product::GemPack0:
      BuyGemButton(0);
      break;
    case store::Product::GemPack1:
      BuyGemButton(1);
      break;
    case store::Product::GemPack2:
      BuyGemButton(2);
      break;
    case store::Product::AdTokenPack:
      BuyAdToken(4);
      break;
    case store::Product::VipTicket:
      BuyVIPTicket();
      break;
  }
  // Acknowledged only once the goods and their token are on disk. A save that fails leaves the
  // purchase pending: the store delivers it again at the next visit (where the token, still in
  // the records, is saved again) or at the next start (where, never written, it is granted).
  if (!SaveSystem::SaveTheGame().Wait()) {
    Log::Warning(std::string("Store: ") + store::ProductId(purchase.product) +
                 " could not be saved; the purchase stays pending");
    return;
  }
  store::Client().Acknowledge(purchase.token);
}

// Takes no payment; it adds the gems of a purchase the store has already confirmed.
void Shop_Script::BuyGemButton(int package) {
  if (package < 0 || package > 2) return;
  const int amount = S().gemPackAmount[package];
  D().totalGem += amount;
  static const char* ids[] = {"GemPack_A", "GemPack_B", "GemPack_C"};
  Source("Gem", amount, ids[package]);
  // Cleared before the save so that the written records carry the change.
  D().cloudSaveComplete = false;
  SaveSystem::SaveTheGame();
  if (auto* item = purchasedItem.get()) item->sprite = purchasedItemSprites[1];
  SetText(purchasedAmount, std::to_string(amount));
  engine::Show(purchaseScreen, true);
  PaperIn(purchaseInfoPaper, 1, 0.5f);
  Sfx("Upgrade1");
  UpdateCurrencies();
}

void Shop_Script::BuyAdToken(int packID) {
  // 4 is the only pack id there is, and OnStorePurchase passes exactly that.
  if (packID != 4) return;
  D().adToken += adTokenPackAmount;
  Source("AdToken", adTokenPackAmount, "AdTokenPack_A");
  D().cloudSaveComplete = false;
  SaveSystem::SaveTheGame();
  if (auto* item = purchasedItem.get()) item->sprite = purchasedItemSprites[2];
  // A literal that has to be kept equal to adTokenPackAmount.
  SetText(purchasedAmount, "20");
  engine::Show(purchaseScreen, true);
  PaperIn(purchaseInfoPaper, 1, 0.5f);
  Sfx("Upgrade1");
  UpdateCurrencies();
}

void Shop_Script::BuyVIPTicket() {
  calculateTimeLeft = D().goalFestivalClock.AddSeconds(-timeLimit);
  if (const std::string why = VipRefusal(); !why.empty()) {
    PromptMessagePopup(false, why);
    return;
  }
  // The grant and its save come first; the screens after it are only the show.
  D().cloudSaveComplete = false;
  // From here VipRefusal turns down another ticket for as long as this flag stays set.
  D().goalFestVIPaccess = true;
  D().goalfestVipTicketsBought += 1;
  Source("VipTicket", 1, "VipToken");
  D().goalFestNewGoals += vipGoals;
  // Moving the festival's end moves the sale deadline with it: an end on the 10th at 18:00 becomes
  // the 15th at 18:00, with the deadline at 17:55 that day.
  D().goalFestivalClock = D().goalFestivalClock.AddDays(vipExtraDays);
  SaveSystem::SaveTheGame();
  StartCoroutine(VipGrantScreens(), "VipGrantScreens");
}

// Plays for about 3.7 s (1.5 + 0.2 + 2) and then leaves for the festival scene. vipGranting_ makes
// busy() true throughout, so the player can't leave, reload or close the screen midway.
engine::Routine Shop_Script::VipGrantScreens() {
  vipGranting_ = true;
  engine::Show(adScreen, true);
  co_await engine::WaitForSeconds(1.5f);
  engine::Show(adScreen, false);
  if (GameObject* box = vipInfoBox.get())
    Tween::Scale(box, {0, 0, 0}, 0.2f).SetEase(engine::Ease::InBack);
  // Matches the 0.2 s the info box needs to shrink before the result paper appears.
  co_await engine::WaitForSeconds(0.2f);
  Sfx("Upgrade1");
  engine::Show(vipPurchaseScreen, true);
  PaperIn(finishedPurchaseScreen, 1, 0.4f);
  co_await engine::WaitForSeconds(2);
  // Must be cleared first, or GoToSceneButton would find the shop busy and refuse to leave.
  vipGranting_ = false;
  GoToSceneButton("GoalFestivalScene");
}

void Shop_Script::OpenVIPPurchaseScreen_BTN() {
  if (GameObject* b = vipSectionBuyBTN.get()) {
    b->transform().localScale = {0.8f, 0.8f, 0.8f};
    Tween::Scale(b, {1, 1, 1}, 0.3f).SetEase(engine::Ease::OutElastic);
  }
  // Only the season's start and ownership are tested here; the deadline is tested by
  // BuyStoreButton when the ticket is actually bought.
  if (!D().goalFestStarted) {
    PromptMessagePopup(false, "هنوز دور جدید شروع نشده");
    return;
  }
  if (D().goalFestVIPaccess) {
    PromptMessagePopup(false, "بلیت ویژه این دوره رو داری");
    return;
  }
  engine::Show(vipPurchaseScreen, true);
  // The same screen also shows the finished purchase, so that paper is hidden before the info box
  // grows in.
  engine::Show(finishedPurchaseScreen, false);
  PaperIn(vipInfoBox, 1.3f, 0.4f);
}

void Shop_Script::CloseVIPPurchaseScreen() {
  // VipGrantScreens is using this screen and closes the visit itself.
  if (vipGranting_) return;
  Sfx("Button1");
  engine::Show(vipPurchaseScreen, false);
}

void Shop_Script::AddExtraTimeForGoalFest() {
  // Replaces the festival's end instead of adding to it. At 12:00 the end becomes 12:05, and with
  // a timeLimit of 300 s the VIP deadline is 12:00, so the ticket is refused from that moment.
  D().goalFestivalClock = engine::DeviceClock::Now().AddMinutes(5);
  SaveSystem::SaveTheGame();
}

// ---------------------------------------------------------------------------------------------
// Giveaway

void Shop_Script::LockA_Down() { lockADown_ = true; }
// The four lock handlers only record which buttons are down; Update does the timing.
void Shop_Script::LockA_Up() { lockADown_ = false; }
void Shop_Script::LockB_Down() { lockBDown_ = true; }
void Shop_Script::LockB_Up() { lockBDown_ = false; }

void Shop_Script::EnterButton() {
  engine::InputField* field = enteringField.get();
  if (!field) return;
  // The record holds the code's salted hash only; an empty entry opens nothing.
  const std::string key = D().shopLockKey.value_or("");
  if (!field->text.empty() && backend::MatchesSaltedSha256(key, field->text)) {
    // The field is emptied and loses focus, which also gives the keyboard shortcuts in Update
    // their keys back.
    field->text.clear();
    field->Blur();
    engine::Show(giveawayScreen, true);
    // The label order, coins, gems, character tokens, kick tickets, VIP character tokens, is the
    // same as the gift ids in FreeGivaaway.
    SetText(currenciesCount[0], std::to_string(D().totalCoin));
    SetText(currenciesCount[1], std::to_string(D().totalGem));
    SetText(currenciesCount[2], std::to_string(D().totalCharacterToken));
    SetText(currenciesCount[3], std::to_string(D().plantedKickTicket));
    SetText(currenciesCount[4], std::to_string(D().vipCharacterToken));
    Log::Info("CORRECT KEY!");
  } else {
    field->text = "WRONG!!!";
    Log::Info("WRONG KEY!");
  }
}

void Shop_Script::CloseGiveawayScreens() {
  // Both layers are hidden, so getting back in takes the button hold and the code again.
  engine::Show(giveawayScreen, false);
  engine::Show(unlockingScreen, false);
}

// Each gift changes the records in memory and its own giveaway label; nothing is saved here, so it
// lasts only if a later save follows. An unknown id just repaints the shop's labels.
void Shop_Script::FreeGivaaway(int giftID) {
  switch (giftID) {
    case 0:
      D().totalCoin += 100;
      SetText(currenciesCount[0], std::to_string(D().totalCoin));
      break;
    case 1:
      D().totalGem += 2;
      SetText(currenciesCount[1], std::to_string(D().totalGem));
      break;
    case 2:
      D().totalCharacterToken += 2;
      SetText(currenciesCount[2], std::to_string(D().totalCharacterToken));
      break;
    case 3:
      D().plantedKickTicket += 1;
      SetText(currenciesCount[3], std::to_string(D().plantedKickTicket));
      break;
    case 4:
      D().vipCharacterToken += 1;
      SetText(currenciesCount[4], std::to_string(D().vipCharacterToken));
      break;
    default:
      break;
  }
  UpdateCurrencies();
}

// ---------------------------------------------------------------------------------------------
// Leaving

void Shop_Script::BackButton() { GoToSceneButton("MainMenu_Scene"); }

void Shop_Script::GoToSceneButton(const std::string& sceneName) {
  // Checked before the sound and the save, so a blocked press has no effect beyond the log line.
  if (BlockedByBusy("leaving")) return;
  Sfx("Button1");
  // Saved before the scene is looked up, so the records are written even when the target isn't
  // registered and the shop stays open.
  if (canSave) SaveSystem::SaveTheGame();
  if (!engine::SceneManager::IsRegistered(sceneName)) {
    Log::Warning("Scene \"" + sceneName + "\" is not in this build; the shop stays open");
    return;
  }
  engine::SceneManager::LoadScene(sceneName);
}

engine::Routine Shop_Script::ButtonPressDelay(int delayTime) {
  // While this is false, BuyConsumableButton, BuyCoinButton and BuyStoreButton return without any
  // message.
  canPressButtons = false;
  co_await engine::WaitForSeconds(static_cast<float>(delayTime));
  canPressButtons = true;
}

void Shop_Script::SceneRestart() {
  // Unlike GoToSceneButton this doesn't save first, and the reloaded shop's Start calls
  // LoadTheGame again.
  if (BlockedByBusy("reloading")) return;
  // Here sceneName is the class constant "ShopScene", not a parameter as in GoToSceneButton.
  engine::SceneManager::LoadScene(sceneName);
}
