// The goal-festival track's claims: the normal and VIP slots, the options table (a rewarded
// advert or an ad token for a VIP slot without the season's ticket), the prompt pop-up, the coin
// and gem count-ups, the stars flying to the final-prize bar and the final prize itself.
#include <algorithm>
#include <string>

#include "core/AdvertRequest.h"
#include "core/AudioManager_Script.h"
#include "core/Records.h"
#include "core/Sfx.h"
#include "core/GoalFestRewards.h"
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Tween.h"
#include "goalfestival/GoalFestival_Script.h"
#include "services/ads/AdsClient.h"
#include "services/analytics/AnalyticsClient.h"

using engine::GameObject;
using engine::Log;
using engine::Tween;

namespace {

using records::D;
using records::S;

using records::At;
// An index outside the vector is dropped without a write, so a record with fewer slots keeps its
// size. The size is cast to int so that both sides compare as signed numbers.
void SetAt(std::vector<bool>& v, int i, bool value) {
  if (i >= 0 && i < static_cast<int>(v.size())) v[i] = value;
}
// Guards the per-slot arrays such as normalRewardButtons and vipRewardIcons, which are indexed
// right after this test with no bounds check of their own.
bool ValidStep(int i) { return i >= 0 && i < GoalFestival_Script::kSteps; }

// A VIP slot that may still be claimed.
bool VipClaimable(int i) {
  // Asked at several stages of one claim: on the press, when the advert pays, and after the wait
  // in VipRewardAlternateMethod. Each stage leaves time for the slot to be taken by another route.
  const GameData& d = D();
  return At(d.goalFestVipRewardUnlocked, i, false) && !At(d.goalFestVipRewardReceived, i, false);
}

void SendChestEvent(const char* currency, int amount, const char* itemId) {
  analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Source, currency,
                                       static_cast<float>(amount), "GoalfestReward", itemId);
}

}  // namespace

// ------------------------------------------------------------------------------ slots

void GoalFestival_Script::ShowSlotReward(int kind, int amount) {
  // The icon and amount are filled in before the pop-up opens, because PromptMessagePopup with
  // "RewardInfo" shows these two as they stand. Stars open no pop-up; ReceiveReward sends a star
  // flying from the slot's icon instead.
  if (engine::Image* icon = promptRewardIcon.get()) icon->sprite = IconOf(kind);
  engine::SetText(promptRewardAmount, std::to_string(amount));
  if (kind != goalfest::kStars) PromptMessagePopup(false, "RewardInfo");
}

void GoalFestival_Script::NormalRewardButton(int rewardID) {
  if (!ValidStep(rewardID)) return;
  GameData& d = D();
  if (!At(d.goalFestNormalRewardUnlocked, rewardID, false)) {
    PromptMessagePopup(false, "هنوز باز نشده");
    return;
  }
  if (At(d.goalFestNormalRewardReceived, rewardID, false)) {
    PromptMessagePopup(false, "دریافت شده");
    return;
  }
  const int kind = At(S().goalFestNormalRewardID, rewardID, -1);
  const int amount = At(d.goalFestNormalRewardAmount, rewardID, 0);
  ShowSlotReward(kind, amount);
  // The slot is marked received before it is paid because ReceiveReward ends with the save: the
  // flag and the payment then go into the same save, and a second press stops at the received test
  // above.
  SetAt(d.goalFestNormalRewardReceived, rewardID, true);
  ReceiveReward(kind, amount, rewardID, false);
  PopSlot(normalRewardButtons[rewardID], 0);
}

