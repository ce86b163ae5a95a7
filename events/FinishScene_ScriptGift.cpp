// The results scene's gift chest: the contents roll by chest level and the run's goals, the
// unlock by a rewarded advert or by an ad token, the grant and the refusal prompts.
#include <string>

#include "core/AdvertRequest.h"
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "events/FinishScene_Script.h"
#include "services/ads/AdsClient.h"
#include "services/analytics/AnalyticsClient.h"

using engine::GameObject;
using engine::Handle;
using engine::Log;
using engine::Tween;
using engine::WaitForSeconds;

namespace {

// AdvertFailed writes the first of these texts; PromptMessage picks one of the other two by its
// message key.
constexpr const char* kRequestFailed = "درخواست ناموفق";
constexpr const char* kNotEnoughTokens = "توکن کافی نداری";
constexpr const char* kDailyAdLimit = "محدودیت نمایش روزانه تبلیغ";

// Adding 1 lets `to` itself be drawn: DrawInclusive(2, 4) asks for Range(2, 5), which can give 2,
// 3 or 4.
int DrawInclusive(int from, int to) {
  return engine::Random::Range(from, to + 1);
}

void Source(const char* currency, int amount, const char* itemType, const char* itemId) {
  analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Source, currency,
                                       static_cast<float>(amount), itemType, itemId);
}

}  // namespace

// The values are given by position, so they must stay in the order coins, gems, tokens, tickets
// that ChestContents uses.
ChestContents FinishScene_Script::HeldContents() const {
  return {coinBaseReward, gemBaseReward, characterTokenBaseReward, ticketBaseReward};
}

// ------------------------------------------------------------------------------ the roll

void FinishScene_Script::SelectTheChest() {
  // Level 0 means the score took no threshold. It falls to the default branch, which only logs and
  // leaves the held contents as they were.
  switch (chestToUnlock) {
    case 1:
      OpenChestA();
      break;
    case 2:
      OpenChestB();
      break;
    case 3:
      OpenChestC();
      break;
    case 4:
      OpenChestD();
      break;
    case 5:
      OpenChestE();
      break;
    default:
      Log::Info("No chest to roll (level " + std::to_string(chestToUnlock) + ")");
      break;
  }
}

void FinishScene_Script::OpenChestA() {
  RollChest(1);
}
void FinishScene_Script::OpenChestB() {
  RollChest(2);
}
void FinishScene_Script::OpenChestC() {
  RollChest(3);
}
void FinishScene_Script::OpenChestD() {
  RollChest(4);
}
void FinishScene_Script::OpenChestE() {
  RollChest(5);
}

void FinishScene_Script::RollChest(int level) {
  // Roll works on a copy that starts from the current contents, and the fields are written back
  // only when it succeeds. A level without a table therefore changes no reward and reports
  // nothing. The run's goals are passed in along with the level, so both choose the contents.
  ChestContents held = HeldContents();
  if (!chestTable.Roll(level, gainedGoal, held, DrawInclusive)) {
    Log::Warning("Gift chest " + std::to_string(level) + " has no contents table; nothing rolled");
    return;
  }
  coinBaseReward = held.coins;
  gemBaseReward = held.gems;
  characterTokenBaseReward = held.tokens;
  ticketBaseReward = held.tickets;
  Source("Coin", coinBaseReward, "Ad", "GrindGift");
  // Gems, tokens and tickets are reported only from 1 upwards, so a roll without tickets sends no
  // ticket event.
  if (gemBaseReward >= 1) Source("Gem", gemBaseReward, "Ad", "GrindGift");
  if (characterTokenBaseReward >= 1) Source("ChToken", characterTokenBaseReward, "Ad", "GrindGift");
  if (ticketBaseReward >= 1) Source("Ticket", ticketBaseReward, "Ad", "GrindGift");
}

// ------------------------------------------------------------------------------ unlock

