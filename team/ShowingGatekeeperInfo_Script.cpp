/*
 * Runs the gatekeeper screens of the team view: stats and energy pages, a paged selection list,
 * buying, renting, upgrading and energy drinks. Choosing an entry in the list changes only
 * selectedGkId; placing or renting copies it to gk_ID in the saved records, from which the main
 * screen and alerts are drawn. Widgets are reached by name through manager, whose playerOrKeeper
 * value routes the boxes shared with players. Rents are totalled first, then paid in coins before
 * the game starts. A second class unpacks a formation string into a test panel.
 */
#include "team/ShowingGatekeeperInfo_Script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/SaveSystem.h"
#include "core/TeamFormation.h"
#include "engine/loop/Time.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "team/TeamManagement_Script.h"
#include "team/TeamRecords.h"

using engine::GameObject;
using engine::Log;
using engine::Tween;
using namespace teamrecords;
namespace tc = teamcolors;

namespace {

// Rounds up, so 74.2 reads as 75 although it still counts as below 75 in the alert checks.
std::string Percent(float v, int size) {
  return "% <size=" + std::to_string(size) + ">" + std::to_string(static_cast<int>(std::ceil(v))) +
         "</size>";
}

// Finds the shortest text that reads back as the same float: 40 gives "40", and 33.5 needs one
// decimal. If no try matches, the text with six decimals is kept.
std::string FloatText(float v) {
  char b[32];
  for (int d = 0; d <= 6; ++d) {
    std::snprintf(b, sizeof b, "%.*f", d, static_cast<double>(v));
    if (std::strtof(b, nullptr) == v) break;
  }
  return b;
}

}  // namespace

// The cap at kKeepers keeps loops over this count inside the per-keeper records even when the
// manager lists more. Without a manager there are no keepers.
int ShowingGatekeeperInfo_Script::Count() const {
  return manager ? std::min<int>(static_cast<int>(manager->gatekprScrpts.size()), kKeepers) : 0;
}

// Levels are stored from 0, so the first price covers shown levels 1 to 5 and the second 6 to 9.
// From stored level 9 there is no price, in line with the refusal in RentButton.
std::string ShowingGatekeeperInfo_Script::RentLabel(int level) const {
  if (level < 5) return std::to_string(At(rentPrices, 0));
  if (level < 9) return std::to_string(At(rentPrices, 1));
  return "---";
}

void ShowingGatekeeperInfo_Script::GatekeeperButton() {
  if (D().gk_Set)
    ShowGatekeeperScreen();
  else
    ShowGatekeeperSelectScreen();
}

void ShowingGatekeeperInfo_Script::ShowGatekeeperScreen() {
  UpdateEnergyAlerts();
  manager->ShowObj("GkScreen", true);
  manager->ScaleTo("GkBox", {1, 1, 1}, 0.4f, 0.1f, engine::Ease::OutBack, {0, 0, 0});
  if (GameObject* g = manager->G("GkStatsGroup")) g->transform().localScale = {1, 1, 1};
  StatsPageButton();
}

// Redraws the stats page for the placed keeper. An invalid id returns before anything is touched,
// so the page keeps its old content.
void ShowingGatekeeperInfo_Script::StatsPageButton() {
  TeamManagement_Script& m = *manager;
  const int id = D().gk_ID;
  if (!ValidKeeper(id)) return;
  m.SetSprite("GkStatsTab", m.chScrTabSprites[1]);
  m.SetSprite("GkStatusTab", m.chScrTabSprites[0]);
  // The four stat figures are filled in by this coroutine from the next frame on, while the rest
  // of the page is drawn here at once.
  StartCoroutine(NumberSplitter(id, false, true));
  for (int k = 0; k < 4; ++k)
    if (GameObject* g = m.G("GkStatItem" + std::to_string(k))) g->transform().localScale = {0, 0, 0};
  if (GameObject* g = m.G("GkGateInfo")) g->transform().localScale = {0, 0, 0};
  const auto* k = m.Keeper(id);
  m.SetLabels("GkName", 2, k ? k->nameFA : "");
  m.SetSprite("GkIcon", At(m.gatekprsSprites, id), true);
  const int level = D().gk_Level[id];
  // The stored level starts at 0, so players see one more than the record holds.
  m.SetLabel("GkLevel", std::to_string(level + 1));
  if (level < 50) {
    const int need = m.CardsRequiredAt(level);
    m.SetLabel("GkCards", "<color=yellow>" + std::to_string(D().gk_Cards[id]) +
                              "</color>/<color=white>" + std::to_string(need) + "</color>");
    m.SetTint("GkCards", tc::kWhite);
    // A need of zero counts as a full bar, which avoids dividing by zero. The ratio is not capped
    // here: 30 cards of 20 gives 1.5.
    m.SetFill("GkCardsBar", need <= 0 ? 1.0f : static_cast<float>(D().gk_Cards[id]) / need);
    m.ShowObj("GkUpgradeSign", D().gk_Cards[id] >= need);
  } else {
    m.SetLabel("GkCards", "آخرین سطح ارتقاء");
    m.SetTint("GkCards", tc::kGreen);
    m.SetFill("GkCardsBar", 1);
  }
  // A keeper without a record shows zero advantages instead of dereferencing a null pointer.
  const float adv[3] = {k ? k->rightAdvantage : 0, k ? k->centerAdvantage : 0,
                        k ? k->leftAdvantage : 0};
  for (int i = 0; i < 3; ++i) {
    m.SetFill("GkAdvBar" + std::to_string(i), adv[i] / 100.0f);
    m.SetLabel("GkAdvText" + std::to_string(i), "% <size=50>" + FloatText(adv[i]) + "</size>");
  }
  m.ShowObj("GkStatusGroup", false);
  m.ShowObj("GkStatsGroup", true);
  // The delays run from 0.1 to 0.4 seconds so the items pop in one after another, and the gate
  // info follows at 0.5.
  for (int i = 0; i < 4; ++i)
    m.ScaleTo("GkStatItem" + std::to_string(i), {1, 1, 1}, 0.4f, 0.1f * (i + 1),
              engine::Ease::OutBack, {-1, -1, -1});
  m.ScaleTo("GkGateInfo", {1, 1, 1}, 0.4f, 0.5f, engine::Ease::OutBack, {-1, -1, -1});
}

