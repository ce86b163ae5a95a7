// The run's economy on the run controller: coins, the dash meter and the dash, the three
// consumables of the window before the run, the three power-ups and the character talents.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/SaveSystem.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Tween.h"
#include "run/ChasingDanger_Script.h"
#include "run/RunShared.h"
#include "run/GameLogic.h"
#include "run/Penalty_Script.h"
#include "run/PlayerBody_Script.h"
#include "run/Rival_Script.h"
#include "run/RunEconomyHelpers.h"
#include "run/RunEconomyMissions.h"
#include "run/Snowball_Script.h"
#include "run/TutorialManager_Script.h"
#include "run/UI_Manager.h"
#include "services/analytics/AnalyticsClient.h"

using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::Handle;
using engine::Image;
using engine::Label;
using engine::NextFrame;
using engine::Routine;
using engine::Tween;
using engine::WaitForSeconds;
using runeco::PlaySound;

using runshared::Show;
using runshared::At;

namespace {

constexpr Color kMeterYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kMeterGreen{0, 1, 0, 1};
constexpr Color kMeterWhite{1, 1, 1, 1};
// Peak value of dashSpeed during a dash. With the 15 ramp frames below, the speed climbs by 5 /
// 15, about 0.33, in each frame, and falls at the same rate afterwards.
constexpr float kDashAmount = 5;
constexpr int kDashRampFrames = 15;
// The drain sets how long a dash lasts at full speed: from a full bar, 14 steps leave 0.02 and the
// 15th goes below zero, so 15 waits of 0.1 s give about 1.5 seconds.
constexpr float kDashDrainStep = 0.07f;
constexpr float kDashDrainInterval = 0.1f;
constexpr float kTutorialPushBack = 55;
constexpr float kTutorialChaseRate = 2;
// Presses allowed per run for extra time, multiplier and heart. The bars of the first two are
// filled with a literal division by 3, so a changed limit needs that divisor changed as well.
constexpr int kWatchLimit = 3, kMultiplierLimit = 3, kHeartLimit = 1;
// Total percentage after the first, second and third press. The entries replace each other and are
// not summed.
constexpr float kMultiplierSteps[kMultiplierLimit] = {50, 75, 100};

// Seconds as the labels show them: "3", "4.5".
std::string Seconds(float s) {
  // The tolerance lets a float that is a hair off a whole number, such as 2.99999, still read "3";
  // 4.5 is half a unit away from its rounded value and falls through to one decimal.
  if (std::fabs(s - std::round(s)) < 1e-4f) return std::to_string(static_cast<int>(std::round(s)));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", s);
  return buf;
}

// Extra score as the labels show it: "+50%".
std::string Percent(float p) {
  // The cast drops any fraction, so 62.5 reads "+62%".
  return engine::SignedText(static_cast<int>(p), true, "%");
}

// Spring pop of a label or pivot: 0 -> 2 -> 1.
void PopEffectLabel(Label* l) {
  if (!l) return;
  GameObject* go = l->gameObject();
  go->transform().localScale = {0, 0, 0};
  Tween::Scale(go, {2, 2, 2}, 0.3f).SetEase(Ease::OutElastic);
  // The delay equals the length of the first tween, so the shrink to normal size starts when the
  // growth to double size is over.
  Tween::Scale(go, {1, 1, 1}, 0.3f).SetDelay(0.3f).SetEase(Ease::OutElastic);
}

}  // namespace

// ---------------------------------------------------------------- coins

void GameLogic::CollectCoin() {
  const StableGameData& s2 = *SaveSystem::saveData2;
  // Only talents 1 and 3 touch extraCoin; under any other talent it keeps the value it had, which
  // starts at 0.
  int talent = SaveSystem::saveData->talentID;
  if (talent == 1) {
    int r = engine::Random::Range(0, 100);
    extraCoin = r <= s2.talentExtraCoinChance ? s2.talentExtraCoinAmount : 0;
    RunEconomyMissions::SetExtraCoin(extraCoin);
  } else if (talent == 3) {
    if (dashing) {
      int r = engine::Random::Range(0, 100);
      extraCoin = r <= s2.talentDashExtraCoinChance ? s2.talentDashExtraCoinAmount : 0;
    } else {
      // Outside a dash the bonus has to be cleared, or the last successful roll of a dash would be
      // paid with every later coin.
      extraCoin = 0;
    }
    RunEconomyMissions::SetExtraCoin(extraCoin);
  }
  // The talent's extra is added after the coin value and is not doubled by the x2 power-up: a coin
  // value of 2 with an extra of 3 gives 5.
  coinsCollected += coinValue + extraCoin;
  RunEconomyMissions::CoinCollected();
  UpdateCoinsUI();
}

