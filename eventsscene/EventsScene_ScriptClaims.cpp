// The daily tab's claims: a reached level's reward, plain or doubled (an advert or an ad token,
// within the round's allowances), the prompt pop-up, and the coin and gem count-ups with their
// particles, which the match reward uses too.
#include <string>

#include "core/AdvertRequest.h"
#include "core/AudioManager_Script.h"
#include "core/Sfx.h"
#include "core/MenuEventsLink.h"
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "eventsscene/EventsScene_Script.h"
#include "eventsscene/EventsScene_ScriptShared.h"
#include "services/ads/AdsClient.h"
#include "services/analytics/AnalyticsClient.h"

using engine::GameObject;
using engine::Log;

namespace {

// The currency and item names reported to analytics for one reward kind. The table's order must
// match the cases in PayKind, because ReceiveDailyReward uses the same kind code for both.
struct DailyKind {
  const char* currency;
  const char* itemId;
};
// Indexed by the daily reward kind code.
constexpr DailyKind kKinds[] = {
    {"Coin", "CoinReward"},   {"Gem", "GemReward"},         {"Watch", "WatchReward"},
    {"Multiplier", "MultiplierReward"}, {"Heart", "HeartReward"}, {"ChToken", "TokenReward"},
    {"Ticket", "TicketReward"},
};

// A fixed prompt's text and the key that callers pass to PromptMessagePopup. A new refusal message
// needs an entry here, or the popup finds no text for its key.
struct FixedPrompt {
  const char* key;
  const char* text;
};
constexpr FixedPrompt kPrompts[] = {
    {"Score", "هنوز امتیاز کافی رو کسب نکردی"},
    {"NoReward", "جایزه رو قبلا دریافت کردی"},
    {"Reward", "آفرین. جایزه رو بدست آوردی"},
    {"Token", "توکن کافی نداری"},
};

// Pays a daily reward kind into its total (`doubledAmount` already doubled); false for a kind
// that pays nothing.
bool PayKind(int kind, int amount) {
  GameData& d = Data();
  // Kinds 2, 3 and 4 share this helper and go to entries 0, 1 and 2 of consumableAmount. The size
  // check keeps a shorter list from being written past its end.
  auto consumable = [&](int entry, const char* what) {
    if (entry < static_cast<int>(d.consumableAmount.size())) d.consumableAmount[entry] += amount;
    Log::Debug(std::string(what) + std::to_string(d.consumableAmount.size() > size_t(entry)
                                                      ? d.consumableAmount[entry]
                                                      : 0));
  };
  switch (kind) {
    case 0: d.totalCoin += amount; return true;
    case 1: d.totalGem += amount; return true;
    case 2: consumable(0, "time bonus: "); return true;
    case 3: consumable(1, "score bonus: "); return true;
    case 4: consumable(2, "heart bonus: "); return true;
    case 5:
      d.totalCharacterToken += amount;
      Log::Debug("total character tokens: " + std::to_string(d.totalCharacterToken));
      return true;
    case 6:
      d.plantedKickTicket += amount;
      Log::Debug("total tickets: " + std::to_string(d.plantedKickTicket));
      return true;
    default: return false;
  }
}

// The selected level may still be claimed: completed in the round and not received. Checked
// before an allowance or a token is spent on it.
bool Claimable(int level) {
  const GameData& d = Data();
  // The range checks come first because && stops at the first false one, so neither list is
  // indexed outside its length.
  return level >= 0 && level < static_cast<int>(d.dailyEventLevelRewardReceived.size()) &&
         level < static_cast<int>(d.dailyEventLevelCompleted.size()) &&
         d.dailyEventLevelCompleted[level] && !d.dailyEventLevelRewardReceived[level];
}

}  // namespace

