// The lucky wheel of the shop and its rewarded adverts: the free spin once per period, one extra
// spin per period by advert or ad token, the sector by the angle where the wheel stops, the
// reward, the click sound and the offer of another spin.
#include <cmath>

#include "core/AdvertRequest.h"
#include "core/AudioManager_Script.h"
#include "core/Records.h"
#include "core/Sfx.h"
#include "core/SaveSystem.h"
#include "engine/loop/Time.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Tween.h"
#include "services/ads/AdsClient.h"
#include "services/ads/AdsConfig.h"
#include "services/analytics/AnalyticsClient.h"
#include "shop/Shop_Script.h"

using engine::GameObject;
using engine::Handle;
using engine::Log;
using engine::Tween;

namespace {

using records::D;
using records::S;

// The tween starts from whatever scale the object has, so a pop from nothing needs Zero called
// first. An empty handle is skipped.
void Grow(const Handle<GameObject>& h, float time, engine::Ease ease, float delay = 0) {
  if (GameObject* g = h.get()) {
    g->SetActive(true);
    Tween::Scale(g, {1, 1, 1}, time).SetDelay(delay).SetEase(ease);
  }
}
// Running tweens are killed first, because one still in flight would write its own scale over the
// zero. The object stays active but has no size until Grow runs.
void Zero(const Handle<GameObject>& h) {
  if (GameObject* g = h.get()) {
    Tween::Kill(g);
    g->transform().localScale = {0, 0, 0};
    g->SetActive(true);
  }
}
std::string ZoneName(const std::string& id) { return ads::AdsConfig::Shipped().ZoneName(id); }

}  // namespace

float Shop_Script::NormalisedAngle(float degrees) {
  // fmod keeps the sign of its input, so -30 stays -30 and the next line lifts it to 330, while
  // 750 becomes 30.
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  return a;
}

// Each sector spans 30 degrees and owns its upper edge: 30 gives 0, 30.5 gives 1, and 0 also gives
// 0. The result is a valid index into the twelve rewards.
int Shop_Script::SectorForAngle(float degrees) {
  const float a = NormalisedAngle(degrees);
  for (int k = 0; k < 12; ++k)
    if (a <= 30.0f * static_cast<float>(k + 1)) return k;
  // An angle that is not a number fails each comparison and lands here, so the index still stays
  // in range.
  return 11;
}

void Shop_Script::SetLuckyWheelRewards() {
  for (int k = 0; k < 12; ++k) {
    // The type doubles as the index into rewardsSprites, so it is checked against both ends before
    // use.
    const int type = rewardTypes[k];
    if (auto* icon = rewardsIcons[k].get())
      icon->sprite = type >= 0 && type < static_cast<int>(rewardsSprites.size())
                         ? rewardsSprites[type]
                         : "";
    SetText(rewardsAmountsText[k], std::to_string(rewardsAmount[k]));
  }
}

// This only repaints the buttons and the timer. It does not set luckyWheelOpen, the flag
// LuckyWheelButton tests before a spin.
void Shop_Script::UpdateLuckyWheelClock() {
  const engine::DateTime now = engine::DeviceClock::Now();
  const engine::DateTime clock = D().luckyWheelClock;
  if (!(clock > now)) {
    SetText(luckyWheelTimer, "00:00:00");
    if (auto* img = luckyWheelButtonImage.get()) img->sprite = luckyWheelBtnSprites[0];
    if (GameObject* b = openLuckyWheelBtn.get()) {
      // The scale is put back to half on each call, so calling this again replays the bounce.
      b->transform().localScale = {0.5f, 0.5f, 0.5f};
      Tween::Scale(b, {1, 1, 1}, 0.5f).SetEase(engine::Ease::OutElastic);
    }
    engine::Show(adOpenLuckyWheelBtn, false);
    return;
  }
  const long left = static_cast<long>(clock.TotalSecondsSince(now));
  SetText(luckyWheelTimer, engine::ClockText(left));
  if (D().luckyWheelAdPoints > 0) {
    if (GameObject* b = adOpenLuckyWheelBtn.get()) {
      Tween::Scale(b, {1, 1, 1}, 0.5f);
      // The delay equals the length of the tween above, so the button reaches normal size before
      // it swells.
      Tween::Scale(b, {1.15f, 1.15f, 1.15f}, 0.5f).SetDelay(0.5f);
    }
  }
}

// Draws a random start turn, speed and braking rate for one spin. A speed of 400 with a rate of 80
// stops after 5 seconds and about 1000 degrees. With turnNow false the turn is only stored, and
// ApplyPendingTurn must carry it out later.
void Shop_Script::PrepareTheWheel(bool turnNow) {
  const float turn = engine::Random::Range(100.0f, 300.0f);
  if (turnNow) {
    if (GameObject* w = luckyWheel.get()) w->transform().RotateZ(turn);
  } else {
    pendingTurn_ += turn;
  }
  rotateSpeed = engine::Random::Range(370.0f, 450.0f);
  rotateDecreaseRate = static_cast<float>(engine::Random::Range(80, 100));
}