// Draws energy and readiness for the placed keeper, with the alerts refreshed first so the marks
// and the bars agree. ConsumeEnergyDrink calls this again to show the new energy.
void ShowingGatekeeperInfo_Script::StatusPageButton() {
  TeamManagement_Script& m = *manager;
  const int id = D().gk_ID;
  if (!ValidKeeper(id)) return;
  UpdateEnergyAlerts();
  m.SetSprite("GkStatsTab", m.chScrTabSprites[0]);
  m.SetSprite("GkStatusTab", m.chScrTabSprites[1]);
  for (int k = 0; k < 2; ++k)
    if (GameObject* g = m.G("GkStatusItem" + std::to_string(k)))
      g->transform().localScale = {0, 0, 0};
  m.ShowObj("GkStatusGroup", true);
  m.ShowObj("GkStatsGroup", false);
  for (int k = 0; k < 2; ++k)
    m.ScaleTo("GkStatusItem" + std::to_string(k), {1, 1, 1}, 0.4f, 0.1f * (k + 1),
              engine::Ease::OutBack, {-1, -1, -1});
  m.SetFill("GkEnergyBar", D().gk_Energy[id] / 100.0f);
  m.SetFill("GkReadinessBar", D().gk_Readiness[id] / 100.0f);
  m.SetLabel("GkEnergyText", Percent(D().gk_Energy[id], 60));
  m.SetLabel("GkReadinessText", "% <size=60>" + std::to_string(D().gk_Readiness[id]) + "</size>");
}

// Below 75 the marks are yellow and below 10 red, so 10 is still yellow and exactly 75 shows none.
// An early call without a manager does nothing.
void ShowingGatekeeperInfo_Script::UpdateEnergyAlerts() {
  if (!manager) return;
  TeamManagement_Script& m = *manager;
  // An invalid id falls back to record 0, so the energy array is not read out of range.
  const int id = ValidKeeper(D().gk_ID) ? D().gk_ID : 0;
  const float e = D().gk_Energy[id];
  const char* marks[] = {"GkEnergyAlert", "GkStatusAlert"};
  if (e < 75) {
    const bool red = e < 10;
    for (const char* n : marks) {
      m.SetSprite(n, At(m.penaltyInjurySprites, red ? 2 : 1));
      m.SetTint(n, red ? tc::kRed : tc::kYellow);
    }
    m.SetTint("GatekeeperAlert", red ? tc::kRed : tc::kYellow);
  }
  // Visibility is set on both outcomes, since this is also what removes the marks once the energy
  // has recovered.
  for (const char* n : marks) m.ShowObj(n, e < 75);
  m.ShowObj("GatekeeperAlert", e < 75);
}