void EventsScene_Script::RewardButton(int rewardID) {
  // The goal and reward arrays hold ten levels, so an index outside 0-9 is dropped before it is
  // used.
  if (rewardID < 0 || rewardID > 9) return;
  // Remembered even when the press is refused below. ReceiveReward and both doubling buttons take
  // no level of their own and work on this one.
  selectedRewardID = rewardID;
  // These two tests read the screen's flags, which CheckingGoalsReach fills from the animated
  // value. They choose the message for the player; the record is tested afterwards.
  if (!goalReached[rewardID]) {
    PromptMessagePopup(1, "Score");
    return;
  }
  if (rewardReceived[rewardID]) {
    PromptMessagePopup(1, "NoReward");
    return;
  }
  if (selectedEventName != kDailyEventName) return;
  // The record alone says whether the level was reached in this round: a mark the bars lit is
  // not a claim on a level the round has not completed.
  const GameData& d = Data();
  if (rewardID >= static_cast<int>(d.dailyEventLevelCompleted.size()) ||
      !d.dailyEventLevelCompleted[rewardID]) {
    Log::Warning("Daily level " + std::to_string(rewardID + 1) + " is not completed in the record");
    PromptMessagePopup(1, "Score");
    return;
  }
  // With doublings left the claim waits for a choice on the double reward screen; with none left
  // the plain reward is paid at once.
  if (Data2().dailyEventRewardDoubler > 0) {
    ShowDoubleRewardScreen(rewardID);
  } else {
    ReceiveReward(0);
    Log::Info("Daily Event AD Limit Reached!");
  }
}

void EventsScene_Script::ShowDoubleRewardScreen(int rewardID) {
  // The texts and icons are filled and both parts shrunk to zero before the screen is shown, so
  // the previous level's reward is not seen. The table opens first, in 0.4 seconds; the doubling
  // section starts at 0.5 and is done at 1.0.
  UpdateDoubleRewardScreenInfo(rewardID);
  GameObject* table = doubleRewardTable.get();
  GameObject* section = doubleSection.get();
  if (table) table->transform().localScale = {0, 0, 0};
  if (section) section->transform().localScale = {0, 0, 0};
  engine::Show(doubleRewardScreen, true);
  if (table) engine::Tween::Scale(table, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutBack);
  if (section)
    engine::Tween::Scale(section, {1, 1, 1}, 0.5f).SetEase(engine::Ease::OutBack).SetDelay(0.5f);
}

void EventsScene_Script::UpdateDoubleRewardScreenInfo(int rewardID) {
  const StableGameData& s = Data2();
  // Only the upper end is tested here, so the caller must pass a level of 0 or more; RewardButton
  // passes 0-9.
  const int kind = rewardID < static_cast<int>(s.dailyEventRewardsID.size())
                       ? s.dailyEventRewardsID[rewardID]
                       : -1;
  const int amount = rewardID < static_cast<int>(s.dailyEventRewardsAmount.size())
                         ? s.dailyEventRewardsAmount[rewardID]
                         : 0;
  for (auto& icon : doubleRewardIcons)
    if (engine::Image* i = icon.get(); i && kind >= 0 && kind < int(rewardsSprites.size()))
      i->sprite = rewardsSprites[kind];
  engine::SetText(rewardAmount, std::to_string(amount));
  // A preview only: a reward of 50 shows 50 and 100. The real doubling is done in
  // ReceiveDailyReward.
  engine::SetText(doubleRewardAmount, std::to_string(amount * 2));
}

void EventsScene_Script::ReceiveReward(int doubled) {
  GameData& d = Data();
  const int level = selectedRewardID;
  if (level < 0 || level >= static_cast<int>(d.dailyEventLevelRewardReceived.size())) return;
  // Every claim path ends here, so this test is what keeps a level from being paid twice,
  // whichever button or advert answer comes second.
  if (d.dailyEventLevelRewardReceived[level]) return;
  // Only a level the round has completed pays (a reward screen left open across a round's end
  // or an advert that answers late find it cleared).
  if (level >= static_cast<int>(d.dailyEventLevelCompleted.size()) ||
      !d.dailyEventLevelCompleted[level]) {
    Log::Warning("Claim refused: daily level " + std::to_string(level + 1) + " is not completed");
    engine::Show(doubleRewardScreen, false);
    return;
  }
  engine::Show(doubleRewardScreen, false);
  // Marked before paying, so the save at the end of ReceiveDailyReward holds the mark and the
  // reward together, and CheckingGoalsReach can switch the level to its claimed sprite.
  d.dailyEventLevelRewardReceived[level] = true;
  CheckingGoalsReach();
  // Opens the popup with its reward parts showing; ReceiveDailyReward fills in the icon and the
  // amount further down, within the same call.
  PromptMessagePopup(0, "RewardInfo");
  if (doubled == 0 || doubled == 1) {
    const StableGameData& s = Data2();
    const int kind =
        level < static_cast<int>(s.dailyEventRewardsID.size()) ? s.dailyEventRewardsID[level] : -1;
    const int amount = level < static_cast<int>(s.dailyEventRewardsAmount.size())
                           ? s.dailyEventRewardsAmount[level]
                           : 0;
    ReceiveDailyReward(kind, amount, doubled == 1);
  }
  // Runs after the received mark is set, so the daily alert count no longer includes this level.
  UpdateAlerts();
}

