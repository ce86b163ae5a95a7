// The character card: level, cards and bars, stats with their negative effects, the status page,
// and the alert signs of the squad positions.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "engine/platform/Log.h"
#include "engine/tween/Tween.h"
#include "team/ShowingGatekeeperInfo_Script.h"
#include "team/TeamManagement_Script.h"
#include "team/TeamRecords.h"

using engine::GameObject;
using engine::Log;
using engine::Tween;
using namespace teamrecords;
namespace tc = teamcolors;

namespace {

// Replaces the first {0} and no later one; a pattern without it comes back unchanged.
std::string Format(const std::string& pattern, const std::string& a) {
  std::string s = pattern;
  const size_t at = s.find("{0}");
  if (at != std::string::npos) s.replace(at, 3, a);
  return s;
}

// Every element of the card: [0] root, [1] grown in, [2] stats section, [3..11] stat items,
// [12] status section, [13..16] status items.
std::string CardElement(int k) {
  if (k == 0) return "CardScreen";
  if (k == 1) return "CardGrow";
  if (k == 2) return "StatsSection";
  if (k >= 3 && k <= 11) return "StatItem" + std::to_string(k - 3);
  if (k == 12) return "StatusSection";
  return "StatusItem" + std::to_string(k - 13);
}

}  // namespace

// Entry n holds the cards needed to go from stored level n to n + 1, so callers pass the current
// level, not the target.
int TeamManagement_Script::CardsRequiredAt(int level) const {
  return At(cardsRequired, level, 0);
}

// Gives 2 for a severe state, 1 for a mild one and 0 for none or an invalid id. Energy 80 with
// readiness 74 gives 1. A single penalty does not raise the level by itself.
int TeamManagement_Script::AlertLevel(int id) const {
  if (!ValidCharacter(id)) return 0;
  // The severe test has to come first: an uninjured character with energy and readiness at 80 but
  // two penalties would otherwise pass the next test and show no alert.
  if (D().ch_Injury[id] == 7 || D().ch_Penalties[id] >= 2 || D().ch_Energy[id] < 10 ||
      D().ch_Readiness[id] < 10)
    return 2;
  if (D().ch_Injury[id] == 0 && D().ch_Energy[id] >= 75 && D().ch_Readiness[id] >= 75) return 0;
  return 1;
}

// The slot only picks the position title, while the id decides the rest of the content. The tab
// alerts are read from selectedTeamPlayerSlot instead, so the caller must have set that selection,
// and passed a valid id, before opening the card.
void TeamManagement_Script::OpenCharacterCard(int slot, int id) {
  SetSprite("StatsTab", chScrTabSprites[1]);
  SetSprite("StatusTab", chScrTabSprites[0]);
  CharacterTabAlertCheck();
  SetSprite("CardIcon", At(charactersSprites, id), true);
  SetLabels("CardTitle", 2,
            "<color=yellow>" + NameFA(id) + "</color> - " + postsTitles[slot % 7]);
  StartCoroutine(PresentCardsAndLevelInfo(id));
  ShowObj("CardUpgradeSign",
          D().ch_Level[id] < 50 && D().ch_Cards[id] >= CardsRequiredAt(D().ch_Level[id]));
  // The two section holders (2 and 12) keep their scale, since ShowObj switches them and no tween
  // here would grow them back from zero.
  for (int k = 1; k <= 16; ++k)
    if (k != 2 && k != 12)
      if (GameObject* g = G(CardElement(k))) g->transform().localScale = {0, 0, 0};
  ShowObj("StatusSection", false);
  ShowObj("GkSection", false);
  ShowObj("StatsSection", true);
  ShowObj("CardScreen", true);
  StartCoroutine(SplitNumber(id, false, true));
  float d = 0.1f;
  // The delay also advances on the skipped holder, so the grown part starts at 0.1 s, the first
  // stat item at 0.3 s and the last at 1.1 s. Status items stay at zero scale until
  // StatusPageButton grows them.
  for (int k = 1; k <= 11; ++k, d += 0.1f) {
    if (k == 2) continue;
    ScaleTo(CardElement(k), {1, 1, 1}, 0.4f, d, engine::Ease::OutBack, {-1, -1, -1});
  }
}