void GameLogic::UpdateCoinsUI() {
  engine::SetText(coinsText, std::to_string(coinsCollected));
}

// ---------------------------------------------------------------- dash meter and dash

void GameLogic::ShowDashCounter() {
  // Only the divisor is raised to 1; the label still counts down from the real maximum. A meter of
  // 18 with 5 collected shows 13 and a fill of 5 / 18.
  int meterMax = std::max(1, dashMeterMax);
  if (auto* ui = uiManager.get()) {
    engine::SetText(ui->dashCoinTxt, std::to_string(dashMeterMax - dashMeterAmount));
    if (auto* fill = ui->counterFill.get())
      fill->SetFill(static_cast<float>(dashMeterAmount) / meterMax);
  }
}

void GameLogic::FillingDashMeter(int amount) {
  // A full meter takes nothing more, so the steps for a meter that has just become full run once
  // per filling, until Dash sets the amount back to 0.
  if (dashMeterAmount >= dashMeterMax) return;
  // A meter of fewer than one coin (talent 2 on a tiny meter) still divides safely.
  int meterMax = std::max(1, dashMeterMax);
  dashMeterAmount += amount;
  ShowDashCounter();
  if (auto* m = dashMeter.get()) m->SetFill(static_cast<float>(dashMeterAmount) / meterMax);
  if (dashMeterAmount < dashMeterMax) return;
  // From here on the meter has just reached its maximum: the dash becomes available and its button
  // takes the place of the coin counter, which EndDashDisplay brings back.
  canDash = true;
  Show(dashButton.get(), true);
  if (auto* m = dashMeter.get()) m->color = kMeterGreen;
  if (auto* ui = uiManager.get()) Show(ui->dashCoinCounter.get(), false);
  // Tutorial step 4 ends with a full meter. The step is advanced before the routine starts, and
  // step 5 is the one in which Dash ends the tutorial.
  if (auto* tm = tutorialManager.get(); tm && tm->tutorialStep == 4) {
    tm->tutorialStep = 5;
    tm->StartCoroutine(tm->TutorialStep_F(), "TutorialStep_F");
  }
}

void GameLogic::Dash() {
  // Below movement level 4 the call leaves without spending the meter. canDash is not tested here,
  // so a caller has to know that a dash is available.
  if (movementControlLevel < 4) return;
  canDash = false;
  Show(dashButton.get(), false);
  canFillupDashMeter = false;
  // Only the count is reset. The bar keeps its fill, because TemporarySpeedup reads that fill as
  // the starting point of its drain.
  dashMeterAmount = 0;
  // Talent 12 while carrying the ball: the dash brings the goal 10 closer.
  if (SaveSystem::saveData->talentID == 12 && hasTheBall)
    if (auto* p = penalty_Script.get()) p->DashDistanceDiscount(10);
  auto* chase = chasingDanger_Script.get();
  // During the tutorial the chaser is pushed back by the larger fixed amount and its decrease rate
  // is set too. The normal push of speedBoostAmount applies once step 6 is reached or when there
  // is no tutorial component.
  if (auto* tm = tutorialManager.get(); tm && tm->tutorialStep < 6) {
    if (chase) {
      chase->DecreaseDanger(kTutorialPushBack);
      chase->meterDecreaseRate = kTutorialChaseRate;
    }
    // Steps 3 and 5 are the two that wait for a dash. In the other steps below 6 a dash pushes the
    // chaser back but does not move the tutorial on.
    if (tm->tutorialStep == 5) {
      tm->tutorialStep = 6;
      tm->StartCoroutine(tm->TutorialEnd(), "TutorialEnd");
    } else if (tm->tutorialStep == 3) {
      tm->tutorialStep = 4;
      tm->StartCoroutine(tm->TutorialStep_E(), "TutorialStep_E");
    }
  } else if (chase) {
    chase->DecreaseDanger(speedBoostAmount);
  }
  // The second argument has no effect: the length of the dash comes from the draining bar.
  StartCoroutine(TemporarySpeedup(kDashAmount, 0), "TemporarySpeedup");
  PlaySound("SpeedBooster");
}