void GoalFestival_Script::VIPRewardButton(int rewardID) {
  if (!ValidStep(rewardID)) return;
  // The choice is stored before the tests because the options table's buttons, AdTokenButton and
  // AdButton, carry no slot number of their own and read selectedVipRewardID.
  selectedVipRewardID = rewardID;
  // Slots listed in starButtonsID are kept for holders of the ticket: without it they end at a
  // message, while other open slots lead to the options table.
  vipStarButtonSelected =
      std::find(starButtonsID.begin(), starButtonsID.end(), rewardID) != starButtonsID.end();
  GameData& d = D();
  if (!At(d.goalFestVipRewardUnlocked, rewardID, false)) {
    PromptMessagePopup(false, "هنوز باز نشده");
    return;
  }
  if (At(d.goalFestVipRewardReceived, rewardID, false)) {
    PromptMessagePopup(false, "دریافت شده");
    return;
  }
  // With the ticket the slot pays at once. Without it, payment goes through the options table and
  // VipRewardAlternateMethod, which repeats the same steps in the same order after a short wait.
  if (d.goalFestVIPaccess) {
    const int kind = At(S().goalFestVipRewardID, rewardID, -1);
    const int amount = At(d.goalFestVipRewardAmount, rewardID, 0);
    ShowSlotReward(kind, amount);
    SetAt(d.goalFestVipRewardReceived, rewardID, true);
    ReceiveReward(kind, amount, rewardID, true);
    PopSlot(vipRewardButtons[rewardID], 0);
  } else if (!vipStarButtonSelected) {
    OpenOptionsTable();
  } else {
    PromptMessagePopup(false, "فقط با بلیت ویژه");
  }
}

void GoalFestival_Script::OpenOptionsTable() {
  Sfx("DoublePop");
  engine::Show(optionsScreen, true);
  if (GameObject* table = optionsTable.get()) {
    // Starting from zero scale makes the table pop open again on a later visit, when it would
    // otherwise still be at full size.
    table->transform().localScale = {0, 0, 0};
    Tween::Scale(table, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutBack);
  }
}

void GoalFestival_Script::AdTokenButton() {
  GameData& d = D();
  if (d.adToken <= 0) {
    Sfx("Error1");
    PromptMessagePopup(false, "توکن کافی نداری");
    return;
  }
  // A token is spent only on a slot that is still open, and once.
  if (!VipClaimable(selectedVipRewardID) || claimRunning_) {
    Log::Info("Goal festival VIP slot already claimed or being claimed");
    return;
  }
  Sfx("Click1");
  // The token leaves the record and the display at once, while the reward follows after the
  // one-second wait in VipRewardAlternateMethod. The save comes with that payment, in
  // ReceiveReward.
  d.adToken -= 1;
  UpdateCurrencies();
  StartCoroutine(VipRewardAlternateMethod(selectedVipRewardID), "VipRewardAlternateMethod");
}

void GoalFestival_Script::AdButton() {
  // The limit is tested here but lowered in Show's reward callback, so a request that fails or an
  // advert closed without a reward does not use it up.
  if (S().goalFestAdLimit <= 0) {
    Sfx("Error1");
    PromptMessagePopup(false, "محدودیت نمایش روزانه تبلیغ");
    Log::Info("Ad Limit for goal fest event reached");
    return;
  }
  if (!VipClaimable(selectedVipRewardID) || claimRunning_) {
    Log::Info("Goal festival VIP slot already claimed or being claimed");
    return;
  }
  Sfx("Click1");
  // The waiting screen goes up before the request and is taken down by AdvertFailed or by the
  // reward and close callbacks in Show. A new way for an advert to end must lift it too.
  engine::Show(adRequestWaitingScreen, true);
  Request();
}

namespace {
const adverts::Owner kAdvertOwner{"Goal festival advert", "the goal festival scene is gone"};
}  // namespace

void GoalFestival_Script::Request() {
  adverts::Request<GoalFestival_Script>(
      this, kAdvertOwner, adZoneId,
      adverts::ShowTheResponse(&GoalFestival_Script::responseId, &GoalFestival_Script::Show,
                               &GoalFestival_Script::AdvertFailed));
}

void GoalFestival_Script::AdvertFailed() {
  engine::Show(adRequestWaitingScreen, false);
  PromptMessagePopup(false, "درخواست ناموفق");
}