// Shrinks the items of both pages first, so whichever page was open, the nine stat items grow in
// from nothing, starting 0.1 s to 0.9 s after the press.
void TeamManagement_Script::StatsPageButton() {
  delay = 0.1f;
  for (int k = 3; k <= 16; ++k)
    if (k != 12)
      if (GameObject* g = G(CardElement(k))) g->transform().localScale = {0, 0, 0};
  SetSprite("StatsTab", chScrTabSprites[1]);
  SetSprite("StatusTab", chScrTabSprites[0]);
  ShowObj("StatusSection", false);
  ShowObj("StatsSection", true);
  for (int k = 3; k <= 11; ++k, delay += 0.1f)
    ScaleTo(CardElement(k), {1, 1, 1}, 0.4f, delay, engine::Ease::OutBack, {-1, -1, -1});
  // This refreshes the effect marks alone; the stat numbers keep the text that SplitNumber last
  // wrote.
  CheckNegativeEffects(selectedTeamplayerId);
}

// Switches pages without writing their content: the bars, icons and descriptions were filled by
// PresentCardsAndLevelInfo when the card opened. The four items start 0.1 s to 0.4 s after the
// press.
void TeamManagement_Script::StatusPageButton() {
  delay = 0.1f;
  for (int k = 3; k <= 16; ++k)
    if (k != 12)
      if (GameObject* g = G(CardElement(k))) g->transform().localScale = {0, 0, 0};
  SetSprite("StatsTab", chScrTabSprites[0]);
  SetSprite("StatusTab", chScrTabSprites[1]);
  ShowObj("StatsSection", false);
  ShowObj("StatusSection", true);
  for (int k = 13; k <= 16; ++k, delay += 0.1f)
    ScaleTo(CardElement(k), {1, 1, 1}, 0.4f, delay, engine::Ease::OutBack, {-1, -1, -1});
}

// Must run again after a change to the team or to a member's condition, because the signs are not
// bound to the data. A slot that is unset or holds an invalid id hides its sign, and the
// gatekeeper's alerts are refreshed in the same pass.
void TeamManagement_Script::CheckTeamPlayersInjuryState() {
  for (int k = 0; k < 7; ++k) {
    const std::string sign = "PositionAlert" + std::to_string(k);
    if (!D().tp_Set[k] || !ValidCharacter(D().tp_PlayerID[k])) {
      ShowObj(sign, false);
      continue;
    }
    const int level = AlertLevel(D().tp_PlayerID[k]);
    ShowObj(sign, level > 0);
    if (level > 0) SetTint(sign, level == 2 ? tc::kRed : tc::kYellow);
  }
  if (gkInfoScript) gkInfoScript->UpdateEnergyAlerts();
}

// Splits the single level of AlertLevel into its four causes, one sign per status item, using the
// same limits. Energy 8 with readiness 60 puts level 2 on the tab and on the energy sign, and
// level 1 on the readiness sign.
void TeamManagement_Script::CharacterTabAlertCheck() {
  const int slot = selectedTeamPlayerSlot;
  if (slot < 0 || slot >= 7 || !ValidCharacter(D().tp_PlayerID[slot])) return;
  const int id = D().tp_PlayerID[slot];
  // The alert level doubles as the sprite index, so entries 1 and 2 of the table must be the mild
  // and the severe sign.
  auto set = [&](const std::string& name, int level) {
    ShowObj(name, level > 0);
    if (level > 0) SetSprite(name, At(penaltyInjurySprites, level));
  };
  const float e = D().ch_Energy[id];
  const int r = D().ch_Readiness[id], inj = D().ch_Injury[id];
  int tab = AlertLevel(id);
  if (tab == 0 && ((inj >= 1 && inj <= 6) || e < 75 || r < 75)) tab = 1;
  set("TabAlert", tab);
  set("StatusAlert0", inj == 7 ? 2 : inj >= 1 && inj <= 6 ? 1 : 0);
  set("StatusAlert1", D().ch_Penalties[id] >= 2 ? 2 : 0);
  set("StatusAlert2", e < 10 ? 2 : e < 75 ? 1 : 0);
  set("StatusAlert3", r < 10 ? 2 : r < 75 ? 1 : 0);
}

// Stored levels start at 0 and shown ones at 1, so stored level 4 reads as 5. The bars run as
// coroutines of their own and fill side by side, while the status page is written at once.
engine::Routine TeamManagement_Script::PresentCardsAndLevelInfo(int id) {
  if (!ValidCharacter(id)) co_return;
  const int level = D().ch_Level[id];
  SetLabels("LevelText", 2, std::to_string(level + 1));
  // Stored level 50 has no next requirement, so the text becomes a fixed message and the bar is
  // set full without an animation.
  if (level < 50) {
    for (int k = 0; k < 2; ++k) {
      const std::string n = "CardsText" + std::to_string(k);
      SetTint(n, tc::kWhite);
      SetLabel(n, "<color=yellow>" + std::to_string(D().ch_Cards[id]) +
                      "</color>/<color=white>" + std::to_string(CardsRequiredAt(level)) +
                      "</color>");
    }
    StartCoroutine(CardsBarFill(id));
  } else {
    for (int k = 0; k < 2; ++k) {
      const std::string n = "CardsText" + std::to_string(k);
      SetTint(n, tc::kGreen);
      SetLabel(n, "آخرین سطح ارتقاء");
      SetFill("CardsBar" + std::to_string(k), 1);
    }
  }
  StartCoroutine(EnergyBarFill(id));
  StartCoroutine(ReadinessBarFill(id));
  CheckCharacterStatus(id);
  co_await engine::NextFrame();
}