// The stored turn is cleared once used, so the several places that call this before a spin or on
// closing cannot apply it twice.
void Shop_Script::ApplyPendingTurn() {
  if (pendingTurn_ == 0) return;
  if (GameObject* w = luckyWheel.get()) w->transform().RotateZ(pendingTurn_);
  pendingTurn_ = 0;
}

// Advances the spin by one frame. Steps are scaled by deltaTime, so the length of a spin hardly
// depends on the frame rate.
void Shop_Script::WheelRotation() {
  if (!rotate) return;
  const float dt = engine::Time::deltaTime;
  if (GameObject* w = luckyWheel.get()) w->transform().RotateZ(rotateSpeed * dt);
  rotateSpeed -= rotateDecreaseRate * dt;
  if (rotateSpeed <= 0) {
    rotateSpeed = 0;
    // The flag drops before the result is handled, so one spin pays out once.
    rotate = false;
    LuckyWheelResult(resetTheTimer);
  }
}

void Shop_Script::LuckyWheelButton() {
  if (busy()) return;
  if (!D().luckyWheelOpen) {
    PromptMessagePopup(true, "Time");
    return;
  }
  // Marks this as the free spin, the kind that restarts the clock. LuckyWheelResult sets it back
  // to 0, so a following advert or token spin leaves the clock alone.
  resetTheTimer = 1;
  StartCoroutine(LuckyWheelButtonPressed(), "LuckyWheelButtonPressed");
}

// Only sets the wheel going. WheelRotation then carries the spin, and spinning_ stays true until
// LuckyWheelResult clears it.
engine::Routine Shop_Script::LuckyWheelButtonPressed() {
  spinning_ = true;
  engine::Show(adButton, false);
  engine::Show(closeButton, false);
  engine::Show(luckyWheelResultScreen, false);
  // A turn left from the last result goes in first, then PrepareTheWheel adds a fresh one and
  // replaces the speed and rate.
  ApplyPendingTurn();
  PrepareTheWheel();
  engine::Show(luckyWheelScreen, true);
  co_await engine::WaitForSeconds(0.5f);
  rotate = true;
  StartCoroutine(WheelSound(), "WheelSound");
}

// The clicks follow a fixed schedule and do not read rotateSpeed. The pauses grow from 0.06 to
// 0.28 seconds, about 3.9 seconds in all, which imitates a slowing wheel.
engine::Routine Shop_Script::WheelSound() {
  float wait = 0.06f;
  for (int i = 0; i < 23; ++i) {
    Sfx("Click1");
    co_await engine::WaitForSeconds(wait);
    wait += 0.01f;
  }
}

void Shop_Script::LuckyWheelResult(int method) {
  float angle = 0;
  if (GameObject* w = luckyWheel.get()) {
    // The turns add up over the spins; only the angle within one turn matters.
    angle = NormalisedAngle(w->transform().localRotationZ);
    w->transform().localRotationZ = angle;
  }
  // The same index picks the type and the amount, so both arrays must follow the order of the
  // sectors on the wheel. With no wheel object the angle stays 0 and sector 0 pays.
  const int k = SectorForAngle(angle);
  rewardID = k;
  if (method == 1)
    D().luckyWheelClock = engine::DeviceClock::Now().AddHours(S().luckyWheelHours);
  D().luckyWheelOpen = false;
  if (auto* img = luckyWheelButtonImage.get()) img->sprite = luckyWheelBtnSprites[1];
  engine::Show(luckyWheelResultScreen, true);
  Zero(wheelResultPaper);
  Grow(wheelResultPaper, 0.4f, engine::Ease::OutBack);
  SetText(finalRewardAmountText, std::to_string(rewardsAmount[k]));
  const int type = rewardTypes[k];
  if (auto* icon = finalRewardIcon.get())
    icon->sprite =
        type >= 0 && type < static_cast<int>(rewardsSprites.size()) ? rewardsSprites[type] : "";
  Sfx("Upgrade1");
  // The next spin is prepared now, but the wheel keeps the angle it stopped at while the result
  // shows; the start turn is applied once the result goes.
  PrepareTheWheel(false);
  // This call also saves the game, so the new clock and the closed wheel set above are stored
  // together with the reward.
  ReceiveTheReward(type, rewardsAmount[k]);
  resetTheTimer = 0;
  spinning_ = false;
}