// Writes the four stats of a keeper at its current level, for the main screen or the selection
// screen depending on gkScreen. Stats with a fraction get a smaller fractional part and a frame's
// pause each, so the figures may fill in over several frames.
engine::Routine ShowingGatekeeperInfo_Script::NumberSplitter(int id, bool upgrade, bool gkScreen) {
  co_await engine::NextFrame();
  TeamManagement_Script& m = *manager;
  const auto* k = m.Keeper(id);
  // Checked after the first pause and before the level is read, because the id indexes the saved
  // arrays.
  if (!k || !ValidKeeper(id)) co_return;
  const auto stats = k->StatsAt(D().gk_Level[id]);
  CheckNegativeEffects(id);
  const std::string prefix = gkScreen ? "GkStat" : "GkSelStat";
  for (int i = 0; i < 4; ++i) {
    const std::string name = prefix + std::to_string(i);
    if (TeamManagement_Script::HasDeciamal(stats[i])) {
      m.SetLabel(name, TeamManagement_Script::StatText(stats[i],
                                                       m.FractionSize(name, gkScreen ? 34 : 30)));
      m.SetTint(name, tc::kYellow);
      co_await engine::NextFrame();
    } else {
      m.SetLabel(name, TeamManagement_Script::StatText(stats[i], 0));
    }
  }
  for (int i = 0; i < 4; ++i) {
    if (upgrade) {
      m.SetTint("GkStat" + std::to_string(i), tc::kGreen);
    } else {
      m.SetTint("GkStat" + std::to_string(i), tc::kYellow);
      m.SetTint("GkSelStat" + std::to_string(i), tc::kYellow);
    }
  }
}

// Turns low energy into a penalty shown next to the stats: 14 gives 30 percent, 15 to below 45
// gives 20, 45 to below 75 gives 15, and from 75 there is none. Each entry gets the same figure,
// and the labels hide at zero.
void ShowingGatekeeperInfo_Script::CheckNegativeEffects(int id) {
  const float e = D().gk_Energy[ValidKeeper(id) ? id : 0];
  const int add = e < 15 ? 30 : e < 45 ? 20 : e < 75 ? 15 : 0;
  for (size_t i = 0; i < negativeFxPercentage.size(); ++i) {
    negativeFxPercentage[i] = add;
    const std::string n = "GkNegFx" + std::to_string(i);
    manager->ShowObj(n, add > 0);
    if (add > 0) manager->SetLabel(n, "<size=23>% </size>" + std::to_string(add));
  }
}

int ShowingGatekeeperInfo_Script::PageCount() const {
  // Adding kGkPerPage - 1 rounds the division up; with 4 per page, 10 keepers would need (10 + 3)
  // / 4 = 3 pages. The minimum of 1 keeps the clamp range in ShowGkPage valid when the list is
  // empty.
  return std::max(1, (Count() + kGkPerPage - 1) / kGkPerPage);
}

void ShowingGatekeeperInfo_Script::ShowGkPage(int page) {
  TeamManagement_Script& m = *manager;
  // Clamping here lets GkPageButton pass gkPage + step without checking for the first or last
  // page.
  gkPage = std::clamp(page, 0, PageCount() - 1);
  // Whole-number division gives the page of an entry, so each id belongs to exactly one page and
  // the others are hidden.
  for (int id = 0; id < Count(); ++id)
    m.ShowObj("GkEntry" + std::to_string(id), id / kGkPerPage == gkPage);
  m.ShowObj("GkPagePrev", gkPage > 0);
  m.ShowObj("GkPageNext", gkPage < PageCount() - 1);
  m.SetLabel("GkPageText", std::to_string(gkPage + 1) + "/" + std::to_string(PageCount()));
}

void ShowingGatekeeperInfo_Script::GkPageButton(int step) {
  manager->Sfx("Button1");
  ShowGkPage(gkPage + step);
}

// Opens the list on the page of the placed keeper, or on keeper 0 if the id is invalid. The panels
// are shrunk before the screen is shown, so they do not flash at full size ahead of their tweens.
void ShowingGatekeeperInfo_Script::ShowGatekeeperSelectScreen() {
  TeamManagement_Script& m = *manager;
  for (const char* n : {"GkSelectBox", "GkListPanel", "GkPanelV", "GkPanelH"})
    if (GameObject* g = m.G(n)) g->transform().localScale = {0, 0, 0};
  // The upgrade sign needs both a level below 50 and enough cards. The level is tested first, so
  // the card need is not looked up for a keeper at the top.
  for (int id = 0; id < Count(); ++id)
    m.ShowObj("GkSelUpgradeSign" + std::to_string(id),
              D().gk_Level[id] < 50 && D().gk_Cards[id] >= m.CardsRequiredAt(D().gk_Level[id]));
  const int shown = ValidKeeper(D().gk_ID) ? D().gk_ID : 0;
  ShowGkPage(shown / kGkPerPage);
  UpdateGkSelectScreen(shown);
  if (GameObject* g = m.G("GkSelGateInfo")) g->transform().localScale = {0, 0, 0};
  m.ShowObj("GkSelectScreen", true);
  m.ScaleTo("GkSelectBox", {1, 1, 1}, 0.4f, 0.1f, engine::Ease::OutBack, {-1, -1, -1});
  m.ScaleTo("GkListPanel", {0.9f, 0.9f, 0.9f}, 0.4f, 0.2f, engine::Ease::OutBack, {-1, -1, -1});
  m.ScaleTo("GkPanelV", {1, 1, 1}, 0.4f, 0.3f, engine::Ease::OutBack, {1, 0, 1});
  m.ScaleTo("GkPanelH", {1, 1, 1}, 0.4f, 0.4f, engine::Ease::OutBack, {0, 1, 1});
  m.ScaleTo("GkSelGateInfo", {1, 1, 1}, 0.4f, 0.5f, engine::Ease::OutBack, {-1, -1, -1});
}

