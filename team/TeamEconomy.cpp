// Upgrades with cards and a price, buying and renting characters, the rent flags and the
// level-limit drop of rented members; two test buttons.
#include "core/SaveSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tween.h"
#include "team/ShowingGatekeeperInfo_Script.h"
#include "team/TeamManagement_Script.h"
#include "team/TeamRecords.h"

using engine::GameObject;
using engine::Log;
using engine::Random;
using engine::Tween;
using namespace teamrecords;

// The pointer leads into the saved record itself, so subtracting through it changes the stored
// total. Unknown kinds give null, so callers must limit the kind before they dereference it.
int* TeamManagement_Script::Balance(int kind) {
  switch (kind) {
    case 0: return &D().totalCoin;
    case 1: return &D().totalGem;
    case 2: return &D().totalCharacterToken;
    case 3: return &D().totalGoals;
    case 4: return &D().vipCharacterToken;
    default: return nullptr;
  }
}

// Kind 3, goals, has no text here because BuyPlayerButton builds its own message with the number
// still missing.
std::string TeamManagement_Script::KindRefusal(int kind) {
  switch (kind) {
    case 0: return "<color=yellow>سکه</color> کافی نداری";
    case 1: return "<color=yellow>الماس</color> کافی نداری";
    case 2: return "<color=yellow>توکن</color> کافی نداری";
    case 4: return "<color=yellow>توکن ویژه</color> کافی نداری";
    default: return "";
  }
}

// Checks the level cap and the cards, then opens the price box. Nothing is taken yet: the payment
// happens in PayUpgradePrice once the box is confirmed.
void TeamManagement_Script::UpgradeButton() {
  const int id = selectedTeamplayerId;
  if (!ValidCharacter(id)) return;
  const int level = D().ch_Level[id];
  if (level >= 50) {
    Popup("تا بالاترین سطح ارتقاء داده شده", true);
    return;
  }
  UpdateCurrencies();
  if (D().ch_Cards[id] < CardsRequiredAt(level)) {
    Popup("کارت <color=yellow>" + NameFA(id) + "</color> کافی نداری", true);
    return;
  }
  // The confirm button is shared with the gatekeeper, and PayingUpgradePriceMethods uses this text
  // to choose whose upgrade gets paid.
  playerOrKeeper = "Player";
  ShowObj("CurrencyBar", true);
  if (GameObject* box = G("UpgradeBox")) box->transform().localScale = {0, 0, 0};
  // Two is added because the target is one level up and shown levels are one above stored ones:
  // stored level 4 is seen as 5 and goes to 6.
  SetLabels("UpgradeMessage", 2,
            "ارتقای <color=yellow>" + NameFA(id) + "</color> به سطح <color=green><size=95>" +
                std::to_string(level + 2) + "</size></color>");
  SetSprite("UpgradeTokenIcon", At(tokensSprites, At(upgradeTokenReq, level)));
  SetLabel("UpgradePriceText", std::to_string(At(upgradePrice, level)));
  ShowObj("UpgradeScreen", true);
  ScaleTo("UpgradeBox", {1, 1, 1}, 0.4f, 0.1f, engine::Ease::OutBack, {-1, -1, -1});
}

void TeamManagement_Script::PayingUpgradePriceMethods() {
  if (playerOrKeeper == "Player")
    PayUpgradePrice();
  else if (playerOrKeeper == "Keeper" && gkInfoScript)
    gkInfoScript->PayUpgradePrice();
}

// Takes the price first, then the cards, and leaves the level itself to UpgradeSelectedCharacter.
// The id and the cap are tested again because this runs from a separate button press.
void TeamManagement_Script::PayUpgradePrice() {
  const int id = selectedTeamplayerId;
  if (!ValidCharacter(id)) return;
  const int level = D().ch_Level[id];
  if (level >= 50) return;
  // The -1 fallback keeps a missing table entry from passing as kind 0 and charging coins.
  // Upgrades accept kinds 0 to 2, for which Balance returns a real pointer.
  const int kind = At(upgradeTokenReq, level, -1), price = At(upgradePrice, level);
  if (kind < 0 || kind > 2) return;
  int* balance = Balance(kind);
  if (*balance < price) {
    Popup(KindRefusal(kind), true);
    return;
  }
  *balance -= price;
  ShowObj("UpgradeScreen", false);
  UpdateCurrencies();
  ShowObj("CurrencyBar", false);
  // The requirement belongs to the level being left, so it uses the value read before the
  // coroutine raises it: going from stored 4 to 5 costs entry 4.
  const int cards = CardsRequiredAt(level);
  D().ch_Cards[id] -= cards;
  Log::Info(std::to_string(cards) + " Cards Subtracted from: " + NameEN(id));
  StartCoroutine(UpgradeSelectedCharacter(id), "UpgradeSelectedCharacter");
}