// Adds the amount to the balance for the type and reports it to analytics as income. An unknown
// type grants nothing, but the save still runs because it also stores the wheel's state.
void Shop_Script::ReceiveTheReward(int type, int amount) {
  auto source = [amount](const char* currency, const char* item) {
    analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Source, currency,
                                         static_cast<float>(amount), "WheelReward", item);
  };
  switch (type) {
    case 0:
      D().totalCoin += amount;
      source("Coin", "CoinWheelReward");
      Log::Info("Total Coins: " + std::to_string(D().totalCoin));
      UpdateCurrencies();
      break;
    case 1:
      D().totalGem += amount;
      source("Gem", "GemWheelReward");
      Log::Info("Total Gems: " + std::to_string(D().totalGem));
      UpdateCurrencies();
      break;
    case 2:
      D().totalCharacterToken += amount;
      source("ChToken", "TokenWheelReward");
      Log::Info("Total Tokens: " + std::to_string(D().totalCharacterToken));
      break;
    case 3:
      D().plantedKickTicket += amount;
      source("Ticket", "TicketWheelReward");
      Log::Info("Total Tickets: " + std::to_string(D().plantedKickTicket));
      break;
    default:
      break;
  }
  SaveSystem::SaveTheGame();
}

void Shop_Script::CheckAdPointsButton() { StartCoroutine(CheckAdPoints(), "CheckAdPoints"); }

// Without ad points only the close button pops in. Otherwise the offer appears in steps, and the
// close button comes last, one second after the title (0.25 + 0.25 + 0.5).
engine::Routine Shop_Script::CheckAdPoints() {
  if (D().luckyWheelAdPoints <= 0) {
    for (const auto* h : {&anotherRoundTitle, &lineA, &lineB, &adButton, &adTokenButton})
      engine::Show(*h, false);
    Zero(closeButton);
    Grow(closeButton, 0.4f, engine::Ease::OutElastic);
    Sfx("Pop1");
    co_return;
  }
  // Zero also activates the objects, so all are present from the start but have no size until
  // their own Grow.
  for (const auto* h : {&anotherRoundTitle, &lineA, &lineB, &adButton, &adTokenButton, &closeButton})
    Zero(*h);
  Grow(anotherRoundTitle, 0.3f, engine::Ease::OutElastic);
  Grow(lineA, 0.3f, engine::Ease::OutElastic);
  Sfx("Pop1");
  co_await engine::WaitForSeconds(0.25f);
  Grow(adButton, 0.3f, engine::Ease::OutElastic);
  Sfx("Pop1");
  co_await engine::WaitForSeconds(0.25f);
  Grow(lineB, 0.3f, engine::Ease::OutElastic);
  Grow(adTokenButton, 0.3f, engine::Ease::OutElastic);
  Sfx("Pop1");
  co_await engine::WaitForSeconds(0.5f);
  Grow(closeButton, 0.3f, engine::Ease::OutElastic);
  Sfx("Pop1");
}

// Buttons 0 and 1 pay with an advert, 2 and 3 with a token. Of these, 1 and 2 continue on the open
// wheel, while 0 and 3 open the wheel screen first. Presses are ignored while a grant or a spin is
// running.
void Shop_Script::AdButtonMethod(int btnID) {
  if (granting_ || spinning_) return;
  auto spendToken = [this] {
    D().adToken -= 1;
    SetText(adTokenCounter, std::to_string(D().adToken));
    analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Sink, "AdToken", 1, "Ad",
                                         "SkipAd");
  };
  switch (btnID) {
    case 0:
    case 1:
      engine::Show(adRequestWaitingScreen, true);
      // The reward arrives later in a callback, which reads this value to know which kind of spin
      // to start.
      adRequestLocation = btnID;
      // In test mode the waiting screen stays up and no advert is requested. FakeShow then closes
      // it and grants the spin.
      if (bypassForTest) return;
      if (D().luckyWheelAdPoints <= 0) {
        // The refusal takes the waiting screen away with it.
        engine::Show(adRequestWaitingScreen, false);
        PromptMessagePopup(true, "Watched");
        return;
      }
      Request();
      return;
    case 2:
      if (D().adToken >= 1) {
        StartCoroutine(PostAdtokenOrVideoMethod(1), "PostAdtokenOrVideoMethod");
        spendToken();
      } else {
        PromptMessagePopup(true, "AdToken");
      }
      return;
    case 3:
      if (D().adToken >= 1) {
        StartCoroutine(PostAdtokenOrVideoMethod(0), "PostAdtokenOrVideoMethod");
        spendToken();
        Grow(optionsMenuTable, 0.4f, engine::Ease::OutBack);
        engine::Show(luckywheelOptionsMenu, false);
      } else {
        PromptMessagePopup(true, "AdToken");
      }
      return;
    default:
      return;
  }
}

namespace {
const adverts::Owner kAdvertOwner{"Shop advert", "the shop closed"};
}  // namespace