// Previews a keeper. Only selectedGkId changes, so leaving the screen without placing or renting
// keeps the current keeper.
void ShowingGatekeeperInfo_Script::UpdateGkSelectScreen(int id) {
  if (id < 0 || id >= Count()) return;
  TeamManagement_Script& m = *manager;
  selectedGkId = id;
  StartCoroutine(NumberSplitter(id, false, false));
  const auto* k = m.Keeper(id);
  m.SetLabels("GkSelName", 2, k ? k->nameFA : "");
  // All entries are repainted, which also clears the highlight of the one selected before.
  for (int i = 0; i < Count(); ++i)
    m.SetSprite("GkEntry" + std::to_string(i), m.charBgSprites[i == id ? 1 : 0]);
  const int level = D().gk_Level[id];
  m.SetLabel("GkSelLevel", std::to_string(level + 1));
  if (level < 50) {
    const int need = m.CardsRequiredAt(level);
    m.SetLabel("GkSelCards", "<color=yellow>" + std::to_string(D().gk_Cards[id]) +
                                 "</color>/<color=white>" + std::to_string(need) + "</color>");
    m.SetTint("GkSelCards", tc::kWhite);
    m.SetFill("GkSelCardsBar", need <= 0 ? 1.0f : static_cast<float>(D().gk_Cards[id]) / need);
  } else {
    m.SetLabel("GkSelCards", "آخرین سطح ارتقاء");
    m.SetTint("GkSelCards", tc::kGreen);
    m.SetFill("GkSelCardsBar", 1);
  }
  m.SetFill("GkSelEnergyBar", D().gk_Energy[id] / 100.0f);
  m.SetFill("GkSelReadinessBar", D().gk_Readiness[id] / 100.0f);
  const float adv[3] = {k ? k->rightAdvantage : 0, k ? k->centerAdvantage : 0,
                        k ? k->leftAdvantage : 0};
  for (int i = 0; i < 3; ++i) {
    m.SetFill("GkSelAdvBar" + std::to_string(i), adv[i] / 100.0f);
    m.SetLabel("GkSelAdvText" + std::to_string(i), "% <size=50>" + FloatText(adv[i]) + "</size>");
  }
}

// Makes the selection the team's keeper. gk_ID and gk_Set are written before CheckRentState and
// UpdateEnergyAlerts, because the alerts read the new id, and the save comes last to include it
// all.
void ShowingGatekeeperInfo_Script::PlaceGatekeeper() {
  TeamManagement_Script& m = *manager;
  D().gk_ID = selectedGkId;
  m.Popup("دروازه بان انتخاب شده", false);
  m.ShowObj("GkSelectScreen", false);
  D().gk_Set = true;
  m.ShowObj("GatekeeperIcon", true);
  m.ScaleTo("GatekeeperButton", {1, 1, 1}, 0.5f, 0.1f, engine::Ease::OutElastic, {0, 0, 0});
  m.SetSprite("GatekeeperIcon", At(m.gatekprsSprites, selectedGkId), true);
  m.CheckRentState();
  UpdateEnergyAlerts();
  SaveSystem::SaveTheGame();
}

// An unlocked keeper is placed at once. A locked one opens the buy or rent box instead, and
// nothing is charged until a button there is pressed.
void ShowingGatekeeperInfo_Script::SetSelectedAsGatekeeper() {
  TeamManagement_Script& m = *manager;
  const int id = selectedGkId;
  if (!ValidKeeper(id)) return;
  if (D().gk_unlocked[id]) {
    PlaceGatekeeper();
    return;
  }
  // The box is shared with outfield players. This value is what sends its buttons to the keeper's
  // methods in BuyMethods and RentMethods.
  m.playerOrKeeper = "Keeper";
  m.UpdateCurrencies();
  m.ShowObj("CurrencyBar", true);
  if (GameObject* g = m.G("BuyRentBox")) g->transform().localScale = {0, 0, 0};
  m.ShowObj("BuyRentScreen", true);
  const auto* k = m.Keeper(id);
  m.SetLabels("BuyRentMessage", 2,
              "<color=yellow>" + (k ? k->nameFA : std::string()) + "</color> رو نداری!");
  m.SetLabel("BuyPriceText", std::to_string(At(buyPrices, id)));
  m.SetLabel("RentPriceText", RentLabel(D().gk_Level[id]));
  m.SetSprite("BuyTokenIcon", At(buyTokenSprites, At(reqBuyToken, id)));
  m.ScaleTo("BuyRentBox", {1, 1, 1}, 0.5f, 0, engine::Ease::OutBack, {-1, -1, -1});
}