void GoalFestival_Script::Show() {
  // The zone's id is configuration and stays out of the log: the lines name the screen.
  adverts::Show<GoalFestival_Script>(
      this, kAdvertOwner, responseId,
      {[](GoalFestival_Script&, const ads::AdModel&) { Log::Info("onOpenAd GoalFestival"); },
       [](GoalFestival_Script& s, const ads::AdModel&) {
         Log::Info("onReward GoalFestival");
         // The limit counts rewarded views, so it drops before the slot is looked at. The slot is
         // then tested again, because its state may have changed while the advert was loading and
         // playing.
         S().goalFestAdLimit -= 1;
         if (VipClaimable(s.selectedVipRewardID) && !s.claimRunning_)
           s.StartCoroutine(s.VipRewardAlternateMethod(s.selectedVipRewardID),
                            "VipRewardAlternateMethod");
         else
           Log::Info("Advert reward finds the VIP slot already claimed");
         engine::Show(s.adRequestWaitingScreen, false);
       },
       [](GoalFestival_Script& s, const ads::AdModel&) {
         Log::Info("onCloseAd GoalFestival");
         // Closing without a reward must lift the waiting screen as well, since the reward
         // callback does not run in that case.
         engine::Show(s.adRequestWaitingScreen, false);
       },
       adverts::LogAndFail("onError ", &GoalFestival_Script::AdvertFailed)});
}

engine::Routine GoalFestival_Script::VipRewardAlternateMethod(int rewardID) {
  // While this flag is up, AdTokenButton, AdButton and the advert's reward callback start no
  // second claim. The slot arrives as a parameter, so a later change of selectedVipRewardID does
  // not redirect the payment.
  claimRunning_ = true;
  engine::Show(adRequestWaitingScreen, true);
  co_await engine::WaitForSeconds(1);
  engine::Show(optionsScreen, false);
  engine::Show(adRequestWaitingScreen, false);
  // Lowered before the test below, because the co_return there would otherwise leave it up and
  // block later token and advert claims. No co_await follows, so the test, the received flag and
  // the payment run in one go.
  claimRunning_ = false;
  if (!ValidStep(rewardID) || !VipClaimable(rewardID)) co_return;
  GameData& d = D();
  const int kind = At(S().goalFestVipRewardID, rewardID, -1);
  const int amount = At(d.goalFestVipRewardAmount, rewardID, 0);
  ShowSlotReward(kind, amount);
  SetAt(d.goalFestVipRewardReceived, rewardID, true);
  ReceiveReward(kind, amount, rewardID, true);
  PopSlot(vipRewardButtons[rewardID], 0);
}

// ------------------------------------------------------------------------------ paying

void GoalFestival_Script::ReceiveReward(int rewardType, int rewardAmount, int spawnPointID,
                                        bool vip) {
  // The record changes at once and the screen catches up later through coroutines, so the saved
  // totals never depend on an animation finishing.
  GameData& d = D();
  switch (rewardType) {
    case goalfest::kCoins:
      // The old total is kept as the starting number for CoinAnimatedUpdate, so it must be read
      // before the reward is added.
      tempCoin = d.totalCoin;
      d.totalCoin += rewardAmount;
      StartCoroutine(CoinAnimatedUpdate(rewardAmount), "CoinAnimatedUpdate");
      StartCoroutine(PlayCoinParticleEffect(), "PlayCoinParticleEffect");
      goalfest::SendRewardEvent(rewardType, rewardAmount);
      break;
    case goalfest::kGems:
      tempGem = d.totalGem;
      d.totalGem += rewardAmount;
      StartCoroutine(GemAnimatedUpdate(rewardAmount), "GemAnimatedUpdate");
      StartCoroutine(PlayGemParticleEffect(), "PlayGemParticleEffect");
      goalfest::SendRewardEvent(rewardType, rewardAmount);
      break;
    case goalfest::kStars: {
      d.goalFestFinalPrizeScore += rewardAmount;
      const int need = S().goalFestFinalPrizeReqScore;
      // The score stops at the required number: with 100 needed, 95 plus a reward of 10 gives 105,
      // which is stored as 100 and sets finalPrizeQualified. ShowFinalPrizeScreen reads that flag
      // once the star has landed.
      if (d.goalFestFinalPrizeScore >= need) {
        d.finalPrizeQualified = true;
        d.goalFestFinalPrizeScore = need;
      }
      const auto& icons = vip ? vipRewardIcons : normalRewardIcons;
      if (ValidStep(spawnPointID))
        if (engine::Image* icon = icons[spawnPointID].get()) SpawnObject(icon->gameObject());
      break;
    }
    default:
      // Other kinds are paid by PayKind, and the event is sent only when it reports a payment, so
      // analytics does not count a reward that gave nothing.
      if (goalfest::PayKind(d, rewardType, rewardAmount))
        goalfest::SendRewardEvent(rewardType, rewardAmount);
      else
        Log::Warning("Goal festival reward kind " + std::to_string(rewardType) + " pays nothing");
      break;
  }
  // Saving after the switch puts the payment and the caller's received flag into one save,
  // whichever case ran.
  if (canSave) SaveSystem::SaveTheGame();
}