void EventsScene_Script::ReceiveDailyReward(int rewardType, int amount, bool doubled) {
  // Doubled once, up front, so the total, the analytics event and the popup all use the same
  // figure: 50 becomes 100 in each.
  if (doubled) amount *= 2;
  GameData& d = Data();
  // The old total has to be taken before PayKind changes it, because the count-up starts from it.
  // With 200 coins and a reward of 100, tempCoin is 200 while the total becomes 300.
  if (rewardType == 0) tempCoin = d.totalCoin;
  if (rewardType == 1) tempGem = d.totalGem;
  if (PayKind(rewardType, amount)) {
    if (rewardType == 0) {
      StartCoroutine(CoinAnimatedUpdate(amount), "CoinAnimatedUpdate");
      StartCoroutine(PlayCoinParticleEffect(), "PlayCoinParticleEffect");
    } else if (rewardType == 1) {
      StartCoroutine(GemAnimatedUpdate(amount), "GemAnimatedUpdate");
      StartCoroutine(PlayGemParticleEffect(), "PlayGemParticleEffect");
    }
    // Indexing kKinds needs no range check here: PayKind returns true just for kinds 0-6, which
    // are the table's entries.
    analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Source,
                                         kKinds[rewardType].currency, static_cast<float>(amount),
                                         "DailyReward", kKinds[rewardType].itemId);
  } else {
    Log::Warning("Daily reward kind " + std::to_string(rewardType) + " pays nothing");
  }
  if (engine::Image* icon = promptRewardIcon.get();
      icon && rewardType >= 0 && rewardType < static_cast<int>(rewardsSprites.size())) {
    icon->sprite = rewardsSprites[rewardType];
    icon->SetNativeSize();
  }
  engine::SetText(promptRewardAmount, std::to_string(amount));
  UpdateCurrencies();
  // Also runs for a kind that pays nothing, since ReceiveReward has already marked the level as
  // received.
  SaveSystem::SaveTheGame();
}

void EventsScene_Script::ReceiveWeeklyReward(int rewardType, int amount) {
  // Accepts kinds 0-4 only, fewer than the daily rewards.
  if (rewardType < 0 || rewardType > 4) return;
  GameData& d = Data();
  if (rewardType == 0) tempCoin = d.totalCoin;
  if (rewardType == 1) tempGem = d.totalGem;
  // This pays and fills the popup's icon and amount, but starts no count-up and does not save. The
  // old coin or gem total is kept in tempCoin or tempGem for a count-up started later.
  PayKind(rewardType, amount);
  if (engine::Image* icon = promptRewardIcon.get();
      icon && rewardType < static_cast<int>(rewardsSprites.size()))
    icon->sprite = rewardsSprites[rewardType];
  engine::SetText(promptRewardAmount, std::to_string(amount));
}

