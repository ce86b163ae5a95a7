/*
 * Plays the menu's reward animations: icons fly from a spawn point to a counter while a plus label
 * shows the amount. Coins and gems take two stages: SpawnCoin or SpawnGem plays the fly-in, then
 * starts UpdateCoins or UpdateGems, which counts the pending amount into the last shown one and
 * ends on the total. Tokens and tickets have one stage and clear their pending amount at once. The
 * totals are only read here, so they must already include the reward. The prompt box and the
 * menu's periodic checks are run from here too.
 */
#include "engine/text/NumberText.h"
#include "core/Records.h"
#include "core/Sfx.h"
#include "menu/CurrenciesAddup_Script.h"

#include <algorithm>

#include "core/AudioManager_Script.h"
#include "core/RosterDefaults.h"
#include "core/SaveSystem.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "menu/MainMenu_Script.h"
#include "menu/MenuBackend.h"
#include "services/analytics/AnalyticsClient.h"

using engine::GameObject;
using engine::Handle;
using engine::Log;
using engine::Tween;
using engine::Vec3;

namespace {

using records::D;
using records::S;




}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

void CurrenciesAddup_Script::Awake() {
  // Awake runs before Start, so both buttons are already hidden when Start schedules
  // CheckForPlrofileAndLBButtons.
  Show(profileButton, false);
  Show(leaderboardsBTN, false);
}

void CurrenciesAddup_Script::Start() {
  Invoke(
      "CheckForPlrofileAndLBButtons", [this] { CheckForPlrofileAndLBButtons(); }, 0.1f);
  InvokeRepeating(
      "CheckMissionsTimer", [this] { CheckMissionsTimer(); }, 0.1f, 1);
  InvokeRepeating(
      "PulsatingStars", [this] { PulsatingStars(); }, 1, 1);
  // Set 0.05 s later than the first CheckMissionsTimer call, so the mission check comes first.
  Invoke(
      "ShowUnclaimedMissionsReward", [this] { ShowUnclaimedMissionsReward(); }, 0.15f);
}