void GoalFestival_Script::UpdateCurrencies() {
  const GameData& d = D();
  engine::SetText(coinText, std::to_string(d.totalCoin));
  engine::SetText(gemText, std::to_string(d.totalGem));
  engine::SetText(adTokenText, std::to_string(d.adToken));
}

// Counts the display one step a frame toward the record's total.
// The total is read from the current record each frame (a reset replaces the record).
static engine::Routine CountUp(engine::Handle<engine::Label> text, int& shown,
                               int GameData::*field, int amount) {
  // With nothing to add there is no count to play, so the present total is written and the
  // coroutine ends before its first frame.
  if (amount <= 0) {
    engine::SetText(text, std::to_string(D().*field));
    co_return;
  }
  // The step keeps a count between about 100 and 199 frames for large rewards: 250 gives a step of
  // 2 and 125 steps. Below 100 the step is 1, so 30 coins take 30 steps.
  const int step = amount < 100 ? 1 : amount / 100;
  while (true) {
    const int total = D().*field;
    // Both directions are handled because the total may change during the count; if it falls below
    // the number shown, the display counts back down to it.
    if (shown < total) {
      shown += step;
      if (shown >= total) break;
    } else if (shown > total) {
      shown -= step;
      if (shown <= total) break;
    } else {
      break;
    }
    engine::SetText(text, std::to_string(shown));
    co_await engine::NextFrame{};
  }
  // A step can pass the total: a reward of 350 has a step of 3, and 117 steps make 351. The loop
  // stops there and the exact total is written here.
  shown = D().*field;
  engine::SetText(text, std::to_string(shown));
}

engine::Routine GoalFestival_Script::CoinAnimatedUpdate(int amount) {
  // Not a coroutine itself, it hands back the one made by CountUp. That one holds a reference to
  // tempCoin across frames, so the script must outlive it.
  return CountUp(coinText, tempCoin, &GameData::totalCoin, amount);
}

engine::Routine GoalFestival_Script::GemAnimatedUpdate(int amount) {
  return CountUp(gemText, tempGem, &GameData::totalGem, amount);
}