void GameLogic::EndDashDisplay() {
  ShowDashCounter();
  if (auto* ui = uiManager.get()) {
    if (auto* fill = ui->counterFill.get()) fill->SetFill(0);
    // The counter stays hidden until the tutorial has been passed, even though its text and fill
    // are already up to date.
    if (SaveSystem::saveData->tutorialPassed) Show(ui->dashCoinCounter.get(), true);
  }
}

// Runs one dash in three phases: dashSpeed ramps up, the bar drains while the speed holds, then
// dashSpeed ramps down. Dash has already emptied the meter count and blocked refilling, so each
// way out of this routine must set canFillupDashMeter again.
Routine GameLogic::TemporarySpeedup(float amount, float /*duration*/) {
  if (gameState != GameState::Playing) {
    // A dash outside play (pause menu, death) is spent, but the meter must be able to refill.
    canFillupDashMeter = true;
    if (auto* m = dashMeter.get()) m->color = kMeterWhite;
    EndDashDisplay();
    co_return;
  }
  // The change is per frame, not per second, so the ramps take less time at a higher frame rate.
  float rate = amount / kDashRampFrames;
  if (auto* m = dashMeter.get()) m->color = kMeterYellow;
  StartCoroutine(FadedScreenBorder(2, true, 0.5f));
  auto* body = playerScript_A.get();
  // A destructing dash protects the player from the start of the ramp until the speed is back at
  // 0; the end of the routine takes the protection away again.
  if (destructingDash) {
    if (body) body->vulnarable = false;
    if (auto* snow = snowballScript.get()) snow->snowballImmune = true;
  }

  bool aborted = false;
  while (dashSpeed < amount) {
    // An emergency break cancels the speed but not the dash: the drain, the display and the
    // clean-up below still run, which is what gives the meter and the vulnerability back.
    if (emergencyBreak) {
      dashSpeed = 0;
      aborted = true;
      break;
    }
    dashSpeed = std::min(amount, dashSpeed + rate);
    co_await NextFrame{};
  }
  // After an emergency break the speed must stay at 0, hence the flag.
  if (!aborted) dashSpeed = amount;

  if (auto* fx = speedParticle.get()) fx->Play();
  // Set only after the ramp-up and cleared after the ramp-down, so the coin roll of talent 3 in
  // CollectCoin does not yet count coins taken while the dash is speeding up.
  dashing = true;
  RunEconomyMissions::SetDashing(true);
  RunEconomyMissions::DashTriggerMissions();
  // A rival being chased falls back toward the player while the dash runs.
  if (auto* p = penalty_Script.get(); p && p->chasing)
    if (auto* r = p->rival_Script.get()) r->StartCoroutine(r->PlayerIsDashing(), "PlayerIsDashing");

  // Without a bar image the drain still starts from 1, so the dash keeps its normal length.
  float fill = 1;
  if (auto* m = dashMeter.get()) fill = m->fillAmount;
  while (fill > 0) {
    co_await WaitForSeconds(kDashDrainInterval);
    // The local copy drives the loop, so the dash ends on time even if the image disappears during
    // the waits.
    fill -= kDashDrainStep;
    if (auto* m = dashMeter.get()) m->SetFill(fill);
  }

  StartCoroutine(FadedScreenBorder(2, false, 0.5f));
  if (auto* m = dashMeter.get()) m->color = kMeterWhite;
  // Refilling is allowed as soon as the bar is empty, while the speed is still ramping down.
  canFillupDashMeter = true;

  while (dashSpeed > 0) {
    // No flag is needed here, since the line after the loop sets the speed to 0 either way.
    if (emergencyBreak) break;
    dashSpeed = std::max(0.0f, dashSpeed - rate);
    co_await NextFrame{};
  }
  dashSpeed = 0;

  dashing = false;
  RunEconomyMissions::SetDashing(false);
  if (destructingDash) {
    // A dash ending under a death must not make the body hittable again.
    if (auto* b = playerScript_A.get(); b && !gameOver) b->vulnarable = true;
    // After a death the immunity stays on as well; Revival clears it after its extra second of
    // safety. The handles are read again because the components may have gone during the waits.
    if (auto* snow = snowballScript.get(); snow && !gameOver) snow->snowballImmune = false;
  }
  if (auto* fx = speedParticle.get()) fx->Stop();
  EndDashDisplay();
}