// Raises the level before anything is redrawn, since the texts, bars and stats below read it from
// the record. The price and cards must already have been taken by the caller.
engine::Routine TeamManagement_Script::UpgradeSelectedCharacter(int id) {
  D().ch_Level[id] += 1;
  const int level = D().ch_Level[id];
  Popup("<color=yellow>" + NameFA(id) + "</color> به سطح <color=green><size=90>" +
            std::to_string(level + 1) + "</size></color> ارتقاء پیدا کرد",
        false);
  StartCoroutine(PresentCardsAndLevelInfo(id));
  StatsPageButton();
  // The upgrade flag turns the numbers green; they stay so until a later SplitNumber call without
  // it.
  ShowSelectedPlayerStats(id, true, true);
  // Saving at this point puts the payment, the spent cards and the new level into the same save.
  SaveSystem::SaveTheGame();
  CheckUpgradeAvailability();
  ShowObj("CardUpgradeSign", level < 50 && D().ch_Cards[id] >= CardsRequiredAt(level));
  // Pure show: six pulses, one second apart, after the upgrade is already complete and saved.
  for (int pulse = 0; pulse < 6; ++pulse) {
    for (int k = 0; k < kShownStats; ++k)
      ScaleTo("StatText" + std::to_string(k), {1, 1, 1}, 0.5f, 0, engine::Ease::OutElastic,
              {0, 0, 0});
    co_await engine::WaitForSeconds(1);
  }
}

void TeamManagement_Script::CheckUpgradeAvailability() {
  // Limited by both the loaded characters and the size of the saved record, so neither is read
  // past its end.
  const int n = std::min<int>(static_cast<int>(teamPlayerScripts.size()), kCharacters);
  for (int id = 0; id < n; ++id) {
    const int level = D().ch_Level[id];
    if (level > 49) continue;
    ShowObj("UpgradeSign" + std::to_string(id), D().ch_Cards[id] >= CardsRequiredAt(level));
  }
}

// Fills the shared buy-or-rent box for a character that is not owned. Its prices and token kinds
// live in the gatekeeper panel's component, so without that component nothing opens.
void TeamManagement_Script::ShowRentScreen() {
  const int c = selectedPlayer;
  if (!ValidCharacter(c) || !gkInfoScript) return;
  playerOrKeeper = "Player";
  UpdateCurrencies();
  ShowObj("CurrencyBar", true);
  if (GameObject* box = G("BuyRentBox")) box->transform().localScale = {0, 0, 0};
  ShowObj("BuyRentScreen", true);
  SetLabels("BuyRentMessage", 2, "<color=yellow>" + NameFA(c) + "</color> رو نداری!");
  const int kind = At(gkInfoScript->charactersTokenType, c);
  SetLabel("BuyPriceText", std::to_string(At(gkInfoScript->charactersPrices, c)));
  Log::Info("Token type: " + std::to_string(kind) + "  character ID: " + std::to_string(c));
  SetLabel("RentPriceText", gkInfoScript->RentLabel(D().ch_Level[c]));
  SetSprite("BuyTokenIcon", At(tokensSprites, kind));
  ScaleTo("BuyRentBox", {1, 1, 1}, 0.5f, 0, engine::Ease::OutBack, {-1, -1, -1});
}

// Kinds 0, 1, 2 and 4 are spent, while kind 3 is a goal total that has to be reached. A missing
// kind becomes -1 and is refused before any balance is touched.
void TeamManagement_Script::BuyPlayerButton() {
  const int c = selectedPlayer;
  if (!ValidCharacter(c) || !gkInfoScript) return;
  const int kind = At(gkInfoScript->charactersTokenType, c, -1);
  const int price = At(gkInfoScript->charactersPrices, c);
  if (kind < 0 || kind > 4) return;
  // Goals are compared and never subtracted, so the same total can unlock several characters. With
  // a price of 50 and 42 goals scored, the message asks for 8 more.
  if (kind == 3) {
    if (D().totalGoals >= price) {
      UnlockSelectedCharacter(c);
    } else {
      Popup("باید <color=yellow><size=60>" + std::to_string(price - D().totalGoals) +
                "</color></size> گل دیگه بزنی",
            true);
    }
    return;
  }
  int* balance = Balance(kind);
  if (*balance < price) {
    Popup(KindRefusal(kind), true);
    return;
  }
  *balance -= price;
  UnlockSelectedCharacter(c);
}

// Does no checks of its own: the caller has validated the id and settled the price. The save comes
// after both the payment and the unlock, so the two are stored together.
void TeamManagement_Script::UnlockSelectedCharacter(int c) {
  D().character_AUnlocked[c] = true;
  ShowObj("BuyRentScreen", false);
  ShowObj("CurrencyBar", false);
  UpdateCurrencies();
  Popup("<color=yellow>" + NameFA(c) + "</color> خریداری شد", false);
  SaveSystem::SaveTheGame();
}