// Unlocks the selected keeper for its price but does not place it. The selection screen stays
// open, and confirming the selection again then places the keeper directly.
void ShowingGatekeeperInfo_Script::BuyGatekeeperButton() {
  TeamManagement_Script& m = *manager;
  const int id = selectedGkId;
  if (!ValidKeeper(id)) return;
  // A keeper missing from the token table gets -1, which the next check rejects, so Balance is
  // asked only for kinds 0 to 2.
  const int kind = At(reqBuyToken, id, -1), price = At(buyPrices, id);
  if (kind < 0 || kind > 2) return;
  int* balance = m.Balance(kind);
  if (*balance < price) {
    m.Popup(TeamManagement_Script::KindRefusal(kind) + "!", true);
    return;
  }
  *balance -= price;
  m.UpdateCurrencies();
  D().gk_unlocked[id] = true;
  m.ShowObj("BuyRentScreen", false);
  const auto* k = m.Keeper(id);
  m.Popup("<color=yellow>" + (k ? k->nameFA : std::string()) + "</color> خریداری شد!", false);
  SaveSystem::SaveTheGame();
}

// Places the keeper without unlocking it and without taking coins here. Payment comes later, when
// PayTheRents settles the rents that are still open.
void ShowingGatekeeperInfo_Script::RentButton() {
  TeamManagement_Script& m = *manager;
  Log::Info("Renting a Gatekeeperr");
  const int id = selectedGkId;
  if (!ValidKeeper(id)) return;
  // Stored level 8 is shown as 9 and may still be rented. Stored 9, shown as 10, is refused, as
  // the message says.
  if (D().gk_Level[id] > 8) {
    m.Popup("فقط بازیکن های با سطح کمتر از <color=yellow>10</color>", true);
    return;
  }
  D().gk_ID = id;
  m.Popup("دروازه بان انتخاب شده", false);
  Log::Info("RENTED GATEKEEPER!!");
  m.ShowObj("GkSelectScreen", false);
  m.ShowObj("BuyRentScreen", false);
  m.ShowObj("CurrencyBar", false);
  D().gk_Set = true;
  m.ShowObj("GatekeeperIcon", true);
  m.ScaleTo("GatekeeperButton", {1, 1, 1}, 0.5f, 0.1f, engine::Ease::OutElastic, {0, 0, 0});
  m.SetSprite("GatekeeperIcon", At(m.gatekprsSprites, id), true);
  m.CheckRentState();
  UpdateEnergyAlerts();
  SaveSystem::SaveTheGame();
}

// The current keeper stays in place until another is chosen, so backing out of the list loses
// nothing.
void ShowingGatekeeperInfo_Script::SwapButton() {
  manager->ShowObj("GkScreen", false);
  ShowGatekeeperSelectScreen();
}

// Checks the level and the cards and then opens the price box. Nothing is charged here;
// PayUpgradePrice does that.
void ShowingGatekeeperInfo_Script::UpgradeButton() {
  TeamManagement_Script& m = *manager;
  const int id = D().gk_ID;
  if (!ValidKeeper(id)) return;
  const int level = D().gk_Level[id];
  if (level >= 50) {
    m.Popup("تا بالاترین سطح ارتقاء داده شده", true);
    return;
  }
  m.UpdateCurrencies();
  const auto* k = m.Keeper(id);
  const std::string name = k ? k->nameFA : "";
  if (D().gk_Cards[id] < m.CardsRequiredAt(level)) {
    m.Popup("کارت <color=yellow>" + name + "</color> کافی نداری", true);
    return;
  }
  m.playerOrKeeper = "Keeper";
  m.ShowObj("CurrencyBar", true);
  if (GameObject* box = m.G("UpgradeBox")) box->transform().localScale = {0, 0, 0};
  // The message names the level after the upgrade: stored 4 is shown as 5, so the text says 4 + 2
  // = 6.
  m.SetLabels("UpgradeMessage", 2,
              "ارتقای <color=yellow>" + name + "</color> به سطح <color=green><size=95>" +
                  std::to_string(level + 2) + "</size></color>");
  m.SetSprite("UpgradeTokenIcon", At(m.tokensSprites, At(m.upgradeTokenReq, level)));
  m.SetLabel("UpgradePriceText", std::to_string(At(m.upgradePrice, level)));
  m.ShowObj("UpgradeScreen", true);
  m.ScaleTo("UpgradeBox", {1, 1, 1}, 0.4f, 0.1f, engine::Ease::OutBack, {-1, -1, -1});
}