void EventsScene_Script::PromptMessagePopup(int fixedMessage, const std::string& message) {
  GameObject* box = promptMessageBox.get();
  if (!box) return;
  // A popup that is still open has a delayed shrink pending. Without this it would go on to close
  // the new message early.
  engine::Tween::Kill(box, engine::TweenProperty::Scale);
  box->transform().localScale = {0, 0, 0};
  box->SetActive(true);
  float hold;
  // The popup shows either the reward icon and amount or a line of text, never both, so the two
  // sets are switched in opposite directions.
  auto showRewardParts = [this](bool on) {
    engine::Show(promptGlow, on);
    if (engine::Image* i = promptRewardIcon.get()) i->gameObject()->SetActive(on);
    if (engine::Label* l = promptRewardAmount.get()) l->gameObject()->SetActive(on);
    if (engine::Label* l = promptMessage.get()) l->gameObject()->SetActive(!on);
  };
  if (fixedMessage != 0) {
    showRewardParts(false);
    for (const FixedPrompt& p : kPrompts)
      if (message == p.key) engine::SetText(promptMessage, p.text);
    if (message == "Token") {
      if (GameObject* field = adTokenField.get()) {
        // The second tween is delayed by exactly the length of the first, so the token field
        // swells to 1.25 and then returns to normal size.
        engine::Tween::Scale(field, {1.25f, 1.25f, 1.25f}, 0.3f);
        engine::Tween::Scale(field, {1, 1, 1}, 0.3f).SetDelay(0.3f);
      }
      Sfx("Error1");
    }
    hold = 1.5f;
  } else {
    if (message == "RewardInfo") {
      showRewardParts(true);
    } else {
      showRewardParts(false);
      engine::SetText(promptMessage, message);
    }
    hold = 0.7f;
  }
  engine::Tween::Scale(box, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
  // The hold is counted from the opening, not from the end of the growth: a fixed prompt shrinks
  // from 1.5 to 1.8 seconds, the others from 0.7 to 1.0. The box stays active at size zero
  // afterwards.
  engine::Tween::Scale(box, {0, 0, 0}, 0.3f).SetEase(engine::Ease::InBack).SetDelay(hold);
  if (AudioManager_Script::instance) Sfx(message == "RewardInfo" ? "Upgrade1" : "Button1");
}

void EventsScene_Script::AdTokenButton() {
  GameData& d = Data();
  if (d.adToken <= 0) {
    PromptMessagePopup(1, "Token");
    return;
  }
  // Tested before anything is spent, so a level that is already claimed or not completed costs no
  // token.
  if (!Claimable(selectedRewardID)) {
    Log::Info("Nothing to double: the level is claimed or not reached");
    engine::Show(doubleRewardScreen, false);
    return;
  }
  // Taken before ReceiveReward, because that call refreshes the currency labels and saves; the new
  // token count is then part of both.
  d.adToken -= 1;
  Data2().dailyEventRewardDoubler -= 1;
  Log::Info("Remaining AD Limit: " + std::to_string(Data2().dailyEventRewardDoubler));
  ReceiveReward(1);
}

void EventsScene_Script::WatchAdButton() {
  if (!Claimable(selectedRewardID)) {
    Log::Info("Nothing to double: the level is claimed or not reached");
    engine::Show(doubleRewardScreen, false);
    return;
  }
  // The limit is only read here. It is lowered in the reward callback in Show, so an advert that
  // fails or is closed early uses up nothing.
  if (Data2().dailyEventAdLimit <= 0) {
    PromptMessagePopup(0, "محدودیت نمایش روزانه تبلیغ");
    Log::Info("Ad Limit for daily event reached");
    return;
  }
  // Shown before the request goes out. The advert callbacks close it again: reward, close and
  // failure each hide it.
  engine::Show(adRequestWaitingScreen, true);
  Request();
}

namespace {
const adverts::Owner kAdvertOwner{"Events advert", "the events scene closed"};
}  // namespace

void EventsScene_Script::Request() {
  // The helper is given _responseId to hold the answer, Show as the next step and AdvertFailed for
  // a refusal. Show reads _responseId, so it must not run before a response has arrived.
  adverts::Request<EventsScene_Script>(
      this, kAdvertOwner, adZoneId,
      adverts::ShowTheResponse(&EventsScene_Script::_responseId, &EventsScene_Script::Show,
                               &EventsScene_Script::AdvertFailed));
}

void EventsScene_Script::AdvertFailed() {
  // The waiting screen goes first so that it does not stay up behind the message. No allowance has
  // been spent at this point, so there is nothing to give back.
  engine::Show(adRequestWaitingScreen, false);
  PromptMessagePopup(0, "درخواست ناموفق");
}

void EventsScene_Script::Show() {
  adverts::Show<EventsScene_Script>(
      this, kAdvertOwner, _responseId,
      {[](EventsScene_Script&, const ads::AdModel&) { Log::Info("onOpenAd events scene zone"); },
       [](EventsScene_Script& s, const ads::AdModel&) {
         Log::Info("onReward ");
         // Tested again because time has passed since the button was pressed: the level may have
         // been paid with a token, or the round may have ended. The allowances are then left as
         // they were.
         if (!Claimable(s.selectedRewardID)) {
           Log::Info("Advert reward dropped: the level was claimed meanwhile");
           engine::Show(s.adRequestWaitingScreen, false);
           return;
         }
         // An advert uses up both its own limit and one doubling, while the token button lowers
         // the doublings and the token count.
         Data2().dailyEventAdLimit -= 1;
         Data2().dailyEventRewardDoubler -= 1;
         s.ReceiveReward(1);
         engine::Show(s.adRequestWaitingScreen, false);
       },
       [](EventsScene_Script& s, const ads::AdModel&) {
         Log::Info("onCloseAd ");
         // Closing only hides the waiting screen; the reward depends on the callback above.
         engine::Show(s.adRequestWaitingScreen, false);
       },
       adverts::LogAndFail("onError ", &EventsScene_Script::AdvertFailed)});
}

// ------------------------------------------------------------------------------ count-ups

engine::Routine EventsScene_Script::CoinAnimatedUpdate(int amount) {
  if (amount <= 0) {
    engine::SetText(coinCounter, std::to_string(Data().totalCoin));
    co_return;
  }
  // About a hundredth of the amount per frame, and at least 1 so that small rewards still move:
  // 250 gives steps of 2 and 125 frames, 40 gives steps of 1 and 40 frames.
  const int step = std::max(1, amount / 100);
  if (Data().totalCoin >= tempCoin) {
    // The total is read afresh each frame, so coins gained or spent during the count move its end
    // point.
    while (tempCoin < Data().totalCoin) {
      tempCoin = std::min(tempCoin + step, Data().totalCoin);
      engine::SetText(coinCounter, std::to_string(tempCoin));
      co_await engine::NextFrame{};
    }
  } else {
    while (Data().totalCoin < tempCoin) {
      // Counting down has no cap and can go past the total by less than one step; the line after
      // the loops puts the exact total on the label.
      tempCoin -= step;
      engine::SetText(coinCounter, std::to_string(tempCoin));
      co_await engine::NextFrame{};
    }
  }
  engine::SetText(coinCounter, std::to_string(Data().totalCoin));
}

engine::Routine EventsScene_Script::GemAnimatedUpdate(int amount) {
  if (amount <= 0) {
    // Without a positive amount there is nothing to animate, so the label goes straight to the
    // present total.
    engine::SetText(gemCounter, std::to_string(Data().totalGem));
    co_return;
  }
  // The same scheme as for coins, starting from tempGem. Integer division makes the count slightly
  // longer than 100 frames for uneven amounts: 1999 gives steps of 19 and 106 frames.
  const int step = std::max(1, amount / 100);
  if (Data().totalGem >= tempGem) {
    while (tempGem < Data().totalGem) {
      tempGem = std::min(tempGem + step, Data().totalGem);
      engine::SetText(gemCounter, std::to_string(tempGem));
      co_await engine::NextFrame{};
    }
  } else {
    while (Data().totalGem < tempGem) {
      tempGem -= step;
      engine::SetText(gemCounter, std::to_string(tempGem));
      co_await engine::NextFrame{};
    }
  }
  engine::SetText(gemCounter, std::to_string(Data().totalGem));
}

engine::Routine EventsScene_Script::PlayCoinParticleEffect() {
  GameObject* icon = coinIcon.get();
  if (icon) icon->transform().localScale = {0, 0, 0};
  // Switched off for one frame and then on again, so that particles still active from an earlier
  // reward start over.
  engine::Show(uiFX[0], false);
  co_await engine::NextFrame{};
  // Looked up again after the wait, because the icon may have been destroyed in that frame.
  if (GameObject* i = coinIcon.get())
    engine::Tween::Scale(i, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
  engine::Show(uiFX[0], true);
}

engine::Routine EventsScene_Script::PlayGemParticleEffect() {
  GameObject* icon = gemIcon.get();
  // The icon is shrunk now and grows back after the frame's wait, together with the particles in
  // the second uiFX slot.
  if (icon) icon->transform().localScale = {0, 0, 0};
  engine::Show(uiFX[1], false);
  co_await engine::NextFrame{};
  if (GameObject* i = gemIcon.get())
    engine::Tween::Scale(i, {1, 1, 1}, 0.4f).SetEase(engine::Ease::OutElastic);
  engine::Show(uiFX[1], true);
}