// First of two steps: the response id received here is what Show needs to play the advert. A
// failure in either step ends in AdvertFailed.
void Shop_Script::Request() {
  adverts::Request<Shop_Script>(
      this, kAdvertOwner, adZoneID_A,
      {[](Shop_Script& shop, const std::string& response) {
         Log::Info("on response " + response);
         shop.responseId = response;
         engine::Show(shop.adButton, false);
         shop.Show();
       },
       adverts::LogAndFail("Error ", &Shop_Script::AdvertFailed)});
}

void Shop_Script::AdvertFailed() {
  engine::Show(adRequestWaitingScreen, false);
  PromptMessagePopup(false, "درخواست ناموفق");
}

// Only the reward callback grants a spin. Closing the advert just removes the waiting screen, so
// closing it without a reward gives nothing.
void Shop_Script::Show() {
  adverts::Show<Shop_Script>(
      this, kAdvertOwner, responseId,
      {[](Shop_Script&, const ads::AdModel& m) { Log::Info("onOpenAd " + ZoneName(m.zoneId)); },
       [](Shop_Script& shop, const ads::AdModel& m) {
         Log::Info("onReward " + ZoneName(m.zoneId));
         D().luckyWheelAdPoints = 0;
         shop.StartCoroutine(shop.PostAdtokenOrVideoMethod(shop.adRequestLocation),
                             "PostAdtokenOrVideoMethod");
         engine::Show(shop.adRequestWaitingScreen, false);
       },
       [](Shop_Script& shop, const ads::AdModel& m) {
         Log::Info("onCloseAd " + ZoneName(m.zoneId));
         engine::Show(shop.adRequestWaitingScreen, false);
       },
       adverts::LogAndFail("onError ", &Shop_Script::AdvertFailed)});
}

// Shared end of the advert and token paths. It uses up the period's ad points, shows adScreen for
// a second, then starts the spin. granting_ covers the wait, so AdButtonMethod cannot start a
// second grant.
engine::Routine Shop_Script::PostAdtokenOrVideoMethod(int buttonID) {
  granting_ = true;
  engine::Show(adButton, false);
  engine::Show(adTokenButton, false);
  D().luckyWheelAdPoints = 0;
  engine::Show(adScreen, true);
  co_await engine::WaitForSeconds(1);
  analytics::Client().NewDesignEvent("AD:LuckyWheelAD:AdWatched");
  engine::Show(adScreen, false);
  // This branch skips LuckyWheelButtonPressed, so it relies on the speed and rate that
  // LuckyWheelResult prepared. Without them rotateSpeed would be 0 and the wheel would stop in its
  // first frame.
  if (buttonID == 1) {
    Sfx("Coin1");
    for (const auto* h : {&adButton, &closeButton, &anotherRoundTitle, &lineA, &lineB, &adTokenButton})
      engine::Show(*h, false);
    engine::Show(luckyWheelResultScreen, false);
    ApplyPendingTurn();
    // Set before granting_ is cleared below, so there is no gap in which AdButtonMethod would
    // accept a press.
    spinning_ = true;
    rotate = true;
  } else {
    StartCoroutine(LuckyWheelButtonPressed(), "LuckyWheelButtonPressed");
    engine::Show(adOpenLuckyWheelBtn, false);
    engine::Show(luckywheelOptionsMenu, false);
    Sfx("Coin1");
  }
  granting_ = false;
}

void Shop_Script::ShowLuckywheelOptions() {
  if (busy()) return;
  engine::Show(luckywheelOptionsMenu, true);
  Zero(optionsMenuTable);
  Grow(optionsMenuTable, 0.4f, engine::Ease::OutBack);
}

void Shop_Script::CloseLuckywheelOptions() { engine::Show(luckywheelOptionsMenu, false); }

void Shop_Script::CloseWheelScreen() {
  if (busy()) return;
  engine::Show(luckyWheelScreen, false);
  engine::Show(luckyWheelResultScreen, false);
  engine::Show(adRequestWaitingScreen, false);
  // The result is hidden by now, so the stored turn can be applied without moving the wheel away
  // from the sector it announced.
  ApplyPendingTurn();
  if (D().luckyWheelAdPoints > 0) engine::Show(adOpenLuckyWheelBtn, true);
}

// Puts the end of the wait five seconds ahead, whatever time was left.
void Shop_Script::BypassLuckywheelTimer() {
  D().luckyWheelClock = engine::DeviceClock::Now().AddSeconds(5);
}

// Stands in for the reward callback and uses the button remembered by AdButtonMethod.
void Shop_Script::FakeShow() {
  StartCoroutine(PostAdtokenOrVideoMethod(adRequestLocation), "PostAdtokenOrVideoMethod");
  engine::Show(adRequestWaitingScreen, false);
}