// ---------------------------------------------------------------- consumables

void GameLogic::UpdateConsumablesInfo() {
  const auto& amounts = SaveSystem::saveData->consumableAmount;
  // Index order is extra time, multiplier, heart, as in ConsumablesButton. The size check covers a
  // record with fewer than three entries.
  for (int i = 0; i < 3 && i < static_cast<int>(amounts.size()); ++i)
    engine::SetText(At(consumableQuantity, i), std::to_string(amounts[i]));
  engine::SetText(multiplierBonusAmount, Percent(multiplierPercentage));
}

void GameLogic::ShowAddedDurations() {
  const float added[3] = {shieldAddedDuration, magnetAddedDuration, coinX2AddedDuration};
  for (int i = 0; i < 3; ++i)
    if (added[i] > 0) {
      // Icon 0 belongs to the multiplier, so the time icons sit one place further on than their
      // texts: the magnet is entry 1 here, with icon 2 and text 1.
      Show(At(consumablesUiIcons, i + 1), true);
      engine::SetText(At(powerupsBonusTimeText, i), engine::LeftToRightUnit("+" + Seconds(added[i])));
    }
}

bool GameLogic::UseExtraTime() {
  auto& amounts = SaveSystem::saveData->consumableAmount;
  // The limit is checked before anything is taken, so a refused press costs nothing.
  // ConsumablesButton has already made sure that at least one is in stock.
  if (powerupsDurationBonus >= kWatchLimit) {
    engine::Log::Info("extra power-up time: no more presses in this run");
    return false;
  }
  powerupsDurationBonus += 1;
  amounts[0] -= 1;
  // The presses give 3, 4 and 5 seconds in total, not 3 + 4 + 5.
  float added = static_cast<float>(powerupsDurationBonus + 2);
  shieldAddedDuration = magnetAddedDuration = coinX2AddedDuration = added;
  // The assignment above has wiped a talent's bonus time, so it is added back here. With talent 7
  // and a bonus of 2, the second press sets 4 and the shield ends up with 6; without this call the
  // bonus would be lost at the first press.
  ApplyTalent(true);
  engine::SetText(At(consumableEffect, 0), engine::LeftToRightUnit("+" + Seconds(shieldAddedDuration)));
  engine::SetText(At(consumableQuantity, 0), std::to_string(amounts[0]));
  for (int i = 1; i <= 3; ++i) Show(At(consumablesUiIcons, i), true);
  ShowAddedDurations();
  for (auto& bar : watchConsumableBars)
    if (auto* b = bar.get()) b->SetFill(powerupsDurationBonus / 3.0f);
  PopEffectLabel(At(consumableEffect, 0));
  return true;
}

bool GameLogic::UseMultiplier() {
  auto& amounts = SaveSystem::saveData->consumableAmount;
  if (multiplierDurationBonus >= kMultiplierLimit) {
    engine::Log::Info("score multiplier: no more presses in this run");
    return false;
  }
  multiplierDurationBonus += 1;
  amounts[1] -= 1;
  // The new step overwrites the old percentage together with the talent's share, which is why
  // talent 4 is added again below. With an extra of 10, the second press gives 75 + 10 = 85.
  multiplierPercentage = kMultiplierSteps[multiplierDurationBonus - 1];
  if (SaveSystem::saveData->talentID == 4)
    multiplierPercentage += SaveSystem::saveData2->talentExtraScoreMultiplier;
  if (multiplierDurationBonus == 1) Show(At(consumablesUiIcons, 0), true);
  engine::SetText(At(consumableEffect, 1), Percent(multiplierPercentage));
  engine::SetText(multiplierBonusAmount, Percent(multiplierPercentage));
  engine::SetText(At(consumableQuantity, 1), std::to_string(amounts[1]));
  for (auto& bar : multiplierConsumableBars)
    if (auto* b = bar.get()) b->SetFill(multiplierDurationBonus / 3.0f);
  PopEffectLabel(At(consumableEffect, 1));
  return true;
}