// The keeper's level and the balance are checked before any change, so a refusal leaves tokens and
// cards as they were.
void ShowingGatekeeperInfo_Script::PayUpgradePrice() {
  TeamManagement_Script& m = *manager;
  const int id = D().gk_ID;
  if (!ValidKeeper(id)) return;
  const int level = D().gk_Level[id];
  if (level >= 50) return;
  const int kind = At(m.upgradeTokenReq, level, -1), price = At(m.upgradePrice, level);
  if (kind < 0 || kind > 2) return;
  int* balance = m.Balance(kind);
  if (*balance < price) {
    m.Popup(TeamManagement_Script::KindRefusal(kind), true);
    return;
  }
  *balance -= price;
  m.ShowObj("UpgradeScreen", false);
  m.UpdateCurrencies();
  m.ShowObj("CurrencyBar", false);
  // The need is read for the old level, before UpgradeRoutine raises it; afterwards the lookup
  // would give the need of the next step.
  const int cards = m.CardsRequiredAt(level);
  D().gk_Cards[id] -= cards;
  const auto* k = m.Keeper(id);
  Log::Info(std::to_string(cards) + " Cards Subtracted from: " + (k ? k->nameEN : ""));
  StartCoroutine(UpgradeRoutine(), "GatekeeperUpgrade");
}

// Raises the level, redraws the page from the new value and saves before the pulses start. The
// animation takes about six seconds, and the upgrade does not depend on it finishing.
engine::Routine ShowingGatekeeperInfo_Script::UpgradeRoutine() {
  TeamManagement_Script& m = *manager;
  const int id = D().gk_ID;
  D().gk_Level[id] += 1;
  const auto* k = m.Keeper(id);
  // The level has already gone up here, so adding 1 only converts it to the shown number: stored 5
  // reads as 6.
  m.Popup("<color=yellow>" + (k ? k->nameFA : std::string()) + "</color> به سطح <color=green>" +
              std::to_string(D().gk_Level[id] + 1) + "</color> ارتقاء یافت",
          false);
  StatsPageButton();
  SaveSystem::SaveTheGame();
  for (int i = 0; i < 4; ++i) m.SetTint("GkStat" + std::to_string(i), tc::kGreen);
  for (int pulse = 0; pulse < 6; ++pulse) {
    for (int i = 0; i < 4; ++i)
      m.ScaleTo("GkStat" + std::to_string(i), {1, 1, 1}, 0.5f, 0, engine::Ease::OutElastic,
                {0, 0, 0});
    co_await engine::WaitForSeconds(1);
  }
  co_await engine::NextFrame();
}

void ShowingGatekeeperInfo_Script::StatusScreenButton() {
  if (!ValidKeeper(D().gk_ID)) return;
  // The same limit of 75 decides the alerts and whether ConsumeEnergyDrink accepts a drink, so the
  // three should change together.
  if (D().gk_Energy[D().gk_ID] < 75)
    ShowRemedyScreen();
  else
    manager->Popup("سطح انرژی بازیکن خوبه", false);
}

// Sets the shared remedy screen up for a tired keeper. Parts that other uses may have changed,
// such as the icon, price and session count, are set again each time.
void ShowingGatekeeperInfo_Script::ShowRemedyScreen() {
  TeamManagement_Script& m = *manager;
  m.playerOrKeeper = "Keeper";
  m.UpdateCurrencies();
  m.ShowObj("RemedyIcon", true);
  m.ShowObj("RemedyPrice", true);
  m.ShowObj("RemainingSessions0", false);
  m.SetLabels("RemedyText", 2, At(m.energyRemedies, 0));
  m.SetLabel("ExplainText", At(m.energyExplanation, 0));
  m.SetSprite("RemedyIcon", At(m.remedySprites, 2));
  // Matches the single drink that ConsumeEnergyDrink takes.
  m.SetLabel("RemedyPrice", "1");
  m.SetLabel("RemedyButton", "مصرف انرژی زا");
  if (GameObject* g = m.G("RemedyPanel")) g->transform().localScale = {0, 0, 0};
  if (GameObject* g = m.G("ExplanationBox")) g->transform().localScale = {0, 0, 0};
  m.ShowObj("ExplanationBox", false);
  m.ShowObj("RemedyScreen", true);
  m.ScaleTo("RemedyPanel", {1, 1, 1}, 0.4f, 0, engine::Ease::OutBack, {-1, -1, -1});
}

void ShowingGatekeeperInfo_Script::ConsumeEnergyDrink() {
  TeamManagement_Script& m = *manager;
  const int id = D().gk_ID;
  if (!ValidKeeper(id)) return;
  // A reference into the saved record, so the assignment below changes the stored energy directly.
  float& e = D().gk_Energy[id];
  if (e >= 75) {
    m.Popup("سطح انرژی بازیکن خوبه", false);
    return;
  }
  if (D().energyDrink < 1) {
    m.Popup("<color=yellow>انرژی زا</color> کافی نداری", true);
    return;
  }
  D().energyDrink -= 1;
  // A drink adds 30 points up to a ceiling of 100: 40 becomes 70, while 74 becomes 100 and not
  // 104.
  e = std::min(100.0f, e + 30);
  m.UpdateCurrencies();
  m.Popup("انرژی به <color=green>" + std::to_string(static_cast<int>(std::ceil(e))) +
              "</color> درصد افزایش یافت",
          false);
  StatusPageButton();
  Log::Info("Energy Drinks: " + std::to_string(D().energyDrink));
  SaveSystem::SaveTheGame();
}