void FinishScene_Script::AdButton() {
  GameData& d = *SaveSystem::saveData;
  StableGameData& s = *SaveSystem::saveData2;
  // With skipableAd set, this button spends an ad token in place of showing an advert, and neither
  // reads nor lowers the advert limit.
  if (s.skipableAd) {
    if (d.adToken <= 0) {
      Log::Info("--- NOT ENOUGH AD TOKENS ---");
      return;
    }
    // The token is taken before ShowChestContent is started, so the deduction is already in the
    // record when that routine calls SaveTheGame.
    d.adToken -= 1;
    analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Sink, "AdToken", 1, "Ad",
                                         "SkipAd");
    Play("Ding1");
    if (engine::Label* l = adTokenCounter.get()) l->SetText(std::to_string(d.adToken));
    StartCoroutine(ShowChestContent(giftSecondMethod ? 1 : 0), "ShowChestContent");
    return;
  }
  // The limit is only tested here. It goes down in the reward callback in Show, so an advert that
  // fails or closes without a reward does not use one up.
  if (s.finishSceneAdLimit <= 0) {
    StartCoroutine(PromptMessage("AdLimit"), "PromptMessage");
    Log::Info("Ad Limit for finish scene reached");
    return;
  }
  Play("Ding1");
  // The overlay goes up before the request and stays until the reward, close or failure callback
  // hides it.
  engine::Show(adScreen, true);
  Request();
}

void FinishScene_Script::AdTokenButton() {
  GameData& d = *SaveSystem::saveData;
  // The balance is tested before the spend, so this path cannot take it below zero. Unlike the
  // skip path in AdButton, a refusal here is shown to the player.
  if (d.adToken <= 0) {
    StartCoroutine(PromptMessage("Token"), "PromptMessage");
    return;
  }
  d.adToken -= 1;
  // The counter follows the spend, so the player never sees a token that is gone.
  if (engine::Label* l = adTokenCounter.get()) l->SetText(std::to_string(d.adToken));
  StartCoroutine(ShowChestContent(giftSecondMethod ? 1 : 0), "ShowChestContent");
}

void FinishScene_Script::RewardScreenCloseButton() {
  engine::Show(rewardScreenBG, false);
}

void FinishScene_Script::RequestErrorCloseButton() {
  engine::Show(requestErrorScreen, false);
}

// The advertising client answers in later frames; by then this scene may have closed or been
// reloaded, so every answer goes through a handle and is dropped when the scene is gone.
namespace {
const adverts::Owner kAdvertOwner{"Results scene advert", "the scene closed"};
}  // namespace

// The members passed here link the two steps: _responseId holds the id of the answered request,
// and Show reads it to present that advert. AdvertFailed is the way out when the request fails.
void FinishScene_Script::Request() {
  adverts::Request<FinishScene_Script>(
      this, kAdvertOwner, adZoneID_A,
      adverts::ShowTheResponse(&FinishScene_Script::_responseId, &FinishScene_Script::Show,
                               &FinishScene_Script::AdvertFailed));
}

void FinishScene_Script::AdvertFailed() {
  engine::Show(adScreen, false);
  for (const Handle<engine::Label>& text : adScreenMessage)
    if (engine::Label* l = text.get()) l->SetText(kRequestFailed);
  engine::Show(requestErrorScreen, true);
}

void FinishScene_Script::Show() {
  // The callbacks run after this method has returned, so they capture the zone name by value. They
  // reach the scene through the reference they are handed, not through a captured `this`.
  const std::string zone = adZoneName.empty() ? std::string("FinishScene") : adZoneName;
  adverts::Show<FinishScene_Script>(
      this, kAdvertOwner, _responseId,
      {[zone](FinishScene_Script&, const ads::AdModel&) { Log::Info("onOpenAd " + zone); },
       [zone](FinishScene_Script& f, const ads::AdModel&) {
         Log::Info("onReward " + zone);
         // The limit is lowered before the routine that grants and saves is started. The method
         // argument must match the presentation in use: 0 rolls now, while 1 pays what the dial
         // page has already rolled and displayed.
         SaveSystem::saveData2->finishSceneAdLimit -= 1;
         engine::Show(f.adScreen, false);
         f.StartCoroutine(f.ShowChestContent(f.giftSecondMethod ? 1 : 0), "ShowChestContent");
       },
       [zone](FinishScene_Script& f, const ads::AdModel&) {
         Log::Info("onCloseAd " + zone);
         engine::Show(f.adScreen, false);
       },
       adverts::LogAndFail("onError ", &FinishScene_Script::AdvertFailed)});
}

// ------------------------------------------------------------------------------ the grant