namespace {

// Both bars of a pair from 0 to the target, fillRate per step; the label follows the first bar.
engine::Routine FillPair(TeamManagement_Script* m, std::string bar, std::string label,
                         float target, std::function<std::string()> finalText) {
  m->SetFill(bar + "0", 0);
  m->SetFill(bar + "1", 0);
  for (;;) {
    // The image is looked up again on each step, so the loop ends if it is gone after a wait. A
    // rate of zero or less also leaves the loop, as it would never reach the target.
    engine::Image* first = m->I(bar + "0");
    if (!first || first->fillAmount >= target || m->fillRate <= 0) break;
    const float f = first->fillAmount + m->fillRate;
    m->SetFill(bar + "0", f);
    m->SetFill(bar + "1", f);
    if (!label.empty())
      m->SetLabels(label, 2,
                   "% <size=60>" + std::to_string(static_cast<int>(std::ceil(f * 100))) +
                       "</size>");
    if (m->fillDelay > 0)
      co_await engine::WaitForSeconds(m->fillDelay);
    else
      co_await engine::NextFrame();
  }
  // The last step can pass the target: with a rate of 0.1 and a target of 0.45 the bar reaches
  // about 0.5 first. Writing the target here corrects that, and also covers the cases where the
  // loop never ran.
  m->SetFill(bar + "0", target);
  m->SetFill(bar + "1", target);
  if (!label.empty()) m->SetLabels(label, 2, finalText());
}

}  // namespace

// The target is taken at the start, but the closing text reads the energy when the fill ends.
// Energy is rounded up for display, so 74.2 shows as 75 while the alert tests still see a value
// under 75.
engine::Routine TeamManagement_Script::EnergyBarFill(int id) {
  if (!ValidCharacter(id)) co_return;
  co_await FillPair(this, "EnergyBar", "EnergyPercent", D().ch_Energy[id] / 100.0f, [id] {
    return "% <size=60>" + std::to_string(static_cast<int>(std::ceil(D().ch_Energy[id]))) +
           "</size>";
  });
}

engine::Routine TeamManagement_Script::ReadinessBarFill(int id) {
  if (!ValidCharacter(id)) co_return;
  co_await FillPair(this, "ReadinessBar", "ReadinessPercent", D().ch_Readiness[id] / 100.0f,
                    [id] { return "% <size=60>" + std::to_string(D().ch_Readiness[id]) + "</size>"; });
}

// Five cards of a required 20 fill a quarter of the bar, and 30 of 20 are capped at full. The
// empty label name turns the percentage off, since PresentCardsAndLevelInfo writes the card count
// itself.
engine::Routine TeamManagement_Script::CardsBarFill(int id) {
  if (!ValidCharacter(id)) co_return;
  const int need = CardsRequiredAt(D().ch_Level[id]);
  // A requirement of 0 or less reads as a full bar.
  const float ratio = need <= 0 ? 1.0f : static_cast<float>(D().ch_Cards[id]) / need;
  co_await FillPair(this, "CardsBar", "", std::min(ratio, 1.0f), [] { return std::string(); });
}

// The penalty and injury values serve directly as indexes into the sprite and description tables,
// so those tables must follow the order of the stored codes. The two flags describe whichever
// character was checked last.
void TeamManagement_Script::CheckCharacterStatus(int id) {
  if (!ValidCharacter(id)) return;
  const int p = D().ch_Penalties[id], inj = D().ch_Injury[id];
  for (int k = 0; k < 2; ++k) {
    SetSprite("PenaltyIcon" + std::to_string(k), At(penaltiesSprites, p));
    SetLabel("PenaltyDetails" + std::to_string(k), At(penaltiesDescriptions, p));
    SetSprite("InjuryIcon" + std::to_string(k), At(injurySprites, inj));
    SetLabel("InjuryDetails" + std::to_string(k), At(injuriesDescriptions, inj));
  }
  hasPenalties = p > 0;
  hasInjury = inj > 0;
}