// Takes the keeper off the team. Id 0 is an ordinary index as well, so gk_Set is what tells that
// no keeper is placed. The rent flags are cleared too, so PendingRents stops counting the keeper.
void ShowingGatekeeperInfo_Script::RemoveGatekeeper() {
  TeamManagement_Script& m = *manager;
  D().gk_ID = 0;
  m.ShowObj("GatekeeperIcon", false);
  m.SetSprite("GatekeeperIcon", "");
  D().gk_Set = false;
  m.ScaleTo("GatekeeperButton", {1, 1, 1}, 0.5f, 0.1f, engine::Ease::OutElastic, {0, 0, 0});
  S().gk_Rented = false;
  S().gk_RentPaid = false;
  m.ShowObj("GatekeeperRentMark", false);
  UpdateEnergyAlerts();
}

// ---- the shared boxes ----

void ShowingGatekeeperInfo_Script::BuyMethods() {
  // Follows whichever screen opened the shared box. With any other value the press does nothing.
  if (manager->playerOrKeeper == "Player")
    manager->BuyPlayerButton();
  else if (manager->playerOrKeeper == "Keeper")
    BuyGatekeeperButton();
}

void ShowingGatekeeperInfo_Script::RentMethods() {
  if (manager->playerOrKeeper == "Player")
    manager->RentButton();
  else if (manager->playerOrKeeper == "Keeper")
    RentButton();
}

// Counts rented members whose rent is unpaid and adds up their price units: one up to stored level
// 4, two above. Two players at levels 3 and 6 plus a keeper at 4 give 3 members and 1 + 2 + 1 = 4
// units. The caller may pass null if only the count matters.
int ShowingGatekeeperInfo_Script::PendingRents(int* units, bool log) {
  int members = 0, u = 0;
  for (int k = 0; k < 7; ++k) {
    const int id = D().tp_PlayerID[k];
    // A position counts only if it is rented, unpaid, filled and holds a valid character. The id
    // is checked before it indexes ch_Level below.
    if (!S().tp_Rented[k] || S().tp_RentPaid[k] || !D().tp_Set[k] ||
        !TeamManagement_Script::ValidCharacter(id))
      continue;
    ++members;
    if (D().ch_Level[id] <= 4) {
      u += 1;
    } else {
      u += 2;
      if (log) Log::Info("player in position <" + std::to_string(k) + "> is above level 4");
    }
  }
  if (S().gk_Rented && !S().gk_RentPaid && D().gk_Set && ValidKeeper(D().gk_ID)) {
    ++members;
    if (D().gk_Level[D().gk_ID] <= 4) {
      u += 1;
    } else {
      u += 2;
      if (log) Log::Info("gatekeeper is above level 4");
    }
  }
  if (units) *units = u;
  return members;
}

// Works out the bill and brings the box in while the background darkens.
engine::Routine ShowingGatekeeperInfo_Script::ShowPayRentScreen() {
  TeamManagement_Script& m = *manager;
  int units = 0;
  const int members = PendingRents(&units, true);
  // Each unit costs 100 coins, so 4 units make 400. The sum is kept because PayTheRents charges
  // this figure and does not count again.
  rentBottomLine = units * 100;
  m.SetLabel("RentAmount", std::to_string(rentBottomLine));
  m.SetLabels("PayRentMessage", 2,
              "<color=yellow><size=60>" + std::to_string(members) +
                  "</color></size> بازیکن اجاره ای توی تیمت داری. پرداخت اجاره؟");
  m.UpdateCurrencies();
  m.ShowObj("CurrencyBar", true);
  engine::Image* bg = m.I("PayRentScreen");
  if (bg) bg->color.a = 0;
  // The box drops in from above the screen.
  if (GameObject* box = m.G("PayRentBox")) {
    engine::Vec3 p = box->transform().localPosition;
    p.y = 600;
    box->transform().localPosition = p;
  }
  m.ShowObj("PayRentScreen", true);
  if (GameObject* box = m.G("PayRentBox"))
    Tween::MoveLocalY(box, 0, 0.7f).SetDelay(0.1f).SetEase(engine::Ease::OutBack);
  // The alpha rises by 1 per second, so the fade to 0.6 takes about 0.6 seconds. The image is
  // looked up anew each frame, and the loop ends if it is gone.
  while ((bg = m.I("PayRentScreen")) && bg->color.a < 0.6f) {
    bg->color.a += engine::Time::deltaTime;
    co_await engine::NextFrame();
  }
}