engine::Routine FinishScene_Script::ShowChestContent(int method) {
  // Only the bar page rolls here. Rolling again for the dial page would pay amounts other than
  // those the player saw. The copy in `grant` then keeps the payment and the display the same
  // across the waits below, even if the fields change.
  if (method == 0) SelectTheChest();
  const ChestContents grant = HeldContents();

  // Paid and saved at once: leaving the scene, or the app closing, during the reward screen's
  // animation must not lose what the advert or the token paid for.
  GameData& d = *SaveSystem::saveData;
  StableGameData& s = *SaveSystem::saveData2;
  // Amounts of zero or less add nothing, so a negative value cannot lower a total. Each amount
  // goes to the total in one record and to the matching ToAdd counter in the other, so a new
  // currency needs both lines.
  d.totalCoin += grant.coins > 0 ? grant.coins : 0;
  d.totalGem += grant.gems > 0 ? grant.gems : 0;
  d.totalCharacterToken += grant.tokens > 0 ? grant.tokens : 0;
  d.plantedKickTicket += grant.tickets > 0 ? grant.tickets : 0;
  s.coinsToAdd += grant.coins > 0 ? grant.coins : 0;
  s.gemsToAdd += grant.gems > 0 ? grant.gems : 0;
  s.characterTokenToAdd += grant.tokens > 0 ? grant.tokens : 0;
  s.ticketToAdd += grant.tickets > 0 ? grant.tickets : 0;
  SaveSystem::SaveTheGame();
  analytics::Client().NewDesignEvent("AD:FinishSceneAD:AdWatched");
  Log::Info("Gift chest paid: coins " + std::to_string(grant.coins) + ", gems " +
            std::to_string(grant.gems) + ", tokens " + std::to_string(grant.tokens) + ", tickets " +
            std::to_string(grant.tickets));

  engine::Show(adScreen, true);
  co_await WaitForSeconds(1.5f);
  engine::Show(adScreen, false);

  const int amounts[4] = {grant.coins, grant.gems, grant.tokens, grant.tickets};
  bool marked[4] = {};
  // The label is set only for amounts above zero, and `marked` remembers which items to show.
  // Coins 50 and tickets 2, for example, mark entries 0 and 3.
  for (int i = 0; i < 4; ++i) {
    if (amounts[i] <= 0) continue;
    marked[i] = true;
    if (engine::Label* l = chestItemsAmounts[i].get()) l->SetText(std::to_string(amounts[i]));
  }
  // All four items are hidden first, so an item from an earlier opening does not stay visible when
  // this grant lacks it.
  for (int i = 0; i < 4; ++i)
    if (GameObject* item = chestItems[i].get()) item->SetActive(false);
  engine::Show(rewardScreenBG, true);
  co_await WaitForSeconds(0.5f);

  bool any = false;
  for (int i = 0; i < 4; ++i) {
    if (!marked[i]) continue;
    // The wait comes before the second and later items only, so absent items leave no gap. With
    // two items, the close button starts to grow 2 seconds after the background appears: 0.5 + 0.5
    // + 1.0.
    if (any) co_await WaitForSeconds(0.5f);
    any = true;
    if (GameObject* item = chestItems[i].get()) {
      item->transform().localScale = {0, 0, 0};
      item->SetActive(true);
      Tween::Scale(item, {1, 1, 1}, 0.5f).SetEase(engine::Ease::OutBack);
    }
  }
  if (any) co_await WaitForSeconds(1.0f);

  if (GameObject* close = rewardScreenCloseBTN.get()) {
    close->transform().localScale = {0, 0, 0};
    close->SetActive(true);
    Tween::Scale(close, {1.8f, 1.8f, 1.8f}, 0.5f).SetEase(engine::Ease::OutBack);
  }
}

// ------------------------------------------------------------------------------ prompt

engine::Routine FinishScene_Script::PromptMessage(std::string message) {
  // An unknown key leaves the previous text in the labels, but the box still pops up. The message
  // is taken by value because a routine can outlive its caller's string.
  const char* text = message == "Token"     ? kNotEnoughTokens
                     : message == "AdLimit" ? kDailyAdLimit
                                            : nullptr;
  if (text)
    for (const Handle<engine::Label>& t : promptMessageText)
      if (engine::Label* l = t.get()) l->SetText(text);
  GameObject* box = promptBox.get();
  if (box) {
    box->transform().localScale = {0, 0, 0};
    box->SetActive(true);
  }
  Play("Error1");
  if (box) Tween::Scale(box, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
  // The wait covers the 0.4 second pop and leaves the text readable for another 1.5 seconds.
  co_await WaitForSeconds(0.4f + 1.5f);
  // The handle is read again because the box may have been destroyed during the wait, which would
  // leave the old pointer dangling.
  if ((box = promptBox.get())) Tween::Scale(box, {0, 0, 0}, 0.4f).SetEase(engine::Ease::InBack);
}