engine::Routine GoalFestival_Script::PlayCoinParticleEffect() {
  if (GameObject* icon = coinIcon.get()) icon->transform().localScale = {0, 0, 0};
  engine::Show(uiFX[0], false);
  // The frame between hiding and showing lets the effect start afresh when it was already on. The
  // icon's handle is read again afterwards, since the icon may have gone in the meantime.
  co_await engine::NextFrame{};
  if (GameObject* icon = coinIcon.get())
    Tween::Scale(icon, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
  engine::Show(uiFX[0], true);
}

engine::Routine GoalFestival_Script::PlayGemParticleEffect() {
  if (GameObject* icon = gemIcon.get()) icon->transform().localScale = {0, 0, 0};
  engine::Show(uiFX[1], false);
  co_await engine::NextFrame{};
  if (GameObject* icon = gemIcon.get())
    Tween::Scale(icon, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
  engine::Show(uiFX[1], true);
}

// ------------------------------------------------------------------------------ stars

void GoalFestival_Script::SpawnObject(GameObject* parent) {
  Sfx("Token1");
  GameObject* spawn = starSpawnPoint.get();
  // The shared spawn point is moved onto the claimed slot's icon first; the star and the effect
  // are then created with it and set to local zero, so they appear on that icon.
  if (spawn && parent) spawn->transform().SetPosition(parent->transform().position());
  engine::Transform* at = spawn ? &spawn->transform() : nullptr;
  GameObject* star = starObject ? engine::Instantiate(starObject, {}, at) : nullptr;
  GameObject* effect = starEffect ? engine::Instantiate(starEffect, {}, at) : nullptr;
  if (star) {
    star->transform().localPosition = {0, 0, 0};
    star->transform().localScale = {0, 0, 0};
    // The star grows for 0.4 s, then flies for 0.6 s, so it arrives at 1.0 s, just as it is
    // destroyed. Changing one of these times means changing the others.
    Tween::Scale(star, {0.75f, 0.75f, 0.75f}, 0.4f).SetEase(engine::Ease::OutElastic);
    if (GameObject* target = starTarget.get())
      Tween::Move(star, target->transform().position(), 0.6f)
          .SetDelay(0.4f)
          .SetEase(engine::Ease::InBack);
    engine::Destroy(star, 1);
  }
  if (effect) {
    effect->transform().localPosition = {0, 0, 0};
    effect->transform().localScale = {55, 55, 55};
    engine::Destroy(effect, 1);
  }
  if (GameObject* target = starTarget.get()) {
    // The target reacts when the star arrives: at 1.0 s it shrinks within 0.01 s, and from 1.01 s
    // it springs back to 0.5. PrizeTokenParticleFX waits the same second.
    Tween::Scale(target, {0.15f, 0.15f, 0.15f}, 0.01f).SetDelay(1);
    Tween::Scale(target, {0.5f, 0.5f, 0.5f}, 0.6f).SetDelay(1.01f).SetEase(engine::Ease::OutElastic);
  }
  StartCoroutine(PrizeTokenParticleFX(1), "PrizeTokenParticleFX");
}

engine::Routine GoalFestival_Script::PrizeTokenParticleFX(float delay) {
  co_await engine::WaitForSeconds(delay);
  Sfx("DoublePop");
  engine::Show(prizeFX, false);
  co_await engine::NextFrame{};
  engine::Show(prizeFX, true);
  const GameData& d = D();
  const int need = S().goalFestFinalPrizeReqScore;
  // The text jumps to the new score, already paid by ReceiveReward, while the bar below creeps up
  // to it.
  engine::SetText(finalPrizeText, engine::FractionText(d.goalFestFinalPrizeScore, need));
  const float target = Fraction(d.goalFestFinalPrizeScore, need);
  while (finalPrizeBar.get() && finalPrizeBar->fillAmount < target) {
    // The bar gains 0.01 a frame, so going from 0.30 to 0.50 takes about 20 frames. The handle is
    // tested on each pass because the bar may go away between frames, and the exact fill is set
    // after the loop.
    finalPrizeBar->SetFill(finalPrizeBar->fillAmount + 0.01f);
    co_await engine::NextFrame{};
  }
  if (engine::Image* bar = finalPrizeBar.get()) bar->SetFill(target);
  ShowFinalPrizeScreen();
}

// ------------------------------------------------------------------------------ final prize

void GoalFestival_Script::ShowFinalPrizeScreen() {
  const GameData& d = D();
  // Called after each star's arrival, so it must do nothing until the stars qualify and nothing
  // once the prize is taken. In between, a further star claim opens the screen again.
  if (!d.finalPrizeQualified || d.finalPrizeReceived) return;
  engine::Show(finalPrizeScreen, true);
  if (engine::Animator* a = finalPrizeAnim.get()) a->SetInteger("PrizeType", d.finalPrizeType);
  Sfx("Victory1");
}

void GoalFestival_Script::ReceiveVipCharacterToken() {
  GameData& d = D();
  // One prize a season: a second press, or a press before the stars qualify, pays nothing.
  if (d.finalPrizeReceived || !d.finalPrizeQualified) {
    Log::Info("Goal festival final prize already taken or not earned");
    engine::Show(finalPrizeScreen, false);
    return;
  }
  if (d.finalPrizeType == 0) {
    // The received flag is set together with the payment and before the save at the end, so a
    // second press ends at the test above.
    d.finalPrizeReceived = true;
    d.vipCharacterToken += 1;
    d.vipTicketsWon += 1;
    Log::Info("Total VIP character cards: " + std::to_string(d.vipCharacterToken));
    PromptMessagePopup(false, "VIPtoken");
  } else if (d.finalPrizeType == 1) {
    d.finalPrizeReceived = true;
    const std::vector<int>& chest = S().specialChestContent;
    // The chest's entries go by position: coins, gems, character tokens, tickets, hearts.
    // Reordering the list in the data changes what is paid.
    const int coins = At(chest, 0, 0), gems = At(chest, 1, 0), tokens = At(chest, 2, 0),
              tickets = At(chest, 3, 0), hearts = At(chest, 4, 0);
    d.totalCoin += coins;
    d.totalGem += gems;
    d.totalCharacterToken += tokens;
    d.plantedKickTicket += tickets;
    // Hearts are kept in the third consumable place and are added only when the record has that
    // place.
    if (d.consumableAmount.size() > 2) d.consumableAmount[2] += hearts;
    SendChestEvent("Coin", coins, "ChestCoin");
    SendChestEvent("Gem", gems, "ChestGem");
    SendChestEvent("ChToken", tokens, "ChestToken");
    SendChestEvent("Ticket", tickets, "ChestTicket");
    SendChestEvent("Heart", hearts, "ChestHeart");
  }
  Sfx("Upgrade1");
  // The totals are written straight to the labels here, with no count-up, and the save follows
  // once the prize and its flag are both in the record.
  UpdateCurrencies();
  SaveSystem::SaveTheGame();
  engine::Show(finalPrizeScreen, false);
}

void GoalFestival_Script::VipTicketButton() {
  // A player who already holds this season's ticket gets a message instead of the information
  // screen.
  if (D().goalFestVIPaccess) {
    PromptMessagePopup(false, "بلیت این دوره رو داری");
    Sfx("Error1");
    return;
  }
  engine::Show(vipInfoScreen, true);
  Sfx("Button1");
}

// ------------------------------------------------------------------------------ prompt

void GoalFestival_Script::PromptMessagePopup(bool /*fixedMessage*/, const std::string& message) {
  GameObject* box = promptMessageBox.get();
  if (!box) return;
  // The box restarts from zero scale, so a message that comes while an earlier one is still
  // showing pops open again.
  box->transform().localScale = {0, 0, 0};
  auto showReward = [&](bool on) {
    if (engine::Image* icon = promptRewardIcon.get()) icon->gameObject()->SetActive(on);
    if (engine::Label* amount = promptRewardAmount.get()) amount->gameObject()->SetActive(on);
    if (engine::Label* text = promptMessage.get()) text->gameObject()->SetActive(!on);
  };
  // Two message words are reserved and select a reward view; other text is printed as it stands.
  // "RewardInfo" relies on the icon and amount set by ShowSlotReward, while "VIPtoken" sets its
  // own.
  if (message == "RewardInfo") {
    engine::Show(promptRewardGlow, true);
    showReward(true);
  } else if (message == "VIPtoken") {
    engine::Show(promptRewardGlow, true);
    if (engine::Image* icon = promptRewardIcon.get()) icon->sprite = IconOf(8);
    engine::SetText(promptRewardAmount, "1");
    showReward(true);
  } else {
    engine::Show(promptRewardGlow, false);
    showReward(false);
    engine::SetText(promptMessage, message);
  }
  // The box opens over 0.4 s, starts to close at 0.7 s and is gone at 1.0 s, so messages need no
  // closing button.
  Tween::Scale(box, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
  Tween::Scale(box, {0, 0, 0}, 0.3f).SetEase(engine::Ease::InBack).SetDelay(0.7f);
  if (AudioManager_Script::instance)
    Sfx(message == "RewardInfo" ? "Upgrade1" : message == "VIPtoken" ? "Gem1" : "Button1");
}