void CurrenciesAddup_Script::Update() {
  // The saving screen stays until the circle is full, and goes as soon as the upload is done.
  if (circleComplete && menu_backend::ConnectionExists() && !menu_backend::Saving())
    if (GameObject* screen = cloudsavingScreen.get(); screen && screen->activeSelf())
      screen->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// Prompt

void CurrenciesAddup_Script::PromptMessagePopup(const std::string& message, bool error) {
  SetText(promptMessage, message);
  if (GameObject* box = promptBox.get()) {
    box->SetActive(true);
    Tween::Scale(box, {1, 1, 1}, promptInTime).SetEase(engine::Ease::OutElastic);
    // Both tweens are set up now and the delay counts from this call, so promptStayTime includes
    // the time the box takes to grow. The box ends at scale 0 but active, ready to grow again.
    Tween::Scale(box, {0, 0, 0}, promptOutTime)
        .SetDelay(promptStayTime)
        .SetEase(engine::Ease::InBack);
  }
  Sfx(error ? "Error1" : "Upgrade1");
}

// ---------------------------------------------------------------------------------------------
// Fly-ins

void CurrenciesAddup_Script::PlusLabel(engine::Label* label, int amount) {
  if (!label) return;
  GameObject* g = label->gameObject();
  // Shrunk before it is activated, so the label doesn't flash at full size. It grows until 0.5 s,
  // stands until 1 s and is gone at 1.5 s.
  g->transform().localScale = {0, 0, 0};
  g->SetActive(true);
  label->SetText(engine::SignedText(amount, true));
  Tween::Scale(g, {1, 1, 1}, 0.5f).SetEase(engine::Ease::OutElastic);
  Tween::Scale(g, {0, 0, 0}, 0.5f).SetDelay(1).SetEase(engine::Ease::InBack);
}

// k staggers the icons by a tenth of a second: icon 3 appears at 0.3 s, leaves at 0.3 + timeC and
// arrives timeB later. Without a target it only pops up. Null comes back when the prefab or spawn
// point is missing.
GameObject* CurrenciesAddup_Script::FlyIcon(const engine::Prefab& prefab, GameObject* spawnPoint,
                                            GameObject* target, int k, float life, bool moveOut) {
  if (!prefab || !spawnPoint) return nullptr;
  GameObject* icon = engine::Instantiate(prefab, {0, 0, 0}, &spawnPoint->transform());
  if (!icon) return nullptr;
  icon->transform().localScale = {0, 0, 0};
  if (moveOut) {
    // As the menu lays it out: the companion's own position plus a scatter.
    const Vec3 origin = transform().position();
    const float x = engine::Random::Range(-iconSpread, iconSpread);
    const float y = engine::Random::Range(-iconSpread, iconSpread);
    icon->transform().localPosition = {origin.x + x, origin.y + y, 0};
  }
  const float delay = 0.1f * static_cast<float>(k);
  Tween::Scale(icon, {1, 1, 1}, timeA).SetDelay(delay).SetEase(engine::Ease::OutElastic);
  if (target)
    Tween::Move(icon, target->transform().position(), timeB)
        .SetDelay(delay + timeC)
        .SetEase(engine::Ease::InBack);
  // life counts from now, not from the icon's delay, so it must outlast the last icon's delay plus
  // timeC and timeB.
  engine::Destroy(icon, life);
  return icon;
}

engine::Routine CurrenciesAddup_Script::ParticleFX(int fxID, float delay,
                                                   Handle<GameObject> location) {
  co_await engine::WaitForSeconds(delay);
  // Resolved only after the wait, since the target may have been destroyed meanwhile.
  GameObject* at = location.get();
  if (!at || fxID < 0 || fxID >= static_cast<int>(particleFX.size()) || !particleFX[fxID])
    co_return;
  if (GameObject* fx = engine::Instantiate(particleFX[fxID], {0, 0, 0}, &at->transform())) {
    fx->transform().localScale = {50, 50, 50};
    engine::Destroy(fx, 1);
  }
}

engine::Routine CurrenciesAddup_Script::SpawnCoin(int coinAmount) {
  SetText(coinCounter, std::to_string(D().lastCoinAmount));
  SaveSystem::SaveTheGame();
  PlusLabel(coinNumber.get(), coinAmount);
  Sfx("Coin1");
  for (int k = 0; k < coinIcons; ++k) {
    FlyIcon(coin, coinSpawnPoint.get(), coinTarget.get(), k, timeD, true);
    // Each icon ticks as it reaches the counter, a step lower than the one before.
    const float pitch = 1 - 0.1f * static_cast<float>(k);
    // The time equals FlyIcon's delay, timeC and timeB for the same k, so each tick falls on an
    // arrival. The index in the name keeps the calls apart.
    Invoke(
        "CoinCounter" + std::to_string(k), [pitch] { Sfx("CoinCounter", pitch); },
        0.1f * static_cast<float>(k) + timeC + timeB);
  }
  StartCoroutine(ParticleFX(0, 0.9f, coinTarget), "ParticleFX");
  // The same 0.9 s as the particle burst, so the counter starts to run as the burst appears.
  co_await engine::WaitForSeconds(0.9f);
  StartCoroutine(UpdateCoins(), "UpdateCoins");
}

engine::Routine CurrenciesAddup_Script::SpawnGem() {
  SetText(gemCounter, std::to_string(D().lastGemAmount));
  co_await engine::WaitForSeconds(0.35f);
  // gemsToAdd is left standing here because UpdateGems still has to count it down.
  PlusLabel(gemNumber.get(), S().gemsToAdd);
  Sfx("Gem1");
  for (int k = 0; k < gemIcons; ++k)
    FlyIcon(gem, gemSpawnPoint.get(), gemTarget.get(), k, timeD, true);
  StartCoroutine(ParticleFX(0, 1.2f, gemTarget), "ParticleFX");
  co_await engine::WaitForSeconds(1.2f);
  StartCoroutine(UpdateGems(), "UpdateGems");
}

engine::Routine CurrenciesAddup_Script::SpawnCharacterToken() {
  co_await engine::WaitForSeconds(1);
  PlusLabel(characterTokenNumber.get(), S().characterTokenToAdd);
  // Cleared only after the label has read it and before the save, so another run doesn't show the
  // same amount again.
  S().characterTokenToAdd = 0;
  SaveSystem::SaveTheGame();
  Sfx("Token1");
  for (int k = 0; k < characterTokenIcons; ++k)
    FlyIcon(characterToken, characterTokenSpawnPoint.get(), characterTokenTarget.get(), k,
            timeD - 0.2f, true);
  StartCoroutine(ParticleFX(0, 1.2f, characterTokenTarget), "ParticleFX");
}

engine::Routine CurrenciesAddup_Script::SpawnTicket() {
  co_await engine::WaitForSeconds(0.7f);
  PlusLabel(ticketNumber.get(), S().ticketToAdd);
  S().ticketToAdd = 0;
  SaveSystem::SaveTheGame();
  Sfx("Token1");
  // With moveOut false the icons get no scatter and all start from the same spot.
  for (int k = 0; k < ticketIcons; ++k)
    FlyIcon(ticket, ticketSpawnPoint.get(), ticketTarget.get(), k, timeD - 0.2f, false);
  StartCoroutine(ParticleFX(0, 1.2f, ticketTarget), "ParticleFX");
}

engine::Routine CurrenciesAddup_Script::UpdateCoins() {
  S().currenciesDelayUpdate = false;
  // Fixed before the loop so the count runs evenly: 500 coins go at 10 a frame for 50 frames,
  // while anything up to 99 goes at 2.
  const int rate = S().coinsToAdd > 99 ? S().coinsToAdd / 50 : 2;
  if (S().coinsToAdd <= 0) {
    SetText(coinCounter, std::to_string(D().totalCoin));
    SaveSystem::SaveTheGame();
    co_return;
  }
  SetText(coinCounter, std::to_string(D().lastCoinAmount));
  for (;;) {
    S().coinsToAdd -= rate;
    D().lastCoinAmount += rate;
    SetText(coinCounter, std::to_string(D().lastCoinAmount));
    // The last step may overshoot: 5 coins at 2 a frame add 6. The lines after the loop correct
    // this by setting the pending amount to 0 and the shown one to the total.
    if (S().coinsToAdd <= 0) break;
    co_await engine::NextFrame{};
  }
  S().coinsToAdd = 0;
  D().lastCoinAmount = D().totalCoin;
  SetText(coinCounter, std::to_string(D().totalCoin));
  SaveSystem::SaveTheGame();
}

engine::Routine CurrenciesAddup_Script::UpdateGems() {
  S().currenciesDelayUpdate = false;
  SaveSystem::SaveTheGame();
  if (S().gemsToAdd <= 0) {
    SetText(gemCounter, std::to_string(D().totalGem));
    SaveSystem::SaveTheGame();
    co_return;
  }
  SetText(gemCounter, std::to_string(D().lastGemAmount));
  for (;;) {
    // Gems go one a frame whatever the amount, so 30 gems take 30 steps and the count never
    // overshoots.
    S().gemsToAdd -= 1;
    D().lastGemAmount += 1;
    SetText(gemCounter, std::to_string(D().lastGemAmount));
    if (S().gemsToAdd <= 0) break;
    co_await engine::NextFrame{};
  }
  S().gemsToAdd = 0;
  D().lastGemAmount = D().totalGem;
  SetText(gemCounter, std::to_string(D().totalGem));
  SaveSystem::SaveTheGame();
}