// Takes no payment; the character joins the team, and CheckRents reports it as unpaid until its
// paid flag is set.
void TeamManagement_Script::RentButton() {
  Log::Info("Renting a Player");
  if (!ValidCharacter(selectedPlayer)) return;
  // Stored level 8 is shown as 9, so this matches the message, which allows levels under 10.
  if (D().ch_Level[selectedPlayer] > 8) {
    Popup("فقط بازیکن های با سطح کمتر از <color=yellow>10</color>", true);
    return;
  }
  FinalConfirmSelectedCharacter(swapping);
  ShowObj("BuyRentScreen", false);
  ShowObj("CurrencyBar", false);
}

// Rented means placed in the team but not owned, so the flag is worked out again from ownership
// and buying a rented character ends the rent at the next call. A slot that is not set keeps the
// flag it had, and its mark follows that flag.
void TeamManagement_Script::CheckRentState() {
  for (int k = 0; k < 7; ++k) {
    if (D().tp_Set[k] && ValidCharacter(D().tp_PlayerID[k]))
      S().tp_Rented[k] = !D().character_AUnlocked[D().tp_PlayerID[k]];
    ShowObj("RentMark" + std::to_string(k), S().tp_Rented[k]);
  }
  if (D().gk_Set && ValidKeeper(D().gk_ID)) {
    S().gk_Rented = !D().gk_unlocked[D().gk_ID];
    ShowObj("GatekeeperRentMark", S().gk_Rented);
  }
}

// True when no rented member is left unpaid, which includes a team without rented members. The
// flags are refreshed first so that a member bought in the meantime no longer counts.
bool TeamManagement_Script::CheckRents() {
  CheckRentState();
  for (int k = 0; k < 7; ++k)
    if (S().tp_Rented[k] && !S().tp_RentPaid[k]) return false;
  return !(S().gk_Rented && !S().gk_RentPaid);
}

// Drops unowned members whose stored level is 9 or more, shown as 10, the same limit that
// RentButton applies. Owned members stay at any level. Returns how many were removed, the
// gatekeeper included.
int TeamManagement_Script::RemoveAboveLevelLimit() {
  int n = 0;
  if (ValidKeeper(D().gk_ID) && !D().gk_unlocked[D().gk_ID] && D().gk_Level[D().gk_ID] >= 9 &&
      gkInfoScript) {
    gkInfoScript->RemoveGatekeeper();
    n = 1;
  }
  for (int k = 0; k < 7; ++k) {
    const int id = D().tp_PlayerID[k];
    if (!D().tp_Set[k] || !ValidCharacter(id)) continue;
    if (!D().character_AUnlocked[id] && D().ch_Level[id] > 8) {
      RemovePlayer(k);
      n += 1;
    }
  }
  // Runs after the removals so that emptied slots lose their alert signs.
  CheckTeamPlayersInjuryState();
  if (n > 0) Log::Info("Above Level 10 Players in the team: <" + std::to_string(n) + ">");
  return n;
}

// Repeated presses step through three stages chosen by the two flags, not by what is owned. The
// last stage locks the whole list, including characters that were bought, and starts the cycle
// again.
void TeamManagement_Script::UnlockAllPlayers() {
  auto& owned = D().character_AUnlocked;
  if (!firstHalfUl) {
    for (int i = 0; i <= 9 && i < static_cast<int>(owned.size()); ++i) owned[i] = true;
    Log::Info("FIRST half UNlocked");
    firstHalfUl = true;
  } else if (!secondHalfUl) {
    for (size_t i = 11; i < owned.size(); ++i) owned[i] = true;
    Log::Info("ALL PLAYERS UNlocked");
    secondHalfUl = true;
  } else {
    for (size_t i = 0; i < owned.size(); ++i) owned[i] = false;
    Log::Info("All of the players got LOCKED!");
    firstHalfUl = secondHalfUl = false;
  }
  SaveSystem::SaveTheGame();
}

// These ids match the kinds of Balance only from 0 to 2: here 3 is the energy drink and 4 the
// medkit, while there they are goals and the special token. An unknown id adds nothing but still
// plays the sound and refreshes the display.
void TeamManagement_Script::FreeResources(int id) {
  switch (id) {
    case 0:
      D().totalCoin += Random::Range(300, 501);
      Log::Info("Total Coin: " + std::to_string(D().totalCoin));
      break;
    case 1:
      D().totalGem += Random::Range(20, 41);
      Log::Info("Total Gem: " + std::to_string(D().totalGem));
      break;
    case 2:
      D().totalCharacterToken += Random::Range(50, 101);
      Log::Info("Total Token: " + std::to_string(D().totalCharacterToken));
      break;
    case 3:
      D().energyDrink += Random::Range(1, 4);
      Log::Info("Total Energy Drink: " + std::to_string(D().energyDrink));
      break;
    case 4:
      D().medKit += Random::Range(1, 4);
      Log::Info("Total Medkit: " + std::to_string(D().medKit));
      break;
    default: break;
  }
  Sfx("Upgrade1");
  UpdateCurrencies();
}