// The remainder keeps the sign of the number, so -2.5 counts as fractional too.
bool TeamManagement_Script::HasDeciamal(float number) {
  return std::fmod(number, 1.0f) != 0;
}

// Whole values return early with no point and no size tag. For the rest, 12.3 with a fraction size
// of 34 becomes 12, then .3 inside the size tag.
std::string TeamManagement_Script::StatText(float value, int fractionSize) {
  if (!HasDeciamal(value)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    return buf;
  }
  // At most ten decimals: the shortest that reads back as the same float (12.3f gives 12.3).
  char buf[64];
  // This longest form stays as the result when no shorter one reads back as the same float.
  std::snprintf(buf, sizeof buf, "%.10f", static_cast<double>(value));
  for (int digits = 1; digits <= 10; ++digits) {
    char shorter[64];
    std::snprintf(shorter, sizeof shorter, "%.*f", digits, static_cast<double>(value));
    // The text is parsed back as a float, not a double: 12.3f is slightly off 12.3, so a
    // comparison in double would reject the short form that is wanted.
    if (std::strtof(shorter, nullptr) == value) {
      std::snprintf(buf, sizeof buf, "%s", shorter);
      break;
    }
  }
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // A value too small for ten decimals is trimmed down to a bare 0, which is why the fraction
  // below falls back to "0".
  if (!s.empty() && s.back() == '.') s.pop_back();
  const size_t point = s.find('.');
  const std::string whole = point == std::string::npos ? s : s.substr(0, point);
  const std::string frac = point == std::string::npos ? "0" : s.substr(point + 1);
  // The whole part comes first: our labels lay digits out left to right, so a fraction written
  // before the whole part (".5" then "12") would read "512." on screen.
  return whole + "<size=" + std::to_string(fractionSize) + ">." + frac + "</size>";
}

// A label of font size 40 with a designed 34 gets 28, while one of size 60 would allow 42 and so
// stays at 34. If the label is not found, the designed size is used.
int TeamManagement_Script::FractionSize(const std::string& label, int designed) const {
  // The fraction reads smaller than the whole number beside it, whatever the label's own size.
  const engine::Label* l = L(label);
  if (!l) return designed;
  return std::min(designed, static_cast<int>(std::lround(l->fontSize * 0.7f)));
}

// Writes the character's stats at the stored level, without subtracting the negative effects,
// which are shown beside them as percentages. The charScreen flag chooses between the card's
// labels and those of the selection screen. After each fractional stat it waits a frame, so the
// texts can appear over several frames.
engine::Routine TeamManagement_Script::SplitNumber(int id, bool upgrade, bool charScreen) {
  const auto* p = Player(id);
  if (!p || !ValidCharacter(id)) co_return;
  const auto stats = p->StatsAt(D().ch_Level[id]);
  for (int k = 0; k < kShownStats; ++k) statsInOrder[k] = stats[k];
  CheckNegativeEffects(id);
  const std::string prefix = charScreen ? "StatText" : "SelectStat";
  for (int i = 0; i < kShownStats; ++i) {
    const std::string name = prefix + std::to_string(i);
    const float v = statsInOrder[i];
    if (HasDeciamal(v)) {
      SetLabel(name, StatText(v, FractionSize(name, charScreen ? 34 : 30)));
      SetTint(name, tc::kYellow);
      co_await engine::NextFrame();
    } else {
      SetLabel(name, StatText(v, 0));
    }
  }
  // Colours are settled in a second pass so that whole numbers, left untinted above, match the
  // others. The normal case repaints both label sets and so clears the green that an earlier
  // upgrade left on the card.
  for (int i = 0; i < kShownStats; ++i) {
    if (upgrade) {
      SetTint("StatText" + std::to_string(i), tc::kGreen);
    } else {
      SetTint("StatText" + std::to_string(i), tc::kYellow);
      SetTint("SelectStat" + std::to_string(i), tc::kYellow);
    }
  }
}

void TeamManagement_Script::ShowSelectedPlayerStats(int id, bool upgraded, bool charScreen) {
  StartCoroutine(SplitNumber(id, upgraded, charScreen));
}