bool GameLogic::UseExtraHeart() {
  auto& amounts = SaveSystem::saveData->consumableAmount;
  if (heartDurationBonus >= kHeartLimit) {
    engine::Log::Info("extra heart: no more presses in this run");
    return false;
  }
  // One press reaches the limit, so the counter is simply set to 1.
  heartDurationBonus = 1;
  amounts[2] -= 1;
  analytics::Client().NewResourceEvent(analytics::ResourceFlowType::Sink, "Heart", 1, "Grind",
                                       "ExtraLife");
  health += 1;
  engine::SetText(At(consumableQuantity, 2), std::to_string(amounts[2]));
  if (auto* ui = uiManager.get())
    if (auto* heart = At(ui->hearts, 2)) {
      GameObject* go = heart->gameObject();
      go->SetActive(true);
      go->transform().localScale = {0, 0, 0};
      Tween::Scale(go, {1, 1, 1}, 0.5f).SetEase(Ease::OutElastic);
    }
  for (auto& bar : extraLifeConsumableBars)
    if (auto* b = bar.get()) b->SetFill(1);
  return true;
}

void GameLogic::ConsumablesButton(int consumableID) {
  auto& amounts = SaveSystem::saveData->consumableAmount;
  // Two bounds apply: the window has three goods, and a saved record may hold fewer amounts than
  // that.
  if (consumableID < 0 || consumableID > 2 || consumableID >= static_cast<int>(amounts.size()))
    return;
  if (amounts[consumableID] < 1) {
    // An empty stock opens the prompt with the same number as the consumable; ReviveButton uses
    // prompt 2 for missing hearts too.
    if (auto* ui = uiManager.get()) ui->PromptBoxShowsUp(consumableID);
    return;
  }
  const bool used = consumableID == 0   ? UseExtraTime()
                    : consumableID == 1 ? UseMultiplier()
                                        : UseExtraHeart();
  // False means that the run's limit was reached and the stock is untouched, so the press gets no
  // effect, pop or sound.
  if (!used) return;
  if (auto* fx = At(consumablesPfx, consumableID)) {
    fx->Stop();
    fx->Play();
  }
  if (auto* pivot = At(consumablesBtnPivots, consumableID)) {
    pivot->transform().localScale = {0.25f, 0.25f, 0.25f};
    Tween::Scale(pivot, {1, 1, 1}, 0.4f).SetEase(Ease::OutElastic);
  }
  PlaySound("Upgrade1");
}

// ---------------------------------------------------------------- power-ups

void GameLogic::FinalizingPowerupsDuration() {
  // Has to run after the consumables and the talent have set the added seconds, since a later
  // change would not reach the maximum durations. A saved 7 with 4 added gives 11; a missing saved
  // entry counts as 0.
  const auto& base = SaveSystem::saveData->powerupMaxDuration;
  auto baseOf = [&](int i) {
    return i < static_cast<int>(base.size()) ? static_cast<float>(base[i]) : 0.0f;
  };
  shieldMaxDuration = shieldAddedDuration + baseOf(0);
  magnetMaxDuration = magnetAddedDuration + baseOf(1);
  coinX2MaxDuration = coinX2AddedDuration + baseOf(2);
}

void GameLogic::ActivatePowerup(int powerupID) {
  // Power-up ids start at 1, while bars and timers are indexed from 0. The missions are told
  // before the id is checked, so an unknown id still reaches them but starts nothing.
  RunEconomyMissions::PowerupTriggerMissions(powerupID);
  auto* ui = uiManager.get();
  switch (powerupID) {
    case 1:
      ShieldPowerup();
      if (ui) ui->PromptBoxShowsUp(4);
      break;
    case 2:
      MagnetPowerup();
      if (ui) ui->PromptBoxShowsUp(3);
      break;
    case 3:
      CoinX2Powerup();
      if (ui) ui->PromptBoxShowsUp(5);
      break;
    default:
      break;
  }
}

void GameLogic::ShowPowerupBar(int index, bool on) {
  Show(At(powerupsMeters, index), on);
  RunEconomyMissions::SetActivePowerup(index, on);
}

// Each power-up has one running routine. Taking it again while it runs refills its timer and
// applies its start again; a second routine would count the same timer down twice as fast.
void GameLogic::ShieldPowerup() {
  shieldTimer = shieldMaxDuration;
  if (auto* body = playerScript_A.get()) {
    Show(body->shield.get(), true);
    // Set on a refill too, so taking a second shield also restores its health.
    body->shieldHealth = 1;
  }
  ShowPowerupBar(0, true);
  if (!shieldRunning_) StartCoroutine(PowerupCountdown(1), "ShieldPowerup");
}