void ShowingGatekeeperInfo_Script::PayTheRentsButton() {
  // Ignores further presses while a payment is under way, which would otherwise charge the coins
  // again.
  if (payingRents_) return;
  StartCoroutine(PayTheRents(), "PayTheRents");
}

engine::Routine ShowingGatekeeperInfo_Script::PayTheRents() {
  TeamManagement_Script& m = *manager;
  if (D().totalCoin < rentBottomLine) {
    m.Popup("<color=yellow>سکه</color> کافی نداری", true);
    co_return;
  }
  // Set only after the coin check, so a player who was refused can try again later.
  payingRents_ = true;
  D().totalCoin -= rentBottomLine;
  for (int k = 0; k < 7; ++k)
    if (S().tp_Rented[k] && !S().tp_RentPaid[k]) S().tp_RentPaid[k] = true;
  if (S().gk_Rented && !S().gk_RentPaid) S().gk_RentPaid = true;
  // Saved before the waits below, so the payment is stored even if the game is closed during the
  // animation.
  SaveSystem::SaveTheGame();
  m.UpdateCurrencies();
  m.ScaleTo("PayRentBox", {0, 0, 0}, 0.2f, 0, engine::Ease::Linear, {-1, -1, -1});
  co_await engine::WaitForSeconds(0.2f);
  m.Popup("اجاره <color=green>پرداخت شد</color>", false);
  co_await engine::WaitForSeconds(2);
  // Started on the manager, so the manager and not this object runs the coroutine that begins the
  // match.
  m.StartCoroutine(m.StartTheGame(), "StartTheGame");
}

// ---- the formation test panel ----

void DecodeRivalsTeamFormation_Script::ParseButton() {
  StartCoroutine(ParseTeamString(), "ParseTeamString");
}

// Spreads 45 numbers over the panel: 0 to 6 are character ids, 7 to 13 levels, then four blocks of
// seven, and 42 to 44 the gatekeeper's id, level and energy. The short pauses make the values
// appear one by one.
engine::Routine DecodeRivalsTeamFormation_Script::ParseTeamString() {
  if (teamString.empty()) {
    Log::Info("string is empty");
    co_return;
  }
  const auto values = team::ParseFormation(teamString);
  // Anything but the 45 values leaves the panel as it was.
  if (!values) {
    Log::Warning("Team formation string rejected: not 45 integers");
    co_return;
  }
  // Stored only after parsing has succeeded, so a rejected string does not disturb the earlier
  // data.
  rawData.assign(values->begin(), values->end());
  co_await engine::NextFrame();
  TeamManagement_Script& m = *manager;
  for (int k = 0; k < 7; ++k) {
    const std::string icon = "DecodeIcon" + std::to_string(k);
    if (GameObject* g = m.G(icon)) g->transform().localScale = {0, 0, 0};
    charactersIds[k] = rawData[k];
    m.SetSprite(icon, At(m.charactersSprites, rawData[k]));
    m.ScaleTo(icon, {0.7f, 0.7f, 0.7f}, 0.4f, 0, engine::Ease::OutElastic, {-1, -1, -1});
    co_await engine::WaitForSeconds(0.03f);
  }
  for (int k = 0; k < 7; ++k) {
    charactersLevels[k] = rawData[7 + k];
    // Setting the text here drops what an earlier run left, and the loops below append to it.
    m.SetLabel("DecodeDetails" + std::to_string(k), std::to_string(rawData[7 + k]) + "\n");
    co_await engine::WaitForSeconds(0.03f);
  }
  // The order must match the blocks in the string. The vectors are written by index and not grown,
  // so each needs seven entries beforehand.
  std::vector<int>* blocks[] = {&charactersInjuries, &charactersPenalties, &charactersEnergy,
                                &characterReadiness};
  for (int b = 0; b < 4; ++b) {
    for (int k = 0; k < 7; ++k) {
      // Block b starts at 14 + 7 * b, so the energy of the fourth player (b = 2, k = 3) is value
      // 31.
      const int v = rawData[14 + 7 * b + k];
      (*blocks[b])[k] = v;
      if (engine::Label* l = m.L("DecodeDetails" + std::to_string(k)))
        l->SetText(l->text() + std::to_string(v) + (b < 3 ? "\n" : ""));
      co_await engine::WaitForSeconds(0.03f);
    }
  }
  // The id comes straight from the string and may match no keeper, in which case the name is
  // logged as empty.
  const auto* k = m.Keeper(rawData[42]);
  Log::Info("Gatekeeper Name: " + (k ? k->nameEN : std::string()) +
            "  GK Level: " + std::to_string(rawData[43]) +
            "  GK Energy: " + std::to_string(rawData[44]));
}