// Adds up the percentages from injury, energy and readiness per stat, then writes the marks. With
// injury 2, energy 40 and readiness 70, group A gets 20 + 15 = 35, group B 15 and group C 10.
void TeamManagement_Script::CheckNegativeEffects(int id) {
  if (!ValidCharacter(id)) return;
  // Starting from zero matters because the amounts below are added, so repeated calls would
  // otherwise pile up.
  negativeFxPercentage.assign(kShownStats, 0);
  brokenBone = false;
  // The numbers are TeamStat indexes. A is speed, dribbling and defence; B is quickness, shoot
  // power and pass intercept; C is shoot precision, pass precision and shoot intercept. Each stat
  // belongs to exactly one group, so a reordered enum needs these lists changed too.
  static const int A[] = {0, 4, 7}, B[] = {1, 2, 6}, C[] = {3, 5, 8};
  auto add = [&](const int* group, int amount) {
    for (int k = 0; k < 3; ++k) negativeFxPercentage[group[k]] += amount;
  };
  auto all = [&](int amount) {
    for (int& v : negativeFxPercentage) v += amount;
  };
  switch (D().ch_Injury[id]) {
    case 1: add(A, 10); break;
    case 2: add(A, 20); break;
    case 3: add(B, 10); break;
    case 4: add(B, 20); break;
    case 5: add(C, 10); break;
    case 6: add(C, 20); break;
    default: if (D().ch_Injury[id] > 6) brokenBone = true;
  }
  const float e = D().ch_Energy[id];
  // The bands are tested from the lowest up, so each branch may rely on the one before: 14 costs
  // 20 on all nine stats, 15 falls into the next band, and 75 or more costs nothing.
  if (e < 15) {
    all(20);
  } else if (e < 45) {
    add(A, 15);
    add(B, 15);
  } else if (e < 75) {
    add(A, 10);
  }
  const int r = D().ch_Readiness[id];
  if (r < 15) {
    all(20);
  } else if (r < 45) {
    add(A, 15);
    // Low readiness hits group C where low energy hits group B; group A suffers from both.
    add(C, 15);
  } else if (r <= 74) {
    add(C, 10);
  }
  for (int i = 0; i < kShownStats; ++i) {
    const std::string name = "NegFx" + std::to_string(i);
    // A broken bone takes priority over the sums: all nine stats show the exclamation mark, even
    // where energy or readiness added a percentage.
    if (brokenBone) {
      ShowObj(name, true);
      SetLabel(name, "<size=50>!");
    } else if (negativeFxPercentage[i] > 0) {
      ShowObj(name, true);
      SetLabel(name, Format("<size=23>% </size>{0}", std::to_string(negativeFxPercentage[i])));
    } else {
      ShowObj(name, false);
    }
  }
}

// Reuses the character card's screen for the gatekeeper by swapping the stats section for the
// gatekeeper one; OpenCharacterCard swaps it back. Does nothing unless a valid gatekeeper is
// placed.
void TeamManagement_Script::GatekeeperFieldButton() {
  if (!D().gk_Set || !ValidKeeper(D().gk_ID)) return;
  delay = 0.1f;
  ShowObj("StatsSection", false);
  ShowObj("GkSection", true);
  SetSprite("StatsTab", chScrTabSprites[1]);
  SetSprite("StatusTab", chScrTabSprites[0]);
  SetSprite("CardIcon", At(gatekprsSprites, D().gk_ID), true);
  const auto* k = Keeper(D().gk_ID);
  SetLabels("CardTitle", 2,
            "<color=yellow>" + (k ? k->nameFA : std::string()) + "</color> - دروازه بان");
  StartCoroutine([]() -> engine::Routine {
    co_await engine::NextFrame();
    Log::Info("Need To Complete This Part !");
  }());
  const int level = D().gk_Level[D().gk_ID];
  // Gatekeepers share the card requirement table and the level cap of the outfield characters.
  ShowObj("CardUpgradeSign", level < 50 && D().gk_Cards[D().gk_ID] >= CardsRequiredAt(level));
  ShowObj("CardScreen", true);
  ScaleTo("GkSection", {1, 1, 1}, 0.4f, delay, engine::Ease::OutBack, {0, 0, 0});
}

// Animates the signs without deciding which are visible; that is left to the alert checks. There
// is no loop here, so a lasting pulse needs repeated calls.
void TeamManagement_Script::PulsingAlertSigns() {
  for (int k = 0; k < 7; ++k)
    ScaleTo("PositionAlert" + std::to_string(k), {1.1f, 1.1f, 1.1f}, 0.4f, 0,
            engine::Ease::OutElastic, {0, 0, 0});
  for (const char* n : {"LowEnergyAlert", "LowReadinessAlert", "TabAlert"})
    ScaleTo(n, {1, 1, 1}, 0.4f, 0, engine::Ease::OutElastic, {0, 0, 0});
  for (const char* n : {"StatusAlert0", "StatusAlert1", "StatusAlert2", "StatusAlert3",
                        "GkEnergyAlert", "GatekeeperAlert", "GkStatusAlert"})
    ScaleTo(n, {1, 1, 1}, 0.4f, 0, engine::Ease::OutElastic, {0.5f, 0.5f, 0.5f});
}