void GameLogic::MagnetPowerup() {
  magnetTimer = magnetMaxDuration;
  magnetActive = true;
  Show(magnet.get(), true);
  Show(magnetSprite.get(), true);
  ShowPowerupBar(1, true);
  if (!magnetRunning_) StartCoroutine(PowerupCountdown(2), "MagnetPowerup");
}

void GameLogic::CoinX2Powerup() {
  coinX2Timer = coinX2MaxDuration;
  ShowPowerupBar(2, true);
  // A refill must stop before the coin value is raised. The countdown takes off only one at its
  // end, so a second raise would leave coins worth 2 after the power-up is over.
  if (coinX2Running_) return;
  coinValue += 1;
  RunEconomyMissions::SetCoinValue(coinValue);
  StartCoroutine(PowerupCountdown(3), "CoinX2Powerup");
}

// Shared countdown of the three power-ups. It works through pointers to this component's own
// fields, so when a start method refills the timer, the loop already running simply lasts longer.
Routine GameLogic::PowerupCountdown(int powerupID) {
  int index = powerupID - 1;
  float* timerField = powerupID == 1 ? &shieldTimer : powerupID == 2 ? &magnetTimer : &coinX2Timer;
  bool* running = powerupID == 1   ? &shieldRunning_
                  : powerupID == 2 ? &magnetRunning_
                                   : &coinX2Running_;
  *running = true;
  for (;;) {
    // Read anew in each frame, so the bar stays in proportion if the maximum changes during the
    // countdown.
    float duration = powerupID == 1   ? shieldMaxDuration
                     : powerupID == 2 ? magnetMaxDuration
                                      : coinX2MaxDuration;
    *timerField -= engine::Time::deltaTime;
    // A maximum of 0 shows an empty bar instead of dividing by zero; the timer check right after
    // then ends the power-up without a wait.
    if (auto* juice = At(powerupsMeterJuice, index))
      juice->SetFill(duration > 0 ? *timerField / duration : 0);
    if (*timerField <= 0) break;
    co_await NextFrame{};
  }
  *timerField = 0;
  *running = false;
  switch (powerupID) {
    case 1:
      if (auto* body = playerScript_A.get()) {
        Show(body->shield.get(), false);
        body->shieldHealth = 0;
      }
      break;
    case 2:
      Show(magnet.get(), false);
      Show(magnetSprite.get(), false);
      magnetActive = false;
      break;
    case 3:
      // Takes back the one added at the start, and the lower bound keeps a coin worth at least 1.
      coinValue = std::max(1, coinValue - 1);
      RunEconomyMissions::SetCoinValue(coinValue);
      break;
  }
  ShowPowerupBar(index, false);
  PlaySound("Ding1");
}

// ---------------------------------------------------------------- talents

void GameLogic::CharacterTalentCheck() {
  // Applies the whole talent, including the score multiplier that UseExtraTime leaves out.
  ApplyTalent(false);
}

void GameLogic::ApplyTalent(bool timeTalentsOnly) {
  const StableGameData& s2 = *SaveSystem::saveData2;
  int talent = SaveSystem::saveData->talentID;
  // Skipped for extra time: the assignment would throw away multiplier presses already made, for
  // example turning 85 back into 10.
  if (talent == 4 && !timeTalentsOnly) {
    Show(At(consumablesUiIcons, 0), true);
    multiplierPercentage = s2.talentExtraScoreMultiplier;
    engine::SetText(multiplierBonusAmount, Percent(multiplierPercentage));
  }
  float* added = nullptr;
  float bonus = 0;
  int icon = 0;
  // The commas keep all three assignments under the one condition.
  if (talent == 7) added = &shieldAddedDuration, bonus = s2.talentShieldBonusTime, icon = 1;
  if (talent == 8) added = &magnetAddedDuration, bonus = s2.talentMagnetBonusTime, icon = 2;
  if (talent == 9) added = &coinX2AddedDuration, bonus = s2.talentCoinX2BonusTime, icon = 3;
  // The other talents have no bonus time and take effect elsewhere, such as 1 and 3 in CollectCoin
  // or 12 in Dash.
  if (!added) return;
  *added += bonus;
  // The bonus is added to what is already there, so each call needs a freshly set duration; two
  // calls in a row would count the talent twice.
  Show(At(consumablesUiIcons, icon), true);
  engine::SetText(At(powerupsBonusTimeText, icon - 1), engine::LeftToRightUnit("+" + Seconds(*added)));
}
